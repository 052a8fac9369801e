/*
 * Reads two facts from a job answer: the job id, which is required and raises when absent, and the
 * script mark, whose absence simply means no script.
 */
#include "VJobsRequestUtils.h"

#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsJson.h"
#include "Source/VantuAPI/Helpers/VJson.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

bool VJobsRequestUtils::GetJobIdOrThrow(std::string& out_jobId, const VJsonDocument& in_doc)
{
    // The parse check comes first, so a document that failed to parse is not searched.
    if (!in_doc.HasParseError() && VJson::ExtractString(in_doc, Cstr(CV_JOB_REFERENCE), Cstr(CV_JOB_ID), out_jobId))
    {
        return true;
    }
    throw VantuApiExceptions::VApiErrorException("Could not find the job ID for the query.", Support::DIAG_GENERAL_ERROR);
}

bool VJobsRequestUtils::IsScriptJob(const VJsonDocument& in_doc)
{
    std::string type;
    if (!VJson::ExtractString(in_doc, Cstr(CV_JOB_STATISTICS), Cstr(CV_JOB_QUERY), Cstr(CV_STATEMENT_TYPE), type))
    {
        return false;
    }
    // The match is exact and case-sensitive: "script" does not count.
    return std::string(CV_SCRIPT) == type;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
