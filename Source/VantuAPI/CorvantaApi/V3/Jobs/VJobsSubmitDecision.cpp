/*
 * Sorts the error text of a refused job submission by searching it for known phrases. Two of the
 * helpers throw a typed exception on a match and return normally otherwise, so the caller still
 * has to deal with an unmatched error. The third only answers yes or no. No state is kept between
 * calls.
 */
#include "VJobsSubmitDecision.h"

#include "Support/ErrorException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsConstants.h"
#include "Source/VantuAPI/Exceptions/VDatasetNotFoundException.h"
#include "Source/VantuAPI/Exceptions/VInvalidQueryException.h"
#include "Source/VantuAPI/Exceptions/VLargeResultsDatasetNotFoundException.h"
#include "Source/VantuAPI/Exceptions/VTableOrViewMissingException.h"

using namespace Orvex::VantuAPIConstants;
using namespace Orvex::VantuApiExceptions;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

void VJobsSubmitDecision::RefineNotFound(const std::string& in_text, const std::string& in_largeResultsName)
{
    // Tested before the dataset phrase, so a text that contains both raises the table exception.
    if (std::string::npos != in_text.find(CV_ERRMSG_NOT_FOUND_TABLE))
    {
        throw VTableOrViewMissingException(in_text);
    }
    if (std::string::npos != in_text.find(CV_ERRMSG_NOT_FOUND_DATASET))
    {
        // Searching for an empty string succeeds at position 0, so without the empty check a
        // missing dataset would be reported as the large-results one whenever no such name is
        // given.
        if (!in_largeResultsName.empty() && (std::string::npos != in_text.find(in_largeResultsName)))
        {
            throw VLargeResultsDatasetNotFoundException(in_text);
        }
        throw VDatasetNotFoundException(in_text);
    }
}

void VJobsSubmitDecision::RefineBadRequest(const std::string& in_reason, const VCVApiError& in_apiError)
{
    if (std::string::npos != in_reason.find(CV_ERRMSG_INVALID))
    {
        throw VInvalidQueryException(in_apiError.m_message);
    }
}

bool VJobsSubmitDecision::IsQuotaOrRateLimit(const VCVApiError& in_apiError)
{
    return (std::string::npos != in_apiError.m_reason.find(CV_ERRMSG_QUOTA_EXCEEDED)) ||
           (std::string::npos != in_apiError.m_reason.find(CV_ERRMSG_RATE_EXCEEDED));
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
