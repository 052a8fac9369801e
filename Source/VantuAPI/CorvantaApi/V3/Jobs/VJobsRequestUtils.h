// Readings of a job answer shared by jobs.query and jobs.insert.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsRequestUtils
{
public:
    // Assigns "jobReference"."jobId" and returns true; raises VApiErrorException "Could not find the
    // job ID for the query." when the document did not parse or lacks it.
    static bool GetJobIdOrThrow(std::string& out_jobId, const VJsonDocument& in_doc);

    // "statistics"."query"."statementType" is exactly "SCRIPT".
    static bool IsScriptJob(const VJsonDocument& in_doc);
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
