// Interval text, literal or bare, into each of the thirteen SQL interval values and each of the
// thirteen C interval structures. The first byte picks the fractional and leading precisions.
#include <cstdint>
#include <string>

#include "Support/IntervalParser/IntervalParserFacade.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CharToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/orvex_wstring.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"

using namespace Orvex::Support;

namespace
{
    // Counts the results a conversion posts and drops their content. Which warning or error was
    // posted plays no part in the checks, only how many there were.
    class Sink : public IConversionListener
    {
    public:
        void Post(const ConversionResult&) override { ++m_posts; }
        int m_posts = 0;
    };

    // Converts the text to one SQL interval type and traps if more than one result is posted. None
    // or one is accepted, and neither the value nor the length is checked.
    template <TDWType SQL>
    void Read(const std::string& in_text, std::int16_t in_fraction, std::int32_t in_leading,
        IntervalParserFacade& io_parser)
    {
        // Large enough for every interval value.
        TDWDaySecondInterval value;
        std::int32_t length = 0;
        // A new sink for each conversion keeps the count to that conversion alone.
        Sink sink;
        CharToIntervalTypesConversion::ConvertCharToSqlInterval<SQL>(in_text.data(),
            static_cast<std::int32_t>(in_text.size()), &value, length, in_fraction, in_leading, sink, &io_parser);
        if (sink.m_posts > 1)
        {
            __builtin_trap();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    // An empty input has no first byte to take the precisions from.
    if ((0 == in_size) || (in_size > 4096))
    {
        return 0;
    }
    // The message parameters of a refused number are wide strings.
    static const bool initialized = (orvex_wstring::InitializeAppCharEncoding(), true);
    (void)initialized;
    // One parser serves every conversion of every input, so anything it kept from an earlier text
    // would be carried into the next.
    static IntervalParserFacade parser;
    // Both precisions come from the same byte: the fraction is 0 to 9, the leading precision 1 to
    // 9. The byte 0xF7 (247) gives fraction 7 and leading 1 + 15 % 9 = 7.
    const std::int16_t fraction = static_cast<std::int16_t>(in_data[0] % 10);
    const std::int32_t leading = 1 + (in_data[0] >> 4) % 9;
    const std::string text(reinterpret_cast<const char*>(in_data) + 1, in_size - 1);
    // The SQL type is a template argument, fixed when compiling, so each type has its own call;
    // the C types below are passed at run time and can be looped over.
    Read<TDW_SQL_INTERVAL_YEAR>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_MONTH>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_YEAR_TO_MONTH>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_DAY>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_HOUR>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_MINUTE>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_SECOND>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_DAY_TO_HOUR>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_DAY_TO_MINUTE>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_DAY_TO_SECOND>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_HOUR_TO_MINUTE>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_HOUR_TO_SECOND>(text, fraction, leading, parser);
    Read<TDW_SQL_INTERVAL_MINUTE_TO_SECOND>(text, fraction, leading, parser);
    for (int c = TDW_C_INTERVAL_DAY; c <= TDW_C_INTERVAL_YEAR_TO_MONTH; ++c)
    {
        // The buffer has the 28 bytes that the check below demands as the length of each
        // conversion, including one that posted a result.
        unsigned char value[28];
        // Set back to 0 for each type, so that a 28 left by the type before cannot satisfy the
        // check.
        std::int32_t length = 0;
        Sink sink;
        CharToIntervalTypesConversion::ConvertCharToCInterval(static_cast<TDWType>(c), text.data(),
            static_cast<std::int32_t>(text.size()), value, length, fraction, leading, sink, &parser);
        if ((sink.m_posts > 1) || (28 != length))
        {
            __builtin_trap();
        }
    }
    return 0;
}
