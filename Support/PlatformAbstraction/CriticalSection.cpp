#include "Support/CriticalSection.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "orvextools.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

using namespace Orvex::Support;

namespace
{
    /// The attribute object shared by every critical section of the process: recursive type.
    class PThreadMutexAttr
    {
    public:
        PThreadMutexAttr()
        {
            const int rc = pthread_mutexattr_init(&m_attr);
            if (ENOMEM == rc)
            {
                ORVEX_THROW(std::bad_alloc());
            }
            if (0 != rc)
            {
                ORVEX_THROW_ASSERTION(
                    "pthread_mutexattr_init() failed: (%d) %s", rc, Orvex::orvex_strerror(rc).c_str());
            }
            ORVEX_ASSERT(!pthread_mutexattr_settype(&m_attr, PTHREAD_MUTEX_RECURSIVE));
        }

        ~PThreadMutexAttr()
        {
            ORVEX_ASSERT(!pthread_mutexattr_destroy(&m_attr));
        }

        PThreadMutexAttr(const PThreadMutexAttr&) = delete;
        PThreadMutexAttr& operator=(const PThreadMutexAttr&) = delete;

        pthread_mutexattr_t m_attr;
    };

    // Made on the first construction of any critical section; a failed attempt is retried by
    // the next one. Its destructor runs at process exit.
    const pthread_mutexattr_t* InitPThreadMutex()
    {
        static PThreadMutexAttr s_attr;
        return &s_attr.m_attr;
    }
}

CriticalSection::CriticalSection()
{
    const int rc = pthread_mutex_init(&m_criticalSection, InitPThreadMutex());
    if (ENOMEM == rc)
    {
        ORVEX_THROW(std::bad_alloc());
    }
    if (0 != rc)
    {
        char text[512];
        std::snprintf(
            text,
            sizeof(text),
            "Orvex::Support::CriticalSection::CriticalSection(): pthread_mutex_init() failed: (%d) %s",
            rc,
            Orvex::orvex_strerror(rc).c_str());
        ORVEX_THROW(std::runtime_error(text));
    }
}

CriticalSection::~CriticalSection()
{
    ORVEX_ASSERT(!pthread_mutex_destroy(&m_criticalSection));
}

void CriticalSection::EnterFailed()
{
    ORVEX_ABORT("Assertion Failed: %s", "!pthread_mutex_lock(&m_criticalSection)");
}

void CriticalSection::LeaveFailed()
{
    ORVEX_ABORT("Assertion Failed: %s", "!pthread_mutex_unlock(&m_criticalSection)");
}
