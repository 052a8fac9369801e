// Process, file and text utilities.
#include "orvextools/tools.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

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

}  // namespace Orvex
