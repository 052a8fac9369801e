#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/VAuthExceptions.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VCallbackFailure.h"
#include "Source/VantuAPI/Helpers/VJson.h"

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace Authentication {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VAuthTokenResponse";
const std::uint64_t DEFAULT_LIFETIME = 3600;
} // namespace

VAuthTokenResponse::VAuthTokenResponse(ILogger* in_log, const std::string& in_url) :
    VHTTPResponse(in_log, in_url, std::string()), m_credentials(HTTP_CREDENTIALS_NONE, std::string(), DEFAULT_LIFETIME)
{
    m_writeFunction = &VAuthTokenResponse::WriteBoundedBody;
}

std::size_t VAuthTokenResponse::WriteBoundedBody(char* in_bytes, std::size_t in_size, std::size_t in_count,
                                                 void* in_holder)
{
    const PayloadHolder* const holder = static_cast<const PayloadHolder*>(in_holder);
    const std::size_t length = in_size * in_count;
    if ((holder->m_body.size() > MAX_BODY_BYTES) || (length > MAX_BODY_BYTES - holder->m_body.size()))
    {
        return VCallbackFailure::CountOf(length, []() {
            ORVEX_THROW(VAuthFailException(
                "The answer of the token service is longer than " + std::to_string(MAX_BODY_BYTES) + " bytes."));
        });
    }
    return DefaultWriteResponseToString(in_bytes, in_size, in_count, in_holder);
}

VAuthTokenResponse::~VAuthTokenResponse() {}

void VAuthTokenResponse::PostProcess()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess");
    ParseBody();
    const VJsonDocument& document = m_data->m_document;
    if (document.HasParseError())
    {
        const int code = static_cast<int>(document.GetParseError());
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, DS_ERROR, orvex_wstring(ParseErrorKey(code))));
    }
    if ((200 == GetResponseCode()) && document.IsObject())
    {
        const VJsonValue::ConstMemberIterator token = document.FindMember("access_token");
        if ((token != document.MemberEnd()) && token->value.IsString())
        {
            std::int64_t lifetime = static_cast<std::int64_t>(DEFAULT_LIFETIME);
            const VJsonValue::ConstMemberIterator expires = document.FindMember("expires_in");
            if (expires != document.MemberEnd())
            {
                // A lifetime that is no whole number, or not positive, counts as an expired token.
                lifetime = expires->value.IsInt64() ? expires->value.GetInt64() : 0;
            }
            SetBearerToken(std::string(token->value.GetString(), token->value.GetStringLength()), lifetime);
            return;
        }
    }
    std::string error;
    std::string description;
    if (document.IsObject())
    {
        VJson::ExtractString(document, "error", error);
        VJson::ExtractString(document, "error_description", description);
    }
    if (!description.empty())
    {
        error += ". error_description: " + description;
    }
    ORVEX_THROW(VAuthFailException(error));
}

void VAuthTokenResponse::SetBearerToken(const std::string& in_token, std::int64_t in_lifetime)
{
    const std::string::size_type padding = in_token.find_first_not_of(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~+/");
    // An empty token is left to the caller, which finds no token.
    const bool valid = (std::string::npos == padding) ||
        ((0 != padding) && (std::string::npos == in_token.find_first_not_of('=', padding)));
    if (!valid)
    {
        // The token itself stays out of the text: it is a secret.
        ORVEX_THROW(VAuthFailException(
            "The access token of the token service's answer holds characters that a bearer token cannot hold."));
    }
    m_credentials.SetCredential(HTTP_CREDENTIALS_BEARER, in_token,
        static_cast<std::uint64_t>(in_lifetime > 0 ? in_lifetime : 0));
}

void VAuthTokenResponse::ConsumeCredentials(VHttpCredentials& out_credentials)
{
    out_credentials = std::move(m_credentials);
    m_credentials = VHttpCredentials(HTTP_CREDENTIALS_NONE, std::string(), DEFAULT_LIFETIME);
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
