// Answers of the token services (OAuth token and code grants, token exchange, the metadata server,
// impersonation) as the transport hands them over: the input's first byte picks the response kind
// and the HTTP status, the rest is the body. Post-processing either gives a bearer credential, the
// access token of the answer, with a lifetime, or raises an ErrorException (an expiry time that is
// none also the standard errors of the time parser).
#include "VantuFuzz.h"

#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsResponse.h"
#include "Source/VantuAPI/Authentication/VAuthCodeTokenResponse.h"
#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::Authentication;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace {

const std::uint16_t STATUSES[] = {200, 200, 200, 200, 200, 204, 400, 401, 403, 404, 500, 503, 302, 0, 200, 599};

const char* const URL = "https://oauth2.localhost/token";

// The access token of a JSON body under the name, when it is a string.
bool Token(const std::string& in_body, const char* in_name, std::string& out_token)
{
    VJsonDocument document;
    document.Parse(in_body.c_str());
    if (document.HasParseError() || !document.IsObject())
    {
        return false;
    }
    const VJsonValue::ConstMemberIterator found = document.FindMember(in_name);
    if ((found == document.MemberEnd()) || !found->value.IsString())
    {
        return false;
    }
    out_token.assign(found->value.GetString(), found->value.GetStringLength());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (0 == in_size)
    {
        return 0;
    }
    VantuFuzz::SetUp();
    const unsigned kind = (in_data[0] >> 4) % 3;
    const std::uint16_t status = STATUSES[in_data[0] & 15];
    const std::string body(reinterpret_cast<const char*>(in_data) + 1, in_size - 1);

    std::unique_ptr<VAuthTokenResponse> response;
    if (0 == kind)
    {
        response = std::make_unique<VAuthTokenResponse>(nullptr, URL);
    }
    else if (1 == kind)
    {
        response = std::make_unique<VAuthCodeTokenResponse>(nullptr, URL);
    }
    else
    {
        response = std::make_unique<ImpersonatedCredentialsResponse>(nullptr, URL);
    }
    response->Reset();
    response->SetResponseCode(status);
    response->GetWriteBuffer() = body;
    if (VantuFuzz::Raised([&] { response->PostProcess(); }))
    {
        return 0;
    }
    // The code grant keeps its credential with the refresh token.
    VHttpCredentials consumed(HTTP_CREDENTIALS_NONE, std::string(), 0);
    response->ConsumeCredentials(consumed);
    const VHttpCredentials& credentials =
        (1 == kind) ? static_cast<VAuthCodeTokenResponse&>(*response).GetRefreshTokenCredentials() : consumed;
    std::string token;
    if (HTTP_CREDENTIALS_BEARER != credentials.GetKind())
    {
        VantuFuzz::Fail("an answer read without a bearer credential");
    }
    if (!Token(body, (2 == kind) ? "accessToken" : "access_token", token) || (token != credentials.GetValueText()))
    {
        VantuFuzz::Fail("the credential is not the answer's access token: " + credentials.GetValueText());
    }
    if (credentials.GetRemainingTimeToLive() < 0)
    {
        VantuFuzz::Fail("a credential with a negative lifetime");
    }
    return 0;
}
