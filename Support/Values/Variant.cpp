/*
 * Keeps a value of any supported type as text plus a type tag. Constructors and assignments turn
 * numbers and booleans into text, and the getters parse that text back, so a value can be read as
 * another type than it was set from: the int 42 is stored as "42", which GetStringValue returns.
 * The tag records what the value came from; among the getters defined here just GetBoolValue looks
 * at it.
 */
#include "Support/Variant.h"

#include <utility>

#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/StringHelpers.h"

namespace Orvex { namespace Support {

namespace {

bool IsFalseChar(char16_t in_char)
{
    return u'0' == in_char || u'F' == in_char || u'f' == in_char || u'N' == in_char || u'n' == in_char;
}

} // namespace

// Null is a matter of the tag, not of the text: an empty string is still TYPE_STRING or
// TYPE_WSTRING.
Variant::Variant() : m_type(TYPE_NULL) {}

Variant::Variant(const Variant& in_other) : m_value(in_other.m_value), m_type(in_other.m_type) {}

Variant::Variant(Variant&& io_other) noexcept : m_value(std::move(io_other.m_value)), m_type(io_other.m_type) {}

Variant::Variant(const orvex_wstring& in_value) : m_value(in_value), m_type(TYPE_WSTRING) {}

Variant::Variant(orvex_wstring&& io_value) : m_value(std::move(io_value)), m_type(TYPE_WSTRING) {}

Variant::Variant(const wchar_t* in_value) : m_value(in_value), m_type(TYPE_WSTRING) {}

Variant::Variant(const std::wstring& in_value) : m_value(in_value), m_type(TYPE_WSTRING) {}

// Narrow text is stored as an orvex_wstring like the rest; TYPE_STRING just records that it came
// in narrow.
Variant::Variant(const char* in_value) : m_value(in_value), m_type(TYPE_STRING) {}

Variant::Variant(const std::string& in_value) : m_value(in_value), m_type(TYPE_STRING) {}

Variant::Variant(unsigned short in_value)
    : m_value(NumberConverter::ConvertUInt16ToWString(in_value)), m_type(TYPE_UINT16)
{
}

Variant::Variant(unsigned int in_value)
    : m_value(NumberConverter::ConvertUInt32ToWString(in_value)), m_type(TYPE_UINT32)
{
}

Variant::Variant(unsigned long long in_value)
    : m_value(NumberConverter::ConvertUInt64ToWString(in_value)), m_type(TYPE_UINT64)
{
}

Variant::Variant(short in_value) : m_value(NumberConverter::ConvertInt16ToWString(in_value)), m_type(TYPE_INT16) {}

Variant::Variant(int in_value) : m_value(NumberConverter::ConvertInt32ToWString(in_value)), m_type(TYPE_INT32) {}

Variant::Variant(long long in_value)
    : m_value(NumberConverter::ConvertInt64ToWString(in_value)), m_type(TYPE_INT64)
{
}

// The width of long differs between platforms, so it goes through long long and is tagged
// TYPE_INT64 everywhere.
Variant::Variant(long in_value) : Variant(static_cast<long long>(in_value)) {}

Variant::Variant(unsigned long in_value) : Variant(static_cast<unsigned long long>(in_value)) {}

// Stored as a digit, which the numeric getters can parse and StringToBool reads back as the same
// bool.
Variant::Variant(bool in_value) : m_value(in_value ? "1" : "0"), m_type(TYPE_BOOL) {}

Variant::~Variant() {}

// The assignments end here with text already built by the caller. Building is the part that can
// throw, and it comes before this call, so a failed assignment leaves the old text and tag in
// place.
void Variant::Set(orvex_wstring&& io_text, DataType in_type) noexcept
{
    m_value = std::move(io_text);
    m_type = in_type;
}

Variant& Variant::operator=(const Variant& in_other)
{
    if (this != &in_other)
    {
        Set(orvex_wstring(in_other.m_value), in_other.m_type);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& io_other) noexcept
{
    if (this != &io_other)
    {
        Set(std::move(io_other.m_value), io_other.m_type);
    }
    return *this;
}

Variant& Variant::operator=(const orvex_wstring& in_value)
{
    // The copy is made before Set touches m_value, so in_value may refer to this object's own
    // text.
    Set(orvex_wstring(in_value), TYPE_WSTRING);
    return *this;
}

Variant& Variant::operator=(orvex_wstring&& io_value)
{
    Set(std::move(io_value), TYPE_WSTRING);
    return *this;
}

Variant& Variant::operator=(const wchar_t* in_value)
{
    Set(orvex_wstring(in_value), TYPE_WSTRING);
    return *this;
}

Variant& Variant::operator=(const std::wstring& in_value)
{
    Set(orvex_wstring(in_value), TYPE_WSTRING);
    return *this;
}

Variant& Variant::operator=(const char* in_value)
{
    Set(orvex_wstring(in_value), TYPE_STRING);
    return *this;
}

Variant& Variant::operator=(const std::string& in_value)
{
    Set(orvex_wstring(in_value), TYPE_STRING);
    return *this;
}

Variant& Variant::operator=(unsigned short in_value)
{
    Set(NumberConverter::ConvertUInt16ToWString(in_value), TYPE_UINT16);
    return *this;
}

Variant& Variant::operator=(unsigned int in_value)
{
    Set(NumberConverter::ConvertUInt32ToWString(in_value), TYPE_UINT32);
    return *this;
}

Variant& Variant::operator=(unsigned long long in_value)
{
    Set(NumberConverter::ConvertUInt64ToWString(in_value), TYPE_UINT64);
    return *this;
}

Variant& Variant::operator=(short in_value)
{
    Set(NumberConverter::ConvertInt16ToWString(in_value), TYPE_INT16);
    return *this;
}

Variant& Variant::operator=(int in_value)
{
    Set(NumberConverter::ConvertInt32ToWString(in_value), TYPE_INT32);
    return *this;
}

Variant& Variant::operator=(long long in_value)
{
    Set(NumberConverter::ConvertInt64ToWString(in_value), TYPE_INT64);
    return *this;
}

Variant& Variant::operator=(long in_value)
{
    // The cast picks the long long overload; assigning in_value as it is would call this operator
    // again without end.
    return *this = static_cast<long long>(in_value);
}

Variant& Variant::operator=(unsigned long in_value)
{
    return *this = static_cast<unsigned long long>(in_value);
}

Variant& Variant::operator=(bool in_value)
{
    Set(orvex_wstring(in_value ? "1" : "0"), TYPE_BOOL);
    return *this;
}

void Variant::Swap(Variant& io_other) noexcept
{
    m_value.Swap(io_other.m_value);
    std::swap(m_type, io_other.m_type);
}

// Found by argument-dependent lookup when generic code calls swap unqualified, so such code uses
// the member Swap.
void swap(Variant& io_a, Variant& io_b) noexcept
{
    io_a.Swap(io_b);
}

std::string Variant::GetStringValue() const
{
    return m_value.GetAsAnsiString(ENC_UTF8);
}

bool Variant::GetBoolValue() const
{
    return TYPE_NULL != m_type && StringToBool(m_value);
}

// The numeric getters parse the text whatever the tag says, so "42" set as a string and 42 set as
// a number take the same path.
std::uint16_t Variant::GetUInt16Value() const { return NumberConverter::ConvertWStringToUInt16(m_value, true); }
std::uint32_t Variant::GetUInt32Value() const { return NumberConverter::ConvertWStringToUInt32(m_value, true); }
std::uint64_t Variant::GetUInt64Value() const { return NumberConverter::ConvertWStringToUInt64(m_value, true); }
Variant::UIntNative Variant::GetUIntNativeValue() const
{
    return NumberConverter::ConvertWStringToUIntNative(m_value, true);
}
std::int16_t Variant::GetInt16Value() const { return NumberConverter::ConvertWStringToInt16(m_value, true); }
std::int32_t Variant::GetInt32Value() const { return NumberConverter::ConvertWStringToInt32(m_value, true); }
std::int64_t Variant::GetInt64Value() const { return NumberConverter::ConvertWStringToInt64(m_value, true); }
Variant::IntNative Variant::GetIntNativeValue() const
{
    return NumberConverter::ConvertWStringToIntNative(m_value, true);
}

// Text is true unless it is null, empty, "false", "no" or a single 0, F, f, N or n. So "0" is
// false, while "00", "2" and "off" are true.
bool Variant::StringToBool(const orvex_wstring& in_string)
{
    const int length = in_string.IsNull() ? 0 : in_string.GetLength();
    if (0 == length)
    {
        return false;
    }
    static const orvex_wstring s_false("false");
    static const orvex_wstring s_no("no");
    if (in_string.IsEqual(s_false, false) || in_string.IsEqual(s_no, false))
    {
        return false;
    }
    // Length may decide only after the two words are ruled out; placed earlier, this test would
    // make "no" true.
    if (length > 1)
    {
        return true;
    }
    return !IsFalseChar(in_string.CodeUnitAt(0));
}

// Follows the same rules as the orvex_wstring overload but on a counted buffer, which needs no
// terminator. The pointer must be non-null even when the length is zero.
bool Variant::StringToBool(const char* in_string, std::uint32_t in_length)
{
    ORVEX_ASSERT(in_string);
    if (0 == in_length)
    {
        return false;
    }
    if (IsEqualCI(in_string, in_length, "false", 5) || IsEqualCI(in_string, in_length, "no", 2))
    {
        return false;
    }
    if (in_length > 1)
    {
        return true;
    }
    return !IsFalseChar(static_cast<unsigned char>(in_string[0]));
}

bool Variant::StringToBool(const char* in_string)
{
    ORVEX_ASSERT(in_string);
    return StringToBool(in_string, static_cast<std::uint32_t>(std::char_traits<char>::length(in_string)));
}

// Passes data and size, so an embedded NUL does not cut the text short, and an empty string still
// gives a non-null pointer.
bool Variant::StringToBool(const std::string& in_string)
{
    return StringToBool(in_string.data(), static_cast<std::uint32_t>(in_string.size()));
}

}}
