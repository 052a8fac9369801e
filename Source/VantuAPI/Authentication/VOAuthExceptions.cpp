#include "Source/VantuAPI/Authentication/VOAuthExceptions.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace Orvex {
namespace VantuOAuthExceptions {

#define VANTU_OAUTH_DEFINE_PLAIN(name, key)                                                        \
    const char* const name::s_msgKey = key;                                                       \
    name::name() : ErrorException(DIAG_INVALID_AUTH_SPEC, Vantu::V_ERROR, orvex_wstring(s_msgKey)) {}
VANTU_OAUTH_PLAIN_EXCEPTIONS(VANTU_OAUTH_DEFINE_PLAIN)
#undef VANTU_OAUTH_DEFINE_PLAIN

const char* const VOAuthKeyOpenFailException::s_msgKey = "VOAuthKeyOpenFail";

VOAuthKeyOpenFailException::VOAuthKeyOpenFailException(const orvex_wstring& in_text) :
    ErrorException(DIAG_INVALID_AUTH_SPEC, Vantu::V_ERROR, orvex_wstring(s_msgKey), std::vector<orvex_wstring>{in_text})
{
}

VOAuthKeyOpenFailException::VOAuthKeyOpenFailException(const orvex_wstring& in_path, const orvex_wstring& in_text) :
    ErrorException(DIAG_INVALID_AUTH_SPEC, Vantu::V_ERROR, orvex_wstring("VOAuthKeyFileOpenFail"),
        std::vector<orvex_wstring>{in_path, in_text})
{
}

} // namespace VantuOAuthExceptions
} // namespace Orvex
