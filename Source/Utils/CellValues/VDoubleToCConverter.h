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

    // The texts the character forms write for in_count values, each into its room of
    // TEXT_ROOM bytes (nothing past its terminator) and its length: the lanes' run where the
    // processor has them, NaN and the infinities from the number converter. How many the run's
    // own routes wrote (as modp_dtoa17_run gives it).
    static std::uint32_t WriteTexts(const double* in_values, std::uint32_t in_count, char* const* out_texts,
        std::int32_t* out_lengths);

    // Whether at least three in four of in_count values' service texts are the text the
    // character forms write (those the formatter's shortcut takes as they are), as a run's tally
    // decides for the texts it tries; false for none.
    static bool TellsMostTexts(const double* in_values, const std::string_view* in_texts, std::uint32_t in_count);

    // The room WriteTexts takes for a text.
    static constexpr std::uint32_t TEXT_ROOM = 25;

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

    // ConvertRun for a single cell whose m_written text is placed as it is, where its copy into a
    // narrow room that holds the text does not take it (a wide target, a room too narrow).
    __attribute__((noinline)) bool PlaceWritten(const Support::SqlCTypeMetadata& in_target,
        Support::SqlRunCell& io_cell);
    // ConvertRun for the other cells, out of line: its rooms for a run's block are set up only
    // for them.
    __attribute__((noinline)) bool ConvertCells(const Support::SqlCTypeMetadata& in_target,
        Support::SqlRunCell* io_cells, std::uint32_t in_count);

    // A text of in_length characters (terminated) into a target of the description, as
    // WriteValue places the text it writes: the bytes produced unless it is refused.
    static Outcome PlaceText(const char* in_text,
        SQLLEN in_length,
        const Support::SqlCTypeMetadata& in_target,
        unsigned char* out_destination,
        SQLLEN& out_produced);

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
