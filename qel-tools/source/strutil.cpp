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

// ---- number reading --------------------------------------------------------------------------

namespace {

struct BigRead {
    uint64_t magnitude;
    bool negative;
    bool overflow;  // more digits than 64 bits hold
};

BigRead ReadBig(const char* in_text, int* io_length) {
    BigRead r = {0, false, false};
    char local[32];
    const char* p = in_text;
    if (io_length) {
        if (*io_length == 0)
            return r;
        if (*io_length > 0) {
            size_t n = *io_length < 31 ? static_cast<size_t>(*io_length) : 31;
            size_t i = 0;
            for (; i < n && in_text[i]; ++i)
                local[i] = in_text[i];
            local[i] = '\0';
            p = local;
        }
    }
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    while (*s >= 1 && *s <= 32)
        ++s;
    if (*s == '+' || *s == '-') {
        r.negative = *s == '-';
        ++s;
    }
    while (*s == '0')
        ++s;
    while (*s >= '0' && *s <= '9') {
        unsigned d = *s - '0';
        if (r.magnitude > (UINT64_MAX - d) / 10) {
            r.overflow = true;
            while (*s >= '0' && *s <= '9')
                ++s;
            break;
        }
        r.magnitude = r.magnitude * 10 + d;
        ++s;
    }
    if (io_length)
        *io_length = static_cast<int>(reinterpret_cast<const char*>(s) - p);
    return r;
}

}  // namespace

int64_t atobig(const char* in_text, int* io_length) {
    BigRead r = ReadBig(in_text, io_length);
    if (r.overflow) {
        errno = ERANGE;
        return r.negative ? INT64_MIN : static_cast<int64_t>(UINT64_MAX);
    }
    uint64_t v = r.negative ? 0u - r.magnitude : r.magnitude;
    return static_cast<int64_t>(v);
}

int64_t atobigs(const char* in_text, int* io_length) {
    BigRead r = ReadBig(in_text, io_length);
    if (r.negative) {
        if (r.overflow || r.magnitude > static_cast<uint64_t>(INT64_MAX) + 1)
            return INT64_MIN;
        return static_cast<int64_t>(0u - r.magnitude);
    }
    if (r.overflow || r.magnitude > static_cast<uint64_t>(INT64_MAX))
        return INT64_MAX;
    return static_cast<int64_t>(r.magnitude);
}

int atoint(const char* in_text, int* io_length) {
    int64_t v = atobigs(in_text, io_length);
    if (v > 2147483647)
        return 2147483647;
    if (v < -2147483647)
        return -2147483647;
    return static_cast<int>(v);
}

// ---- per-thread variable ---------------------------------------------------------------------

ThreadVar::ThreadVar(void (*in_destructor)(void*)) {
    int rc = pthread_key_create(&m_key, in_destructor);
    if (rc != 0) {
        ORVEX_TRACE(1, "pthread_key_create() failed: %d", rc);
        ORVEX_TOOLS_THROW(std::runtime_error("ThreadVar::ThreadVar(): pthread_key_create() failed."));
    }
}

ThreadVar::~ThreadVar() {
    pthread_key_t _key = m_key;
    TASSERT(!pthread_key_delete(_key));
}

int ThreadVar::Set(void* in_value) {
    int rc = pthread_setspecific(m_key, in_value);
    if (rc != 0)
        ORVEX_TRACE(1, "pthread_setspecific() failed: %d", rc);
    return rc;
}

// ---- key/value lists and small text utilities ------------------------------------------------

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v';
}

}  // namespace

val_s keyval(const char* in_list, const char* in_key) {
    size_t klen = strlen(in_key);
    for (const char* p = in_list; *p;) {
        while (IsBlank(*p))
            ++p;
        if (!*p)
            break;
        if (strncmp(p, in_key, klen) == 0 && p[klen] == '=') {
            const char* v = p + klen + 1;
            const char* e = v;
            while (*e && !IsBlank(*e))
                ++e;
            return val_s{v, static_cast<int>(e - v)};
        }
        while (*p && !IsBlank(*p))
            ++p;
    }
    return val_s{nullptr, -1};
}

void keyadd(char* io_list, const char* in_key, const char* in_value, size_t in_size) {
    size_t len = strlen(io_list);
    size_t klen = strlen(in_key);
    size_t vlen = strlen(in_value);
    size_t total = len + (len ? 1 : 0) + klen + 1 + vlen + 1;
    if (total > in_size)
        bytecopy(io_list, in_size, io_list, total);  // reports the overflow and ends the process
    char* p = io_list + len;
    if (len)
        *p++ = ' ';
    memcpy(p, in_key, klen);
    p += klen;
    *p++ = '=';
    memcpy(p, in_value, vlen + 1);
}

void keydel(char* io_list, const char* in_key) {
    val_s v = keyval(io_list, in_key);
    if (v.len < 0)
        return;
    char* start = const_cast<char*>(v.ptr) - strlen(in_key) - 1;
    const char* end = v.ptr + v.len;
    while (IsBlank(*end))
        ++end;
    memmove(start, end, strlen(end) + 1);
}

int cmpval(val_s in_a, val_s in_b) {
    if (in_a.len < 0 || in_b.len < 0) {
        if (in_a.len < 0 && in_b.len < 0)
            return 0;
        return in_a.len < 0 ? 1 : -1;
    }
    int common = in_a.len < in_b.len ? in_a.len : in_b.len;
    int r = common ? memcmp(in_a.ptr, in_b.ptr, static_cast<size_t>(common)) : 0;
    return r ? r : in_a.len - in_b.len;
}

size_t memsame(const void* in_a, const void* in_b, size_t in_n) {
    const unsigned char* a = static_cast<const unsigned char*>(in_a);
    const unsigned char* b = static_cast<const unsigned char*>(in_b);
    size_t i = 0;
    while (i < in_n && a[i] == b[i])
        ++i;
    return i;
}

const char* strbal(const char* in_text) {
    char open = in_text[0];
    char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : 0;
    if (!close)
        return in_text;
    int depth = 1;
    for (const char* p = in_text + 1; *p; ++p) {
        if (*p == close) {
            if (--depth == 0)
                return p;
        } else if (*p == open) {
            ++depth;
        } else if (*p == '\'' || *p == '"' || *p == '`') {
            const char* q = strchr(p + 1, *p);
            if (!q)
                return in_text;
            p = q;
        }
    }
    return in_text;
}

char* strjoin(char in_sep, const char* const* in_texts, int in_count) {
    size_t n = 0;
    if (in_count < 0) {
        while (in_texts[n])
            ++n;
    } else {
        n = static_cast<size_t>(in_count);
    }
    size_t total = 1;
    for (size_t i = 0; i < n; ++i)
        total += strlen(in_texts[i]) + (i ? 1 : 0);
    char* out = static_cast<char*>(malloc(total));
    if (!out)
        return nullptr;
    char* p = out;
    for (size_t i = 0; i < n; ++i) {
        if (i)
            *p++ = in_sep;
        size_t len = strlen(in_texts[i]);
        memcpy(p, in_texts[i], len);
        p += len;
    }
    *p = '\0';
    return out;
}

char** strsplit(char in_sep, const char* in_text, int* out_count) {
    if (!in_text) {
        if (out_count)
            *out_count = 0;
        char** block = static_cast<char**>(calloc(1, sizeof(char*)));
        if (!block)
            _orvex_throw_bad_alloc("CALLOC", __FILE__, __LINE__);
        return block;
    }
    int k = charcount(in_text, in_sep, -1);
    size_t len = strlen(in_text);
    size_t pointers = static_cast<size_t>(k) + 2;
    char** block = static_cast<char**>(malloc(pointers * sizeof(char*) + len + 1));
    if (!block)
        _orvex_throw_bad_alloc("MALLOC", __FILE__, __LINE__);
    char* copy = reinterpret_cast<char*>(block + pointers);
    memcpy(copy, in_text, len + 1);
    int i = 0;
    block[i++] = copy;
    for (char* p = copy; *p; ++p) {
        if (*p == in_sep) {
            *p = '\0';
            block[i++] = p + 1;
        }
    }
    block[i] = nullptr;
    if (out_count)
        *out_count = k + 1;
    return block;
}

char* strsub(const char* in_text, const char* in_find, const char* in_replacement) {
    size_t findlen = strlen(in_find);
    TASSERT(findlen > 0);
    size_t replen = strlen(in_replacement);
    size_t count = 0;
    for (const char* p = strstr(in_text, in_find); p; p = strstr(p + findlen, in_find))
        ++count;
    size_t len = strlen(in_text);
    size_t total = len - count * findlen + count * replen + 1;
    char* out = static_cast<char*>(malloc(total));
    if (!out)
        return nullptr;
    char* w = out;
    const char* p = in_text;
    for (const char* q = strstr(p, in_find); q; q = strstr(p, in_find)) {
        memcpy(w, p, static_cast<size_t>(q - p));
        w += q - p;
        memcpy(w, in_replacement, replen);
        w += replen;
        p = q + findlen;
    }
    memcpy(w, p, strlen(p) + 1);
    return out;
}

char* dequote(const char* in_text, char* out_buf, size_t in_size) {
    size_t len = strlen(in_text);
    bytecopy(out_buf, in_size, in_text, len + 1);
    if (len && (out_buf[0] == '"' || out_buf[0] == '\'') && out_buf[len - 1] == out_buf[0]) {
        out_buf[len - 1] = '\0';
        return out_buf + 1;
    }
    return out_buf;
}

char* safequote(const char* in_text) {
    if (!in_text)
        return nullptr;
    size_t len = strlen(in_text);
    bool quoted = len > 1 && (in_text[0] == '"' || in_text[0] == '\'') && in_text[len - 1] == in_text[0];
    bool plain = len > 0 && !strpbrk(in_text, " \"'");
    char quote = '"';
    if (!quoted && !plain) {
        const char* firstQuote = strpbrk(in_text, "\"'");
        if (firstQuote && *firstQuote == '"')
            quote = '\'';
        if (len > 0 && strchr(in_text + 1, quote))
            quoted = true;  // cannot be quoted: an unchanged copy
    }
    if (quoted || plain) {
        char* copy = strdup(in_text);
        if (!copy)
            _orvex_throw_bad_alloc("STRDUP", __FILE__, __LINE__);
        return copy;
    }
    char* out = static_cast<char*>(malloc(len + 3));
    if (!out)
        _orvex_throw_bad_alloc("MALLOC", __FILE__, __LINE__);
    out[0] = quote;
    memcpy(out + 1, in_text, len);
    out[len + 1] = quote;
    out[len + 2] = '\0';
    return out;
}

void Buffer::AllowHelper(uint32_t in_count) {
    bool moves = m_readMark != 0 || m_capacity - m_putMark < in_count;
    ORVEX_TRACE(4, "Allowing %u on buffer %p%s", in_count, static_cast<void*>(this),
                moves ? "; requires REALLOC or move" : "");
    if (m_readMark != 0 && m_readMark < m_putMark) {
        uint32_t n = m_putMark - m_readMark;
        bytemove(m_data, m_capacity, m_data + m_readMark, n);
        m_putMark = n;
        m_readMark = 0;
    }
    if (m_capacity - m_putMark >= in_count)
        return;
    uint64_t need = static_cast<uint64_t>(m_putMark) + in_count;
    uint64_t capacity = 8;
    while (capacity < need)
        capacity <<= 1;
    if (capacity > UINT32_MAX || capacity <= m_capacity) {
        ORVEX_TRACE(1, "newCapacity= %u in_byteCount=%u m_capacity=%u m_putMark=%u",
                    static_cast<uint32_t>(capacity), in_count, m_capacity, m_putMark);
        _orvex_throw_bad_alloc("AllowHelper", __FILE__, __LINE__);
    }
    void* p = realloc(m_data, static_cast<size_t>(capacity));
    if (!p)
        _orvex_throw_bad_alloc("REALLOC", __FILE__, __LINE__);
    m_data = static_cast<unsigned char*>(p);
    m_capacity = static_cast<uint32_t>(capacity);
}

}  // namespace Orvex
