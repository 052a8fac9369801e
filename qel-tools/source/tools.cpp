// Process, file and text utilities.
#include "orvextools/tools.h"

#include <dirent.h>
#include <dlfcn.h>
#include <ftw.h>
#include <sys/stat.h>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "orvextools/buf.h"
#include "orvextools/trace.h"

namespace Orvex {

// ---- errno names ----------------------------------------------------------------------------

namespace {

const char* const s_errnames[] = {
    "",             "EPERM",           "ENOENT",          "ESRCH",        "EINTR",
    "EIO",          "ENXIO",           "E2BIG",           "ENOEXEC",      "EBADF",
    "ECHILD",       "EAGAIN",          "ENOMEM",          "EACCES",       "EFAULT",
    "ENOTBLK",      "EBUSY",           "EEXIST",          "EXDEV",        "ENODEV",
    "ENOTDIR",      "EISDIR",          "EINVAL",          "ENFILE",       "EMFILE",
    "ENOTTY",       "ETXTBSY",         "EFBIG",           "ENOSPC",       "ESPIPE",
    "EROFS",        "EMLINK",          "EPIPE",           "EDOM",         "ERANGE",
    "EDEADLK",      "ENAMETOOLONG",    "ENOLCK",          "ENOSYS",       "ENOTEMPTY",
    "ELOOP",        "E041",            "ENOMSG",          "EIDRM",        "ECHRNG",
    "EL2NSYNC",     "EL3HLT",          "EL3RST",          "ELNRNG",       "EUNATCH",
    "ENOCSI",       "EL2HLT",          "EBADE",           "EBADR",        "EXFULL",
    "ENOANO",       "EBADRQC",         "EBADSLT",         "E058",         "EBFONT",
    "ENOSTR",       "ENODATA",         "ETIME",           "ENOSR",        "ENONET",
    "ENOPKG",       "EREMOTE",         "ENOLINK",         "EADV",         "ESRMNT",
    "ECOMM",        "EPROTO",          "EMULTIHOP",       "EDOTDOT",      "EBADMSG",
    "EOVERFLOW",    "ENOTUNIQ",        "EBADFD",          "EREMCHG",      "ELIBACC",
    "ELIBBAD",      "ELIBSCN",         "ELIBMAX",         "ELIBEXEC",     "EILSEQ",
    "ERESTART",     "ESTRPIPE",        "EUSERS",          "ENOTSOCK",     "EDESTADDRREQ",
    "EMSGSIZE",     "EPROTOTYPE",      "ENOPROTOOPT",     "EPROTONOSUPPORT", "ESOCKTNOSUPPORT",
    "EOPNOTSUPP",   "EPFNOSUPPORT",    "EAFNOSUPPORT",    "EADDRINUSE",   "EADDRNOTAVAIL",
    "ENETDOWN",     "ENETUNREACH",     "ENETRESET",       "ECONNABORTED", "ECONNRESET",
    "ENOBUFS",      "EISCONN",         "ENOTCONN",        "ESHUTDOWN",    "ETOOMANYREFS",
    "ETIMEDOUT",    "ECONNREFUSED",    "EHOSTDOWN",       "EHOSTUNREACH", "EALREADY",
    "EINPROGRESS",  "ESTALE",          "EUCLEAN",         "ENOTNAM",      "ENAVAIL",
    "EISNAM",       "EREMOTEIO",       "EDQUOT",          "ENOMEDIUM",    "EMEDIUMTYPE",
    "ECANCELED",    "ENOKEY",          "EKEYEXPIRED",     "EKEYREVOKED",  "EKEYREJECTED",
    "EOWNERDEAD",   "ENOTRECOVERABLE", "ERFKILL",
};
static_assert(sizeof(s_errnames) / sizeof(s_errnames[0]) == 133, "errno names 0 to 132");

}  // namespace

const char* errname(int in_errno) {
    long long e = in_errno;
    if (e < 0)
        e = -e;
    if (e > 9999)
        e -= 10000;
    if (e < 0 || e > 132)
        return "Eunknown";
    return s_errnames[e];
}

// ---- module, thread and program names --------------------------------------------------------

const char* GetModuleName() {
    static std::atomic<const char*> s_name{nullptr};
    static std::atomic<bool> s_lookupFailed{false};
    static std::mutex s_lock;
    const char* name = s_name.load(std::memory_order_acquire);
    if (name || s_lookupFailed.load(std::memory_order_relaxed))
        return name;
    std::lock_guard<std::mutex> guard(s_lock);
    name = s_name.load(std::memory_order_acquire);
    if (name || s_lookupFailed.load(std::memory_order_relaxed))
        return name;
    Dl_info info;
    memset(&info, 0, sizeof info);
    if (!dladdr(reinterpret_cast<void*>(&GetModuleName), &info) || !info.dli_fname) {
        fprintf(stderr, "dladdr failed with error %d\n", errno);
        s_lookupFailed.store(true, std::memory_order_relaxed);
        return nullptr;
    }
    const char* slash = strrchr(info.dli_fname, '/');
    char* copy = strdup(slash ? slash + 1 : info.dli_fname);
    if (!copy) {
        fprintf(stderr, "GetModuleName: Ran out of memory\n");
        return nullptr;
    }
    s_name.store(copy, std::memory_order_release);
    return copy;
}

namespace {

// Trivially destructible, so it stays usable in late thread-exit code.
thread_local char t_threadId[64];

}  // namespace

const char* GetThreadID() {
    if (t_threadId[0])
        return t_threadId;
    try {
        std::ostringstream os;
        os << std::this_thread::get_id();
        std::string text = os.str();
        size_t n = text.size() < sizeof t_threadId - 1 ? text.size() : sizeof t_threadId - 1;
        memcpy(t_threadId, text.data(), n);
        t_threadId[n] = '\0';
        return t_threadId;
    } catch (const std::bad_alloc&) {
        fprintf(stderr, "GetThreadID: Ran out of memory\n");
    } catch (const std::exception& e) {
        fprintf(stderr, "GetThreadID: Unrecoverable exception, %s\n", e.what());
    } catch (...) {
        fprintf(stderr, "GetThreadID: Unknown exception occured\n");
    }
    return nullptr;
}

// ---- hex dumps ----------------------------------------------------------------------------

size_t hexrow(char* out_row, const unsigned char* in_data, size_t in_len) {
    static const char hex[] = "0123456789ABCDEF";
    size_t n = in_len < 32 ? in_len : 32;
    char* p = out_row;
    *p++ = ' ';
    *p++ = ' ';
    for (size_t i = 0; i < 32; ++i) {
        if (i == 16)
            *p++ = ' ';
        *p++ = i < n ? (isprint(in_data[i]) ? static_cast<char>(in_data[i]) : '.') : ' ';
    }
    *p++ = '|';
    for (size_t i = 0; i < n; ++i) {
        if (i == 16)
            *p++ = ' ';
        *p++ = ' ';
        *p++ = hex[in_data[i] >> 4];
        *p++ = hex[in_data[i] & 15];
    }
    return static_cast<size_t>(p - out_row);
}

void hexdumpf(FILE* in_out, const void* in_data, unsigned int in_len, const char* in_title) {
    FILE* out = in_out ? in_out : stderr;
    const unsigned char* bytes = static_cast<const unsigned char*>(in_data);
    bool title = in_title && *in_title;
    char row[ORVEX_HEXROW_MAX + 1];
    for (unsigned int off = 0; off < in_len; off += 32) {
        size_t len = hexrow(row, bytes + off, in_len - off);
        row[len++] = '\n';
        if (title)
            fprintf(out, "%s\t", in_title);
        fwrite(row, 1, len, out);
    }
}

// ---- stack traces -------------------------------------------------------------------------

void do_orvex_stack(void* in_context, StackLineWriter in_writer) {
    int saved = errno;
    void* frames[1024];
    int count = backtrace(frames, 1024);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols) {
        in_writer(in_context, false, "do_orvex_stack: backtrace_symbols() failed.");
        for (int i = 0; i < count; ++i)
            in_writer(in_context, i + 1 == count, "\tat %p", frames[i]);
    } else {
        for (int i = 0; i < count; ++i)
            in_writer(in_context, i + 1 == count, "\tat %s", symbols[i]);
        free(symbols);
    }
    errno = saved;
}

void orvex_stack(FILE* in_out) {
    fputs("Current stack trace:\n", in_out);
    do_orvex_stack(in_out, WriteStackLineToStream);
}

const char* getprogname() {
    static std::atomic<const char*> s_name{nullptr};
    static std::mutex s_lock;
    const char* name = s_name.load(std::memory_order_acquire);
    if (name)
        return name;
    std::lock_guard<std::mutex> guard(s_lock);
    name = s_name.load(std::memory_order_acquire);
    if (name)
        return name;
    char link[64];
    snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(getpid()));
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink(link, buf.data(), buf.size());
        if (n < 0) {
            int err = errno;
            ORVEX_TRACE(1, "readlink failed for '%s' with error: %s", link, errname(err));
            ORVEX_TOOLS_THROW(std::runtime_error(
                std::string("Failed to retrieve the program name using readlink. Path: ") + link +
                ". Error: " + orvex_strerror(err)));
        }
        if (static_cast<size_t>(n) < buf.size()) {
            buf[static_cast<size_t>(n)] = '\0';
            break;
        }
        buf.resize(buf.size() * 2);
    }
    const char* slash = strrchr(buf.data(), '/');
    char* copy = strdup(slash ? slash + 1 : buf.data());
    if (!copy)
        _orvex_throw_bad_alloc("STRDUP", __FILE__, __LINE__);
    s_name.store(copy, std::memory_order_release);
    return copy;
}

int envargs(char** io_argv, int in_flags) {
    int i = 1;
    for (; io_argv[i] && strchr(io_argv[i], '='); ++i) {
        std::string arg = io_argv[i];
        size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq);
        std::string value = arg.substr(eq + 1);
        if (in_flags & 2)
            for (char& c : name)
                c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        std::vector<char> buf(value.size() + 1);
        const char* unquoted = dequote(value.c_str(), buf.data(), buf.size());
        setenv(name.c_str(), unquoted, (in_flags & 1) ? 1 : 0);
    }
    int out = 1;
    for (int j = i; io_argv[j]; ++j)
        io_argv[out++] = io_argv[j];
    io_argv[out] = nullptr;
    return out;
}

bool isdir(const char* in_path) {
    struct stat st;
    return stat(in_path, &st) == 0 && S_ISDIR(st.st_mode);
}

time_t filetime(const char* in_path, char in_which) {
    char which = static_cast<char>(tolower(static_cast<unsigned char>(in_which)));
    if (which != 'm' && which != 'a' && which != 'c')
        return -1;
    struct stat st;
    if (stat(in_path, &st) != 0)
        return 0;
    return which == 'm' ? st.st_mtime : which == 'a' ? st.st_atime : st.st_ctime;
}

namespace {

int RemoveEntry(const char* in_path, const struct stat*, int in_type, struct FTW*) {
    int rc = (in_type == FTW_DP) ? rmdir(in_path) : unlink(in_path);
    if (rc != 0) {
        ORVEX_TRACE(1, "Failed to remove \"%s\": ", in_path);
        return 1;
    }
    return 0;
}

}  // namespace

int rmpath(const char* in_path) {
    return nftw(in_path, RemoveEntry, 64, FTW_DEPTH | FTW_PHYS);
}

void dirents(const char* in_path, std::vector<std::string>& out_names) {
    DIR* dir = opendir(in_path);
    if (!dir)
        return;
    struct Closer {
        DIR* d;
        ~Closer() { closedir(d); }
    } closer{dir};
    while (struct dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        out_names.push_back(e->d_name);
    }
}

void Split(const std::string& in_text, std::vector<std::string>& out_parts,
           const std::string& in_delimiters) {
    const char* delims = in_delimiters.c_str();
    const char* p = in_text.c_str();
    while (*p) {
        size_t skip = strspn(p, delims);
        p += skip;
        if (!*p)
            break;
        size_t run = strcspn(p, delims);
        out_parts.emplace_back(p, run);
        p += run;
    }
}

int charcount(const char* in_s, char in_c, int in_n) {
    int count = 0;
    if (in_n > 0) {
        for (int i = 0; i < in_n; ++i)
            count += in_s[i] == in_c;
    } else if (in_n < 0) {
        for (const char* p = in_s; *p; ++p)
            count += *p == in_c;
    }
    return count;
}

namespace {

int DaysBeforeYear(int in_y) { return in_y * 365 + in_y / 4 - in_y / 100 + in_y / 400 - 693595; }

bool IsLeap(int in_y) { return (in_y % 4 == 0 && in_y % 100 != 0) || in_y % 400 == 0; }

}  // namespace

int tm2day(const struct tm& in_t) {
    int y = in_t.tm_year + 1900;
    int m = in_t.tm_mon;
    if (m < 2) {
        y -= 1;
        m += 10;
    } else {
        m -= 2;
    }
    return y * 365 + y / 4 - y / 100 + y / 400 + (m * 306 + 5) / 10 + in_t.tm_mday - 693902;
}

void day2tm(struct tm& out_t, int in_day) {
    int y0 = static_cast<int>((in_day + 693901) / 365.2425);
    int year;
    int yday;
    if (in_day >= DaysBeforeYear(y0)) {
        year = y0 + 1;
        yday = in_day - DaysBeforeYear(y0);
    } else {
        year = y0;
        yday = in_day - DaysBeforeYear(y0 - 1);
    }
    out_t.tm_year = year - 1900;
    out_t.tm_yday = yday;
    out_t.tm_wday = ((in_day + 693903) % 7 + 7) % 7;
    static const int s_monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int rest = yday;
    int mon = 0;
    for (; mon < 11; ++mon) {
        int len = s_monthDays[mon] + (mon == 1 && IsLeap(year) ? 1 : 0);
        if (rest < len)
            break;
        rest -= len;
    }
    out_t.tm_mon = mon;
    out_t.tm_mday = rest + 1;
}

namespace {

int Pretty(char* out_buf, uint64_t in_v) {
    char digits[24];
    int d = 0;
    do {
        digits[d++] = static_cast<char>('0' + in_v % 10);
    } while (in_v /= 10);
    int len = d + (d - 1) / 3;
    char* w = out_buf + len;
    *w-- = '\0';
    for (int i = 0; i < d; ++i) {
        if (i && i % 3 == 0)
            *w-- = ',';
        *w-- = digits[i];
    }
    return len;
}

}  // namespace

int prettyint(char* out_buf, unsigned int in_v) { return Pretty(out_buf, in_v); }

int prettybig(char* out_buf, uint64_t in_v) { return Pretty(out_buf, in_v); }

int valvec_cmp(unsigned int in_count, const int* in_orders, const val_s* in_a, const val_s* in_b) {
    for (unsigned int i = 0; i < in_count; ++i) {
        int la = in_a[i].len;
        int lb = in_b[i].len;
        if (la == lb) {
            if (la > 0) {
                int r = memcmp(in_a[i].ptr, in_b[i].ptr, static_cast<size_t>(la));
                if (r)
                    return r;
            }
            continue;
        }
        unsigned int ua = static_cast<unsigned int>(la);
        unsigned int ub = static_cast<unsigned int>(lb);
        int smaller = static_cast<int>(ua < ub ? ua : ub);
        if (smaller < 0)
            return la ^ in_orders[i] ^ 1;
        // A value without bytes (negative length) is never read.
        if (la >= 0 && lb >= 0 && smaller > 0) {
            int r = memcmp(in_a[i].ptr, in_b[i].ptr, static_cast<size_t>(smaller));
            if (r)
                return r;
        }
        return la - lb;
    }
    return 0;
}

int valvec_len(const val_s* in_vals, unsigned int in_count) {
    int total = 0;
    for (unsigned int i = 0; i < in_count; ++i)
        if (in_vals[i].len > 0)
            total += in_vals[i].len;
    return total;
}

unsigned char* varbig_save(unsigned char* out_buf, uint64_t in_v) {
    if (in_v < 2) {
        out_buf[0] = static_cast<unsigned char>(in_v);
        return out_buf + 1;
    }
    if (in_v < 128) {
        out_buf[0] = static_cast<unsigned char>(2 * in_v + 1);
        return out_buf + 1;
    }
    int n = (70 - __builtin_clzll(in_v)) / 7;
    uint64_t v = in_v;
    for (int i = n - 1; i >= 0; --i) {
        out_buf[i] = static_cast<unsigned char>((v * 2) & 0xFF);
        v >>= 7;
    }
    out_buf[n - 1] |= 1;
    return out_buf + n;
}

const unsigned char* varbig_load(const unsigned char* in_buf, uint64_t* out_v,
                                 unsigned int in_avail) {
    if (in_avail == 0)
        return nullptr;
    unsigned char b = in_buf[0];
    if (b < 2 || (b & 1)) {
        *out_v = b < 2 ? b : b / 2;
        return in_buf + 1;
    }
    uint64_t g = 0;
    for (unsigned int i = 0; i < in_avail && i < 10; ++i) {
        g = g * 128 + in_buf[i];
        if (in_buf[i] & 1) {
            uint64_t v = g / 2;
            if (i == 9)
                v |= 1ull << 63;
            *out_v = v;
            return in_buf + i + 1;
        }
    }
    return nullptr;
}

void die(const char* in_fmt, ...) {
    int err = errno;
    if (in_fmt[0] == ':') {
        try {
            fputs(getprogname(), stderr);
        } catch (...) {
        }
    }
    va_list args;
    va_start(args, in_fmt);
    vfprintf(stderr, in_fmt, args);
    va_end(args);
    size_t len = strlen(in_fmt);
    if (len && in_fmt[len - 1] == ':')
        fprintf(stderr, " %s", errname(err));
    fputc('\n', stderr);
    exit(1);
}

}  // namespace Orvex
