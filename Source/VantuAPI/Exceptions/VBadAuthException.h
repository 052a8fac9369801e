// A request refused for its credential; the credential never appears in the text.
#pragma once

#include "Source/VantuAPI/Exceptions/VRequestException.h"

namespace Orvex {
namespace VantuApiExceptions {

class VBadAuthException : public VRequestException
{
public:
    VBadAuthException(std::string in_className, std::string in_functionName, std::string in_uri,
                      std::string in_params, bool in_canRetry, std::string in_authToken);
    ~VBadAuthException() override;

    std::string What() override;

private:
    std::string m_authToken;
};

} // namespace VantuApiExceptions
} // namespace Orvex
