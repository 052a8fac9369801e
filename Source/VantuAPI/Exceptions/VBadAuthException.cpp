#include "VBadAuthException.h"

namespace Orvex {
namespace VantuApiExceptions {

VBadAuthException::VBadAuthException(std::string in_className, std::string in_functionName, std::string in_uri,
                                     std::string in_params, bool in_canRetry, std::string in_authToken) :
    VRequestException(std::move(in_className), std::move(in_functionName), std::move(in_uri), std::move(in_params),
        in_canRetry),
    m_authToken(std::move(in_authToken))
{
}

VBadAuthException::~VBadAuthException() {}

std::string VBadAuthException::What()
{
    VRequestException::What();
    m_text << " Auth token: " << "***";
    return m_text.str();
}

} // namespace VantuApiExceptions
} // namespace Orvex
