#include "Source/Utils/CellValues/VNumericToCConverter.h"

#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Source/Utils/VNumericSqlData.h"

#include <typeinfo>
#include <utility>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

VNumericToCConverter::VNumericToCConverter(AutoPtr<ISqlToCConverter> in_general) : m_general(std::move(in_general)) {}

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
    // As the general converter does with the text it makes.
    io_target.SetNull(false);
    std::int32_t produced = Impl::GetTargetCapacity(*metadata);
    SingleRowConversionListener listener;
    unsigned char* const destination = io_target.IsBufferValid() ? io_target.GetBufferAtOffset() : nullptr;
    const EncodingType encoding = (TDW_C_WCHAR == metadata->GetTDWType()) ? metadata->GetEncoding() : ENC_US_ASCII;
    Impl::NumericTypesConversion::WriteExactNumericText(text, length, integerDigits, '-' == text[0], false,
        destination, produced, encoding, listener);
    io_target.SetProducedLength(produced);
    return listener.TakeResult();
}

} // namespace Vantu
} // namespace Orvex
