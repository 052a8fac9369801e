/*
 * Instantiates the shared interval templates for the year-month type and adds the constructors and
 * validation that depend on its two fields.
 */
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"

#include "TDWIntervalImpl.h"

namespace Orvex { namespace Support {

// Explicit instantiation emits the template members in this translation unit.
template class TDWIntervalCommon<TDWYearMonthInterval>;
template class TDWIntervalWholeText<TDWYearMonthInterval>;
template class TDWWholeInterval<TDWYearMonthInterval>;

TDWYearMonthInterval::TDWYearMonthInterval(std::uint32_t in_year, std::uint32_t in_month, bool in_isNegative) : TDWYearMonthInterval()
{
    // The array order, year before month, is the leading-to-trailing field order and must match
    // the one in Validate.
    const std::uint32_t fields[] = { in_year, in_month };
    TDWIntervalDetail::InitFromFields(*this, fields, in_isNegative);
}

ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(TDWYearMonthInterval)

TDWYearMonthInterval::TDWYearMonthInterval(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError)
    : TDWYearMonthInterval()
{
    Set(in_value, in_leadingFieldPrecision, in_throwOnError);
}

bool TDWYearMonthInterval::Validate(std::uint32_t in_year, std::uint32_t in_month)
{
    const std::uint32_t fields[] = { in_year, in_month };
    return TDWIntervalDetail::ValidateFields<TDWYearMonthInterval>(fields);
}

}} // namespace Orvex::Support
