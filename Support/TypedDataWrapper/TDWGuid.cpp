/*
 * Converts a GUID between its text form, its three numbers and trailing byte array, and a sort
 * key, and also compares and hashes it. The text constructors and the shorter Set overloads all
 * lead to the Set that takes a length, which parses the dashed form and records the outcome in
 * m_isValid. A failed parse either throws or just leaves that flag false, so a caller that turns
 * exceptions off has to check validity itself. GetSortKey and the sort key constructor share one
 * byte layout and must be changed together.
 */
#include "Support/TypedDataWrapper/TDWGuid.h"

#include "Support/IntegerSortKeyGetter.h"
#include "Support/OrvexAbort.h"
#include "Support/TypeConverter.h"

#include "Support/TypedDataWrapper/TDWHash.h"
#include "TDWValueErrors.h"

#include <cctype>
#include <cstring>

namespace Orvex { namespace Support {

namespace {

// Returns 0 to 15, or -1 for anything that is not a hexadecimal digit; 'b' and 'B' both give 11.
// The casts to unsigned char are needed because the cctype functions are undefined for negative
// char values.
int HexValue(char in_char)
{
    if (!std::isxdigit(static_cast<unsigned char>(in_char)))
    {
        return -1;
    }
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(in_char)));
    return (upper <= '9') ? (upper - '0') : (upper - 'A' + 10);
}

// Reads in_digits hexadecimal digits (even) into bytes: in text order, or, for a number, from the
// last pair to the first into ascending addresses. False at the first non-hexadecimal digit.
bool FromBinaryHex(const char* in_text, int in_digits, std::uint8_t* out_bytes, bool in_number)
{
    ORVEX_ASSERT_THROW(in_text);
    ORVEX_ASSERT_THROW(out_bytes);
    ORVEX_ASSERT_THROW(0 == in_digits % 2);
    const int count = in_digits / 2;
    for (int i = 0; i < count; ++i)
    {
        // As a number, "01020304" gives the bytes 04 03 02 01, lowest first, which is the order in
        // which Set shifts them together. In text order it gives 01 02 03 04.
        const int pair = in_number ? (count - 1 - i) : i;
        const int high = HexValue(in_text[2 * pair]);
        const int low = HexValue(in_text[2 * pair + 1]);
        if ((high < 0) || (low < 0))
        {
            // Pairs converted before the bad one have already been written to out_bytes.
            return false;
        }
        out_bytes[i] = static_cast<std::uint8_t>((high << 4) | low);
    }
    return true;
}

}

TDWGuid::TDWGuid(std::uint32_t in_data1, std::uint16_t in_data2, std::uint16_t in_data3, const std::uint8_t* in_data4)
    : Data1(in_data1), Data2(in_data2), Data3(in_data3), Data4(), m_isValid(true)
{
    // in_data4 is not tested for null and must point to at least sizeof(Data4) readable bytes.
    std::memcpy(Data4, in_data4, sizeof(Data4));
}

// Reads the layout GetSortKey writes: Data1 at offset 0, Data2 at 4, Data3 at 6 and Data4 from 8.
// The length must match exactly here, and the unnamed flag has no effect.
TDWGuid::TDWGuid(const unsigned char* in_sortkeyBuffer, std::uint32_t in_length, bool) : TDWGuid()
{
    ORVEX_ASSERT_THROW(in_length == TDWGuid::SORTKEY_LENGTH);
    ORVEX_ASSERT_THROW(in_sortkeyBuffer);
    unsigned int data1 = 0;
    unsigned short data2 = 0;
    unsigned short data3 = 0;
    IntegerSortKeyGetter::GetOrvexUInt32FromSortKey(data1, in_sortkeyBuffer, 4);
    IntegerSortKeyGetter::GetOrvexUInt16FromSortKey(data2, in_sortkeyBuffer + 4, 2);
    IntegerSortKeyGetter::GetOrvexUInt16FromSortKey(data3, in_sortkeyBuffer + 6, 2);
    Data1 = data1;
    Data2 = data2;
    Data3 = data3;
    std::memcpy(Data4, in_sortkeyBuffer + 8, sizeof(Data4));
    m_isValid = true;
}

TDWGuid::TDWGuid(const char* in_text, bool in_throwOnError) : TDWGuid()
{
    Set(in_text, in_throwOnError);
}

TDWGuid::TDWGuid(const char* in_text, std::uint32_t in_length, bool in_throwOnError) : TDWGuid()
{
    Set(in_text, in_length, in_throwOnError);
}

TDWGuid::TDWGuid(const std::string& in_text, bool in_throwOnError) : TDWGuid()
{
    Set(in_text, in_throwOnError);
}

TDWGuid::TDWGuid(const orvex_wstring& in_text, bool in_throwOnError) : TDWGuid()
{
    Set(in_text, in_throwOnError);
}

// Trims spaces, strips one pair of braces, then reads the 8-4-4-4-12 digit groups. Fields are
// stored as their group is read, so after a quiet failure they may mix old and new values and
// m_isValid alone tells the outcome.
void TDWGuid::Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError)
{
    if (nullptr == in_text)
    {
        m_isValid = false;
        if (in_throwOnError)
        {
            TDWValueErrors::Throw(OV_ERR_INVALID_GUID_VALUE, orvex_wstring());
        }
        return;
    }
    std::uint32_t start = 0;
    std::uint32_t end = in_length;
    while ((start < end) && (' ' == in_text[start]))
    {
        ++start;
    }
    while ((end > start) && (' ' == in_text[end - 1]))
    {
        --end;
    }
    const auto fail = [&](const std::string& in_parameter) {
        m_isValid = false;
        if (in_throwOnError)
        {
            TDWValueErrors::Throw(OV_ERR_INVALID_GUID_VALUE, in_parameter);
        }
    };
    if (start == end)
    {
        // The untrimmed text goes into the error here, because nothing is left after trimming.
        fail(std::string(in_text, in_length));
        return;
    }
    const std::string trimmed(in_text + start, end - start);
    if ('{' == in_text[start])
    {
        if ((end - start < 2) || ('}' != in_text[end - 1]))
        {
            fail(trimmed);
            return;
        }
        // Spaces inside the braces are not trimmed again, so they make the length test below fail.
        ++start;
        --end;
    }
    const char* text = in_text + start;
    // The length has to be tested first: the dash tests and the group reads below index up to
    // text[35] without any further bounds check.
    if ((TEXT_LENGTH != end - start) || ('-' != text[8]) || ('-' != text[13]) || ('-' != text[18]) ||
        ('-' != text[23]))
    {
        fail(trimmed);
        return;
    }
    std::uint8_t bytes[4];
    if (!FromBinaryHex(text, 8, bytes, true))
    {
        fail(trimmed);
        return;
    }
    // The bytes are widened before shifting, since a byte of 0x80 or more shifted by 24 as an int
    // would run into the sign bit.
    Data1 = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    if (!FromBinaryHex(text + 9, 4, bytes, true))
    {
        fail(trimmed);
        return;
    }
    Data2 = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    if (!FromBinaryHex(text + 14, 4, bytes, true))
    {
        fail(trimmed);
        return;
    }
    Data3 = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    // The last two groups are plain bytes in text order: four digits fill Data4[0] and Data4[1],
    // twelve fill Data4[2] to Data4[7].
    if (!FromBinaryHex(text + 19, 4, Data4, false) || !FromBinaryHex(text + 24, 12, Data4 + 2, false))
    {
        fail(trimmed);
        return;
    }
    m_isValid = true;
}

void TDWGuid::Set(const char* in_text, bool in_throwOnError)
{
    // The null test keeps strlen away from a null pointer; the called Set then reports null as an
    // invalid value.
    Set(in_text, (nullptr == in_text) ? 0u : static_cast<std::uint32_t>(std::strlen(in_text)), in_throwOnError);
}

void TDWGuid::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_throwOnError);
}

void TDWGuid::Set(const orvex_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsUTF8(), in_throwOnError);
}

// Writes TEXT_LENGTH characters, plus a terminating zero if asked, so in_target must have room for
// them. Each conversion returns the position after its digits, where the next dash goes.
void TDWGuid::ToCharArray(char* in_target, bool in_terminate) const
{
    ORVEX_ASSERT_THROW(in_target);
    // The numbers most significant byte first, whatever the machine's byte order.
    const unsigned char numbers[8] = {
        static_cast<unsigned char>(Data1 >> 24), static_cast<unsigned char>(Data1 >> 16),
        static_cast<unsigned char>(Data1 >> 8), static_cast<unsigned char>(Data1),
        static_cast<unsigned char>(Data2 >> 8), static_cast<unsigned char>(Data2),
        static_cast<unsigned char>(Data3 >> 8), static_cast<unsigned char>(Data3)
    };
    char* out = TypeConverter::ConvertToHexString(numbers, 4, in_target, false);
    *out++ = '-';
    out = TypeConverter::ConvertToHexString(numbers + 4, 2, out, false);
    *out++ = '-';
    out = TypeConverter::ConvertToHexString(numbers + 6, 2, out, false);
    *out++ = '-';
    out = TypeConverter::ConvertToHexString(Data4, 2, out, false);
    *out++ = '-';
    out = TypeConverter::ConvertToHexString(Data4 + 2, 6, out, false);
    if (in_terminate)
    {
        *out = '\0';
    }
}

void TDWGuid::ToCharArray(char* in_target, std::uint32_t& out_length) const
{
    ToCharArray(in_target, true);
    // The reported length leaves out the terminating zero.
    out_length = TEXT_LENGTH;
}

// The caller owns the returned array and must release it with delete[].
char* TDWGuid::ToCharArray(std::uint32_t& out_length) const
{
    char* text = new char[TEXT_LENGTH + 1];
    ToCharArray(text, out_length);
    return text;
}

std::string TDWGuid::ToString() const
{
    std::string text(TEXT_LENGTH, '0');
    // No terminator is requested, because the string is exactly TEXT_LENGTH long and keeps its
    // own.
    ToCharArray(&text[0], false);
    return text;
}

// Validity takes part in equality: two GUIDs with the same numbers differ if just one of them is
// valid.
bool TDWGuid::operator==(const TDWGuid& in_other) const
{
    return (Data1 == in_other.Data1) && (Data2 == in_other.Data2) && (Data3 == in_other.Data3) &&
        (0 == std::memcmp(Data4, in_other.Data4, sizeof(Data4))) && (m_isValid == in_other.m_isValid);
}

bool TDWGuid::operator<(const TDWGuid& in_other) const
{
    if (Data1 != in_other.Data1)
    {
        return Data1 < in_other.Data1;
    }
    if (Data2 != in_other.Data2)
    {
        return Data2 < in_other.Data2;
    }
    if (Data3 != in_other.Data3)
    {
        return Data3 < in_other.Data3;
    }
    // memcmp compares the bytes as unsigned values, the first differing byte deciding.
    return std::memcmp(Data4, in_other.Data4, sizeof(Data4)) < 0;
}

// Requires a valid GUID. The buffer may be longer than the key; the return value is the number of
// bytes that belong to it.
std::uint32_t TDWGuid::GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const
{
    ORVEX_ASSERT_THROW(in_length >= TDWGuid::SORTKEY_LENGTH);
    ORVEX_ASSERT_THROW(io_buffer);
    ORVEX_ASSERT_THROW(IsValid());
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt32(Data1, io_buffer, 4);
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt16(Data2, io_buffer + 4, 2);
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt16(Data3, io_buffer + 6, 2);
    std::memcpy(io_buffer + 8, Data4, sizeof(Data4));
    return SORTKEY_LENGTH;
}

// Hashes the 16 bytes at in_data as they lie in memory and does not look at this object's own
// fields. Null yields the seed, so a chain of hashes passes through unchanged.
std::uint64_t TDWGuid::Hash(const unsigned char* in_data, std::uint32_t in_seed) const
{
    if (nullptr == in_data)
    {
        return in_seed;
    }
    return TDWHash::Murmur3Low64(in_data, 16, in_seed);
}

}} // namespace Orvex::Support
