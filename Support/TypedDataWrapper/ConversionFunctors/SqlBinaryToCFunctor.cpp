/*
 * Writes bytes as upper-case hexadecimal text in the target's encoding, and fills the converter
 * table's cells for binary to text and for variable and fixed sources to binary.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlFixedToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlVariableToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

namespace Orvex { namespace Support { namespace Impl {

// Writes 2 * in_count code units and no terminator, so out_target must have room for that many
// units.
void WriteHexDigits(const unsigned char* in_bytes, std::int32_t in_count, unsigned char* out_target,
    EncodingType in_encoding)
{
    static const char s_digits[] = "0123456789ABCDEF";
    const std::int32_t unit = CodeUnitSize(in_encoding);
    if (1 == unit)
    {
        for (std::int32_t i = 0; i < in_count; ++i)
        {
            out_target[2 * i] = static_cast<unsigned char>(s_digits[in_bytes[i] >> 4]);
            out_target[2 * i + 1] = static_cast<unsigned char>(s_digits[in_bytes[i] & 0x0F]);
        }
        return;
    }
    // A digit fills one byte of its unit and the other bytes must be zero, so all are cleared
    // first. The byte 0x4F in two-byte little-endian units becomes 34 00 46 00.
    std::memset(out_target, 0, static_cast<std::size_t>(2 * in_count) * unit);
    const std::int32_t at = IsBigEndian(in_encoding) ? (unit - 1) : 0;
    for (std::int32_t i = 0; i < in_count; ++i)
    {
        out_target[(2 * i) * unit + at] = static_cast<unsigned char>(s_digits[in_bytes[i] >> 4]);
        out_target[(2 * i + 1) * unit + at] = static_cast<unsigned char>(s_digits[in_bytes[i] & 0x0F]);
    }
}

void FillSqlToCBinaryCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::BINARY_TO_TEXT>(io_table);
    FillSqlToCFamily<SqlToCFamily::VARIABLE_TO_BINARY>(io_table);
    FillSqlToCFamily<SqlToCFamily::FIXED_TO_BINARY>(io_table);
}

}}} // namespace Orvex::Support::Impl
