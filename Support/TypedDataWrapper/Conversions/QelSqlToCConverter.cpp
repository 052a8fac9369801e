/*
 * Raises the converter's assertion exception, passing the condition through "%s" so that percent
 * signs in it stay literal.
 */
#include "Support/TypedDataWrapper/Conversions/QelSqlToCConverter.h"

namespace Orvex { namespace Support { namespace Impl {

void ThrowQelSqlToCConverterAssertion(int in_line, const char* in_condition)
{
    throw_assertion_exception("Convert", "./TypedDataWrapper/Conversions/QelSqlToCConverter", in_line, "%s",
        in_condition);
}

}}} // namespace Orvex::Support::Impl
