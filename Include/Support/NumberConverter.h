// Decimal text to numbers and numbers to decimal text, independent of the process locale: digits
// '0' to '9', sign '+' or '-', decimal point '.'.
//
// Integer parsing accepts an optional sign and decimal digits, nothing else. A value outside the
// target type is always an error (NumberConversionOutOfRangeException). With in_throwOnInvalid
// true malformed text raises NumberConversionInvalidDataException; with false the leading digits
// are taken and the rest ignored. Floating-point parsing skips leading blanks, must consume the
// whole text, and turns magnitudes beyond the type into an infinity or zero.
//
// Integer buffer writers put the text right-aligned at the end of the caller's buffer and return
// its first character; a buffer that is too small is an error, never a truncation.
// Floating-point text is written from the buffer's start and needs at least 25 bytes.
#ifndef ORVEX_SUPPORT_NUMBERCONVERTER_H
#define ORVEX_SUPPORT_NUMBERCONVERTER_H

#include <cstdint>
#include <string>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

// The integer types of the named operations. X(Name, type)
#define ORVEX_NUMBER_CONVERTER_INTEGERS(X) \
    X(Int8, signed char) \
    X(Int16, short) \
    X(Int32, int) \
    X(Int64, long long) \
    X(UInt8, unsigned char) \
    X(UInt16, unsigned short) \
    X(UInt32, unsigned int) \
    X(UInt64, unsigned long long)

class NumberConverter
{
public:
    // The "native" integers follow the pointer width of the build.
    typedef std::intptr_t IntNative;
    typedef std::uintptr_t UIntNative;

    // Size of the buffer the floating-point writers need.
    static const std::uint32_t FLOAT_BUFFER_LENGTH = 25;

    // 1 exactly for the codes of '0' to '9'.
    static const std::uint8_t isDigitLookupTable[256];

    static bool IsDigit(char in_char)
    {
        return 0 != isDigitLookupTable[static_cast<unsigned char>(in_char)];
    }

    // Instantiated for signed and unsigned char, short, int, long and long long, float and double.
    template <typename T>
    class Int_And_Float_Impl
    {
    public:
        // Null-terminated text.
        static T ConvertStringToType(const char* in_strValue, bool in_throwOnInvalid);
        // Counted text; a 0 byte inside the count is an ordinary character.
        static T ConvertStringToType(const char* in_strValue, std::uint32_t in_length, bool in_throwOnInvalid);
        // Counted text over the string's data and size.
        static T ConvertStringToType(const std::string& in_strValue, bool in_throwOnInvalid);
        // The UTF-8 form of the wide string, counted.
        static T ConvertWStringToType(const orvex_wstring& in_strValue, bool in_throwOnInvalid);

        // Integers: right-aligned at the end of the buffer, terminated in the last byte only when
        // in_nullTerminate is true. Floating point: in_nullTerminate must be false; the text
        // starts at the buffer's start, is terminated and the buffer's start is returned.
        static char* ConvertToString(T in_value, std::uint32_t in_length, char* io_buffer, bool in_nullTerminate);
        static std::string ConvertToString(T in_value);
        static orvex_wstring ConvertToWString(T in_value);
    };

    // Instantiated for the integer types of Int_And_Float_Impl.
    template <typename T>
    class Integer_Only_Impl
    {
    public:
        // For text that its caller has already validated (an optional sign and digits only):
        // every character after the sign counts as a digit. Always lenient; the range checks
        // stay, and an unsigned type still refuses a '-'.
        static T ConvertStringToIntegerTypeUnsafe(const char* in_strValue);
        static T ConvertStringToIntegerTypeUnsafe(const char* in_strValue, std::uint32_t in_length);
        static T ConvertStringToIntegerTypeUnsafe(const std::string& in_strValue);
        static T ConvertWStringToIntegerTypeUnsafe(const orvex_wstring& in_strValue);

        // Decimal digits of the magnitude (0 has one; the sign is not counted).
        static std::uint8_t GetNumberOfDigits(T in_value);
    };

    // Instantiated for float and double.
    template <typename T>
    class Float_only_Impl
    {
    public:
        // Counted text (not necessarily terminated). Strict: a malformed text raises
        // NumberConversionInvalidDataException. Lenient: 0 with *out_failed set (when given).
        static T ConvertStringToFloatingPoint(
            const char* in_source,
            std::uint32_t in_length,
            bool in_throwOnInvalid,
            bool* out_failed = nullptr);
    };

    // Text to integer. The NumberConverter overloads on std::string and orvex_wstring read the
    // text up to its first 0 byte.
#define ORVEX_NUMBER_CONVERTER_DECLARE_PARSE(Name, Type) \
    static Type ConvertStringTo##Name(const char* in_strValue, bool in_throwOnInvalid); \
    static Type ConvertStringTo##Name(const char* in_strValue, std::uint32_t in_length, bool in_throwOnInvalid); \
    static Type ConvertStringTo##Name(const std::string& in_strValue, bool in_throwOnInvalid); \
    static Type ConvertWStringTo##Name(const orvex_wstring& in_strValue, bool in_throwOnInvalid);
    ORVEX_NUMBER_CONVERTER_INTEGERS(ORVEX_NUMBER_CONVERTER_DECLARE_PARSE)
    ORVEX_NUMBER_CONVERTER_DECLARE_PARSE(IntNative, IntNative)
    ORVEX_NUMBER_CONVERTER_DECLARE_PARSE(UIntNative, UIntNative)
#undef ORVEX_NUMBER_CONVERTER_DECLARE_PARSE

    // Text to floating point.
    static double ConvertWStringToDouble(const orvex_wstring& in_strValue, bool in_throwOnInvalid);
    static float ConvertWStringToSingle(const orvex_wstring& in_strValue, bool in_throwOnInvalid);

    // Integer to text. The buffer form always terminates in the buffer's last byte.
#define ORVEX_NUMBER_CONVERTER_DECLARE_FORMAT(Name, Type) \
    static char* Convert##Name##ToString(Type in_value, std::uint32_t in_length, char* io_buffer); \
    static std::string Convert##Name##ToString(Type in_value); \
    static orvex_wstring Convert##Name##ToWString(Type in_value);
    ORVEX_NUMBER_CONVERTER_INTEGERS(ORVEX_NUMBER_CONVERTER_DECLARE_FORMAT)
#undef ORVEX_NUMBER_CONVERTER_DECLARE_FORMAT

    static std::string ConvertIntNativeToString(IntNative in_value);
    static std::string ConvertUIntNativeToString(UIntNative in_value);
    static orvex_wstring ConvertIntNativeToWString(IntNative in_value);
    static orvex_wstring ConvertUIntNativeToWString(UIntNative in_value);

    // Floating point to text: 17 significant digits for double, 9 for float; exponents have at
    // least three digits ("1e+017"); NaN and the infinities as NAN_STR, POS_INF_STR and
    // NEG_INF_STR. The array forms return the character count (the text is terminated).
    static std::uint32_t ConvertDouble64ToCharArray(double in_value, char* out_buffer, std::uint32_t in_length);
    static std::uint32_t ConvertDouble64ToCharArray(double in_value, char* out_buffer);
    static std::uint32_t ConvertDouble32ToCharArray(float in_value, char* out_buffer, std::uint32_t in_length);
    static std::uint32_t ConvertDouble32ToCharArray(float in_value, char* out_buffer);
    static std::string ConvertDouble64ToString(double in_value);
    static std::string ConvertDouble32ToString(float in_value);
    static orvex_wstring ConvertDouble64ToWString(double in_value);
    static orvex_wstring ConvertDouble32ToWString(float in_value);

    // True exactly for all-ones exponent bits and a non-zero fraction.
    static bool IsNan(double in_value);
    static bool IsNan(float in_value);
};

}} // namespace Orvex::Support

#endif
