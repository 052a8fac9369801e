/*
 * Writes NUMERIC values as text into application buffers. Convert handles one value and ConvertRun
 * a batch of cells, and both first try WriteWhole and turn to WriteCut when the text does not fit
 * or there is no buffer. What Convert cannot take from a text it hands to the general converter
 * received at construction, whereas ConvertRun flags such a cell as alone and moves on.
 * IsFullScaleText guards a shorter route in ConvertRun that skips the shape reading.
 */
#include "Source/Utils/CellValues/VNumericToCConverter.h"

#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Source/Utils/VNumericSqlData.h"

#include "orvextools/shortcopy.h"

#include <typeinfo>
#include <utility>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {

// Whether the text is plain with all the plain scale's digits after its point (an optional minus,
// 1 to 29 digits that start with 1 to 9, the point, nine digits), the form the page's texts
// usually have: ReadShape takes it as it is. False says nothing of any other text.
inline bool IsFullScaleText(const char* in_text, std::size_t in_size)
{
#if defined(__SSE2__)
    constexpr std::size_t FRACTION = static_cast<std::size_t>(VNumericSqlData::PLAIN_SCALE);
    // The shortest match has 11 characters, as in "1.500000000". The upper limit keeps the
    // position of the point well inside the 64-bit mask used below.
    if ((in_size < FRACTION + 2) || (in_size > 48))
    {
        return false;
    }
    // This also serves as a mask: with a minus it is 1, the bit of position 0, so the sign drops
    // out of the non-digit positions. For "-12.500000000" the size is 13 and the point is at 3;
    // non-digits at 0 and 3 leave only bit 3, which equals 1 << 3.
    const std::size_t start = ('-' == in_text[0]) ? 1 : 0;
    const std::size_t point = in_size - FRACTION - 1;
    // The point is the one byte after the sign that is no digit.
    return (point > start) && (point - start + FRACTION <= 38) && ('0' != in_text[start]) && ('.' == in_text[point]) &&
        ((NumericTextDetail::NonDigits(in_text, in_size) & ~static_cast<std::uint64_t>(start)) ==
            (std::uint64_t(1) << point));
#else
    static_cast<void>(in_text);
    static_cast<void>(in_size);
    // Without SSE2 no text takes the shortcut, and ConvertRun reads each shape through ReadShape.
    return false;
#endif
}

} // namespace

VNumericToCConverter::VNumericToCConverter(AutoPtr<ISqlToCConverter> in_general) : m_general(std::move(in_general)) {}

EncodingType VNumericToCConverter::TargetEncoding(const SqlCTypeMetadata& in_target)
{
    return (TDW_C_WCHAR == in_target.GetTDWType()) ? in_target.GetEncoding() : ENC_US_ASCII;
}

inline bool VNumericToCConverter::WriteWhole(EncodingType in_encoding, const char* in_text, std::int32_t in_length,
    unsigned char* out_target, std::int32_t& io_produced)
{
    const std::int32_t unit = Impl::CodeUnitSize(in_encoding);
    // io_produced holds the capacity in bytes on entry. Twelve characters in two-byte units need
    // 26 bytes with the terminator, so a capacity of 25 is refused and io_produced stays intact
    // for WriteCut.
    if ((nullptr == out_target) || (static_cast<std::int64_t>(in_length + 1) * unit > io_produced))
    {
        return false;
    }
    Impl::WriteAsciiAsCodeUnits(in_text, in_length, out_target, io_produced, in_encoding, true);
    // The terminator is written but not counted: the same twelve characters report 24 bytes.
    io_produced = in_length * unit;
    return true;
}

void VNumericToCConverter::WriteCut(EncodingType in_encoding, const char* in_text, std::int32_t in_length,
    std::int32_t in_integerDigits, unsigned char* out_target, std::int32_t& io_produced,
    IConversionListener& io_listener)
{
    // The sign is read from the first character, so the text must not be empty.
    Impl::NumericTypesConversion::WriteExactNumericText(in_text, in_length, in_integerDigits, '-' == in_text[0], false,
        out_target, io_produced, in_encoding, io_listener);
}

AutoPtr<ConversionResult> VNumericToCConverter::Convert(SqlData& io_source, SqlCData& io_target)
{
    const SqlCTypeMetadata* const metadata = io_target.GetMetadata();
    // The exact type match is what makes the static_cast below valid; a class derived from
    // VNumericSqlData fails it too.
    if (io_source.IsNull() || (typeid(io_source) != typeid(VNumericSqlData)) || (nullptr == metadata) ||
        (io_target.IsBufferValid() && (nullptr == io_target.GetBufferAtOffset())))
    {
        return m_general->Convert(io_source, io_target);
    }
    std::int32_t length = 0;
    std::int32_t integerDigits = 0;
    const char* const text = static_cast<const VNumericSqlData&>(io_source).GetValueText(length, integerDigits);
    if (nullptr == text)
    {
        return m_general->Convert(io_source, io_target);
    }
    io_target.SetNull(false);
    std::int32_t produced = Impl::GetTargetCapacity(*metadata);
    SingleRowConversionListener listener;
    // A null destination asks for the length only. WriteWhole refuses it, so the call ends in
    // WriteCut.
    unsigned char* const destination = io_target.IsBufferValid() ? io_target.GetBufferAtOffset() : nullptr;
    const EncodingType encoding = TargetEncoding(*metadata);
    if (!WriteWhole(encoding, text, length, destination, produced))
    {
        WriteCut(encoding, text, length, integerDigits, destination, produced, listener);
    }
    io_target.SetProducedLength(produced);
    return listener.TakeResult();
}

bool VNumericToCConverter::ConvertRun(const SqlCTypeMetadata& in_target, SqlRunCell* io_cells, std::uint32_t in_count)
{
    const std::int32_t capacity = Impl::GetTargetCapacity(in_target);
    const EncodingType encoding = TargetEncoding(in_target);
    Impl::RunCellListener listener;
    // One buffer serves all cells, so a padded text must be written out before the next cell is
    // shaped.
    char padded[VNumericSqlData::TEXT_ROOM];
    const bool narrow = (1 == Impl::CodeUnitSize(encoding));
    for (std::uint32_t i = 0; i < in_count; ++i)
    {
        SqlRunCell& cell = io_cells[i];
        // The usual text into a single-byte target that holds it and its terminator: as it is.
        if (narrow && (nullptr != cell.m_text) && (nullptr != cell.m_target) && (cell.m_textLength < capacity) &&
            IsFullScaleText(cell.m_text, static_cast<std::size_t>(cell.m_textLength)))
        {
            const std::size_t size = static_cast<std::size_t>(cell.m_textLength);
            CopyText(cell.m_target, cell.m_text, size);
            cell.m_target[size] = 0;
            cell.m_produced = cell.m_textLength;
            cell.m_alone = false;
            continue;
        }
        std::int32_t integerDigits = 0;
        std::int32_t fractionDigits = 0;
        // No text reads as an empty one, which has no shape.
        const std::string_view given = (nullptr != cell.m_text)
            ? std::string_view(cell.m_text, static_cast<std::size_t>(cell.m_textLength))
            : std::string_view();
        if (!VNumericSqlData::ReadShape(given, VNumericSqlData::PLAIN_SCALE, integerDigits, fractionDigits))
        {
            // A NULL cell stays one; any other goes alone.
            cell.m_alone = cell.m_alone || (nullptr != cell.m_value) || (nullptr != cell.m_text);
            continue;
        }
        // A text with all the scale's digits is shaped already.
        const char* text = cell.m_text;
        std::int32_t length = cell.m_textLength;
        // With nine scale digits, "12.5" has one fraction digit and is padded to "12.500000000".
        if (fractionDigits < VNumericSqlData::PLAIN_SCALE)
        {
            length = VNumericSqlData::PadText(given, fractionDigits, VNumericSqlData::PLAIN_SCALE, padded);
            text = padded;
        }
        // Both values are reset for each cell: the writers replace the capacity with a length, and
        // a flag left set would mark later cells as alone.
        std::int32_t produced = capacity;
        listener.m_posted = false;
        if (!WriteWhole(encoding, text, length, cell.m_target, produced))
        {
            WriteCut(encoding, text, length, integerDigits, cell.m_target, produced, listener);
        }
        cell.m_produced = produced;
        cell.m_alone = listener.m_posted;
    }
    // True even when some cells were not converted; the caller has to look at m_alone in each
    // cell.
    return true;
}

} // namespace Vantu
} // namespace Orvex
