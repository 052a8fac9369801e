// The answer of a token service: an OAuth access token becomes a bearer credential, anything else
// a VAuthFailException with the service's error texts.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class VAuthTokenResponse : public CorvantaApi::V3::VHTTPResponse
{
public:
    VAuthTokenResponse(Support::ILogger* in_log, const std::string& in_url);
    ~VAuthTokenResponse() override;

    // Parses the body (a parse error is thrown whatever the status); status 200 with
    // "access_token" gives the credential, anything else throws VAuthFailException.
    void PostProcess() override;

    // Moves the credential into the one given; the response keeps an empty value.
    void ConsumeCredentials(CorvantaApi::V3::VHttpCredentials& out_credentials);

    // A token service's answer longer than this ends its transfer with VAuthFailException.
    static const std::size_t MAX_BODY_BYTES = 1024 * 1024;

    // The body's writer: the answer up to MAX_BODY_BYTES.
    static std::size_t WriteBoundedBody(char* in_bytes, std::size_t in_size, std::size_t in_count, void* in_holder);

protected:
    // The credential becomes a bearer token of the lifetime given (seconds, 0 when not positive).
    // A token that is not of the form "1*(ALPHA / DIGIT / "-" / "." / "_" / "~" / "+" / "/") *"=""
    // could not go into a request's header line as it is, and is refused with VAuthFailException.
    void SetBearerToken(const std::string& in_token, std::int64_t in_lifetime);

    CorvantaApi::V3::VHttpCredentials m_credentials;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
