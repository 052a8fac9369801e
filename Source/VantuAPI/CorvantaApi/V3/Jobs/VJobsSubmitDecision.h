// The retry decision of a job submission (jobs.query, jobs.insert) for 404, 400 and 403 answers.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Utils/VCVApiError.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

struct VJobsSubmitDecision
{
    // Raises table missing or dataset missing (the large-results dataset when in_largeResultsName is
    // not empty and the text contains it); returns when the text names neither.
    static void RefineNotFound(const std::string& in_text, const std::string& in_largeResultsName);

    // Raises VInvalidQueryException with the top-level message when the reason contains "invalid".
    static void RefineBadRequest(const std::string& in_reason, const VCVApiError& in_apiError);

    // True for a 403 whose first reason names a quota or rate limit.
    static bool IsQuotaOrRateLimit(const VCVApiError& in_apiError);
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
