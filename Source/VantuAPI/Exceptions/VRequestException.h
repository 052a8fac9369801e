// A failed request with its URI, parameters and whether it may be retried.
#pragma once

#include "Source/VantuAPI/Exceptions/VantuApiException.h"

namespace Orvex {
namespace VantuApiExceptions {

class VRequestException : public VantuApiException
{
public:
    VRequestException(std::string in_className, std::string in_functionName, std::string in_uri,
                      std::string in_params, bool in_canRetry);
    ~VRequestException() override;

    std::string What() override;

protected:
    std::string m_params;
    std::string m_uri;
    bool m_canRetry;
};

} // namespace VantuApiExceptions
} // namespace Orvex
