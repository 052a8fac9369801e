#include "Source/DataEngine/MetadataEngine/V1/Tasks/VValidateProjectTask.h"

#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTaskErrors.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/Thread.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpErrorException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsListResponse.h"
#include "Source/VantuAPI/Exceptions/VTaskCancelledException.h"

#include <exception>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VValidateProjectTask::VValidateProjectTask(std::string in_projectId, Support::ILogger* in_logger,
                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager) :
    VApiTask<CorvantaApi::V3::VDatasetsListRequest>(in_logger, std::move(in_clientManager)),
    m_projectId(std::move(in_projectId)),
    m_result(m_condition)
{
    ENTRANCE_LOG(m_logger, "Orvex::Vantu::MetadataEngine::V1", "VValidateProjectTask", "VValidateProjectTask");
    m_request.Reset(new CorvantaApi::V3::VDatasetsListRequest(m_logger, m_projectId));
    m_result.SetCancelNotification(this);
}

VValidateProjectTask::~VValidateProjectTask()
{
    ENTRANCE_LOG(m_logger, "Orvex::Vantu::MetadataEngine::V1", "VValidateProjectTask", "~VValidateProjectTask");
    Cancel();
}

void VValidateProjectTask::Run()
{
    ENTRANCE_LOG(m_logger, "Orvex::Vantu::MetadataEngine::V1", "VValidateProjectTask", "Run");
    m_runningThreadId = Support::Thread::GetThreadId();
    INFO_LOG(m_logger, "Orvex::Vantu::MetadataEngine::V1", "VValidateProjectTask", "Run", "Validating project: %s",
             m_projectId.c_str());
    bool valid = false;
    std::exception_ptr failure;
    try
    {
        Support::CriticalSectionLock lock(m_taskLock);
        m_request->SetMaxResults(1);
        // Run on the calling thread, a cancel of its catalog call interrupts the exchange.
        VCatalogControl::Bind(*m_request);
        CorvantaApi::V3::VDatasetsListResponse response(m_logger, *m_request);
        m_clientManager->ExecuteRetriable(*m_request, response);
        VTaskErrors::ThrowUnlessSuccess(*m_request, response);
        valid = !response.IsEmpty();
    }
    catch (const CorvantaApi::V3::VHttpErrorException& error)
    {
        if (IsRefusal(error.GetStatusCode()))
        {
            // A project the service refuses to list is no catalog; the reason goes to the log only.
            WARNING_LOG(m_logger, "Orvex::Vantu::MetadataEngine::V1", "VValidateProjectTask", "Run",
                        "Project %s is not used: %s", m_projectId.c_str(), error.GetMessageKeyOrText().GetAsUTF8().c_str());
        }
        else
        {
            failure = std::current_exception();
        }
    }
    catch (...)
    {
        // The check got no answer (the network, a time limit, the service's errors past the
        // retries): the caller's call fails rather than leave the project out.
        failure = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        if (!m_isCancelled && !m_result.IsReady())
        {
            if (failure)
            {
                m_result.SetError(VTaskErrors::AsErrorException(failure));
            }
            else
            {
                m_result.Set(valid);
            }
        }
    }
    m_isComplete = true;
}

void VValidateProjectTask::Cancel()
{
    ENTRANCE_LOG(m_logger, "Orvex::Vantu::MetadataEngine::V1", "VValidateProjectTask", "Cancel");
    std::lock_guard<std::mutex> lock(m_resultLock);
    if (m_isCancelled || m_isComplete)
    {
        return;
    }
    try
    {
        VAbstractTask::Cancel();
        if (!m_result.IsReady())
        {
            m_result.SetError(VantuApiExceptions::VTaskCancelledException(
                "VValidateProjectTask", static_cast<std::uint32_t>(Support::Thread::GetThreadId())));
        }
    }
    catch (...)
    {
    }
}

void VValidateProjectTask::Notify()
{
    ENTRANCE_LOG(m_logger, "Orvex::Vantu::MetadataEngine::V1", "VValidateProjectTask", "Notify");
    Cancel();
}

bool VValidateProjectTask::IsRefusal(std::uint16_t in_status)
{
    return (400 == in_status) || (403 == in_status) || (404 == in_status);
}

bool VValidateProjectTask::IsValidProject()
{
    DriverSupport::DSFuture<bool> future = m_result.GetFuture();
    VCatalogControl::WaitUntilReady(future);
    // A cancelled exchange leaves the project unread, not invalid.
    VCatalogControl::CheckCancelled();
    return *future.Get();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
