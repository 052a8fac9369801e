// Bounded string, formatting, environment and key/value helpers.
#include "orvextools/strutil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "orvextools/buf.h"
#include "orvextools/tools.h"
#include "orvextools/trace.h"

namespace Orvex {

// ---- formatting and copying -----------------------------------------------------------------

char* orvex_strcpy(char* out_dest, size_t in_size, const char* in_src) {
    bytecopy(out_dest, in_size, in_src, strlen(in_src) + 1);
    return out_dest;
}

char* orvex_strncpy(char* out_dest, size_t in_size, const char* in_src, ptrdiff_t in_count) {
    size_t count = in_count < 0 ? strlen(in_src) + 1 : static_cast<size_t>(in_count);
    bytecopy(out_dest, in_size, in_src, count);
    return out_dest;
}

char* orvex_strcat(char* out_dest, size_t in_size, const char* in_src) {
    size_t present = strnlen(out_dest, in_size);
    if (present == in_size)  // no terminator within the size: already overfull
        return nullptr;
    char* at = out_dest + present;
    bytecopy(at, in_size - present, in_src, strlen(in_src) + 1);
    return at;
}

int orvex_vscprintf(const char* in_fmt, va_list in_args) {
    va_list args;
    va_copy(args, in_args);
    int n = vsnprintf(nullptr, 0, in_fmt, args);
    va_end(args);
    return n;
}

int orvex_vsnprintf(char* out_buf, size_t in_size, size_t in_count, const char* in_fmt,
                    va_list in_args) {
    if (in_count >= in_size) {
        errno = EINVAL;
        return -1;
    }
    va_list args;
    va_copy(args, in_args);
    int n = vsnprintf(out_buf, in_count + 1, in_fmt, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) > in_count)
        return -1;
    return n;
}

int orvex_sprintf(char* out_buf, size_t in_size, const char* in_fmt, ...) {
    if (in_size == 0) {
        errno = EINVAL;
        return -1;
    }
    va_list args;
    va_start(args, in_fmt);
    int n = orvex_vsnprintf(out_buf, in_size, in_size - 1, in_fmt, args);
    va_end(args);
    return n;
}

int orvex_vfprintf(FILE* in_stream, const char* in_fmt, va_list in_args) {
    va_list args;
    va_copy(args, in_args);
    int n = vfprintf(in_stream, in_fmt, args);
    va_end(args);
    return n;
}

int orvex_fprintf(FILE* in_stream, const char* in_fmt, ...) {
    va_list args;
    va_start(args, in_fmt);
    int n = vfprintf(in_stream, in_fmt, args);
    va_end(args);
    return n;
}

// ---- environment, files, error texts ---------------------------------------------------------

char* orvex_getenv(const char* in_name) {
    const char* value = getenv(in_name);
    return value ? strdup(value) : nullptr;
}

const char* orvex_getenv(const char** out_value, size_t* out_length, const char* in_name) {
    const char* value = getenv(in_name);
    *out_value = value;
    if (out_length)
        *out_length = value ? strlen(value) : 0;
    return value;
}

FILE* orvex_fopen(FILE** out_stream, const char* in_path, const char* in_mode) {
    *out_stream = fopen64(in_path, in_mode);
    return *out_stream;
}

std::string orvex_strerror(int in_errno) {
    char scratch[256];
    scratch[0] = '\0';
    const char* text = strerror_r(in_errno, scratch, sizeof scratch);
    return text ? text : "";
}

}  // namespace Orvex
