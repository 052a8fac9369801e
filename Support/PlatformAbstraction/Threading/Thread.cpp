#include "Support/Thread.h"

#include "Support/AsyncSignalBlock.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"
#include "orvextools.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

using namespace Orvex::Support;

namespace
{
    /// The function and data of a detached thread; the new thread frees it.
    struct DetachedThreadParameters
    {
        void (*m_function)(void*);
        void* m_data;
    };

    /// A thread-attribute object for the life of the scope.
    class ManagedPThreadAttr
    {
    public:
        ManagedPThreadAttr() : m_isInitialized(0 == pthread_attr_init(&m_attr))
        {
        }

        ~ManagedPThreadAttr()
        {
            if (m_isInitialized)
            {
                pthread_attr_destroy(&m_attr);
            }
        }

        ManagedPThreadAttr(const ManagedPThreadAttr&) = delete;
        ManagedPThreadAttr& operator=(const ManagedPThreadAttr&) = delete;

        bool IsInitialized() const
        {
            return m_isInitialized;
        }

        bool SetIsDetached()
        {
            return 0 == pthread_attr_setdetachstate(&m_attr, PTHREAD_CREATE_DETACHED);
        }

        const pthread_attr_t* Get() const
        {
            return &m_attr;
        }

    private:
        pthread_attr_t m_attr;
        const bool m_isInitialized;
    };

    [[noreturn]] void ThrowCreationFailed(int in_error)
    {
        ORVEX_THROW(ProductException(
            LocalizableDiagnosticBuilder(SUPPORT_ERROR, L"ThreadCreationFailed")
                .AddParameter(Orvex::orvex_strerror(in_error))
                .Build()));
    }

    void* DetachedThreadFunctionWrapper(void* in_threadParameters)
    {
        if (nullptr == in_threadParameters)
        {
            ORVEX_ABORT("Assertion Failed: %s", "in_threadParameters");
        }
        std::unique_ptr<DetachedThreadParameters> parameters(
            static_cast<DetachedThreadParameters*>(in_threadParameters));
        try
        {
            parameters->m_function(parameters->m_data);
        }
        catch (abi::__forced_unwind&)
        {
            throw;
        }
        catch (...)
        {
            ORVEX_ABORT("Unexpected exception occurred: %s", orvex_getCurrentExceptionMessageNoFail(nullptr));
        }
        return nullptr;
    }
}

Thread::Thread(INotifiable* in_listener) :
    m_threadId(),
    m_hasThread(false),
    m_listener(in_listener),
    m_isBeingJoined(false),
    m_isRunning(false)
{
}

Thread::~Thread()
{
    Join();
}

void Thread::Start()
{
    {
        CriticalSectionLock lock(m_criticalSection);
        if (m_isRunning)
        {
            ORVEX_THROW(ProductException(L"ThreadAlreadyStarted"));
        }
    }

    // Reap the thread of a body that has ended, so a restart leaves no unjoined thread behind.
    Join();

    CriticalSectionLock lock(m_criticalSection);
    if (m_isRunning || m_hasThread)
    {
        // Started by another thread meanwhile, or still being joined there.
        ORVEX_THROW(ProductException(L"ThreadAlreadyStarted"));
    }
    int rc = 0;
    {
        const AsyncSignalBlock blocked;
        rc = pthread_create(&m_threadId, nullptr, &Thread::StartThreadFunction, this);
    }
    if (0 != rc)
    {
        m_threadId = pthread_t();
        ThrowCreationFailed(rc);
    }
    m_hasThread = true;
    m_isRunning = true;
}

void Thread::Join()
{
    m_criticalSection.Enter();
    if (!m_isBeingJoined && m_hasThread && !pthread_equal(m_threadId, pthread_self()))
    {
        m_isBeingJoined = true;
        const pthread_t threadId = m_threadId;
        m_criticalSection.Leave();

        const int rc = pthread_join(threadId, nullptr);
        if (0 != rc)
        {
            ORVEX_ABORT("pthread_join() failed: (%d) %s", rc, Orvex::errname(rc));
        }

        m_criticalSection.Enter();
        m_threadId = pthread_t();
        m_hasThread = false;
        m_isBeingJoined = false;
    }
    m_criticalSection.Leave();
}

void Thread::Stop()
{
    CriticalSectionLock lock(m_criticalSection);
    if (m_isRunning)
    {
        DoStop();
        m_isRunning = false;
    }
}

std::uint64_t Thread::GetThreadId()
{
    return static_cast<std::uint64_t>(pthread_self());
}

void Thread::StartDetachedThread(void (*in_function)(void*), void* in_data)
{
    ManagedPThreadAttr attr;
    if (!attr.IsInitialized() || !attr.SetIsDetached())
    {
        ORVEX_THROW(ProductException(L"ThreadAttributeCreationFailed"));
    }
    ORVEX_ASSERT_THROW(in_function);

    std::unique_ptr<DetachedThreadParameters> parameters(new DetachedThreadParameters{in_function, in_data});
    pthread_t threadId;
    int rc = 0;
    {
        const AsyncSignalBlock blocked;
        rc = pthread_create(&threadId, attr.Get(), &DetachedThreadFunctionWrapper, parameters.get());
    }
    if (0 != rc)
    {
        ThrowCreationFailed(rc);
    }
    parameters.release();
}

void Thread::DoStop()
{
}

void Thread::Execute()
{
    try
    {
        DoExecute();
    }
    catch (abi::__forced_unwind&)
    {
        {
            CriticalSectionLock lock(m_criticalSection);
            m_isRunning = false;
        }
        throw;
    }
    catch (...)
    {
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(nullptr, "Orvex::Support", "Thread", "Execute");
    }

    {
        CriticalSectionLock lock(m_criticalSection);
        m_isRunning = false;
    }
    if (nullptr != m_listener)
    {
        m_listener->Notify();
    }
}

void* Thread::StartThreadFunction(void* in_thread)
{
    if (nullptr == in_thread)
    {
        ORVEX_ABORT("Assertion Failed: %s", "in_thread");
    }
    static_cast<Thread*>(in_thread)->Execute();
    return nullptr;
}
