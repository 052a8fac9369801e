// Text into dates, times and timestamps, narrow and wide: every outcome is a result, a value
// written is a valid one and its fraction has no digit past the target's precision. The first
// byte picks the precision.
#include "SqlToSqlFuzz.h"

#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

using namespace SqlToSqlFuzz;

namespace
{
    bool Cut(std::uint32_t in_fraction, std::int16_t in_precision)
    {
        std::uint32_t unit = 1;
        for (int i = in_precision; i < 9; ++i)
        {
            unit *= 10;
        }
        return 0 == in_fraction % unit;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if ((0 == in_size) || (in_size > 4096))
    {
        return 0;
    }
    Frame& frame = Frame::Get();
    const std::int16_t precision = static_cast<std::int16_t>(in_data[0] % 10);
    Holder sources[3];
    frame.Sources(std::string(reinterpret_cast<const char*>(in_data) + 1, in_size - 1), sources);
    for (Holder& source : sources)
    {
        Holder date = frame.Make(SQL_TYPE_DATE, false);
        AutoPtr<ConversionResult> result = frame.Run(source, date);
        if (IsWritten(result.Get()) && !reinterpret_cast<const TDWDate*>(date.data->GetBuffer())->IsValid())
        {
            __builtin_trap();
        }
        Holder time = frame.Make(SQL_TYPE_TIME, false, precision);
        result = frame.Run(source, time);
        const TDWTime& t = *reinterpret_cast<const TDWTime*>(time.data->GetBuffer());
        if (IsWritten(result.Get()) && (!t.IsValid() || !Cut(t.Fraction, precision)))
        {
            __builtin_trap();
        }
        Holder stamp = frame.Make(SQL_TYPE_TIMESTAMP, false, precision);
        result = frame.Run(source, stamp);
        const TDWTimestamp& s = *reinterpret_cast<const TDWTimestamp*>(stamp.data->GetBuffer());
        if (IsWritten(result.Get()) && (!s.IsValid() || !Cut(s.Fraction, precision)))
        {
            __builtin_trap();
        }
    }
    return 0;
}
