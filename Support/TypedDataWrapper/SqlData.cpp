#include "Support/TypedDataWrapper/SqlData.h"

#include "Support/OrvexAbort.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"

#include "TDWErrors.h"

#include <cstddef>

namespace Orvex { namespace Support {

SqlData::SqlData(const SqlTypeMetadata* in_metadata)
    : m_metadata(in_metadata), m_length(0), m_convertedLength(0), m_isNull(false), m_bufferOffset(0)
{
}

SqlData::~SqlData() {}

void SqlData::SetLength(std::uint32_t) {}

void SqlData::AttachBuffer(unsigned char*, std::uint32_t)
{
    ORVEX_TDW_THROW_INVALID_OPERATION("AttachBuffer");
}

void SqlData::SetBufferOffset(const void* in_member)
{
    const std::ptrdiff_t offset =
        static_cast<const unsigned char*>(in_member) - reinterpret_cast<const unsigned char*>(this);
    ORVEX_ASSERT((offset > 0) && (offset < 256));
    m_bufferOffset = static_cast<std::uint8_t>(offset);
}

void SqlData::Convert(SqlCData& in_source, IWarningListener* in_warningListener)
{
    AutoPtr<ICToSqlConverter> converter = SingletonWrapperT<SqlConverterFactory>::GetInstance().CreateNewCToSqlConverter(
        in_source, *this, in_warningListener);
    // The result goes before the converter, also when posting throws.
    AutoPtr<ConversionResult> result = converter->Convert(in_source, *this);
    if (!result.IsNull())
    {
        ConversionUtilities::CheckConversionResultUnsafe(in_warningListener, result.Get(), 0, 0);
    }
}

}} // namespace Orvex::Support
