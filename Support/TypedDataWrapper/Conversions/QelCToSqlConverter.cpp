#include "Support/TypedDataWrapper/Conversions/QelCToSqlConverter.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"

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

namespace {

// The raw image of an exact number: the exponent, fourteen words least significant first, the
// count of words in use, then the sign and the invalid mark.
constexpr std::size_t EXACT_WORDS = 4;
constexpr std::size_t EXACT_WORD_COUNT = 14;
constexpr std::size_t EXACT_COUNT = 60;
constexpr std::size_t EXACT_SIGN = 64;
constexpr std::size_t EXACT_INVALID = 65;
static_assert(68 == sizeof(TDWExactNumericType), "the raw image of an exact number is its value");

bool IsSoundExactImage(const unsigned char* in_image)
{
    std::uint16_t count = 0;
    std::memcpy(&count, in_image + EXACT_COUNT, sizeof(count));
    if (count > EXACT_WORD_COUNT)
    {
        return false;
    }
    for (std::size_t i = 0; i < EXACT_WORD_COUNT; ++i)
    {
        std::uint32_t word = 0;
        std::memcpy(&word, in_image + EXACT_WORDS + 4 * i, sizeof(word));
        const bool inUse = i < count;
        const bool isTop = (i + 1) == count;
        if ((!inUse && (0 != word)) || (isTop && (0 == word)))
        {
            return false;
        }
    }
    const signed char sign = static_cast<signed char>(in_image[EXACT_SIGN]);
    return ((1 == sign) || (-1 == sign)) && (0 == in_image[EXACT_INVALID]);
}

} // namespace

bool IsSoundCToSqlRawImage(TDWType in_sqlType, const unsigned char* in_image)
{
    switch (in_sqlType)
    {
        case TDW_SQL_NUMERIC:
        case TDW_SQL_DECIMAL: return IsSoundExactImage(in_image);
        default: break;
    }
    if (IsCToSqlIntervalTarget(in_sqlType) || (TDW_SQL_GUID == in_sqlType))
    {
        // The flag follows the 32-bit fields (the GUID's sixteen bytes): the first of the last four.
        static_assert(20 == sizeof(TDWGuid), "the GUID image ends with its flag and three unused bytes");
        const unsigned char flag = in_image[CToSqlFixedTargetSize(in_sqlType) - 4];
        return flag <= 1;
    }
    return true;
}

}}} // namespace Orvex::Support::Impl
