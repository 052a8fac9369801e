/*
 * Defines six POSIX thread and semaphore functions under their own names, so that each call either
 * fails on demand or goes on to the next definition the dynamic linker finds. A ScopedPthreadFault
 * writes an error and a count into a per-thread table, and each replacement asks TakeFault before
 * it decides. The fault must therefore be set on the thread that makes the call.
 */
#include "PthreadFaultInjection.h"

#include <dlfcn.h>
#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <semaphore.h>

using namespace OrvexTest;

namespace
{
    // Error 0 means no fault is set, and a negative count means that the fault does not run out.
    struct Fault
    {
        int m_error;
        int m_remaining;
    };

    // Indexed by the value of PthreadFunction, so the size has to follow the number of
    // enumerators. The slots start zeroed, which forwards every call.
    thread_local Fault t_faults[6];

    /// The error to fail with, or 0 to forward the call.
    int TakeFault(PthreadFunction in_function)
    {
        Fault& fault = t_faults[static_cast<int>(in_function)];
        if ((0 == fault.m_error) || (0 == fault.m_remaining))
        {
            return 0;
        }
        // With a count of 2, two calls fail and the third finds 0 and is forwarded; -1 is left as
        // it is.
        if (0 < fault.m_remaining)
        {
            --fault.m_remaining;
        }
        return fault.m_error;
    }

    template <class F>
    F Next(const char* in_name)
    {
        // RTLD_NEXT searches behind this object; a plain lookup could find the replacement itself
        // and recurse without end.
        return reinterpret_cast<F>(dlsym(RTLD_NEXT, in_name));
    }
}

ScopedPthreadFault::ScopedPthreadFault(PthreadFunction in_function, int in_error, int in_count) :
    m_function(in_function)
{
    // Replaces a fault already set for this function, and the destructor empties the slot instead
    // of restoring it, so faults on one function do not nest.
    t_faults[static_cast<int>(in_function)] = Fault{in_error, in_count};
}

ScopedPthreadFault::~ScopedPthreadFault()
{
    t_faults[static_cast<int>(m_function)] = Fault{0, 0};
}

extern "C" int pthread_mutex_init(pthread_mutex_t* out_mutex, const pthread_mutexattr_t* in_attr) noexcept
{
    static const auto next = Next<int (*)(pthread_mutex_t*, const pthread_mutexattr_t*)>("pthread_mutex_init");
    const int error = TakeFault(PthreadFunction::MUTEX_INIT);
    // The pthread functions return their error and leave errno alone.
    return (0 != error) ? error : next(out_mutex, in_attr);
}

extern "C" int pthread_cond_init(pthread_cond_t* out_cond, const pthread_condattr_t* in_attr) noexcept
{
    static const auto next = Next<int (*)(pthread_cond_t*, const pthread_condattr_t*)>("pthread_cond_init");
    const int error = TakeFault(PthreadFunction::COND_INIT);
    return (0 != error) ? error : next(out_cond, in_attr);
}

extern "C" int pthread_rwlock_init(pthread_rwlock_t* out_lock, const pthread_rwlockattr_t* in_attr) noexcept
{
    static const auto next =
        Next<int (*)(pthread_rwlock_t*, const pthread_rwlockattr_t*)>("pthread_rwlock_init");
    const int error = TakeFault(PthreadFunction::RWLOCK_INIT);
    return (0 != error) ? error : next(out_lock, in_attr);
}

extern "C" int pthread_create(
    pthread_t* out_thread,
    const pthread_attr_t* in_attr,
    void* (*in_start)(void*),
    void* in_arg) noexcept
{
    static const auto next =
        Next<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>("pthread_create");
    const int error = TakeFault(PthreadFunction::CREATE);
    return (0 != error) ? error : next(out_thread, in_attr, in_start, in_arg);
}

extern "C" int sem_wait(sem_t* io_semaphore)
{
    static const auto next = Next<int (*)(sem_t*)>("sem_wait");
    const int error = TakeFault(PthreadFunction::SEM_WAIT);
    // Semaphore functions answer -1 with the error in errno. The system function is not called, so
    // the count stays unchanged.
    if (0 != error)
    {
        errno = error;
        return -1;
    }
    return next(io_semaphore);
}

extern "C" int sem_clockwait(sem_t* io_semaphore, clockid_t in_clock, const timespec* in_deadline)
{
    static const auto next = Next<int (*)(sem_t*, clockid_t, const timespec*)>("sem_clockwait");
    const int error = TakeFault(PthreadFunction::SEM_CLOCKWAIT);
    if (0 != error)
    {
        errno = error;
        return -1;
    }
    return next(io_semaphore, in_clock, in_deadline);
}
