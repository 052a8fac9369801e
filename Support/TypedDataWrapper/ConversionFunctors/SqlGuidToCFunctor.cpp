/*
 * Formats a 16-byte GUID as 36 upper-case characters and a NUL, and fills the converter table's
 * GUID_TO_C cells.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

namespace Orvex { namespace Support { namespace Impl {

void FormatGuid(const unsigned char* in_guid, char (&out_text)[37])
{
    static const char s_digits[] = "0123456789ABCDEF";
    std::uint32_t first = 0;
    std::uint16_t second = 0;
    std::uint16_t third = 0;
    // The three numbers are read in host byte order, and memcpy does so at any alignment. On a
    // little-endian host the stored bytes 33 22 11 00 become 0x00112233 and print as 00112233.
    std::memcpy(&first, in_guid, 4);
    std::memcpy(&second, in_guid + 4, 2);
    std::memcpy(&third, in_guid + 6, 2);
    // Most significant digit first for the three numbers, the eight bytes in stored order.
    const unsigned char bytes[16] = {static_cast<unsigned char>(first >> 24), static_cast<unsigned char>(first >> 16),
        static_cast<unsigned char>(first >> 8), static_cast<unsigned char>(first), static_cast<unsigned char>(second >> 8),
        static_cast<unsigned char>(second), static_cast<unsigned char>(third >> 8), static_cast<unsigned char>(third),
        in_guid[8], in_guid[9], in_guid[10], in_guid[11], in_guid[12], in_guid[13], in_guid[14], in_guid[15]};
    std::size_t at = 0;
    for (int i = 0; i < 16; ++i)
    {
        // Hyphens before bytes 4, 6, 8 and 10 make groups of 8, 4, 4, 4 and 12 digits, so the text
        // fills places 0 to 35.
        if ((4 == i) || (6 == i) || (8 == i) || (10 == i))
        {
            out_text[at++] = '-';
        }
        out_text[at++] = s_digits[bytes[i] >> 4];
        out_text[at++] = s_digits[bytes[i] & 15];
    }
    out_text[36] = 0;
}

void FillSqlToCGuidCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::GUID_TO_C>(io_table);
}

}}} // namespace Orvex::Support::Impl
