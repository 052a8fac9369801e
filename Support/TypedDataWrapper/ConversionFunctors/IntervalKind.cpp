#include "Support/TypedDataWrapper/ConversionFunctors/IntervalKind.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Support/TypedDataWrapper/TDWDayHourInterval.h"
#include "Support/TypedDataWrapper/TDWDayMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"
#include "Support/TypedDataWrapper/TDWMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"

namespace Orvex { namespace Support { namespace Impl {

namespace {

// An interval value type laid out as its image: in_words 32-bit words, then the negative flag.
template <class T>
constexpr bool IsImage(std::size_t in_words)
{
    return std::is_standard_layout<T>::value && (sizeof(T) == 4 * in_words + 4) &&
        (offsetof(T, m_isNegative) == 4 * in_words);
}

static_assert(IsImage<TDWSingleFieldInterval>(1) && IsImage<TDWYearMonthInterval>(2) &&
        IsImage<TDWDayHourInterval>(2) && IsImage<TDWDayMinuteInterval>(3) && IsImage<TDWDaySecondInterval>(5) &&
        IsImage<TDWHourMinuteInterval>(2) && IsImage<TDWHourSecondInterval>(4) &&
        IsImage<TDWMinuteSecondInterval>(3) && IsImage<TDWSecondInterval>(2),
    "interval images: 32-bit fields, then the negative flag");

// Units of the finest field in one unit of each field: seconds, or months.
constexpr std::uint64_t DAY_TIME_UNITS[4] = {86400, 3600, 60, 1};
constexpr std::uint64_t YEAR_MONTH_UNITS[2] = {12, 1};

} // namespace

IntervalFields ReadSqlInterval(const void* in_source, IntervalKind in_kind)
{
    IntervalFields value;
    const unsigned char* bytes = static_cast<const unsigned char*>(in_source);
    std::size_t at = 0;
    for (std::int32_t i = in_kind.first; i <= in_kind.last; ++i)
    {
        std::memcpy(&value.field[i], bytes + at, 4);
        at += 4;
    }
    if (HasSeconds(in_kind))
    {
        std::memcpy(&value.fraction, bytes + at, 4);
        at += 4;
    }
    value.isNegative = 0 != bytes[at];
    return value;
}

std::int32_t WriteSqlInterval(const IntervalFields& in_value, IntervalKind in_kind, void* out_target)
{
    unsigned char image[24] = {};
    std::size_t at = 0;
    for (std::int32_t i = in_kind.first; i <= in_kind.last; ++i)
    {
        std::memcpy(image + at, &in_value.field[i], 4);
        at += 4;
    }
    if (HasSeconds(in_kind))
    {
        std::memcpy(image + at, &in_value.fraction, 4);
        at += 4;
    }
    const bool negative = in_value.isNegative;
    std::memcpy(image + at, &negative, sizeof(negative));
    at += 4;
    std::memcpy(out_target, image, at);
    return static_cast<std::int32_t>(at);
}

IntervalCarry CarryIntervalFields(const IntervalFields& in_value, IntervalKind in_source, IntervalKind in_target,
    std::uint32_t (&out_fields)[4])
{
    const std::uint64_t* units = in_source.isYearMonth ? YEAR_MONTH_UNITS : DAY_TIME_UNITS;
    const std::int32_t sourceFirst = in_source.first;
    const std::int32_t sourceLast = in_source.last;
    const std::int32_t targetFirst = in_target.first;
    const std::int32_t targetLast = in_target.last;
    IntervalCarry carry = {0, false};
    if (targetFirst == sourceFirst)
    {
        carry.leading = in_value.field[sourceFirst];
    }
    else if (targetFirst > sourceFirst)
    {
        // Finer target leading field: the sum of the source fields down to it, in its units.
        for (std::int32_t i = sourceFirst; (i <= targetFirst) && (i <= sourceLast); ++i)
        {
            carry.leading += static_cast<std::uint64_t>(in_value.field[i]) * (units[i] / units[targetFirst]);
        }
    }
    else
    {
        // Coarser target leading field: the source's leading value split from the top.
        std::uint64_t rest = in_value.field[sourceFirst];
        for (std::int32_t j = targetFirst; (j <= sourceFirst) && (j <= targetLast); ++j)
        {
            const std::uint64_t divisor = units[j] / units[sourceFirst];
            out_fields[j] = static_cast<std::uint32_t>(rest / divisor);
            rest %= divisor;
        }
        carry.leading = out_fields[targetFirst];
        carry.dropped = 0 != rest;
    }
    out_fields[targetFirst] = static_cast<std::uint32_t>(carry.leading);
    for (std::int32_t i = ((sourceFirst > targetFirst) ? sourceFirst : targetFirst) + 1; i <= sourceLast; ++i)
    {
        if (i <= targetLast)
        {
            out_fields[i] = in_value.field[i];
        }
        else
        {
            carry.dropped = carry.dropped || (0 != in_value.field[i]);
        }
    }
    if (HasSeconds(in_source) && !HasSeconds(in_target))
    {
        carry.dropped = carry.dropped || (0 != in_value.fraction);
    }
    return carry;
}

}}} // namespace Orvex::Support::Impl
