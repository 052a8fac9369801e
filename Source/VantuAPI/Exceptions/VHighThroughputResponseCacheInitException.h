// The storage read response cache could not build a column's default cell.
#pragma once

#include "Source/VantuAPI/Exceptions/VantuApiException.h"

#include <cstdint>

namespace Orvex {
namespace VantuApiExceptions {

class VHighThroughputResponseCacheInitException : public VantuApiException
{
public:
    VHighThroughputResponseCacheInitException(std::string in_className, std::string in_functionName,
                                              std::uint32_t in_column, std::string in_reason);
    ~VHighThroughputResponseCacheInitException() override;

    std::string What() override;

private:
    std::uint32_t m_column;
    std::string m_reason;
};

} // namespace VantuApiExceptions
} // namespace Orvex
