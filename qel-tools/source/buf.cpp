// Growable byte buffers and formatted text.
#include "orvextools/buf.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>

#include "orvextools/strutil.h"
#include "orvextools/tools.h"

namespace Orvex {

// ---- stack-or-heap blocks -------------------------------------------------------------------

void* _malloca_mark(void* in_stack, size_t in_size) {
    char* block = static_cast<char*>(in_stack);
    char marker = _malloca_stack_marker;
    if (!block) {
        if (in_size > SIZE_MAX - ORVEX_MALLOCA_HEADER)
            return nullptr;
        block = static_cast<char*>(malloc(in_size + ORVEX_MALLOCA_HEADER));
        if (!block)
            return nullptr;
        marker = _malloca_heap_marker;
    }
    block[0] = marker;
    return block + ORVEX_MALLOCA_HEADER;
}

char _getMallocaType(const void* in_block) {
    char type = static_cast<const char*>(in_block)[-static_cast<ptrdiff_t>(ORVEX_MALLOCA_HEADER)];
    TASSERT((_malloca_heap_marker == type) || (_malloca_stack_marker == type));
    return type;
}

void* _handle_malloca_result(void* in_block) {
    if (!in_block)
        _orvex_throw_bad_alloc("_handle_malloca_result", __FILE__, __LINE__);
    return in_block;
}

void _freea(void* in_block) {
    if (!in_block)
        return;
    char type = _getMallocaType(in_block);
    char* start = static_cast<char*>(in_block) - ORVEX_MALLOCA_HEADER;
    start[0] = _malloca_freed_marker;
    if (type == _malloca_heap_marker)
        free(start);
}

[[noreturn]] void _orvex_throw_bad_alloc(const char* in_func, const char* in_file, int in_line) {
    _orvex_trace_throw("std::bad_alloc()", in_func, in_file, in_line);
    throw std::bad_alloc();
}

namespace {

[[noreturn]] void ThrowRuntimeError(const std::string& in_text, const char* in_func,
                                    const char* in_file, int in_line) {
    if (orvex_trace_mode.load(std::memory_order_relaxed) != 0) {
        std::string expr = "std::runtime_error(\"" + in_text + "\")";
        _orvex_trace_throw(expr.c_str(), in_func, in_file, in_line);
    }
    throw std::runtime_error(in_text);
}

#define ORVEX_THROW_RUNTIME(text) ThrowRuntimeError((text), __func__, __FILE__, __LINE__)

}  // namespace

// ---- Buf ----------------------------------------------------------------------------------

Buf::Buf(void* in_allocatedBuffer, size_t in_size, WasMallocaD) : BUF BUF_INIT {
    TASSERT(in_allocatedBuffer);
    _getMallocaType(in_allocatedBuffer);
    data = static_cast<char*>(in_allocatedBuffer);
    size = in_size;
    flag = BUF_MALLOCA;
}

Buf::~Buf() { buf_exit(this); }

void Buf::printf(const char* in_fmt, ...) {
    va_list args;
    va_start(args, in_fmt);
    try {
        buf_vprintf(this, in_fmt, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

// ---- small operations -----------------------------------------------------------------------

void* bytecopy(void* out_dest, size_t in_destSize, const void* in_src, size_t in_count) {
    if (in_count > in_destSize) {
        TABORT("in_destSize = %zu < %zu = in_size_toCopy", in_destSize, in_count);
    }
    if (in_count)
        memcpy(out_dest, in_src, in_count);
    return out_dest;
}

void* bytemove(void* out_dest, size_t in_destSize, const void* in_src, size_t in_count) {
    if (in_count > in_destSize) {
        TABORT("out_dest=%p in_src=%p in_sizeToCopy=%zu in_destSize=%zu", out_dest, in_src,
               in_count, in_destSize);
    }
    if (in_count)
        memmove(out_dest, in_src, in_count);
    return out_dest;
}

double tick() {
    struct timeval t;
    if (gettimeofday(&t, 0) != 0) {
        // Not traced: stamping a trace line reads the clock too.
        TABORT_NOTRACE("Assertion failed: %s", "!gettimeofday(&t, 0)");
    }
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// ---- BUF ----------------------------------------------------------------------------------

void buf_exit(BUF* my) {
    if (!my)
        return;
    int saved = errno;
    if (my->data && !(my->flag & BUF_MAPPED)) {
        if (my->flag & BUF_MALLOCA)
            _freea(my->data);
        else
            free(my->data);
    }
    my->data = nullptr;
    my->size = 0;
    my->flag = 0;
    my->get = 0;
    my->put = 0;
    errno = saved;
}

BUF* buf_pack(BUF* my) {
    if (my->get == 0)
        return my;
    size_t n = my->put - my->get;
    bytemove(my->data, my->size, my->data + my->get, n);
    my->put = n;
    my->get = 0;
    return my;
}

void _buf_fit(BUF* my, size_t n) {
    if (my->size - my->put >= n)
        return;
    if (my->flag & BUF_MAPPED)
        ORVEX_THROW_RUNTIME(
            "Orvex::_buf_fit(): Cannot grow as size unalterable due to being set by buf_map*()");
    buf_pack(my);
    size_t need = my->put + n;
    if (need < my->put || need > (SIZE_MAX >> 1))
        _orvex_throw_bad_alloc("_buf_fit", __FILE__, __LINE__);
    unsigned long long x = static_cast<unsigned long long>(need - 1) | 7;
    int high = 63 - __builtin_clzll(x);
    size_t capacity = static_cast<size_t>(1) << (high + 1);
    if (my->flag & BUF_MALLOCA) {
        char* p = static_cast<char*>(malloc(capacity));
        if (!p)
            _orvex_throw_bad_alloc("MALLOC", __FILE__, __LINE__);
        if (my->put)
            memcpy(p, my->data, my->put);
        _freea(my->data);
        my->data = p;
        my->flag &= ~static_cast<unsigned int>(BUF_MALLOCA);
    } else {
        REALLOC(my->data, capacity, false);
    }
    my->size = capacity;
}

BUF* buf_fix(BUF* my) {
    if (my->flag & BUF_MAPPED)
        ORVEX_THROW_RUNTIME("Orvex::buf_fix(): Size unalterable due to being set by buf_map*()");
    buf_pack(my);
    if (!(my->flag & BUF_MALLOCA) && my->size != my->put) {
        REALLOC(my->data, my->put, false);
        my->size = my->put;
    }
    return my;
}

BUF* buf_fill(BUF* my, char in_byte) {
    if (my->size)
        memset(my->data, static_cast<unsigned char>(in_byte), my->size);
    my->put = my->size;
    my->get = 0;
    return my;
}

void buf_dump(const BUF* my, FILE* out) {
    FILE* fp = out ? out : stderr;
    fprintf(fp, "BUF %p { data=%p%s size=%zu get=%zu put=%zu ", static_cast<const void*>(my),
            static_cast<const void*>(my->data), (my->flag & BUF_MAPPED) ? " mapped" : "", my->size,
            my->get, my->put);
    size_t n = buf_leng(my);
    if (n) {
        fputc('\n', fp);
        hexdumpf(fp, my->data + my->get,
                 static_cast<unsigned int>(n < buf_dump_max ? n : buf_dump_max), "");
    }
    fputs("}\n", fp);
}

namespace {

std::string Quoted(const char* in_fmt) { return std::string("\"") + in_fmt + "\""; }

size_t GetNeededSpace(const char* in_fmt, va_list in_args, size_t in_spaceAvailable) {
    va_list args;
    va_copy(args, in_args);
    int length = orvex_vscprintf(in_fmt, args);
    va_end(args);
    if (length < 0)
        ORVEX_THROW_RUNTIME(std::string("Orvex::buf_vprintf(): orvex_vscprintf(") + Quoted(in_fmt) +
                            ") => " + std::to_string(length) + " < 0 (Failed?)");
    if (length == INT_MAX)
        ORVEX_THROW_RUNTIME(std::string("Orvex::buf_vprintf(): orvex_vsnprintf(") + Quoted(in_fmt) +
                            ") needed more than INT_MAX bytes!");
    size_t size = static_cast<size_t>(length);
    TASSERT(in_spaceAvailable <= size);
    return size + 1;
}

}  // namespace

void buf_vprintf(BUF* my, const char* in_fmt, va_list in_args) {
    for (;;) {
        size_t free = my->size - my->put;
        bool capped = false;
        if (free > static_cast<size_t>(INT_MAX)) {
            free = INT_MAX;
            capped = true;
        }
        if (free > 0) {
            errno = 0;
            va_list args;
            va_copy(args, in_args);
            int n = orvex_vsnprintf(my->data + my->put, free, free - 1, in_fmt, args);
            va_end(args);
            if (n >= 0) {
                buf_gain(my, static_cast<size_t>(n));
                return;
            }
            int err = errno;
            if (err != 0 && err != ENOMEM)
                ORVEX_THROW_RUNTIME(std::string("Orvex::buf_vprintf(): orvex_vsnprintf(") +
                                    Quoted(in_fmt) + ") failed: (" + std::to_string(err) + ") " +
                                    errname(err));
            if (capped)
                ORVEX_THROW_RUNTIME(std::string("Orvex::buf_vprintf(): orvex_vsnprintf(") +
                                    Quoted(in_fmt) + ") needed more than INT_MAX bytes!");
        }
        if (my->flag & BUF_MAPPED)
            ORVEX_THROW_RUNTIME(std::string("Orvex::buf_vprintf(): Not enough space left (") +
                                std::to_string(free) +
                                " bytes), and cannot reallocate as it was a mapped buffer!");
        size_t needed = GetNeededSpace(in_fmt, in_args, free);
        if (free < needed)
            _buf_fit(my, needed);
    }
}

void buf_printf(BUF* my, const char* in_fmt, ...) {
    va_list args;
    va_start(args, in_fmt);
    try {
        buf_vprintf(my, in_fmt, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void buf_append(BUF* my, const void* in_bytes, size_t in_count) {
    _buf_fit(my, in_count);
    if (in_count)
        memcpy(my->data + my->put, in_bytes, in_count);
    my->put += in_count;
}

int buf_load(BUF* my, const char* in_path) {
    FILE* fp = nullptr;
    bool opened = false;
    if (!in_path || strcmp(in_path, "-") == 0) {
        fp = stdin;
    } else {
        if (!orvex_fopen(&fp, in_path, "r"))
            return -1;
        opened = true;
    }
    buf_pack(my);
    struct stat st;
    size_t room = 4096;
    if (fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        room = static_cast<size_t>(st.st_size);
    int result = 0;
    try {
        _buf_fit(my, room);
        for (;;) {
            size_t n = fread(my->data + my->put, 1, my->size - my->put, fp);
            if (n == 0) {
                if (ferror(fp))
                    result = -1;
                break;
            }
            my->put += n;
            if (my->put == my->size)
                _buf_fit(my, my->size < 4096 ? 4096 : my->size);
        }
        buf_fix(my);
    } catch (...) {
        if (opened)
            fclose(fp);
        throw;
    }
    if (opened)
        fclose(fp);
    return result;
}

int buf_save(BUF* my, const char* in_path) {
    FILE* fp = stdout;
    bool opened = false;
    if (in_path) {
        if (!orvex_fopen(&fp, in_path, "w"))
            return -1;
        opened = true;
    }
    size_t n = buf_leng(my);
    if (n == 0) {
        if (opened)
            fclose(fp);
        return 0;
    }
    size_t written = fwrite(my->data + my->get, 1, n, fp);
    if (opened && written == n && fflush(fp) != 0)
        written = 0;
    if (written != n) {
        if (!ferror(fp)) {
            TABORT("Assertion failed: %s", "ferror(fp)");
        }
        int err = errno;
        ORVEX_TRACE(1, "Failed to write %zu bytes to %s: ", n, in_path ? in_path : "<STDOUT>");
        if (opened) {
            // Only the regular file that was just written: never a tree, never a device.
            struct stat st;
            bool regular = fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode);
            fclose(fp);
            if (regular)
                unlink(in_path);
        }
        errno = err;
        return -1;
    }
    my->get = my->put;
    if (opened && fclose(fp) != 0)
        return -1;
    return 0;
}

// ---- formatted text -------------------------------------------------------------------------

int orvex_asprintf(char** out_result, const char* in_fmt, ...) {
    if (!out_result)
        return -1;
    ORVEX_STACK_BUF(b);
    va_list args;
    va_start(args, in_fmt);
    try {
        buf_vprintf(&b, in_fmt, args);
    } catch (...) {
        va_end(args);
        int err = errno;
        buf_exit(&b);
        errno = err;
        return -1;
    }
    va_end(args);
    size_t len = buf_leng(&b);
    if (len > static_cast<size_t>(INT_MAX) + 1) {
        TABORT("Length == %zu > INT_MAX + 1", len);
    }
    char* result;
    if (b.flag & BUF_MALLOCA) {
        result = static_cast<char*>(malloc(len + 1));
        if (!result) {
            int err = errno;
            buf_exit(&b);
            errno = err;
            return -1;
        }
        memcpy(result, b.data + b.get, len + 1);
        buf_exit(&b);
    } else {
        buf_pack(&b);
        result = b.data;
        b.data = nullptr;
        buf_exit(&b);
    }
    *out_result = result;
    return static_cast<int>(len);
}

std::string format_string_v(const char* in_fmt, va_list in_args) {
    if (!in_fmt) {
        TABORT("Assertion failed: %s", "fmt");
    }
    va_list args;
    va_copy(args, in_args);
    int needed = orvex_vscprintf(in_fmt, args);
    va_end(args);
    if (needed < 0)
        ORVEX_THROW_RUNTIME(
            std::string("Orvex::format_string_v(): orvex_vscprintf failed for fmt: ") +
            Quoted(in_fmt));
    if (needed == INT_MAX)
        ORVEX_THROW_RUNTIME(std::string("Orvex::format_string_v(): format result would exceed "
                                        "INT_MAX bytes for fmt: ") +
                            Quoted(in_fmt));
    size_t needed_size = static_cast<size_t>(needed);
    std::string result(needed_size + 1, '\0');
    va_copy(args, in_args);
    int num_bytes = orvex_vsnprintf(&result[0], needed_size + 1, needed_size, in_fmt, args);
    va_end(args);
    if (num_bytes < 0)
        ORVEX_THROW_RUNTIME(
            std::string("Orvex::format_string_v(): orvex_vsnprintf failed for fmt: ") +
            Quoted(in_fmt));
    TASSERT(static_cast<size_t>(num_bytes) == needed_size);
    result.resize(needed_size);
    return result;
}

std::string format_string(const char* in_fmt, ...) {
    va_list args;
    va_start(args, in_fmt);
    try {
        std::string s = format_string_v(in_fmt, args);
        va_end(args);
        return s;
    } catch (...) {
        va_end(args);
        throw;
    }
}

FILE* fopenf(const char* in_mode, const char* in_fmt, ...) {
    ORVEX_STACK_BUF(b);
    va_list args;
    va_start(args, in_fmt);
    try {
        buf_vprintf(&b, in_fmt, args);
    } catch (...) {
        va_end(args);
        return nullptr;
    }
    va_end(args);
    FILE* fp = nullptr;
    orvex_fopen(&fp, b.data + b.get, in_mode);
    buf_exit(&b);
    return fp;
}

}  // namespace Orvex
