#include "Support/TypedDataWrapper/SqlCData.h"

#include "Support/AutoPtr.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"

namespace Orvex { namespace Support {

SqlCData::SqlCData(SqlCTypeMetadataFactory& in_factory, std::int16_t in_cType)
    : m_factory(in_factory),
      m_metadata(nullptr),
      m_buffer(nullptr),
      m_sourceLength(0),
      m_offset(0),
      m_producedLength(0),
      m_isNull(false),
      m_isBufferValid(true),
      m_ownsMetadata(true)
{
    m_metadata = m_factory.CreateNewSqlCTypeMetadata(in_cType).Detach();
}

SqlCData::SqlCData(SqlCTypeMetadataFactory& in_factory, SqlCTypeMetadata& in_metadata)
    : m_factory(in_factory),
      m_metadata(&in_metadata),
      m_buffer(nullptr),
      m_sourceLength(0),
      m_offset(0),
      m_producedLength(0),
      m_isNull(false),
      m_isBufferValid(true),
      m_ownsMetadata(false)
{
}

SqlCData::~SqlCData()
{
    if (m_ownsMetadata)
    {
        delete m_metadata;
    }
}

void SqlCData::SetSqlCType(std::int16_t in_cType)
{
    ClearFields();
    // A borrowed description belongs to someone else (a descriptor record): it is never reset
    // in place, the holder gets one of its own instead.
    if (m_ownsMetadata && (m_metadata->GetCType() == in_cType))
    {
        m_factory.ResetTypeDefaults(*m_metadata);
        return;
    }
    AutoPtr<SqlCTypeMetadata> metadata = m_factory.CreateNewSqlCTypeMetadata(in_cType);
    if (m_ownsMetadata)
    {
        delete m_metadata;
    }
    m_metadata = metadata.Detach();
    m_ownsMetadata = true;
}

void SqlCData::Convert(SqlData& in_source, IWarningListener* in_warningListener)
{
    AutoPtr<ISqlToCConverter> converter = SingletonWrapperT<SqlConverterFactory>::GetInstance().CreateNewSqlToCConverter(
        in_source, *this, in_warningListener);
    // The result goes before the converter, also when posting throws.
    AutoPtr<ConversionResult> result = converter->Convert(in_source, *this);
    if (!result.IsNull())
    {
        ConversionUtilities::CheckConversionResultUnsafe(in_warningListener, result.Get(), 0, 0);
    }
}

}} // namespace Orvex::Support
