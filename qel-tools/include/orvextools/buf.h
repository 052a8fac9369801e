// Growable byte buffers that may start on a caller's stack block, and formatted text.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "orvextools/abort.h"
#include "orvextools/defs.h"
#include "orvextools/trace.h"

namespace Orvex {

// ---- stack-or-heap blocks -------------------------------------------------------------------

enum : size_t {
    ORVEX_MALLOCA_HEADER = 16,      // bytes in front of the user pointer
    ORVEX_MALLOCA_STACK_MAX = 1024, // total size (user bytes + header) that still goes on the stack
    ORVEX_STACK_TEXT = 1008         // usable bytes of the usual stack block for a text line
};
const char _malloca_stack_marker = 'A';
const char _malloca_heap_marker = 'M';
const char _malloca_freed_marker = 'Z';

// Marks a block; a null `in_stack` takes the block from the heap (null when that fails).
void* _malloca_mark(void* in_stack, size_t in_size);
// The marker of a block (the byte 16 bytes in front of the user pointer).
char _getMallocaType(const void* in_block);
// Throws std::bad_alloc (after the "Throwing" trace) for a null block; else returns it.
void* _handle_malloca_result(void* in_block);
// Releases a block; a block without a valid marker ends the process.
void _freea(void* in_block);

}  // namespace Orvex

// _malloca(n): n usable bytes, on the caller's stack when n + 16 <= 1024, else on the heap
// (null when the heap refuses). Release with Orvex::_freea. The stack block lives until the
// calling function returns.
#define _malloca(n)                                                                  \
    (__extension__({                                                                 \
        size_t orvexMallocaSize_ = (size_t)(n);                                      \
        Orvex::_malloca_mark(orvexMallocaSize_ + Orvex::ORVEX_MALLOCA_HEADER <=      \
                                     Orvex::ORVEX_MALLOCA_STACK_MAX                  \
                                 ? __builtin_alloca(orvexMallocaSize_ +              \
                                                    Orvex::ORVEX_MALLOCA_HEADER)     \
                                 : nullptr,                                          \
                             orvexMallocaSize_);                                     \
    }))

namespace Orvex {

// ---- BUF ----------------------------------------------------------------------------------

enum : unsigned int {
    BUF_MAPPED = 1,   // fixed storage: never grows, never freed by the buffer
    BUF_MALLOCA = 2   // a caller's stack-or-heap block
};

struct BUF {
    char* data;
    size_t size;
    unsigned int flag;
    size_t get;
    size_t put;
};

#define BUF_INIT {nullptr, 0, 0, 0, 0}
enum : size_t { buf_dump_max = 1024 };

// A BUF over a caller's stack-or-heap block. The destructor calls buf_exit, which does nothing
// when the buffer has been released already.
struct Buf : BUF {
    enum WasMallocaD { WasMalloca };
    Buf(void* in_allocatedBuffer, size_t in_size, WasMallocaD in_wasMalloca);
    ~Buf();
    Buf(const Buf&) = delete;
    Buf& operator=(const Buf&) = delete;
    void printf(const char* in_fmt, ...) ORVEX_PRINTF_LIKE(2, 3);
};

inline size_t buf_leng(const BUF* my) { return my->put - my->get; }
inline size_t buf_left(const BUF* my) { return my->size - my->put; }
inline void buf_gain(BUF* my, size_t n) {
    TASSERT(my->put + n <= my->size);
    my->put += n;
}
inline void buf_lose(BUF* my, size_t n) {
    TASSERT(my->get + n <= my->put);
    my->get += n;
}
inline char buf_get(BUF* my) {
    TASSERT(buf_leng(my));
    return my->data[my->get++];
}

// Copies `in_count` bytes; a count above the destination size ends the process.
void* bytecopy(void* out_dest, size_t in_destSize, const void* in_src, size_t in_count);
// Bounded move; bytes that would not fit end the process.
void* bytemove(void* out_dest, size_t in_destSize, const void* in_src, size_t in_count);
// Time of day in seconds.
double tick();

void buf_exit(BUF* my);
BUF* buf_pack(BUF* my);
void _buf_fit(BUF* my, size_t n);
BUF* buf_fix(BUF* my);
BUF* buf_fill(BUF* my, char in_byte);
void buf_dump(const BUF* my, FILE* out);
void buf_vprintf(BUF* my, const char* in_fmt, va_list in_args);
void buf_printf(BUF* my, const char* in_fmt, ...) ORVEX_PRINTF_LIKE(2, 3);
// Appends bytes (growing as needed); no NUL is added.
void buf_append(BUF* my, const void* in_bytes, size_t in_count);
int buf_load(BUF* my, const char* in_path);
int buf_save(BUF* my, const char* in_path);

[[noreturn]] void _orvex_throw_bad_alloc(const char* in_func, const char* in_file, int in_line);

// realloc that throws std::bad_alloc (after the "Throwing" trace) when it fails; a new size of 0
// frees the block.
template <typename T>
void REALLOC(T*& io_ptr, size_t in_bytes, bool in_freeOnFailure) {
    if (in_bytes == 0) {
        free(io_ptr);
        io_ptr = nullptr;
        return;
    }
    void* p = realloc(static_cast<void*>(io_ptr), in_bytes);
    if (!p) {
        if (in_freeOnFailure) {
            free(io_ptr);
            io_ptr = nullptr;
        }
        _orvex_throw_bad_alloc("REALLOC", __FILE__, __LINE__);
    }
    io_ptr = static_cast<T*>(p);
}

// printf into a new heap string (free it with free); the length, or -1.
int orvex_asprintf(char** out_result, const char* in_fmt, ...) ORVEX_PRINTF_LIKE(2, 3);
std::string format_string_v(const char* in_fmt, va_list in_args);
std::string format_string(const char* in_fmt, ...) ORVEX_PRINTF_LIKE(1, 2);
// Opens a file whose name is formatted.
FILE* fopenf(const char* in_mode, const char* in_fmt, ...) ORVEX_PRINTF_LIKE(2, 3);

}  // namespace Orvex

// A Buf named `name` over a 1008-byte block on the calling function's stack.
#define ORVEX_STACK_BUF(name)                                                          \
    alignas(16) char name##Block_[Orvex::ORVEX_MALLOCA_STACK_MAX];                     \
    Orvex::Buf name(Orvex::_malloca_mark(name##Block_, Orvex::ORVEX_STACK_TEXT),       \
                    Orvex::ORVEX_STACK_TEXT, Orvex::Buf::WasMalloca)
