// Bounded string, formatting, environment and key/value helpers.
#pragma once

#include <pthread.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvextools/defs.h"

namespace Orvex {

// A byte value; a negative length means "no value".
struct val_s {
    const char* ptr;
    int len;
};

// ---- formatting and copying (sizes are destination sizes in bytes) ---------------------------

char* orvex_strcpy(char* out_dest, size_t in_size, const char* in_src);
// Copies exactly `in_count` bytes (a negative count: the source's length plus its terminator).
char* orvex_strncpy(char* out_dest, size_t in_size, const char* in_src, ptrdiff_t in_count);
// Appends; null (and nothing changed) when the destination already holds more than `in_size`.
char* orvex_strcat(char* out_dest, size_t in_size, const char* in_src);
// Characters the formatted text needs (no terminator); negative on a format error.
int orvex_vscprintf(const char* in_fmt, va_list in_args);
// `in_count` < `in_size`: at most `in_count` characters and a terminator; the length when it fit,
// else -1. `in_count` >= `in_size`: EINVAL, nothing written, -1.
int orvex_vsnprintf(char* out_buf, size_t in_size, size_t in_count, const char* in_fmt,
                    va_list in_args);
int orvex_sprintf(char* out_buf, size_t in_size, const char* in_fmt, ...) ORVEX_PRINTF_LIKE(3, 4);
int orvex_vfprintf(FILE* in_stream, const char* in_fmt, va_list in_args);
int orvex_fprintf(FILE* in_stream, const char* in_fmt, ...) ORVEX_PRINTF_LIKE(2, 3);

// ---- environment, files, error texts ---------------------------------------------------------

// A heap copy of the variable's value (free it), or null.
char* orvex_getenv(const char* in_name);
// The runtime's own pointer to the value (null when unset) and its length (0 when unset).
const char* orvex_getenv(const char** out_value, size_t* out_length, const char* in_name);
FILE* orvex_fopen(FILE** out_stream, const char* in_path, const char* in_mode);
std::string orvex_strerror(int in_errno);

// ---- number reading --------------------------------------------------------------------------

// Decimal integer into 64 bits (two's complement for '-'). Every value that fits in 64 unsigned
// bits is read exactly; a longer number saturates (UINT64_MAX, or INT64_MIN with '-') and sets
// errno to ERANGE. `io_length`, when given, limits the bytes read (at most 31) and receives the
// bytes consumed.
int64_t atobig(const char* in_text, int* io_length = nullptr);
// Signed 64-bit reading that saturates to INT64_MAX / INT64_MIN when the number does not fit.
int64_t atobigs(const char* in_text, int* io_length = nullptr);
// atobigs clamped to -2147483647 ... 2147483647.
int atoint(const char* in_text, int* io_length = nullptr);

// ---- per-thread variable ---------------------------------------------------------------------

class ThreadVar {
public:
    explicit ThreadVar(void (*in_destructor)(void*));
    ~ThreadVar();
    ThreadVar(const ThreadVar&) = delete;
    ThreadVar& operator=(const ThreadVar&) = delete;
    // 0 on success, else the error number.
    int Set(void* in_value);
    void* Get() const { return pthread_getspecific(m_key); }

private:
    pthread_key_t m_key;
};

// ---- key/value lists and small text utilities ------------------------------------------------

val_s keyval(const char* in_list, const char* in_key);
void keyadd(char* io_list, const char* in_key, const char* in_value, size_t in_size);
void keydel(char* io_list, const char* in_key);
int cmpval(val_s in_a, val_s in_b);
size_t memsame(const void* in_a, const void* in_b, size_t in_n);
const char* strbal(const char* in_text);
char* strjoin(char in_sep, const char* const* in_texts, int in_count);
char** strsplit(char in_sep, const char* in_text, int* out_count);
char* strsub(const char* in_text, const char* in_find, const char* in_replacement);
char* dequote(const char* in_text, char* out_buf, size_t in_size);
char* safequote(const char* in_text);

// A heap byte buffer with a read mark and a put mark (32-bit positions).
struct Buffer {
    unsigned char* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_readMark = 0;
    uint32_t m_putMark = 0;

    Buffer() = default;
    ~Buffer() { free(m_data); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Makes room for `in_count` more bytes after the put mark.
    void AllowHelper(uint32_t in_count);
};

}  // namespace Orvex
