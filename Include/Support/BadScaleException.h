#pragma once

#include "Support/BadTypeMetadataException.h"

namespace Orvex {
namespace Support {

class BadScaleException : public BadTypeMetadataException
{
public:
    explicit BadScaleException(const SupportError& in_error);
    BadScaleException(const SupportError& in_error, const std::vector<orvex_wstring>& in_parameters);
};

} // namespace Support
} // namespace Orvex
