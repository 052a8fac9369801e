// The text readers of parameter and column values: every reader, with either input flag, on the
// same text; wide readers on the bytes read as UTF-16LE and UTF-32BE. The first byte picks the
// fraction precision and the flag.
#include <cstdint>
#include <cstring>
#include <string>

#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/orvex_wstring.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

using namespace Orvex::Support;

namespace
{
    // Takes the results of the readers below and drops their content. One sink is shared by all of
    // them and its count is not checked, so a reader may refuse the text with any number of posts.
    class Sink : public IConversionListener
    {
    public:
        void Post(const ConversionResult&) override { ++m_posts; }
        int m_posts = 0;
    };

    // Reads the text as the integer type T. The value is dropped: the call is made for what
    // happens while reading, such as a read past the text.
    template <typename T>
    void Integer(const char* in_text, std::int32_t in_length, bool in_isInput, Sink& io_sink)
    {
        T value = 0;
        StringTypesConversion::StringToInteger<T>(in_text, static_cast<std::uint32_t>(in_length), in_isInput, value,
            io_sink);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    // The first byte is read below, so an input needs at least one; a single byte gives the
    // readers an empty text.
    if ((0 == in_size) || (in_size > 4096))
    {
        return 0;
    }
    // The message parameters of a refused number are wide strings.
    static const bool initialized = (orvex_wstring::InitializeAppCharEncoding(), true);
    (void)initialized;
    // The byte 0x1C (28) gives precision 28 % 10 = 8 and, as bit 0x10 is set, the input flag true.
    // The same byte also sets the binary length further down.
    const std::int16_t precision = static_cast<std::int16_t>(in_data[0] % 10);
    const bool isInput = 0 != (in_data[0] & 0x10);
    // A copy of its own length, so that reading past the text is caught.
    const std::string text(reinterpret_cast<const char*>(in_data) + 1, in_size - 1);
    const char* p = text.data();
    const std::int32_t n = static_cast<std::int32_t>(text.size());
    Sink sink;
    // Signed and unsigned types of each width give the same digits different limits to overflow.
    Integer<signed char>(p, n, isInput, sink);
    Integer<unsigned char>(p, n, isInput, sink);
    Integer<short>(p, n, isInput, sink);
    Integer<unsigned short>(p, n, isInput, sink);
    Integer<int>(p, n, isInput, sink);
    Integer<unsigned int>(p, n, isInput, sink);
    Integer<long long>(p, n, isInput, sink);
    Integer<unsigned long long>(p, n, isInput, sink);
    double value = 0;
    // The size of the double that the next three calls write to.
    std::int32_t length = 8;
    StringTypesConversion::ConvertCharToApproxNum(p, n, &value, length, sink, true);
    StringTypesConversion::ConvertCharToApproxNum(p, n, &value, length, sink, false);
    // n stays a count of bytes, so a text of odd length ends in the middle of a UTF-16 unit.
    StringTypesConversion::ConvertWCharToApproxNum(p, n, &value, length, ENC_UTF16_LE, sink, true);
    std::uint8_t bit = 0;
    StringTypesConversion::ConvertCharToBit(p, n, bit, sink);
    TDWExactNumericType exact;
    const char* start = nullptr;
    const char* end = nullptr;
    if (StringTypesConversion::DoConvertCharToSqlExactNumeric(p, static_cast<std::uint32_t>(n), exact, sink, start,
            end))
    {
        // On success, start and end must both point into the text, and end is the last character
        // rather than one past it: for four characters p + 3 is accepted and p + 4 traps. With an
        // empty text no pair can pass, so accepting one traps as well.
        if ((start < p) || (end >= p + n) || (end < start))
        {
            __builtin_trap();
        }
    }
    std::int16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    StringTypesConversion::StringToDate(p, n, isInput, year, month, day, sink);
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint32_t fraction = 0;
    StringTypesConversion::StringToTime(p, n, isInput, precision, hour, minute, second, fraction, sink);
    TDWTimestamp stamp;
    StringTypesConversion::StringToTimestamp(p, n, isInput, precision, &stamp, sink);
    TDWGuid guid;
    length = 0;
    StringTypesConversion::ConvertCharToSqlGuid(p, n, &guid, length, sink);
    unsigned char bytes[64];
    // The length offered runs from 0 to 64, never more than the buffer holds: the byte 64 offers
    // all of it, 65 offers nothing.
    length = static_cast<std::int32_t>(in_data[0] % 65);
    StringTypesConversion::ConvertHexaStringToBinary(p, n, bytes, length, false, sink);
    // The length may come back changed and with either sign, but its size may not exceed the
    // buffer's 64 bytes.
    if ((length > 64) || (length < -64))
    {
        __builtin_trap();
    }
    // Set again because the call before may have changed it. This time the text is converted with
    // no target buffer.
    length = 64;
    StringTypesConversion::ConvertHexaStringToBinary(p, n, nullptr, length, false, sink);
    length = 16;
    // Here too n counts bytes, so the text may end within a four-byte UTF-32 unit.
    StringTypesConversion::ConvertCWCharToSqlBinary(p, n, bytes, length, ENC_UTF32_BE, sink);
    return 0;
}
