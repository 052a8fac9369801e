#include "Source/Utils/CellValues/VNumericToCConverter.h"

#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Source/Utils/VNumericSqlData.h"

#include <typeinfo>
#include <utility>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

VNumericToCConverter::VNumericToCConverter(AutoPtr<ISqlToCConverter> in_general) : m_general(std::move(in_general)) {}

EncodingType VNumericToCConverter::TargetEncoding(const SqlCTypeMetadata& in_target)
{
    return (TDW_C_WCHAR == in_target.GetTDWType()) ? in_target.GetEncoding() : ENC_US_ASCII;
}

inline bool VNumericToCConverter::WriteWhole(EncodingType in_encoding, const char* in_text, std::int32_t in_length,
    unsigned char* out_target, std::int32_t& io_produced)
{
    const std::int32_t unit = Impl::CodeUnitSize(in_encoding);
    if ((nullptr == out_target) || (static_cast<std::int64_t>(in_length + 1) * unit > io_produced))
    {
        return false;
    }
    Impl::WriteAsciiAsCodeUnits(in_text, in_length, out_target, io_produced, in_encoding, true);
    io_produced = in_length * unit;
    return true;
}

void VNumericToCConverter::WriteCut(EncodingType in_encoding, const char* in_text, std::int32_t in_length,
    std::int32_t in_integerDigits, unsigned char* out_target, std::int32_t& io_produced,
    IConversionListener& io_listener)
{
    Impl::NumericTypesConversion::WriteExactNumericText(in_text, in_length, in_integerDigits, '-' == in_text[0], false,
        out_target, io_produced, in_encoding, io_listener);
}

AutoPtr<ConversionResult> VNumericToCConverter::Convert(SqlData& io_source, SqlCData& io_target)
{
    const SqlCTypeMetadata* const metadata = io_target.GetMetadata();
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
    char padded[VNumericSqlData::TEXT_ROOM];
    for (std::uint32_t i = 0; i < in_count; ++i)
    {
        SqlRunCell& cell = io_cells[i];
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
        if (fractionDigits < VNumericSqlData::PLAIN_SCALE)
        {
            length = VNumericSqlData::PadText(given, fractionDigits, VNumericSqlData::PLAIN_SCALE, padded);
            text = padded;
        }
        std::int32_t produced = capacity;
        listener.m_posted = false;
        if (!WriteWhole(encoding, text, length, cell.m_target, produced))
        {
            WriteCut(encoding, text, length, integerDigits, cell.m_target, produced, listener);
        }
        cell.m_produced = produced;
        cell.m_alone = listener.m_posted;
    }
    return true;
}

} // namespace Vantu
} // namespace Orvex
