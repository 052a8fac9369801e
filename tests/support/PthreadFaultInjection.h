#ifndef ORVEX_TESTS_PTHREADFAULTINJECTION_H
#define ORVEX_TESTS_PTHREADFAULTINJECTION_H

// Makes the next calls of one POSIX thread function on the calling thread fail with a given
// error (returned, or in errno for the semaphore functions). The test program defines the functions itself and forwards every other call to the
// system's, so only code linked into it statically sees the failures.

namespace OrvexTest
{
    enum class PthreadFunction
    {
        MUTEX_INIT,
        COND_INIT,
        RWLOCK_INIT,
        CREATE,
        SEM_WAIT,
        SEM_CLOCKWAIT
    };

    class ScopedPthreadFault
    {
    public:
        /// Fails the next in_count calls (-1: every call) of in_function with in_error.
        ScopedPthreadFault(PthreadFunction in_function, int in_error, int in_count = -1);

        ~ScopedPthreadFault();

        ScopedPthreadFault(const ScopedPthreadFault&) = delete;
        ScopedPthreadFault& operator=(const ScopedPthreadFault&) = delete;

    private:
        PthreadFunction m_function;
    };
}

#endif
