// Threads, flags and child programs of the runtime toolkit.
#ifndef ORVEXTOOLS_THREAD_H
#define ORVEXTOOLS_THREAD_H

namespace Orvex
{

struct thread_s;
struct flag_s;

typedef void* (*thread_fn)(void*);

// Every thread started here gets a stack of this many bytes.
enum : unsigned { THREAD_STACK_SIZE = 0x100000 };

// Starts in_fn(in_arg) on a detached thread; 0 or the error number of the failing step.
int thread_spawn(thread_fn in_fn, void* in_arg);

// Starts in_fn(in_arg) on a joinable thread; null on failure.
thread_s* thread_start(thread_fn in_fn, void* in_arg);

int thread_cancel(thread_s* in_thread);

// Joins the thread and returns its result; frees the record on success (errno 0). On failure
// returns null with errno set and keeps the record.
void* thread_result(thread_s* in_thread);

int thread_hardware_concurrency();

flag_s* flag_create();
void flag_destroy(flag_s* in_flag);
void flag_any(flag_s* in_flag);
void flag_all(flag_s* in_flag);

// Waits on the flag at most in_secs seconds: 0 when woken, 1 on time-out, else -error.
int flag_watch(flag_s* in_flag, double in_secs);

// Starts the program at the path in_pgm (no search path: the name must contain a '/') with the
// single argument in_arg. Returns the child's process id, or -1.
int prog_start(const char* in_pgm, const char* in_arg);
int prog_spawn(const char* in_pgm, const char* in_arg);

// Sends SIGTERM to the child.
int prog_cancel(int in_pid);

// Waits for the child: its exit status (0..255), 128 + the signal number for a child ended by a
// signal, or a negative value when the wait fails.
int prog_result(int in_pid);

} // namespace Orvex

#endif
