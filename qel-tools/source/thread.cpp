// Threads with fixed stacks, flags with time-outs and the processor count.
#include "orvextools/thread.h"
#include "net_internal.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

namespace Orvex
{

struct thread_s
{
    pthread_t tid;
};

struct flag_s
{
    pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
};

namespace
{

// A thread as shown in traces: its identifier and a four-digit short form.
size_t ThreadId(pthread_t in_tid)
{
    return size_t(in_tid);
}

size_t ShortId(pthread_t in_tid)
{
    const size_t id = ThreadId(in_tid);
    return (id & 0xFFFF) ^ (id >> 16);
}

// Starts a thread with the fixed stack size; 0 or the failing step's error number.
int StartThread(thread_fn in_fn, void* in_arg, bool in_detached, pthread_t* out_tid)
{
    pthread_attr_t attr;
    int rc = pthread_attr_init(&attr);
    if (rc != 0)
    {
        ORVEX_TRACE(1, "pthread_attr_init failed:");
        return rc;
    }
    const unsigned long long stackSize = THREAD_STACK_SIZE;
    rc = pthread_attr_setstacksize(&attr, size_t(stackSize));
    if (rc != 0)
    {
        NetDetail::ErrnoKeeper keep;
        size_t defaultSize = 0;
        pthread_attr_getstacksize(&attr, &defaultSize);
        ORVEX_TRACE(1, "setstacksize %zu --> %llu failed:", defaultSize, stackSize);
        pthread_attr_destroy(&attr);
        return rc;
    }
    if (in_detached)
    {
        rc = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        if (rc != 0)
        {
            ORVEX_TRACE(1, "pthread_attr_setdetachstate(PTHREAD_CREATE_DETACHED) failed:");
            pthread_attr_destroy(&attr);
            return rc;
        }
    }
    pthread_t tid{};
    rc = pthread_create(&tid, &attr, in_fn, in_arg);
    if (rc == 0)
        ORVEX_TRACE(3, "id: %zX #%04zX stacksize:0x%llX :", ThreadId(tid), ShortId(tid), stackSize);
    pthread_attr_destroy(&attr);
    errno = rc;
    if (rc == 0 && out_tid)
        *out_tid = tid;
    return rc;
}

} // namespace

int thread_spawn(thread_fn in_fn, void* in_arg)
{
    return StartThread(in_fn, in_arg, true, nullptr);
}

thread_s* thread_start(thread_fn in_fn, void* in_arg)
{
    thread_s* pth = new (std::nothrow) thread_s;
    if (!pth)
    {
        errno = ENOMEM;
        return nullptr;
    }
    if (StartThread(in_fn, in_arg, false, &pth->tid) != 0)
    {
        NetDetail::ErrnoKeeper keep;
        delete pth;
        return nullptr;
    }
    return pth;
}

int thread_cancel(thread_s* in_thread)
{
    if (!in_thread)
        return EINVAL;
    return pthread_cancel(in_thread->tid);
}

void* thread_result(thread_s* pth)
{
    if (!pth)
    {
        errno = EINVAL;
        return nullptr;
    }
    TASSERT(!pthread_equal(pthread_self(), pth->tid));
    ORVEX_TRACE(3, "id: %zX #%04zX ...", ThreadId(pth->tid), ShortId(pth->tid));
    void* result = nullptr;
    const int rc = pthread_join(pth->tid, &result);
    errno = rc;
    ORVEX_TRACE(3, "id: %zX > %X ", ThreadId(pth->tid), unsigned(uintptr_t(result)));
    if (rc == ESRCH || rc == EDEADLK || rc == EINVAL)
        return nullptr;
    if (rc != 0)
        TABORT("pthread_join() returned unexpected error %d", rc);
    delete pth;
    errno = 0;
    return result;
}

int thread_hardware_concurrency()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    ORVEX_TRACE(2, "%u", unsigned(count));
    return int(count);
}

flag_s* flag_create()
{
    return new (std::nothrow) flag_s;
}

void flag_destroy(flag_s* in_flag)
{
    if (!in_flag)
        return;
    pthread_cond_destroy(&in_flag->cond);
    pthread_mutex_destroy(&in_flag->mutex);
    delete in_flag;
}

void flag_any(flag_s* in_flag)
{
    const int rc = pthread_cond_signal(&in_flag->cond);
    if (rc != 0)
        ORVEX_TRACE(1, "pthread_cond_signal: %d:", rc);
}

void flag_all(flag_s* in_flag)
{
    const int rc = pthread_cond_broadcast(&in_flag->cond);
    if (rc != 0)
        ORVEX_TRACE(1, "pthread_cond_signal: %d:", rc);
}

int flag_watch(flag_s* in_flag, double in_secs)
{
    // Out-of-range waits are clamped so that the deadline stays representable.
    double secs = in_secs;
    if (!(secs > 0))
        secs = 0;
    if (secs > 1e9)
        secs = 1e9;
    timeval now;
    gettimeofday(&now, nullptr);
    const double deadline = double(now.tv_sec) + double(now.tv_usec) * 1e-6 + secs;
    const double whole = std::floor(deadline);
    timespec abstime;
    // A 32-bit time_t cannot hold every deadline: the latest one it can hold is used then.
    const double latest = double(std::numeric_limits<time_t>::max());
    if (whole >= latest)
    {
        abstime.tv_sec = std::numeric_limits<time_t>::max();
        abstime.tv_nsec = 0;
    }
    else
    {
        abstime.tv_sec = time_t(whole);
        abstime.tv_nsec = long((deadline - whole) * 1e9);
        if (abstime.tv_nsec >= 1000000000L)
            abstime.tv_nsec = 999999999L;
    }
    ORVEX_TRACE(3, "wait %g", in_secs);

    ORVEX_TRACE(3, "mutex_lock %p...", static_cast<void*>(&in_flag->mutex));
    pthread_mutex_lock(&in_flag->mutex);
    ORVEX_TRACE(3, "cond_wait cond:%p", static_cast<void*>(&in_flag->cond));
    const int rc = pthread_cond_timedwait(&in_flag->cond, &in_flag->mutex, &abstime);
    ORVEX_TRACE(3, "unlock...");
    pthread_mutex_unlock(&in_flag->mutex);

    errno = rc;
    if (rc == 0)
        return 0;
    if (rc == ETIMEDOUT)
        return 1;
    ORVEX_TRACE(1, "pthread_cond_timedwait: %d:", rc);
    errno = rc;
    return -rc;
}

} // namespace Orvex
