#include "Support/Semaphore.h"

#include "MonotonicDeadline.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportException.h"
#include "Support/orvex_wstring.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SANITIZE_THREAD__)
// The thread sanitizer does not see sem_clockwait; tell it about the hand-over from sem_post.
extern "C" void __tsan_acquire(void* in_address);
#define ORVEX_SEMAPHORE_ACQUIRED(address) __tsan_acquire(address)
#else
#define ORVEX_SEMAPHORE_ACQUIRED(address) ((void) 0)
#endif

using namespace Orvex::Support;

namespace
{
    /// The system's text for the current errno.
    orvex_wstring GetSemError()
    {
        char buffer[256];
        std::memset(buffer, 0, sizeof(buffer));
        const char* const text = strerror_r(errno, buffer, sizeof(buffer));
        return orvex_wstring(text);
    }
}

Semaphore::Semaphore()
{
    Initialize(0);
}

Semaphore::Semaphore(unsigned int in_initialCount)
{
    if (in_initialCount > static_cast<unsigned int>(std::numeric_limits<std::int32_t>::max()))
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_SEM_MAX_VALUE)));
    }
    Initialize(in_initialCount);
}

Semaphore::~Semaphore()
{
    sem_destroy(&m_semaphore);
}

void Semaphore::Initialize(unsigned int in_initialCount)
{
    if (0 != sem_init(&m_semaphore, 0, in_initialCount))
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_SEM_INIT), std::vector<orvex_wstring>{GetSemError()}));
    }
}

bool Semaphore::Down() const
{
    int rc;
    do
    {
        rc = sem_wait(&m_semaphore);
    } while ((0 != rc) && (EINTR == errno));
    return 0 == rc;
}

bool Semaphore::Down(unsigned int in_milliseconds) const
{
    const timespec deadline = Impl::MonotonicDeadline(in_milliseconds);
    int rc;
    do
    {
        rc = sem_clockwait(&m_semaphore, CLOCK_MONOTONIC, &deadline);
    } while ((0 != rc) && (EINTR == errno));
    if (0 != rc)
    {
        return false;
    }
    ORVEX_SEMAPHORE_ACQUIRED(&m_semaphore);
    return true;
}

bool Semaphore::TryDown() const
{
    int rc;
    do
    {
        rc = sem_trywait(&m_semaphore);
    } while ((0 != rc) && (EINTR == errno));
    return 0 == rc;
}

void Semaphore::Up() const
{
    if (0 != sem_post(&m_semaphore))
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_SEM_MAX_VALUE)));
    }
}
