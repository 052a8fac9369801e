// File maps and swap-file names.
#include "orvextools/filemap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "orvextools/buf.h"
#include "orvextools/strutil.h"
#include "orvextools/trace.h"

namespace Orvex {

namespace {

// Maps one page-aligned window of a file at a time, growing the file when a view reaches past its
// known size. The create calls and filemap_clone give a map without a mapping; filemap_view then
// makes, reuses, extends or replaces the window, so a later view can invalidate pointers from
// earlier ones. Clones map read-only and never grow the file.
std::atomic<uint32_t> g_tempFileIndex(0);

uint64_t PageSize() {
    static const uint64_t page = static_cast<uint64_t>(getpagesize());
    return page;
}

uint64_t RoundDown(uint64_t in_value) {
    return in_value - in_value % PageSize();
}

uint64_t RoundUp(uint64_t in_value) {
    // With 4096-byte pages, 1 becomes 4096 and 4096 stays as it is.
    return RoundDown(in_value + PageSize() - 1);
}

bool HasMapping(const filemap_s* my) {
    // A new map has a null address from calloc and a failed view leaves MAP_FAILED; both mean that
    // there is nothing to unmap.
    return my->addr && my->addr != MAP_FAILED;
}

// Marks the map as holding no mapping, so that the next view maps afresh.
void LoseMapping(filemap_s* my) {
    my->addr = MAP_FAILED;
    my->frame_start = 0;
    my->frame_end = 0;
}

bool ValidFrameSize(uint64_t in_framesize) {
    // A power of two of at least two pages: with 4096-byte pages 8192 passes, while 4096 and 12288
    // do not.
    return in_framesize >= 2 * PageSize() && 0 == (in_framesize & (in_framesize - 1));
}

// Steps 3 to 5 of creation: null when the descriptor or the frame size is bad; the caller closes.
filemap_s* MakeMap(int32_t in_fd, uint64_t in_framesize, bool in_ownsFd) {
    if (in_fd < 0)
        return nullptr;
    if (!ValidFrameSize(in_framesize)) {
        errno = EINVAL;
        return nullptr;
    }
    filemap_s* my = static_cast<filemap_s*>(calloc(1, sizeof(filemap_s)));
    if (!my)
        return nullptr;
    my->fd = in_fd;
    my->framesize = in_framesize;
    my->owns_fd = in_ownsFd;
    const off_t end = lseek(in_fd, 0, SEEK_END);
    // A descriptor that cannot seek counts as empty.
    my->filesize = end > 0 ? static_cast<uint64_t>(end) : 0;
    return my;
}

int OpenTemporaryFile() {
    const char* dir = getenv("TMPDIR");
    if (!dir || !*dir)
        dir = "/tmp";
    const size_t length = strlen(dir);
    // The suffix has 13 characters, and its terminator makes 14.
    const size_t size = length + 14;
    char* templ = static_cast<char*>(_malloca(size));
    if (!templ) {
        ORVEX_TRACE(1, "_malloca(%zu) failed", size);
        return -1;
    }
    memcpy(templ, dir, length);
    memcpy(templ + length, "/orvex.XXXXXX", 14);
    const int fd = mkostemp(templ, O_CLOEXEC);
    // The name goes at once; the file itself lives until its last descriptor and mapping are gone.
    if (fd >= 0)
        unlink(templ);
    const int saved = errno;
    _freea(templ);
    errno = saved;
    return fd;
}

}  // namespace

filemap_s* filemap_create(const char* path, uint64_t framesize) {
    const int fd = path ? open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666) : OpenTemporaryFile();
    filemap_s* my = MakeMap(fd, framesize, true);
    // MakeMap never closes the descriptor, so a failure after the open is cleaned up here, with
    // the errno that explains it kept across close.
    if (!my && fd >= 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
    }
    return my;
}

filemap_s* filemap_create_with_file(int32_t fd, uint64_t framesize) {
    // The descriptor stays the caller's: filemap_destroy leaves it open, and it must stay open
    // while views are still to be made.
    return MakeMap(fd, framesize, false);
}

filemap_s* filemap_clone(filemap_s* my) {
    // With its own descriptor the clone can outlive the original. The window is not copied, so the
    // clone's first view maps afresh.
    const int fd = dup(my->fd);
    if (fd < 0)
        return nullptr;
    filemap_s* clone = static_cast<filemap_s*>(calloc(1, sizeof(filemap_s)));
    if (!clone) {
        close(fd);
        errno = ENOMEM;
        return nullptr;
    }
    clone->fd = fd;
    clone->filesize = my->filesize;
    clone->framesize = my->framesize;
    clone->clone = 1;
    clone->owns_fd = true;
    return clone;
}

uint64_t filemap_size(filemap_s* my) {
    // Another map may have grown the file, so a clone asks again; if the seek fails, the last
    // known size stands.
    if (my->clone & 1) {
        const off_t end = lseek(my->fd, 0, SEEK_END);
        if (end >= 0)
            my->filesize = static_cast<uint64_t>(end);
    }
    return my->filesize;
}

void* filemap_view(filemap_s* my, uint64_t offset, uint64_t length) {
    if (HasMapping(my) && my->frame_start <= offset && offset + length <= my->frame_end)
        return static_cast<char*>(my->addr) + (offset - my->frame_start);
    // With 4096-byte pages, offset 5000 and length 100 give the window 4096 to 8192, and the
    // pointer returned is 904 bytes into it.
    const uint64_t start = RoundDown(offset);
    const uint64_t end = RoundUp(offset + length);
    const bool readOnly = my->clone & 1;
    if (end > my->filesize) {
        // The limit is the size the clone last recorded, so after the file has grown, filemap_size
        // must be called before the clone can view the new part.
        if (readOnly)
            return nullptr;
        // The file must grow before it is mapped: touching a mapped page that lies wholly past the
        // end of the file raises SIGBUS.
        if (ftruncate(my->fd, static_cast<off_t>(end)) != 0) {
            ORVEX_TRACE(1, "ftrunctate %llu -> %llu failed ", static_cast<unsigned long long>(my->filesize),
                        static_cast<unsigned long long>(end));
            return nullptr;
        }
        my->filesize = end;
    }
    const int protection = readOnly ? PROT_READ : PROT_READ | PROT_WRITE;
    const uint64_t oldLength = my->frame_end - my->frame_start;
    const uint64_t newLength = end - start;
    void* addr;
    if (!HasMapping(my)) {
        addr = mmap(nullptr, newLength, protection, MAP_SHARED | MAP_POPULATE, my->fd, static_cast<off_t>(start));
    } else if (start != my->frame_start) {
        munmap(my->addr, oldLength);
        addr = mmap(nullptr, newLength, protection, MAP_SHARED | MAP_POPULATE, my->fd, static_cast<off_t>(start));
    } else {
        // Only the end differs here, so the window is extended, and the kernel may move it to
        // another address.
        addr = mremap(my->addr, oldLength, newLength, MREMAP_MAYMOVE);
        ORVEX_TRACE(1, "mremap(%llu, %llu): %p", static_cast<unsigned long long>(oldLength),
                    static_cast<unsigned long long>(newLength), addr);
        if (addr == MAP_FAILED) {
            // The old mapping is still there; nothing will refer to it.
            const int saved = errno;
            munmap(my->addr, oldLength);
            errno = saved;
        }
    }
    if (addr == MAP_FAILED) {
        ORVEX_TRACE(1, "resize %llu -> %llu failed ", static_cast<unsigned long long>(oldLength),
                    static_cast<unsigned long long>(newLength));
        // On each path to this point the old window has been unmapped or never existed, so its
        // address must not be kept for filemap_destroy to unmap again.
        LoseMapping(my);
        return nullptr;
    }
    my->addr = addr;
    my->frame_start = start;
    my->frame_end = end;
    return static_cast<char*>(addr) + (offset - start);
}

void filemap_destroy(filemap_s* my) {
    if (!my)
        return;
    if (HasMapping(my))
        munmap(my->addr, my->frame_end - my->frame_start);
    if (my->fd != -1 && my->owns_fd)
        close(my->fd);
    free(my);
}

void filemap_dump(const filemap_s* my, FILE* fp) {
    if (!fp)
        fp = stderr;
    orvex_fprintf(fp, "FILEMAP %p { fd=%llu filesize=%llu framesize=%llu frame=[%llu, %llu] addr=%p%s}\n",
                  static_cast<const void*>(my), static_cast<unsigned long long>(static_cast<int64_t>(my->fd)),
                  static_cast<unsigned long long>(my->filesize), static_cast<unsigned long long>(my->framesize),
                  static_cast<unsigned long long>(my->frame_start), static_cast<unsigned long long>(my->frame_end),
                  my->addr, (my->clone & 1) ? " CLONE" : " ");
    fflush(fp);
}

std::string GetSwapFileName() {
    // The atomic step gives concurrent callers different numbers, starting at 1, and the process
    // id keeps running processes apart. Only a name is made, no file.
    const uint32_t number = g_tempFileIndex.fetch_add(1) + 1;
    std::ostringstream name;
    name << "AA650EFD-D86D-416B-90C6-C5A2C5C0E49D-" << getpid() << "-" << number << ".swp";
    return name.str();
}

}  // namespace Orvex
