// The direct authentication errors of the credential files and grants: state 28000, component 100.
#pragma once

#include "Support/ErrorException.h"
#include "Source/VantuAPI/Authentication/VAuthExceptions.h"

namespace Orvex {
namespace VantuOAuthExceptions {

// Errors without parameters: class name and message key.
#define VANTU_OAUTH_PLAIN_EXCEPTIONS(X)          \
    X(VOAuthJSONCertificateParseFailException, "VOAuthJSONCertificateParseFail")  \
    X(VOAuthJSONPrivateKeyParseFailException, "VOAuthJSONPrivateKeyParseFail")   \
    X(VOAuthNoAuthCodeException, "VOAuthNoAuthCode")                \
    X(VOAuthNoRefreshTokenException, "VOAuthNoRefreshToken")            \
    X(VOAuthServiceAccountErrorException, "VOAuthServiceAccountError")       \
    X(VOAuthSignJwtFailException, "VOAuthSignJwtFail")

#define VANTU_OAUTH_DECLARE_PLAIN(name, key)            \
    class name : public Support::ErrorException    \
    {                                              \
    public:                                        \
        static const char* const s_msgKey;         \
        name();                                    \
    };
VANTU_OAUTH_PLAIN_EXCEPTIONS(VANTU_OAUTH_DECLARE_PLAIN)
#undef VANTU_OAUTH_DECLARE_PLAIN

// "VOAuthKeyOpenFail" with the text as its one parameter, or, for a file that was named,
// "VOAuthKeyFileOpenFail" with the file's path and the text.
class VOAuthKeyOpenFailException : public Support::ErrorException
{
public:
    static const char* const s_msgKey;
    explicit VOAuthKeyOpenFailException(const Support::orvex_wstring& in_text);
    VOAuthKeyOpenFailException(const Support::orvex_wstring& in_path, const Support::orvex_wstring& in_text);
};

} // namespace VantuOAuthExceptions
} // namespace Orvex
