// FLOAT64 into application text (SQL_C_CHAR, SQL_C_WCHAR) from the warehouse's text of the value,
// with its own truncation and range rules.
#pragma once

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"

#include <sqltypes.h>

#include <atomic>
#include <cstdint>
#include <string_view>

namespace Orvex {
namespace Support {
class ILogger;
class SqlCTypeMetadata;
}
namespace Vantu {

class VDoubleToCConverter : public Support::ISqlToCConverter
{
public:
    explicit VDoubleToCConverter(Support::ILogger* in_logger);

    Support::AutoPtr<Support::ConversionResult> Convert(Support::SqlData& io_source, Support::SqlCData& io_target) override;

    // Converts a run's cells of character targets from their values (a double's bytes) and their
    // texts where the reader gives them, as Convert does from a holder that keeps that text; marks
    // alone the cells without a target and those whose conversion posts an outcome. Other targets
    // take no runs.
    bool ConvertRun(const Support::SqlCTypeMetadata& in_target, Support::SqlRunCell* io_cells,
        std::uint32_t in_count) override;

    // Writes n characters of the text as code units of the encoding (and a terminator when asked)
    // into at most the capacity given in io_length, which receives the bytes needed. True when the
    // text did not fit.
    static bool ConvertFromChar(
        const char* in_text,
        std::int32_t in_count,
        unsigned char* out_buffer,
        std::int32_t& io_length,
        Support::EncodingType in_encoding,
        bool in_terminate);

private:
    enum Outcome
    {
        WRITTEN,
        // Cut, with the truncation state.
        CUT,
        // Out of range: nothing written.
        REFUSED
    };

    // The service's texts tried for the formatter's text and those that were it.
    struct TextTally
    {
        std::uint32_t m_tried;
        unsigned m_told;
    };

    // The text of the value into out_text (FLOAT_BUFFER_LENGTH bytes, nothing written past its
    // terminator): the formatter's; with TRY_TEXT, the service's text (given where it reads as the
    // value) where that is it, counted in io_tally. Its length.
    template <bool TRY_TEXT>
    static std::int32_t WriteText(double in_value, std::string_view in_serviceText, char* out_text, TextTally& io_tally);

    // The value's text (as WriteText has it) into a target of the description; the bytes produced
    // unless it is refused. The text is had in out_destination or in io_local (FLOAT_BUFFER_LENGTH
    // bytes), at out_text.
    template <bool TRY_TEXT>
    static Outcome WriteValue(double in_value,
        std::string_view in_serviceText,
        const Support::SqlCTypeMetadata& in_target,
        unsigned char* out_destination,
        SQLLEN& out_produced,
        char* io_local,
        const char*& out_text,
        TextTally& io_tally);

    Support::ILogger* m_logger;
    // Cells of the coming runs and single cells whose service texts are not tried: after a run (or
    // a sample of single cells) where fewer than three in four of those tried were the formatter's
    // text (a service that writes other texts, such as the shortest), the next sixteen runs' cells
    // (or some thousands of single cells) are written by the formatter at once.
    std::atomic<std::uint32_t> m_untried{0};
    // The single cells' service texts tried since the last decision, and those that were the
    // formatter's text: after sixteen, too few of them have the next cells written at once.
    std::atomic<std::uint32_t> m_cellsTried{0};
    std::atomic<std::uint32_t> m_cellsTold{0};
    // Cells of the coming runs written one by one: after a run that the formatter's vector lanes
    // took too few of (zeros and the other values they leave, or a processor without such lanes),
    // the next sixteen runs' cells go the single-value way, which does not sort them by route.
    std::atomic<std::uint32_t> m_single{0};
};

} // namespace Vantu
} // namespace Orvex
