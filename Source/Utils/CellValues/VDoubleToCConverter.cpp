#include "Source/Utils/CellValues/VDoubleToCConverter.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "Source/Utils/VDoubleSqlData.h"
#include "orvextools/modp.h"
#include "orvextools/shortcopy.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <typeinfo>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {

const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VDoubleToCConverter";
// A run decides for the next ones from at least this many texts tried.
const std::uint32_t UNTRIED_SAMPLE = 16;
// The runs' cells, as many as this many times the deciding run's, written without trying texts.
const std::uint32_t UNTRIED_RUNS = 16;
// Single cells written without trying texts after a sample of them where too few were the
// formatter's text.
const std::uint32_t UNTRIED_CELLS = 4096;
// The runs' cells, as many as this many times a run's that the vector lanes took too few of,
// written one by one.
const std::uint32_t SINGLE_RUNS = 16;

std::int32_t UnitWidth(EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case ENC_UTF16_LE:
    case ENC_UTF16_BE:
        return 2;
    case ENC_UTF32_LE:
    case ENC_UTF32_BE:
        return 4;
    default:
        return 1;
    }
}

bool IsBigEndian(EncodingType in_encoding)
{
    return in_encoding == ENC_UTF16_BE || in_encoding == ENC_UTF32_BE;
}

} // namespace

VDoubleToCConverter::VDoubleToCConverter(ILogger* in_logger) : m_logger(in_logger) {}

bool VDoubleToCConverter::ConvertFromChar(
    const char* in_text,
    std::int32_t in_count,
    unsigned char* out_buffer,
    std::int32_t& io_length,
    EncodingType in_encoding,
    bool in_terminate)
{
    const std::int32_t width = UnitWidth(in_encoding);
    const std::int64_t needed64 = static_cast<std::int64_t>(in_count) * width;
    const std::int32_t needed = (needed64 > INT_MAX) ? INT_MAX : static_cast<std::int32_t>(needed64);
    std::int32_t capacity = io_length;
    if (capacity < 0)
    {
        capacity = (capacity <= INT_MIN + 5) ? 0 : -capacity;
    }
    io_length = needed;
    if (nullptr == out_buffer)
    {
        return false;
    }
    const std::int64_t total = needed64 + (in_terminate ? width : 0);
    if (total > capacity)
    {
        std::memset(out_buffer, 0, static_cast<std::size_t>(capacity));
        return true;
    }
    // Each unit whole, its character in the low-order byte and zeros in the others.
    const std::size_t low = IsBigEndian(in_encoding) ? static_cast<std::size_t>(width - 1) : 0;
    unsigned char* unit = out_buffer;
    for (std::int32_t i = 0; i < in_count; ++i, unit += width)
    {
        for (std::int32_t b = 0; b < width; ++b)
        {
            unit[b] = 0;
        }
        unit[low] = static_cast<unsigned char>(in_text[i]);
    }
    if (in_terminate)
    {
        for (std::int32_t b = 0; b < width; ++b)
        {
            unit[b] = 0;
        }
    }
    return false;
}

// Inline in each caller, as is WriteValue: a cell's conversion is a few dozen instructions around
// the formatter, which calls of their own would add to.
template <bool TRY_TEXT>
__attribute__((always_inline)) inline std::int32_t VDoubleToCConverter::WriteText(
    double in_value, std::string_view in_serviceText, char* out_text, TextTally& io_tally)
{
    // The number converter's text (17 digits, exponents of three), the service's own where that is
    // it; the number converter writes NaN and the infinities.
    int written = 0;
    if (TRY_TEXT && modp_dtoa17_may_tell(in_value))
    {
        io_tally.m_tried += in_serviceText.empty() ? 0 : 1;
        written = modp_dtoa17_told_counted(
            in_value, in_serviceText.data(), in_serviceText.size(), out_text, 3, &io_tally.m_told);
    }
    else
    {
        written = modp_dtoa17(in_value, out_text, 3);
    }
    if (written >= 0)
    {
        return written;
    }
    return static_cast<std::int32_t>(
        NumberConverter::ConvertDouble64ToCharArray(in_value, out_text, NumberConverter::FLOAT_BUFFER_LENGTH));
}

__attribute__((always_inline)) inline VDoubleToCConverter::Outcome VDoubleToCConverter::PlaceText(const char* in_text,
    SQLLEN in_length,
    const SqlCTypeMetadata& in_target,
    unsigned char* out_destination,
    SQLLEN& out_produced)
{
    const SQLLEN capacity = in_target.GetCapacity();
    // The characters that must fit whole: those before the point; the whole text where it has no
    // point or has an exponent (cutting "12345" or "1.5e+300" would change its magnitude), NaN and
    // the infinities too. Only a text that does not fit asks, as a room of at least the text's
    // length is past it.
    const auto wholeWidth = [in_text, in_length]() -> SQLLEN {
        const std::size_t size = static_cast<std::size_t>(in_length);
        const void* dot = std::memchr(in_text, '.', size);
        if ((nullptr == dot) || (nullptr != std::memchr(in_text, 'e', size)) ||
            (nullptr != std::memchr(in_text, 'E', size)))
        {
            return in_length;
        }
        return static_cast<const char*>(dot) - in_text;
    };
    switch (in_target.GetTDWType())
    {
    case TDW_C_CHAR:
    {
        // A capacity without room for the terminator is out of range too: nothing is written.
        if (capacity <= 0 || (capacity <= in_length && capacity <= wholeWidth()))
        {
            return REFUSED;
        }
        if (in_length < capacity)
        {
            Orvex::CopyShort(out_destination, in_text, static_cast<std::size_t>(in_length) + 1);
            out_produced = in_length;
            return WRITTEN;
        }
        Orvex::CopyShort(out_destination, in_text, static_cast<std::size_t>(capacity - 1));
        out_destination[capacity - 1] = '\0';
        out_produced = capacity - 1;
        return CUT;
    }
    case TDW_C_WCHAR:
    {
        const EncodingType encoding = in_target.GetEncoding();
        const SQLLEN width = UnitWidth(encoding);
        const SQLLEN room = (capacity - width) / width;
        // A capacity below one code unit cannot hold the terminator: nothing is written.
        if (capacity < width || (room < in_length && room < wholeWidth()))
        {
            return REFUSED;
        }
        const std::int32_t cap32 = (capacity > INT_MAX) ? INT_MAX : static_cast<std::int32_t>(capacity);
        std::int32_t produced = cap32;
        const bool cut = room < in_length;
        ConvertFromChar(in_text, static_cast<std::int32_t>(cut ? room : in_length), out_destination, produced, encoding,
            true);
        out_produced = produced;
        return cut ? CUT : WRITTEN;
    }
    default:
        ORVEX_THROW(ErrorException(
            DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VUnknownType"),
            std::vector<orvex_wstring>{orvex_wstring(std::to_string(static_cast<int>(in_target.GetTDWType())))}));
    }
}

template <bool TRY_TEXT>
__attribute__((always_inline)) inline VDoubleToCConverter::Outcome VDoubleToCConverter::WriteValue(double in_value,
    std::string_view in_serviceText,
    const SqlCTypeMetadata& in_target,
    unsigned char* out_destination,
    SQLLEN& out_produced,
    char* io_local,
    const char*& out_text,
    TextTally& io_tally)
{
    // A narrow room that holds any text the formatter writes gets it in place: a copy would load
    // the text back at once in wider blocks than the formatter stored it, and wait for the stores.
    // The formatter writes nothing past the text's terminator.
    const bool inPlace = (TDW_C_CHAR == in_target.GetTDWType()) && (nullptr != out_destination) &&
        (in_target.GetCapacity() >= static_cast<SQLLEN>(NumberConverter::FLOAT_BUFFER_LENGTH));
    char* const text = inPlace ? reinterpret_cast<char*>(out_destination) : io_local;
    out_text = text;
    const SQLLEN length = WriteText<TRY_TEXT>(in_value, in_serviceText, text, io_tally);
    if (inPlace)
    {
        out_produced = length;
        return WRITTEN;
    }
    return PlaceText(text, length, in_target, out_destination, out_produced);
}

std::uint32_t VDoubleToCConverter::WriteTexts(const double* in_values, std::uint32_t in_count, char* const* out_texts,
    std::int32_t* out_lengths)
{
    static_assert(TEXT_ROOM == NumberConverter::FLOAT_BUFFER_LENGTH, "a text's room is the number converter's");
    static_assert(sizeof(int) == sizeof(std::int32_t), "the run's lengths are ints");
    const std::uint32_t run = modp_dtoa17_run(in_values, in_count, out_texts, reinterpret_cast<int*>(out_lengths), 3);
    for (std::uint32_t i = 0; i < in_count; ++i)
    {
        if (out_lengths[i] < 0)
        {
            out_lengths[i] = static_cast<std::int32_t>(NumberConverter::ConvertDouble64ToCharArray(
                in_values[i], out_texts[i], NumberConverter::FLOAT_BUFFER_LENGTH));
        }
    }
    return run;
}

bool VDoubleToCConverter::TellsMostTexts(const double* in_values, const std::string_view* in_texts,
    std::uint32_t in_count)
{
    char text[NumberConverter::FLOAT_BUFFER_LENGTH];
    unsigned told = 0;
    for (std::uint32_t i = 0; i < in_count; ++i)
    {
        // A value whose text cannot be told is written either way.
        if (!in_texts[i].empty() && modp_dtoa17_may_tell(in_values[i]))
        {
            modp_dtoa17_told_counted(in_values[i], in_texts[i].data(), in_texts[i].size(), text, 3, &told);
        }
    }
    return (0 != in_count) && (4 * told >= 3 * in_count);
}

AutoPtr<ConversionResult> VDoubleToCConverter::Convert(SqlData& io_source, SqlCData& io_target)
{
    // The three sites below log at the same level: one check serves them all.
    const bool trace = ORVEX_LOG_WANTS_(m_logger, LOG_TRACE, 4);
    if (trace)
    {
        ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Convert");
    }
    if (io_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);

    // The holder's own type, as a reference cast would refuse any other.
    if (typeid(io_source) != typeid(VDoubleSqlData))
    {
        throw std::bad_cast();
    }
    VDoubleSqlData& source = static_cast<VDoubleSqlData&>(io_source);
    if (trace)
    {
        TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Convert", "Value in source buffer: %f", source.GetValue());
    }

    double value = source.GetValue();
    const bool valueOfText = source.IsValueOfText();
    // A text stored without its value, or whose value was changed since, is what the cell holds.
    if (!valueOfText)
    {
        const AutoPtr<std::string>& warehouseText = source.GetCorvantaValue();
        if (!warehouseText.IsNull() && !warehouseText->empty())
        {
            value = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
                warehouseText->c_str(), static_cast<std::uint32_t>(warehouseText->size()), true);
        }
    }
    char local[NumberConverter::FLOAT_BUFFER_LENGTH];
    const char* text = local;
    SQLLEN produced = 0;
    TextTally tally{0, 0};
    // The service's text is tried unless a sample of the cells before found it seldom the
    // formatter's; the text either way is the formatter's.
    const std::uint32_t untried = m_untried.load(std::memory_order_relaxed);
    Outcome outcome = WRITTEN;
    if (valueOfText && (0 == untried))
    {
        outcome = WriteValue<true>(value, source.GetUnshapedServiceText(), *io_target.GetMetadata(),
            io_target.GetBufferAtOffset(), produced, local, text, tally);
        if (0 != tally.m_tried)
        {
            const std::uint32_t tried = m_cellsTried.load(std::memory_order_relaxed) + 1;
            const std::uint32_t told = m_cellsTold.load(std::memory_order_relaxed) + tally.m_told;
            const bool decided = (tried >= UNTRIED_SAMPLE);
            m_cellsTried.store(decided ? 0 : tried, std::memory_order_relaxed);
            m_cellsTold.store(decided ? 0 : told, std::memory_order_relaxed);
            if (decided && (4 * told < 3 * tried))
            {
                m_untried.store(UNTRIED_CELLS, std::memory_order_relaxed);
            }
        }
    }
    else
    {
        if (0 != untried)
        {
            m_untried.store(untried - 1, std::memory_order_relaxed);
        }
        outcome = WriteValue<false>(value, std::string_view(), *io_target.GetMetadata(), io_target.GetBufferAtOffset(),
            produced, local, text, tally);
    }
    if (trace)
    {
        TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Convert", "Value after initial conversion: %s", text);
    }
    if (REFUSED == outcome)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(TypeConversionOverflowSpecifier::INVALID);
    }
    io_target.SetProducedLength(produced);
    if (trace)
    {
        TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Convert", "Value after final conversion: %s", text);
    }
    return (CUT == outcome) ? ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
                                  TypeConversionFractionalTruncationSpecifier::INVALID)
                            : AutoPtr<ConversionResult>();
}

bool VDoubleToCConverter::ConvertRun(const SqlCTypeMetadata& in_target, SqlRunCell* io_cells, std::uint32_t in_count)
{
    // A single cell whose text the reader wrote ahead takes none of the runs' set-up; most often
    // its text fits a narrow room and is copied here.
    if ((1 == in_count) && io_cells[0].m_written)
    {
        SqlRunCell& cell = io_cells[0];
        if ((TDW_C_CHAR == in_target.GetTDWType()) && !cell.m_alone && (nullptr != cell.m_value) &&
            (nullptr != cell.m_target) && (cell.m_textLength < in_target.GetCapacity()))
        {
            Orvex::CopyShort(cell.m_target, cell.m_text, static_cast<std::size_t>(cell.m_textLength) + 1);
            cell.m_produced = cell.m_textLength;
            return true;
        }
        return PlaceWritten(in_target, cell);
    }
    return ConvertCells(in_target, io_cells, in_count);
}

bool VDoubleToCConverter::PlaceWritten(const SqlCTypeMetadata& in_target, SqlRunCell& io_cell)
{
    const TDWType type = in_target.GetTDWType();
    if ((TDW_C_CHAR != type) && (TDW_C_WCHAR != type))
    {
        return false;
    }
    // The reader's text is the one these forms write: placed as it is; a cell that posts an
    // outcome goes alone.
    if (io_cell.m_alone || (nullptr == io_cell.m_value))
    {
        return true;
    }
    SQLLEN produced = 0;
    io_cell.m_alone = (nullptr == io_cell.m_target) ||
        (WRITTEN != PlaceText(io_cell.m_text, io_cell.m_textLength, in_target, io_cell.m_target, produced));
    io_cell.m_produced = static_cast<std::int32_t>(produced);
    return true;
}

bool VDoubleToCConverter::ConvertCells(const SqlCTypeMetadata& in_target, SqlRunCell* io_cells, std::uint32_t in_count)
{
    const TDWType type = in_target.GetTDWType();
    if ((TDW_C_CHAR != type) && (TDW_C_WCHAR != type))
    {
        return false;
    }
    char local[NumberConverter::FLOAT_BUFFER_LENGTH];
    // Rooms that hold any text the formatter writes take it in place, as WriteValue writes it.
    const bool inPlace = (TDW_C_CHAR == type) &&
        (in_target.GetCapacity() >= static_cast<SQLLEN>(NumberConverter::FLOAT_BUFFER_LENGTH));
    // Whether the run tries the service's texts: the text either way is the formatter's.
    const std::uint32_t untried = m_untried.load(std::memory_order_relaxed);
    const bool tryTexts = (untried < in_count);
    m_untried.store(tryTexts ? 0 : untried - in_count, std::memory_order_relaxed);
    TextTally tally{0, 0};
    // The values and texts lie where the page put them, seldom in the cache: those of a few cells
    // on are asked for ahead (the texts only where they are tried). A cell converts here when it
    // has a value of a double's size and a target; a length-only conversion, and one that posts an
    // outcome, go alone. The loop is made for rooms that take the text in place and for the
    // others, with texts tried and without, so that no cell asks.
    const std::uint32_t AHEAD = 8;
    const auto convertAll = [io_cells, in_count](auto in_tryTexts, auto in_convert) {
        for (std::uint32_t i = 0; i < in_count; ++i)
        {
            if (i + AHEAD < in_count)
            {
                __builtin_prefetch(io_cells[i + AHEAD].m_value);
                if (decltype(in_tryTexts)::value)
                {
                    __builtin_prefetch(io_cells[i + AHEAD].m_text);
                }
            }
            SqlRunCell& cell = io_cells[i];
            if (cell.m_alone || (nullptr == cell.m_value))
            {
                continue;
            }
            if ((nullptr == cell.m_target) || (sizeof(double) != static_cast<std::size_t>(cell.m_length)))
            {
                cell.m_alone = true;
                continue;
            }
            double value = 0;
            std::memcpy(&value, cell.m_value, sizeof(value));
            const std::string_view serviceText = (!decltype(in_tryTexts)::value || (nullptr == cell.m_text))
                ? std::string_view()
                : std::string_view(cell.m_text, static_cast<std::size_t>(cell.m_textLength));
            in_convert(in_tryTexts, cell, value, serviceText);
        }
    };
    const auto inRoom = [&tally](auto in_tryTexts, SqlRunCell& io_cell, double in_value, std::string_view in_serviceText) {
        io_cell.m_produced = WriteText<decltype(in_tryTexts)::value>(
            in_value, in_serviceText, reinterpret_cast<char*>(io_cell.m_target), tally);
    };
    const auto throughLocal = [&in_target, &local, &tally](
        auto in_tryTexts, SqlRunCell& io_cell, double in_value, std::string_view in_serviceText) {
        SQLLEN produced = 0;
        const char* text = nullptr;
        io_cell.m_alone = (WRITTEN != WriteValue<decltype(in_tryTexts)::value>(
            in_value, in_serviceText, in_target, io_cell.m_target, produced, local, text, tally));
        io_cell.m_produced = static_cast<std::int32_t>(produced);
    };
    const auto convertRun = [&](auto in_tryTexts) {
        if (inPlace)
        {
            convertAll(in_tryTexts, inRoom);
        }
        else
        {
            convertAll(in_tryTexts, throughLocal);
        }
    };
    // Without tried texts, into rooms that take the text in place: the values gathered a block of
    // cells at a time, for the formatter's run, which writes the texts in vector lanes where the
    // processor has them and else in a loop of its own; NaN and the infinities from the number
    // converter. Runs that the run's own roads take too few of are followed by runs of cells
    // written one by one.
    const std::uint32_t single = m_single.load(std::memory_order_relaxed);
    const bool lanes = !tryTexts && inPlace && (single < in_count);
    m_single.store((single < in_count) ? 0 : single - in_count, std::memory_order_relaxed);
    if (lanes)
    {
        const std::uint32_t BLOCK = 128;
        double values[BLOCK];
        char* texts[BLOCK];
        std::int32_t lengths[BLOCK];
        SqlRunCell* cells[BLOCK];
        std::uint32_t gathered = 0;
        std::uint32_t inLanes = 0;
        std::uint32_t written = 0;
        const auto flush = [&]() {
            inLanes += WriteTexts(values, gathered, texts, lengths);
            written += gathered;
            for (std::uint32_t i = 0; i < gathered; ++i)
            {
                cells[i]->m_produced = lengths[i];
            }
            gathered = 0;
        };
        convertAll(std::false_type(), [&](auto, SqlRunCell& io_cell, double in_value, std::string_view) {
            values[gathered] = in_value;
            texts[gathered] = reinterpret_cast<char*>(io_cell.m_target);
            cells[gathered] = &io_cell;
            if (BLOCK == ++gathered)
            {
                flush();
            }
        });
        if (0 != gathered)
        {
            flush();
        }
        // Fewer than one in four (zeros in the lanes, say): telling the values apart costs more than
        // the run saves.
        if (4 * inLanes < written)
        {
            m_single.store(SINGLE_RUNS * std::min<std::uint32_t>(in_count, 1u << 20), std::memory_order_relaxed);
        }
        return true;
    }
    if (!tryTexts)
    {
        convertRun(std::false_type());
        return true;
    }
    convertRun(std::true_type());
    if ((tally.m_tried >= UNTRIED_SAMPLE) && (4 * tally.m_told < 3 * tally.m_tried))
    {
        m_untried.store(UNTRIED_RUNS * std::min<std::uint32_t>(in_count, 1u << 20), std::memory_order_relaxed);
    }
    return true;
}

} // namespace Vantu
} // namespace Orvex
