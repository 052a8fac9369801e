#include "Support/TypedDataWrapper/Conversions/QelCToSqlConverter.h"

#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support { namespace Impl {

void ThrowQelCToSqlConverterAssertion(int in_line, const char* in_condition)
{
    throw_assertion_exception("Convert", QEL_CTOSQL_CONVERTER_FILE, in_line, "%s", in_condition);
}

std::int32_t CheckCToSqlSourceLength(SQLLEN in_length)
{
    if (in_length > static_cast<SQLLEN>(std::numeric_limits<std::int32_t>::max()))
    {
        ThrowQelCToSqlConverterAssertion(66, "in_source.GetSourceLength() <= INT32_MAX");
    }
    const std::int32_t length = (in_length < static_cast<SQLLEN>(std::numeric_limits<std::int32_t>::min()))
        ? std::numeric_limits<std::int32_t>::min()
        : static_cast<std::int32_t>(in_length);
    // A negative length is a broken caller: the parameter path refuses it before converting.
    (void)CheckedNumberCast<unsigned int, int, &ReleaseErrorBehavior<unsigned int, int>>(
        length, "Convert", QEL_CTOSQL_CONVERTER_FILE, QEL_CTOSQL_LENGTH_CHECK_LINE);
    return length;
}

}}} // namespace Orvex::Support::Impl
