// File maps: a file of which one stretch at a time, the frame, is mapped shared into memory. A view
// of any byte range grows the file when the range lies past its end and moves or enlarges the one
// mapping to cover it. A clone maps the same file read-only and never grows it. One thread at a
// time uses a map; failures give null with errno as the failing call left it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Orvex {

struct filemap_s {
    int32_t fd;
    uint64_t filesize;     // as far as the map knows; a clone asks the file
    uint64_t framesize;    // given at creation: a power of two of at least two pages
    uint64_t frame_start;  // the mapping's file offsets, multiples of the page size
    uint64_t frame_end;
    void* addr;            // null or MAP_FAILED: no mapping
    uint32_t clone;        // bit 0: a read-only clone
    bool owns_fd;
};

// Opens (creating it with 0666 less the umask) the named file, or with a null path makes an
// unlinked temporary file under TMPDIR or /tmp; the map owns the descriptor.
filemap_s* filemap_create(const char* path, uint64_t framesize);
// A map over a descriptor that the caller keeps owning.
filemap_s* filemap_create_with_file(int32_t fd, uint64_t framesize);
// A read-only map of the same file on a descriptor of its own.
filemap_s* filemap_clone(filemap_s* my);
uint64_t filemap_size(filemap_s* my);
// The address of the byte at offset, with at least length bytes mapped behind it; valid until a
// view that maps again, or the map's end.
void* filemap_view(filemap_s* my, uint64_t offset, uint64_t length);
void filemap_destroy(filemap_s* my);
// One line to fp (standard error when null).
void filemap_dump(const filemap_s* my, FILE* fp);

// A file name that no other process running at the same time makes: a fixed text, the process id
// and a sequence number from 1 on.
std::string GetSwapFileName();

}  // namespace Orvex
