#include "Support/TypedDataWrapper/TDWGuid.h"

#include "Support/OrvexAbort.h"
#include "Support/TypeConverter.h"

namespace Orvex { namespace Support {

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

std::string TDWGuid::ToString() const
{
    std::string text(TEXT_LENGTH, '0');
    ToCharArray(&text[0], false);
    return text;
}

}} // namespace Orvex::Support
