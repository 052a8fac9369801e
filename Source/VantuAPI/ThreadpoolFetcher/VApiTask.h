// A reusable task that owns one REST request, a task lock and a reference to the client manager.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include <memory>
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VAbstractReusableTask.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

template <typename TRequest>
class VApiTask : public VAbstractReusableTask
{
public:
    VApiTask(Support::ILogger* in_logger, std::shared_ptr<VClientManager> in_clientManager) :
        VAbstractReusableTask(in_logger),
        m_clientManager(in_clientManager)
    {
    }

    // Waits until a request being built under the task lock is done.
    ~VApiTask() override
    {
        {
            Support::CriticalSectionLock lock(m_taskLock);
        }
        m_clientManager = nullptr;
        m_request = nullptr;
    }

    // True only when the task and its request are both cancelled.
    bool IsCancelled() override
    {
        if (!m_isCancelled)
        {
            return false;
        }
        return !m_request.IsNull() && m_request->IsCancelled();
    }

protected:
    Support::AutoPtr<TRequest> m_request;
    Support::CriticalSection m_taskLock;
    std::shared_ptr<VClientManager> m_clientManager;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
