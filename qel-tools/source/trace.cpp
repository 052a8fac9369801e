// The process-wide trace.
#include "orvextools/trace.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "orvextools/abort.h"
#include "orvextools/buf.h"
#include "orvextools/filelock.h"
#include "orvextools/strutil.h"
#include "orvextools/tools.h"

namespace Orvex {

std::atomic<int32_t> orvex_trace_mode{ORVEX_TRACE_UNREAD};
std::atomic<FILE*> orvex_trace_file{nullptr};
char orvex_trace_filename[ORVEX_TRACE_FILENAME_MAX];
double trace_start = 0;

namespace {

const char nameBuff[6] = "TR4CE";

// The mode parked by the SIGPROF toggle.
std::atomic<int32_t> save_mode{0};
pthread_once_t fork_handlers_once = PTHREAD_ONCE_INIT;
int fork_handlers_result = 0;

// Serialises reading the setting; held across fork so a child never inherits it locked.
pthread_mutex_t s_checkLock = PTHREAD_MUTEX_INITIALIZER;
// Serialises writes to the trace stream, so a line, dump row or stack frame is one block and no
// line is half-buffered at a fork.
pthread_mutex_t s_streamLock = PTHREAD_MUTEX_INITIALIZER;
// Whether the open stream was set up for the locking mode.
std::atomic<bool> s_locking{false};

const int32_t SUFFIX_TAB_BITS = ORVEX_TRACE_SECONDS | ORVEX_TRACE_THREAD | ORVEX_TRACE_LOCKING |
                                ORVEX_TRACE_TAB | ORVEX_TRACE_TIME;

struct FlagLetter {
    char letter;
    int32_t bit;
};
const FlagLetter s_flagLetters[] = {
    {'f', ORVEX_TRACE_FLUSH},  {'s', ORVEX_TRACE_SECONDS}, {'t', ORVEX_TRACE_THREAD},
    {'n', ORVEX_TRACE_NOFILE}, {'p', ORVEX_TRACE_PID},     {'l', ORVEX_TRACE_LOCKING},
    {'T', ORVEX_TRACE_TIME},   {'m', ORVEX_TRACE_MODULE},
};

const char* OrUnknown(const char* in_text) { return in_text ? in_text : "<UNKNOWN>"; }

// One warning on stderr, then tracing is off. `in_streamFailure`: the failure came from the open
// stream; only the thread that takes the stream away reports it. The stream itself is left open:
// another thread may still hold it.
void orvex_trace_fail(const char* in_where, const char* in_what, const char* in_name,
                      bool in_streamFailure) {
    int err = errno;
    orvex_trace_mode.store(0, std::memory_order_relaxed);
    save_mode.store(0, std::memory_order_relaxed);
    FILE* old = orvex_trace_file.exchange(nullptr);
    if (in_streamFailure && !old)
        return;
    const char* target = in_name ? in_name : (orvex_trace_filename[0] ? orvex_trace_filename : nullptr);
    fprintf(stderr, "%s: Failed to %s with errno=%d(%s) to %s%s%s, tracing is off\n", in_where,
            in_what, err, errname(err), target ? "tracefile \"" : "", target ? target : "STDERR",
            target ? "\"" : "");
    errno = err;
}

void WriteLocked(FILE* in_fp, const void* in_bytes, unsigned int in_length, bool in_flush) {
    if (!s_locking.load(std::memory_order_relaxed)) {
        if (in_length && fwrite(in_bytes, 1, in_length, in_fp) != in_length) {
            orvex_trace_fail("orvex_trace_write", "orvex_trace_fwrite(false)", nullptr, true);
            return;
        }
        if (in_flush && fflush(in_fp) != 0)
            orvex_trace_fail("orvex_trace_flush", "fflush", nullptr, true);
        return;
    }
    int fd = fileno(in_fp);
    if (fd < 0) {
        orvex_trace_fail("orvex_trace_get_fd", "fileno", nullptr, true);
        return;
    }
    int err = TryLockEntireFile(fd, true, true);
    if (err) {
        errno = err;
        orvex_trace_fail("LockEntireFile", "lock the trace file", nullptr, true);
        return;
    }
    bool ok = true;
    if (in_length && fwrite_unlocked(in_bytes, 1, in_length, in_fp) != in_length) {
        orvex_trace_fail("orvex_trace_write", "orvex_trace_fwrite(true)", nullptr, true);
        ok = false;
    } else if (fflush_unlocked(in_fp) != 0) {
        orvex_trace_fail("orvex_trace_flush", "fflush_unlocked", nullptr, true);
        ok = false;
    }
    int saved = errno;
    TryLockEntireFile(fd, false, false);
    if (!ok)
        errno = saved;
}

void TraceFlush() {
    FILE* fp = orvex_trace_file.load(std::memory_order_acquire);
    if (!fp)
        return;
    pthread_mutex_lock(&s_streamLock);
    if (orvex_trace_file.load(std::memory_order_acquire) == fp && fflush(fp) != 0)
        orvex_trace_fail("orvex_trace_flush", "fflush", nullptr, true);
    pthread_mutex_unlock(&s_streamLock);
}

// Builds one line for the given mode and writes it. Never throws; keeps errno.
void BuildLineV(int32_t in_mode, const char* in_func, const char* in_file, int in_line,
                int in_errnum, bool in_flush, const char* in_fmt, va_list in_args) noexcept {
    int saved = errno;
    try {
        ORVEX_STACK_BUF(b);
        const char* func = in_func ? in_func : "?";
        const char* file = in_file ? in_file : "?";
        if (func[0] == '`') {
            const char* q = strstr(func, "':");
            if (q)
                func = q + 1;
        }
        const char* fmt = in_fmt ? in_fmt : "";
        buf_printf(&b, "%s:%d\t", func, in_line);
        va_list args;
        va_copy(args, in_args);
        buf_vprintf(&b, fmt, args);
        va_end(args);
        size_t fmtLen = strlen(fmt);
        if (fmtLen && (fmt[fmtLen - 1] == ' ' || fmt[fmtLen - 1] == ':'))
            buf_printf(&b, "%s", errname(in_errnum));
        if (in_mode & SUFFIX_TAB_BITS)
            buf_printf(&b, "\t");
        if (in_mode & ORVEX_TRACE_TIME) {
            time_t now = time(nullptr);
            struct tm lt;
            if (localtime_r(&now, &lt))
                buf_printf(&b, " %02d:%02d:%02d", lt.tm_hour, lt.tm_min, lt.tm_sec);
        }
        if (in_mode & ORVEX_TRACE_SECONDS)
            buf_printf(&b, " @%.5f", tick() - trace_start);
        if (in_mode & ORVEX_TRACE_THREAD)
            buf_printf(&b, " tid:%s", OrUnknown(GetThreadID()));
        if (in_mode & ORVEX_TRACE_PID)
            buf_printf(&b, " pid:%u", static_cast<unsigned>(getpid()));
        if (in_mode & ORVEX_TRACE_MODULE)
            buf_printf(&b, " module:%s", OrUnknown(GetModuleName()));
        if (!(in_mode & ORVEX_TRACE_NOFILE)) {
            const char* slash = strrchr(file, '/');
            buf_printf(&b, " %s", slash ? slash + 1 : file);
        }
        if (fmtLen)
            buf_printf(&b, "\n");
        orvex_trace_write(b.data + b.get, static_cast<unsigned int>(buf_leng(&b)), in_flush);
        buf_exit(&b);
    } catch (...) {
        // A line that cannot be built is dropped.
    }
    errno = saved;
}

void BuildLine(int32_t in_mode, const char* in_func, const char* in_file, int in_line,
               const char* in_fmt, ...) ORVEX_PRINTF_LIKE(5, 6);
void BuildLine(int32_t in_mode, const char* in_func, const char* in_file, int in_line,
               const char* in_fmt, ...) {
    va_list args;
    va_start(args, in_fmt);
    BuildLineV(in_mode, in_func, in_file, in_line, 0, false, in_fmt, args);
    va_end(args);
}

void orvex_trace_sigprof(int) {
    int saved = errno;
    int32_t mode = orvex_trace_mode.load(std::memory_order_relaxed);
    if (mode != ORVEX_TRACE_UNREAD)
        orvex_trace_mode.store(save_mode.exchange(mode), std::memory_order_relaxed);
    errno = saved;
}

void InstallToggle() {
    struct sigaction sa;
    struct sigaction old;
    memset(&sa, 0, sizeof sa);
    memset(&old, 0, sizeof old);
    sa.sa_handler = orvex_trace_sigprof;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (sigaction(SIGPROF, &sa, &old) != 0)
        return;
    bool oldIsOurs = !(old.sa_flags & SA_SIGINFO) && old.sa_handler == orvex_trace_sigprof;
    if (((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) && !oldIsOurs)
        sigaction(SIGPROF, &old, nullptr);
}

void orvex_trace_prepare_fork() {
    int saved = errno;
    pthread_mutex_lock(&s_checkLock);
    pthread_mutex_lock(&s_streamLock);
    // Nothing stays buffered across the fork, so the child's close writes nothing twice.
    FILE* fp = orvex_trace_file.load(std::memory_order_acquire);
    if (fp && fp != stderr)
        fflush(fp);
    errno = saved;
}

void orvex_trace_parent_after_fork() {
    int saved = errno;
    FILE* fp = orvex_trace_file.load(std::memory_order_acquire);
    if (fp && fp != stderr && fflush_unlocked(fp) != 0)
        orvex_trace_fail("orvex_trace_flush", "fflush_unlocked", nullptr, true);
    pthread_mutex_unlock(&s_streamLock);
    pthread_mutex_unlock(&s_checkLock);
    errno = saved;
}

void orvex_trace_child_after_fork() {
    int saved = errno;
    s_checkLock = PTHREAD_MUTEX_INITIALIZER;
    s_streamLock = PTHREAD_MUTEX_INITIALIZER;
    FILE* fp = orvex_trace_file.exchange(nullptr);
    if (fp && fp != stderr && fclose(fp) != 0) {
        int err = errno;
        fprintf(stderr,
                "orvex_trace_child_after_fork: Failed to fclose with errno=%d(%s) to tracefile "
                "\"%s\"\n",
                err, errname(err), orvex_trace_filename);
    }
    orvex_trace_filename[0] = '\0';
    trace_start = 0;
    s_locking.store(false, std::memory_order_relaxed);
    orvex_trace_mode.store(ORVEX_TRACE_UNREAD, std::memory_order_relaxed);
    errno = saved;
}

void register_fork_handlers() {
    fork_handlers_result = pthread_atfork(orvex_trace_prepare_fork, orvex_trace_parent_after_fork,
                                          orvex_trace_child_after_fork);
}

// Builds the trace file's name: ".log" is appended unless the name already ends in it.
bool WithLogSuffix(const char* in_name, char* out_name, size_t in_size) {
    size_t len = strlen(in_name);
    bool hasSuffix = len >= 4 && strcasecmp(in_name + len - 4, ".log") == 0;
    size_t need = len + (hasSuffix ? 0 : 4) + 1;
    if (need > in_size)
        return false;
    memcpy(out_name, in_name, len);
    memcpy(out_name + len, hasSuffix ? "" : ".log", hasSuffix ? 1 : 5);
    return true;
}

// Parses and applies a setting text; s_checkLock is held.
void ApplySetting(const char* in_value) {
    int saved = errno;
    if (!in_value || !*in_value) {
        orvex_trace_mode.store(0, std::memory_order_relaxed);
        errno = saved;
        return;
    }
    errno = 0;
    char* end = nullptr;
    long number = strtol(in_value, &end, 10);
    // The range stops short of INT_MAX, which marks an unread setting.
    if (end == in_value || errno != 0 || number < 0 || number >= ORVEX_TRACE_UNREAD) {
        fprintf(stderr, "Invalid %s configuration '%s', tracing is off\n", nameBuff, in_value);
        orvex_trace_mode.store(0, std::memory_order_relaxed);
        errno = saved;
        return;
    }
    int32_t mode = static_cast<int32_t>(number);
    if (mode == 0) {
        orvex_trace_mode.store(0, std::memory_order_relaxed);
        errno = saved;
        return;
    }
    if (trace_start == 0)
        trace_start = tick();
    const char* colon = strchr(in_value, ':');
    const char* flagsEnd = colon ? colon : in_value + strlen(in_value);
    for (const char* c = in_value; c < flagsEnd; ++c)
        for (const FlagLetter& f : s_flagLetters)
            if (*c == f.letter)
                mode |= f.bit;
    InstallToggle();
    if (orvex_trace_file.load(std::memory_order_acquire)) {
        orvex_trace_mode.store(mode, std::memory_order_relaxed);
        errno = saved;
        return;
    }
    pthread_once(&fork_handlers_once, register_fork_handlers);
    if (fork_handlers_result != 0) {
        errno = fork_handlers_result;
        orvex_trace_fail("register_fork_handlers", "pthread_atfork", nullptr, false);
        errno = saved;
        return;
    }
    FILE* fp = nullptr;
    if (colon) {
        char name[ORVEX_TRACE_FILENAME_MAX];
        if (!WithLogSuffix(colon + 1, name, sizeof name)) {
            errno = ENAMETOOLONG;
            orvex_trace_fail("WithLogSuffix",
                             "allocate filename string (and potentially append '.log')", colon + 1,
                             false);
            errno = saved;
            return;
        }
        int fd = open(name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            fp = fdopen(fd, "a");
            if (!fp) {
                int err = errno;
                close(fd);
                errno = err;
            }
        }
        if (!fp) {
            orvex_trace_fail("OpenTraceFile", "orvex_fopen", name, false);
            errno = saved;
            return;
        }
        memcpy(orvex_trace_filename, name, strlen(name) + 1);
    } else {
        if (mode & ORVEX_TRACE_LOCKING) {
            errno = EINVAL;
            orvex_trace_fail("_orvex_trace_check", "enable file locking without a trace file",
                             nullptr, false);
            errno = saved;
            return;
        }
        fp = stderr;
        orvex_trace_filename[0] = '\0';
    }
    if (mode & ORVEX_TRACE_LOCKING)
        setvbuf(fp, nullptr, _IONBF, 0);
    else if (mode & ORVEX_TRACE_FLUSH)
        setvbuf(fp, nullptr, _IOLBF, 4096);
    s_locking.store((mode & ORVEX_TRACE_LOCKING) != 0, std::memory_order_relaxed);
    orvex_trace_file.store(fp, std::memory_order_release);

    int32_t startMode = (mode & ~(ORVEX_TRACE_SECONDS | ORVEX_TRACE_PID | ORVEX_TRACE_MODULE)) |
                        ORVEX_TRACE_TIME | ORVEX_TRACE_NOFILE | ORVEX_TRACE_THREAD;
    bool toFile = fp != stderr;
    BuildLine(startMode, "_orvex_trace_check", __FILE__, __LINE__,
              "Starting to trace with %s=\"%s\" from PID=%d and Module=%s to %s%s%s", nameBuff,
              in_value, static_cast<int>(getpid()), OrUnknown(GetModuleName()),
              toFile ? "\"" : "", toFile ? orvex_trace_filename : "STDERR", toFile ? "\"" : "");
    // A failed first write has switched tracing off already.
    if (orvex_trace_file.load(std::memory_order_acquire) == fp)
        orvex_trace_mode.store(mode, std::memory_order_relaxed);
    errno = saved;
}

struct LoadTimeCheck {
    LoadTimeCheck() {
        if (orvex_trace_mode.load(std::memory_order_relaxed) == ORVEX_TRACE_UNREAD)
            _orvex_trace_check();
    }
} s_loadTimeCheck;

inline int32_t ReadMode() {
    int32_t mode = orvex_trace_mode.load(std::memory_order_relaxed);
    if (ORVEX_UNLIKELY(mode == ORVEX_TRACE_UNREAD)) {
        _orvex_trace_check();
        mode = orvex_trace_mode.load(std::memory_order_relaxed);
    }
    return mode;
}

}  // namespace

const char* _orvex_trace_name() { return nameBuff; }

void _orvex_trace_check() {
    int saved = errno;
    pthread_mutex_lock(&s_checkLock);
    if (orvex_trace_mode.load(std::memory_order_relaxed) == ORVEX_TRACE_UNREAD) {
        const char* raw = secure_getenv(_orvex_trace_name());
        char* value = raw ? strdup(raw) : nullptr;
        ApplySetting(value);
        free(value);
    }
    pthread_mutex_unlock(&s_checkLock);
    errno = saved;
}

void _orvex_trace_check(const char* in_value) {
    int saved = errno;
    pthread_mutex_lock(&s_checkLock);
    ApplySetting(in_value);
    pthread_mutex_unlock(&s_checkLock);
    errno = saved;
}

void _orvex_trace_reset() {
    int saved = errno;
    pthread_mutex_lock(&s_checkLock);
    pthread_mutex_lock(&s_streamLock);
    FILE* fp = orvex_trace_file.exchange(nullptr);
    if (fp && fp != stderr)
        fclose(fp);
    orvex_trace_filename[0] = '\0';
    trace_start = 0;
    save_mode.store(0, std::memory_order_relaxed);
    s_locking.store(false, std::memory_order_relaxed);
    orvex_trace_mode.store(ORVEX_TRACE_UNREAD, std::memory_order_relaxed);
    pthread_mutex_unlock(&s_streamLock);
    pthread_mutex_unlock(&s_checkLock);
    errno = saved;
}

void orvex_trace(int level, const char* func, const char* file, int line, const char* fmt, ...) {
    int32_t mode = ReadMode();
    if ((mode & ORVEX_TRACE_LEVEL_MASK) < level)
        return;
    va_list args;
    va_start(args, fmt);
    orvex_trace_va(level, func, file, line, fmt, args);
    va_end(args);
}

void orvex_trace_va(int level, const char* func, const char* file, int line, const char* fmt,
                    va_list args) {
    int saved = errno;
    int32_t mode = ReadMode();
    if ((mode & ORVEX_TRACE_LEVEL_MASK) >= level)
        BuildLineV(mode, func, file, line, saved, true, fmt, args);
    errno = saved;
}

void do_orvex_trace_va(const char* func, const char* file, int line, int errnum, bool flush,
                       const char* fmt, va_list args) {
    BuildLineV(orvex_trace_mode.load(std::memory_order_relaxed), func, file, line, errnum, flush,
               fmt, args);
}

void do_orvex_trace(const char* func, const char* file, int line, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    BuildLineV(orvex_trace_mode.load(std::memory_order_relaxed), func, file, line, 0, false, fmt,
               args);
    va_end(args);
}

void orvex_trace_write(const void* bytes, unsigned int length, bool flush) {
    if (!orvex_trace_file.load(std::memory_order_acquire))
        return;
    int saved = errno;
    pthread_mutex_lock(&s_streamLock);
    // Read again under the lock: a failure in another thread may have taken the stream away.
    FILE* fp = orvex_trace_file.load(std::memory_order_acquire);
    if (fp)
        WriteLocked(fp, bytes, length, flush);
    pthread_mutex_unlock(&s_streamLock);
    errno = saved;
}

void orvex_tstack(int level, const char* func, const char* file, int line) {
    int saved = errno;
    int32_t mode = ReadMode();
    if ((mode & ORVEX_TRACE_LEVEL_MASK) >= level) {
        do_orvex_trace(func, file, line, "%s", "Current stack trace:");
        do_orvex_stack(nullptr, WriteStackLineToTrace);
    }
    errno = saved;
}

namespace {

// " tid:<id>" when the 't' flag is set, then a newline.
size_t RowSuffix(int32_t in_mode, char* out_buf, size_t in_size) {
    int n = (in_mode & ORVEX_TRACE_THREAD)
                ? snprintf(out_buf, in_size, " tid:%s\n", OrUnknown(GetThreadID()))
                : snprintf(out_buf, in_size, "\n");
    return n < 0 ? 0 : (static_cast<size_t>(n) < in_size ? static_cast<size_t>(n) : in_size - 1);
}

}  // namespace

void orvex_tdump(int level, const char* func, const char* file, int line, const void* data,
                 unsigned int size, const char* label) {
    int saved = errno;
    int32_t mode = ReadMode();
    if ((mode & ORVEX_TRACE_LEVEL_MASK) < level) {
        errno = saved;
        return;
    }
    const char* lab = label ? label : "";
    size_t labelSize = strlen(lab) + 20;
    char* labelText = static_cast<char*>(_malloca(labelSize));
    if (!labelText) {
        errno = saved;
        return;
    }
    if (*lab)
        orvex_sprintf(labelText, labelSize, "(%s) ", lab);
    else
        labelText[0] = '\0';
    do_orvex_trace(func, file, line, "%s[%zu]", labelText, static_cast<size_t>(size));
    _freea(labelText);

    char suffix[96];
    size_t suffixLen = RowSuffix(mode, suffix, sizeof suffix);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    char row[ORVEX_HEXROW_MAX + sizeof suffix];
    for (unsigned int off = 0; off < size; off += 32) {
        unsigned int n = size - off < 32 ? size - off : 32;
        size_t len = hexrow(row, bytes + off, n);
        memcpy(row + len, suffix, suffixLen);
        orvex_trace_write(row, static_cast<unsigned int>(len + suffixLen), false);
    }
    if (mode & ORVEX_TRACE_FLUSH)
        TraceFlush();
    errno = saved;
}

void orvex_prvec(int level, const char* func, const char* file, int line, const int* values,
                 int count) {
    int saved = errno;
    int32_t mode = ReadMode();
    if ((mode & ORVEX_TRACE_LEVEL_MASK) < level) {
        errno = saved;
        return;
    }
    unsigned int bits = 0;
    bool negative = false;
    for (int i = 0; i < count; ++i) {
        bits |= static_cast<unsigned int>(values[i]);
        negative = negative || values[i] < 0;
    }
    int width = 1;
    if (bits != 0 && count > 0) {
        int b = 32 - __builtin_clz(bits);
        width = (b * 3) / 10 + 1;
    }
    // Room for the sign of a negative value that needs the whole width.
    if (negative)
        width += 1;

    char suffix[96];
    size_t suffixLen = RowSuffix(mode, suffix, sizeof suffix);
    // A tab, 16 values at a stride of width + 1, the suffix and a terminator.
    char row[1 + 16 * 12 + sizeof suffix + 1];
    for (int start = 0; start < count; start += 16) {
        int n = count - start < 16 ? count - start : 16;
        size_t len = 0;
        row[len++] = '\t';
        for (int i = 0; i < n; ++i) {
            char cell[16];
            int w = snprintf(cell, sizeof cell, " %*d", width, values[start + i]);
            memcpy(row + len, cell, static_cast<size_t>(w));
            len += static_cast<size_t>(width) + 1;
        }
        bytecopy(row + len, sizeof row - len, suffix, suffixLen);
        len += suffixLen;
        orvex_trace_write(row, static_cast<unsigned int>(len), false);
    }
    if (mode & ORVEX_TRACE_FLUSH)
        TraceFlush();
    errno = saved;
}

void _orvex_trace_throw(const char* exprText, const char* func, const char* file, int line) {
    if (orvex_trace_mode.load(std::memory_order_relaxed) == 0)
        return;
    orvex_trace(1, func, file, line, "Throwing: %s", exprText);
    if (orvex_trace_mode.load(std::memory_order_relaxed) != 0)
        orvex_tstack(1, func, file, line);
}

}  // namespace Orvex
