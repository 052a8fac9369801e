// NUMERIC into application text (SQL_C_CHAR, SQL_C_WCHAR): a value whose holder keeps its text
// goes out from that text, any other through the general converter; a run's cells from their
// texts.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class IConversionListener;
} // namespace Support
} // namespace Orvex

namespace Orvex {
namespace Vantu {

class VNumericToCConverter : public Support::ISqlToCConverter
{
public:
    explicit VNumericToCConverter(Support::AutoPtr<Support::ISqlToCConverter> in_general);

    Support::AutoPtr<Support::ConversionResult> Convert(Support::SqlData& io_source, Support::SqlCData& io_target) override;

    // Converts the cells that carry their text, which the holder would keep at
    // VNumericSqlData::PLAIN_SCALE, as Convert does from it; marks alone the others that have a
    // value and those whose text does not shape or whose conversion posts an outcome.
    bool ConvertRun(const Support::SqlCTypeMetadata& in_target, Support::SqlRunCell* io_cells,
        std::uint32_t in_count) override;

private:
    // The encoding of a text target: the wide one's, ASCII for SQL_C_CHAR.
    static Support::EncodingType TargetEncoding(const Support::SqlCTypeMetadata& in_target);

    // A shaped text that fits the target whole with its terminator, which posts nothing; false,
    // writing nothing, for any other.
    static bool WriteWhole(Support::EncodingType in_encoding, const char* in_text, std::int32_t in_length,
        unsigned char* out_target, std::int32_t& io_produced);

    // A shaped text that does not fit whole, or a length-only conversion, as the general
    // converter writes it.
    static void WriteCut(Support::EncodingType in_encoding, const char* in_text, std::int32_t in_length,
        std::int32_t in_integerDigits, unsigned char* out_target, std::int32_t& io_produced,
        Support::IConversionListener& io_listener);

    Support::AutoPtr<Support::ISqlToCConverter> m_general;
};

} // namespace Vantu
} // namespace Orvex
