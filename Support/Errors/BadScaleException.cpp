/*
 * Defines the two constructors of BadScaleException, which pass their arguments on to
 * BadTypeMetadataException and do nothing else.
 */
#include "Support/BadScaleException.h"

namespace Orvex {
namespace Support {

BadScaleException::BadScaleException(const SupportError& in_error) : BadTypeMetadataException(in_error)
{
}

BadScaleException::BadScaleException(const SupportError& in_error, const std::vector<orvex_wstring>& in_parameters)
    : BadTypeMetadataException(in_error, in_parameters)
{
}

} // namespace Support
} // namespace Orvex
