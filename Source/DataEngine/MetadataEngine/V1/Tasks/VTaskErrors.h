// The error a background task stores for its page, whatever failed: an ErrorException as it is, a
// translatable error as the ErrorException it stands for, any other failure as "VErrorGeneral" with
// its text. So no failure escapes a worker, and every page's future is set.
#pragma once

#include "Support/ErrorException.h"

#include <exception>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VHTTPRequest;
class VHTTPResponse;
} // namespace V3
} // namespace CorvantaApi
namespace MetadataEngine {
namespace V1 {

class VTaskErrors
{
public:
    static Support::ErrorException AsErrorException(std::exception_ptr in_error);

    // The retries of the client manager can end with a server error and no exception: an answer of a
    // request not cancelled is refused unless its status is a success.
    static void ThrowUnlessSuccess(const CorvantaApi::V3::VHTTPRequest& in_request,
                                   const CorvantaApi::V3::VHTTPResponse& in_response);
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
