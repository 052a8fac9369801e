// Text into BIT, the exact numbers, the integers and the approximate numbers, narrow and wide:
// every outcome is a result, a written BIT is 0 or 1, an exact value has at most the target's
// scale. The first byte picks the exact target's precision and scale.
#include "SqlToSqlFuzz.h"

#include "Support/TypedDataWrapper/TDWExactNumericType.h"

using namespace SqlToSqlFuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if ((0 == in_size) || (in_size > 4096))
    {
        return 0;
    }
    Frame& frame = Frame::Get();
    const std::int16_t precision = static_cast<std::int16_t>(1 + in_data[0] % 38);
    const std::int16_t scale = static_cast<std::int16_t>((in_data[0] >> 3) % (precision + 1));
    Holder sources[3];
    frame.Sources(std::string(reinterpret_cast<const char*>(in_data) + 1, in_size - 1), sources);
    const std::pair<std::int16_t, bool> targets[] = {{SQL_BIT, false}, {SQL_TINYINT, false}, {SQL_TINYINT, true},
        {SQL_SMALLINT, false}, {SQL_SMALLINT, true}, {SQL_INTEGER, false}, {SQL_INTEGER, true}, {SQL_BIGINT, false},
        {SQL_BIGINT, true}, {SQL_REAL, false}, {SQL_DOUBLE, false}};
    for (Holder& source : sources)
    {
        for (const auto& type : targets)
        {
            Holder target = frame.Make(type.first, type.second);
            const AutoPtr<ConversionResult> result = frame.Run(source, target);
            if ((SQL_BIT == type.first) && IsWritten(result.Get()) && (*target.data->GetBuffer() > 1))
            {
                __builtin_trap();
            }
        }
        for (std::int16_t exact : {SQL_NUMERIC, SQL_DECIMAL})
        {
            Holder target = frame.Make(exact, false, precision, scale);
            const AutoPtr<ConversionResult> result = frame.Run(source, target);
            const TDWExactNumericType& value = *reinterpret_cast<const TDWExactNumericType*>(target.data->GetBuffer());
            if (IsWritten(result.Get()) && (value.GetScale() != scale))
            {
                __builtin_trap();
            }
        }
    }
    return 0;
}
