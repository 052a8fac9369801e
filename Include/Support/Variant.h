// A setting or property value of one of ten kinds, always held as its wide text: numbers and
// booleans become decimal text when stored and are parsed back when read.
#ifndef ORVEX_SUPPORT_VARIANT_H
#define ORVEX_SUPPORT_VARIANT_H

#include <cstdint>
#include <string>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class Variant
{
public:
    enum DataType : std::int32_t
    {
        TYPE_WSTRING = 0,
        TYPE_STRING = 1,
        TYPE_UINT16 = 2,
        TYPE_UINT32 = 3,
        TYPE_UINT64 = 4,
        TYPE_INT16 = 5,
        TYPE_INT32 = 6,
        TYPE_INT64 = 7,
        TYPE_NULL = 8,
        TYPE_BOOL = 9
    };

    typedef std::intptr_t IntNative;
    typedef std::uintptr_t UIntNative;

    // TYPE_NULL with a null text.
    Variant();
    Variant(const Variant& in_other);
    // The text moves; the source keeps its type and gets a null text.
    Variant(Variant&& io_other) noexcept;

    // TYPE_WSTRING.
    Variant(const orvex_wstring& in_value);
    Variant(orvex_wstring&& io_value);
    Variant(const wchar_t* in_value);
    Variant(const std::wstring& in_value);
    // TYPE_STRING: narrow text in the application encoding.
    Variant(const char* in_value);
    Variant(const std::string& in_value);
    Variant(unsigned short in_value);
    Variant(unsigned int in_value);
    Variant(unsigned long long in_value);
    Variant(short in_value);
    Variant(int in_value);
    Variant(long long in_value);
    // long and unsigned long (the 64-bit fixed-width types of some builds) as TYPE_INT64 and
    // TYPE_UINT64.
    Variant(long in_value);
    Variant(unsigned long in_value);
    // "1" or "0".
    Variant(bool in_value);

    ~Variant();

    Variant& operator=(const Variant& in_other);
    Variant& operator=(Variant&& io_other) noexcept;
    Variant& operator=(const orvex_wstring& in_value);
    Variant& operator=(orvex_wstring&& io_value);
    Variant& operator=(const wchar_t* in_value);
    Variant& operator=(const std::wstring& in_value);
    Variant& operator=(const char* in_value);
    Variant& operator=(const std::string& in_value);
    Variant& operator=(unsigned short in_value);
    Variant& operator=(unsigned int in_value);
    Variant& operator=(unsigned long long in_value);
    Variant& operator=(short in_value);
    Variant& operator=(int in_value);
    Variant& operator=(long long in_value);
    Variant& operator=(long in_value);
    Variant& operator=(unsigned long in_value);
    Variant& operator=(bool in_value);

    void Swap(Variant& io_other) noexcept;

    DataType GetValueType() const { return m_type; }
    // The text (for numbers and booleans, their text form); null for TYPE_NULL.
    const orvex_wstring& GetWStringValue() const { return m_value; }
    // The text as UTF-8; empty for a null text.
    std::string GetStringValue() const;
    // False for TYPE_NULL, else StringToBool of the text.
    bool GetBoolValue() const;

    // Strict decimal parsing of the text: malformed, null or empty text raises
    // NumberConversionInvalidDataException, a value outside the type
    // NumberConversionOutOfRangeException.
    std::uint16_t GetUInt16Value() const;
    std::uint32_t GetUInt32Value() const;
    std::uint64_t GetUInt64Value() const;
    UIntNative GetUIntNativeValue() const;
    std::int16_t GetInt16Value() const;
    std::int32_t GetInt32Value() const;
    std::int64_t GetInt64Value() const;
    IntNative GetIntNativeValue() const;

    // The texts only; the types are not compared. A null text equals only a null text and orders
    // before every other.
    bool operator==(const Variant& in_other) const { return m_value == in_other.m_value; }
    bool operator!=(const Variant& in_other) const { return m_value != in_other.m_value; }
    bool operator<(const Variant& in_other) const { return m_value < in_other.m_value; }

    // Empty text is false; "false" and "no" in any case are false; any other text of more than
    // one character is true (so "off" is true); a single character is false exactly when it is
    // one of '0', 'F', 'f', 'N', 'n'. A null narrow pointer is a broken invariant (abort); a null
    // wide string is empty.
    static bool StringToBool(const orvex_wstring& in_string);
    static bool StringToBool(const char* in_string);
    static bool StringToBool(const char* in_string, std::uint32_t in_length);
    static bool StringToBool(const std::string& in_string);

private:
    void Set(orvex_wstring&& io_text, DataType in_type) noexcept;

    orvex_wstring m_value;
    DataType m_type;
};

void swap(Variant& io_a, Variant& io_b) noexcept;

}}

#endif
