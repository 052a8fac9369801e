/*
 * Converts one interval into another interval kind and registers the cells that do so. The fields
 * are first carried into the target kind, then the fraction is rescaled between the two seconds
 * precisions, then the struct is written, and last a single overflow or truncation outcome is
 * posted. A null target skips the writing but not the outcome.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "orvextools/digits.h"

namespace Orvex { namespace Support { namespace Impl {

void ConvertIntervalToInterval(const IntervalFields& in_value, IntervalKind in_source, IntervalKind in_target,
    std::int32_t in_code, std::int16_t in_sqlSecondsPrecision, std::int16_t in_cSecondsPrecision,
    std::int32_t in_cLeadingPrecision, unsigned char* out_target, IConversionListener& in_listener)
{
    std::uint32_t target[4] = {0, 0, 0, 0};
    const IntervalCarry carry = CarryIntervalFields(in_value, in_source, in_target, target);
    bool dropped = carry.dropped;
    // The struct field has 32 bits, so a larger carried leading value counts as overflow whatever
    // the digit count says.
    const bool tooWide = carry.leading > 0xFFFFFFFFu;
    std::uint32_t fraction = 0;
    if (HasSeconds(in_source) && HasSeconds(in_target))
    {
        const std::int32_t p = in_sqlSecondsPrecision;
        const std::int32_t q = in_cSecondsPrecision;
        if (p == q)
        {
            fraction = in_value.fraction;
        }
        else if (p < q)
        {
            // With p 1 and q 3, the fraction 5 stands for .5 and becomes 500.
            fraction = static_cast<std::uint32_t>(in_value.fraction * orvex_pow10(q - p));
        }
        else
        {
            const std::uint64_t divisor = orvex_pow10(p - q);
            fraction = static_cast<std::uint32_t>(in_value.fraction / divisor);
            // With p 4 and q 2, 1234 becomes 12 and the remainder 34 marks the value as truncated.
            dropped = dropped || (0 != (in_value.fraction % divisor));
        }
    }
    if (nullptr != out_target)
    {
        StartInterval(out_target, TDW_C_INTERVAL_DAY, in_value.isNegative);
        // Copied after StartInterval so that the first four bytes end up holding in_code, whatever
        // that call put there.
        std::memcpy(out_target, &in_code, sizeof(in_code));
        for (std::int32_t i = 0; i < (in_target.isYearMonth ? 2 : 4); ++i)
        {
            StoreUInt32(out_target, 8 + 4 * static_cast<std::size_t>(i), target[i]);
        }
        StoreUInt32(out_target, 24, fraction);
    }
    // One outcome per value: an overflowing value is not also a truncated one.
    if (tooWide || (DecimalDigitCount(target[in_target.first]) > in_cLeadingPrecision))
    {
        PostIntervalOverflow(in_listener, in_value.isNegative ? TypeConversionOverflowSpecifier::TOO_SMALL
                                                              : TypeConversionOverflowSpecifier::TOO_LARGE);
    }
    else if (dropped)
    {
        PostFractionalTruncation(in_listener, in_value.isNegative
                ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
}

void FillSqlToCIntervalCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::INTERVAL_TO_INTERVAL>(io_table);
}

}}} // namespace Orvex::Support::Impl
