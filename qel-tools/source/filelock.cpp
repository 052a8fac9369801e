// Whole-file open-file-description locks.
#include "orvextools/filelock.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "orvextools/abort.h"
#include "orvextools/tools.h"
#include "orvextools/trace.h"

namespace Orvex {

namespace {

// Locks and unlocks a whole file through fcntl, waiting while another holder conflicts. Both
// public calls go through one helper, which turns the error number from TryLockEntireFile into an
// abort or a std::runtime_error, as the caller chose. The kernel ties the lock to the open file
// description, so duplicated descriptors share it.
const char* LockTypeName(bool in_lock, bool in_exclusive) {
    return !in_lock ? "F_UNLCK" : (in_exclusive ? "F_WRLCK" : "F_RDLCK");
}

void LockWithFCNTL(bool in_lock, bool in_exclusive, int in_fd, bool in_abortOnFailure) {
    int err = TryLockEntireFile(in_fd, in_lock, in_exclusive);
    if (!err)
        return;
    const char* type = LockTypeName(in_lock, in_exclusive);
    if (in_abortOnFailure) {
        TABORT("fcntl(%d, %s, %s) failed: %s", in_fd, "F_OFD_SETLKW", type, errname(err));
    }
    ORVEX_TRACE(1, "fcntl(%d, %s, %s) failed: %s", in_fd, "F_OFD_SETLKW", type, errname(err));
    std::string text = std::string("fcntl(F_OFD_SETLKW, ") + type + ") failed: " + errname(err);
    _orvex_trace_throw("std::runtime_error(text)", __func__, __FILE__, __LINE__);
    throw std::runtime_error(text);
}

}  // namespace

int TryLockEntireFile(int in_fd, bool in_lock, bool in_exclusive) {
    struct flock fl;
    memset(&fl, 0, sizeof fl);
    fl.l_type = static_cast<short>(!in_lock ? F_UNLCK : (in_exclusive ? F_WRLCK : F_RDLCK));
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    // Length 0 from start 0 reaches the end of the file however far it grows later.
    fl.l_len = 0;
    // Open-file-description commands require a zero pid and fail with EINVAL otherwise.
    fl.l_pid = 0;
    int saved = errno;
    for (;;) {
        if (fcntl(in_fd, F_OFD_SETLKW, &fl) == 0) {
            errno = saved;
            return 0;
        }
        // A signal can interrupt the wait, which then starts again; other errors are returned as
        // the value, with errno left as the caller had it.
        if (errno != EINTR) {
            int err = errno;
            errno = saved;
            return err;
        }
    }
}

void LockEntireFile(int in_fd, bool exclusive, bool abortOnFailure) {
    LockWithFCNTL(true, exclusive, in_fd, abortOnFailure);
}

void UnlockEntireFile(int in_fd, bool abortOnFailure) {
    LockWithFCNTL(false, false, in_fd, abortOnFailure);
}

}  // namespace Orvex
