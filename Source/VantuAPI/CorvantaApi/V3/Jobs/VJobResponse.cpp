#include "VJobResponse.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpBadRequestException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpNotFoundException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsJson.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsSubmitDecision.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryExecFailException.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"
#include "Source/VantuAPI/Helpers/VJson.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VJobResponse";

const char* OrNotPresent(const std::string& in_text)
{
    return in_text.empty() ? "<not present>" : in_text.c_str();
}
} // namespace

VJobResponse::VJobResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint) :
    VHTTPResponse(in_log, in_baseUrl, in_endpoint)
{
}

VJobResponse::~VJobResponse()
{
}

void VJobResponse::PostProcess()
{
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Entering VJobResponse::PostProcess()");
    VHTTPResponse::PostProcess();
    if (!IsParsed())
    {
        return;
    }
    const VJsonValue* reference = FindMember(&GetDocument(), CV_JOB_REFERENCE);
    if (nullptr == reference)
    {
        return;
    }
    m_jobReference.emplace();
    std::string text;
    if (ReadText(FindMember(reference, CV_JOB_PROJECT_ID), text))
    {
        m_jobReference->SetProjectId(text);
    }
    text.clear();
    if (ReadText(FindMember(reference, CV_JOB_ID), text))
    {
        m_jobReference->SetJobId(text);
    }
    text.clear();
    if (ReadText(FindMember(reference, CV_JOB_LOCATION), text))
    {
        m_jobReference->SetLocation(text);
    }
}

bool VJobResponse::ReadSubmission(bool in_isDryRun, const char* in_logClass)
{
    VJobResponse::PostProcess();
    if (200 == GetResponseCode())
    {
        return !in_isDryRun;
    }
    // A dry run that ends on an error status describes nothing: it fails as an execution does.
    std::string message;
    VJson::ExtractString(GetDocument(), Cstr(CV_ERROR), Cstr(CV_ERROR_MSG), message);
    DEBUG_LOG(m_log, LOG_NAMESPACE, in_logClass, "PostProcess", "%s", message.c_str());
    throw VantuApiExceptions::VQueryExecFailException(message);
}

bool VJobResponse::DecideSubmitRetryOrThrow(
    const std::function<void(const VHttpNotFoundException&)>& in_refineNotFound)
{
    try
    {
        return VJobResponse::DecideRetryOrThrow();
    }
    catch (const VHttpNotFoundException& e)
    {
        in_refineNotFound(e);
        throw;
    }
    catch (const VHttpBadRequestException& e)
    {
        VJobsSubmitDecision::RefineBadRequest(e.GetReason(), m_apiError);
        throw;
    }
    catch (const VHttpErrorException& e)
    {
        if (403 != e.GetStatusCode())
        {
            throw;
        }
        if (VJobsSubmitDecision::IsQuotaOrRateLimit(m_apiError))
        {
            m_isRetriable = true;
            return ShouldRetry();
        }
        m_isRetriable = false;
        throw VantuApiExceptions::VApiErrorException(m_apiError.m_message.c_str(),
            Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION);
    }
}

void VJobResponse::ReadDmlStats(const VJsonValue* in_stats, DmlStats& io_stats, const char* in_logClass) const
{
    if (nullptr == in_stats)
    {
        return;
    }
    ReadText(FindMember(in_stats, CV_JOB_DML_DELETED), io_stats.m_deletedRowCount);
    ReadText(FindMember(in_stats, CV_JOB_DML_INSERTED), io_stats.m_insertedRowCount);
    ReadText(FindMember(in_stats, CV_JOB_DML_UPDATED), io_stats.m_updatedRowCount);
    INFO_LOG(m_log, LOG_NAMESPACE, in_logClass, "PostProcess",
        "Operation-specific DML statistics: { Deleted: %s, Inserted: %s, Updated: %s}",
        OrNotPresent(io_stats.m_deletedRowCount), OrNotPresent(io_stats.m_insertedRowCount),
        OrNotPresent(io_stats.m_updatedRowCount));
}

const VJobReference& VJobResponse::GetJobReference() const
{
    return m_jobReference.value();
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
