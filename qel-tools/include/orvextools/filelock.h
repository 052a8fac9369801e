// Whole-file advisory locks (open-file-description locks) on a descriptor.
#pragma once

namespace Orvex {

// Waits for the lock (write lock when exclusive, else read lock), retrying on EINTR. A failure
// ends the process when `abortOnFailure` is set, else traces and throws std::runtime_error.
void LockEntireFile(int in_fd, bool exclusive, bool abortOnFailure);
void UnlockEntireFile(int in_fd, bool abortOnFailure);

// The same without any report: 0, or the errno value of the failure.
int TryLockEntireFile(int in_fd, bool in_lock, bool in_exclusive);

}  // namespace Orvex
