#include "Source/DataEngine/MetadataEngine/V1/Sources/VProcedureColumnsMetadataSource.h"

#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VProcedureColumnsMetadataSource::VProcedureColumnsMetadataSource(
    Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId, const VantuSettings& in_settings) :
    VProceduresMetadataSource(in_log, std::move(in_clientManager), in_restrictions, in_metadataId, in_settings, true,
                              "VProcedureColumnsMetadataSource"),
    m_columnIndex(0),
    m_started(false)
{
}

VProcedureColumnsMetadataSource::~VProcedureColumnsMetadataSource()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "~VProcedureColumnsMetadataSource");
}

bool VProcedureColumnsMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "Move");
    return GuardedMove([this]() { return MoveToNextRoutineColumn(); });
}

bool VProcedureColumnsMetadataSource::MoveToNextRoutineColumn()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "MoveToNextRoutineColumn");
    if (m_started)
    {
        ++m_columnIndex;
    }
    else
    {
        m_started = true;
        m_columnIndex = 0;
        if (!MoveToNextRoutine())
        {
            return false;
        }
    }
    while (m_columnIndex >= m_routines[m_currentRoutine].GetColumnCount())
    {
        if (!MoveToNextRoutine())
        {
            return false;
        }
        m_columnIndex = 0;
    }
    return true;
}

bool VProcedureColumnsMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag,
                                                  Support::SqlData* io_data, std::int32_t in_offset,
                                                  std::int32_t in_maxSize)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "GetMetadata");
    VRoutineIdentifier& routine = m_routines[m_currentRoutine];
    const auto int16 = [&]() {
        return Support::NumberConverter::ConvertStringToInt16(routine.GetColumnValue(m_columnIndex, in_columnTag), true);
    };
    const auto int32 = [&]() {
        return Support::NumberConverter::ConvertStringToInt32(routine.GetColumnValue(m_columnIndex, in_columnTag), true);
    };
    switch (in_columnTag)
    {
        case DSI::DSI_PROCEDURE_CAT_COLUMN_TAG:
        case DSI::DSI_PROCEDURE_SCHEM_COLUMN_TAG:
        case DSI::DSI_PROCEDURE_NAME_COLUMN_TAG:
        case DSI::DSI_COLUMN_NAME_COLUMN_TAG:
        case DSI::DSI_TYPE_NAME_COLUMN_TAG:
        case DSI::DSI_IS_NULLABLE_COLUMN_TAG:
            return OutputText(routine.GetColumnValue(m_columnIndex, in_columnTag), io_data, in_offset, in_maxSize);
        case DSI::DSI_REMARKS_COLUMN_TAG:
        {
            const std::string& remarks = routine.GetRoutineInfo(in_columnTag);
            return remarks.empty() ? OutputNull(io_data) : OutputText(remarks, io_data, in_offset, in_maxSize);
        }
        case DSI::DSI_DATA_TYPE_COLUMN_TAG:
        case DSI::DSI_NULLABLE_COLUMN_TAG:
        case DSI::DSI_SQL_DATA_TYPE_COLUMN_TAG:
        case DSI::DSI_COLUMN_TYPE_COLUMN_TAG:
        case DSI::DSI_IS_RESULT_SET_COLUMN_COLUMN_TAG:
        case DSI::DSI_USER_DATA_TYPE_COLUMN_TAG:
            return OutputInteger(int16(), io_data);
        case DSI::DSI_COLUMN_SIZE_COLUMN_TAG:
        {
            const std::int32_t size = int32();
            return (-1 == size) ? OutputNull(io_data) : OutputInteger(size, io_data);
        }
        case DSI::DSI_BUFFER_LENGTH_COLUMN_TAG:
            return OutputInteger(int32(), io_data);
        case DSI::DSI_DECIMAL_DIGITS_COLUMN_TAG:
        case DSI::DSI_NUM_PREC_RADIX_COLUMN_TAG:
        {
            const std::int16_t value = int16();
            return (-1 == value) ? OutputNull(io_data) : OutputInteger(value, io_data);
        }
        case DSI::DSI_COLUMN_DEF_COLUMN_TAG:
            return OutputNull(io_data);
        case DSI::DSI_SQL_DATETIME_SUB_COLUMN_TAG:
        {
            const std::int16_t value = int16();
            return (0 == value) ? OutputNull(io_data) : OutputInteger(value, io_data);
        }
        case DSI::DSI_CHAR_OCTET_LENGTH_COLUMN_TAG:
        {
            // The whole 32-bit length: a default string length above 32767 stays as it is.
            const std::int32_t length = int32();
            return (-1 == length) ? OutputNull(io_data) : OutputInteger(length, io_data);
        }
        case DSI::DSI_ORDINAL_POSITION_COLUMN_TAG:
            return OutputInteger(m_columnIndex + 1, io_data);
        default:
            ThrowBadColumn(in_columnTag);
    }
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
