// Text into the thirteen interval types, narrow and wide: every outcome is a result, and a value
// written is valid, its leading field within the leading precision and its fraction below
// 10^precision. The first byte picks the two precisions.
#include "SqlToSqlFuzz.h"

#include "Support/TypedDataWrapper/ConversionFunctors/IntervalKind.h"

using namespace SqlToSqlFuzz;

// Converts each source into a fresh target per interval type, so no check can see a value left by
// an earlier conversion. One input makes 39 conversions, which the size cap keeps short.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if ((0 == in_size) || (in_size > 4096))
    {
        return 0;
    }
    Frame& frame = Frame::Get();
    // Both precisions are 0 to 9 and come from overlapping bits: 0x53 is 83, giving precision 3
    // and leading 5, hence limits of 1000 and 100000 below.
    const std::int16_t precision = static_cast<std::int16_t>(in_data[0] % 10);
    const std::int32_t leading = (in_data[0] >> 4) % 10;
    Holder sources[3];
    frame.Sources(std::string(reinterpret_cast<const char*>(in_data) + 1, in_size - 1), sources);
    static const std::int16_t codes[] = {SQL_INTERVAL_YEAR, SQL_INTERVAL_MONTH, SQL_INTERVAL_DAY, SQL_INTERVAL_HOUR,
        SQL_INTERVAL_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL_DAY_TO_HOUR,
        SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR_TO_MINUTE,
        SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND};
    for (Holder& source : sources)
    {
        for (std::int16_t code : codes)
        {
            Holder target = frame.Make(code, false, precision, -1, leading);
            const AutoPtr<ConversionResult> result = frame.Run(source, target);
            // The target's fields are read only once the result counts as written; other outcomes
            // end here.
            if (!IsWritten(result.Get()))
            {
                continue;
            }
            const Impl::IntervalKind kind = Impl::SqlIntervalKind(target.metadata->GetTDWType());
            const Impl::IntervalFields fields = Impl::ReadSqlInterval(target.data->GetBuffer(), kind);
            // With leading precision 0 the limit stays 1, so the leading field must be 0; the
            // fraction limit works the same way.
            std::uint64_t limit = 1;
            for (int i = 0; i < leading; ++i)
            {
                limit *= 10;
            }
            std::uint64_t fractionLimit = 1;
            for (int i = 0; i < precision; ++i)
            {
                fractionLimit *= 10;
            }
            // The leading field is bounded by its precision alone, the later ones by their radix:
            // hours below 24, minutes and seconds below 60, months below 12. The loop starts after
            // kind.first, so the 0 at index 0 is a placeholder, and a single-field kind makes no
            // pass.
            const std::uint32_t radix[4] = {0, 24, 60, 60};
            bool valid = fields.field[kind.first] < limit;
            for (int j = kind.first + 1; j <= kind.last; ++j)
            {
                valid = valid && (fields.field[j] < (kind.isYearMonth ? 12u : radix[j]));
            }
            if (Impl::HasSeconds(kind))
            {
                valid = valid && (fields.fraction < fractionLimit);
            }
            if (!valid)
            {
                __builtin_trap();
            }
        }
    }
    return 0;
}
