#include "Source/DataEngine/MetadataEngine/V1/Sources/VTableTypeMetadataSource.h"

#include "Source/DataEngine/MetadataEngine/V1/Sources/VAbstractMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VTableTypeMetadataSource::VTableTypeMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                                   Support::ILogger* in_log) :
    DSI::DSIMetadataSource(in_restrictions),
    m_tableTypes(&VTableType::s_supportedTableTypes),
    m_currentType(m_tableTypes->end()),
    m_log(in_log),
    m_started(false)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "VTableTypeMetadataSource", "VTableTypeMetadataSource");
}

void VTableTypeMetadataSource::CloseCursor()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "VTableTypeMetadataSource", "CloseCursor");
    m_started = false;
}

bool VTableTypeMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data,
                                           std::int32_t in_offset, std::int32_t in_maxSize)
{
    if (DSI::DSI_TABLE_TYPE_COLUMN_TAG != in_columnTag)
    {
        VAbstractMetadataSource::ThrowBadColumn(in_columnTag);
    }
    return VAbstractMetadataSource::OutputText(VTableType(*m_currentType).ToString(), io_data, in_offset, in_maxSize);
}

bool VTableTypeMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    if (!m_started)
    {
        m_started = true;
        m_currentType = m_tableTypes->begin();
    }
    else if (m_tableTypes->end() != m_currentType)
    {
        ++m_currentType;
    }
    return m_tableTypes->end() != m_currentType;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
