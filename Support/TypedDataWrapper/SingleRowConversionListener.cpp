#include "Support/TypedDataWrapper/SingleRowConversionListener.h"

namespace Orvex { namespace Support {

void SingleRowConversionListener::Post(const ConversionResult& in_result)
{
    m_result = in_result.Clone();
}

}} // namespace Orvex::Support
