#ifndef ORVEX_SUPPORT_THREAD_H
#define ORVEX_SUPPORT_THREAD_H

#include "Support/CriticalSection.h"
#include "Support/INotifiable.h"

#include <cstdint>
#include <pthread.h>

namespace Orvex
{
namespace Support
{
    /// An abstract thread: a subclass supplies the body (DoExecute); the base starts, stops and
    /// joins the POSIX thread and tells an optional listener when the body has ended. A subclass
    /// whose body may still run when it is destroyed must Join in its own destructor.
    class Thread
    {
    public:
        /// in_listener may be null; it is not owned.
        explicit Thread(INotifiable* in_listener = nullptr);

        /// Joins the thread.
        virtual ~Thread();

        Thread(const Thread&) = delete;
        Thread& operator=(const Thread&) = delete;

        /// Creates the thread. Raises "ThreadAlreadyStarted" while the body runs and
        /// "ThreadCreationFailed" when the thread cannot be made. A thread whose body has ended
        /// (or was stopped) is joined first.
        void Start();

        /// Waits for the thread to end. Returns at once when there is no thread, when another
        /// thread is joining it, or when called from the thread itself.
        void Join();

        /// Asks the body to stop (DoStop) and clears the running flag; does not wait.
        void Stop();

        /// The calling thread's id.
        static std::uint64_t GetThreadId();

        /// Runs in_function with in_data on a new detached thread. An exception escaping the
        /// function ends the process.
        static void StartDetachedThread(void (*in_function)(void*), void* in_data);

    protected:
        /// The thread's body.
        virtual void DoExecute() = 0;

        /// Asks a running body to stop; the base does nothing.
        virtual void DoStop();

    private:
        void Execute();

        static void* StartThreadFunction(void* in_thread);

        CriticalSection m_criticalSection;

        pthread_t m_threadId;

        /// Whether m_threadId names a thread that was not joined yet.
        bool m_hasThread;

        INotifiable* m_listener;

        bool m_isBeingJoined;

        bool m_isRunning;
    };
}
}

#endif
