#include "VJobResponse.h"

#include "Support/ILogger.h"
#include "Utils/VantuAPIConstants.h"
#include "VantuAPI/CorvantaApi/V3/Jobs/VJobsJson.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VJobResponse";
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

const VJobReference& VJobResponse::GetJobReference() const
{
    return m_jobReference.value();
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
