/*
 * Writes ASCII text in the code unit size and byte order of a given encoding, and fills the
 * converter table's identity and number-to-multi-interval cells.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCommonToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

namespace Orvex { namespace Support { namespace Impl {

bool WriteAsciiAsAnyCodeUnits(const char* in_text, std::int32_t in_length, unsigned char* out_target,
    std::int32_t in_capacity, EncodingType in_encoding, bool in_terminate)
{
    const std::int32_t unit = CodeUnitSize(in_encoding);
    const std::int64_t needed = static_cast<std::int64_t>(in_length + (in_terminate ? 1 : 0)) * unit;
    // All or nothing: text that does not fit together with its optional terminator leaves a zeroed
    // target and answers false, without a partial copy.
    if (needed > in_capacity)
    {
        if (in_capacity > 0)
        {
            std::memset(out_target, 0, static_cast<std::size_t>(in_capacity));
        }
        return false;
    }
    if (1 == unit)
    {
        std::memcpy(out_target, in_text, static_cast<std::size_t>(in_length));
    }
    else if ((2 == unit) && !IsBigEndian(in_encoding))
    {
        WidenAsciiToUtf16Le(in_text, in_length, out_target);
    }
    else
    {
        std::memset(out_target, 0, static_cast<std::size_t>(in_length) * unit);
        // The character goes into the last byte of a big-endian unit and the first of a
        // little-endian one: 'A' in UTF-32BE has at = 3 and becomes 00 00 00 41.
        const std::int32_t at = IsBigEndian(in_encoding) ? (unit - 1) : 0;
        for (std::int32_t i = 0; i < in_length; ++i)
        {
            out_target[i * unit + at] = static_cast<unsigned char>(in_text[i]);
        }
    }
    if (in_terminate)
    {
        std::memset(out_target + static_cast<std::size_t>(in_length) * unit, 0, static_cast<std::size_t>(unit));
    }
    return true;
}

void FillSqlToCIdentityCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::IDENTITY>(io_table);
    FillSqlToCFamily<SqlToCFamily::NUMBER_TO_MULTI_INTERVAL>(io_table);
}

}}} // namespace Orvex::Support::Impl
