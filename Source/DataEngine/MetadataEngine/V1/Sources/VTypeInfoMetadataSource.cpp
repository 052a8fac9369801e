#include "Source/DataEngine/MetadataEngine/V1/Sources/VTypeInfoMetadataSource.h"

#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VAbstractMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <initializer_list>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const TYPE_INFO_CLASS = "VTypeInfoMetadataSource";

// The SQL type of a row: fixed, the date-time type of the ODBC version, or the string type of the
// wide-character setting.
enum RowType : std::int16_t
{
    ROW_DATE = 1000,
    ROW_TIME,
    ROW_TIMESTAMP,
    ROW_STRING
};
// The column size of a row: fixed, or the default string length.
const std::int32_t DEFAULT_LENGTH = -1000;

struct TypeInfoRow
{
    const char* m_standardName;
    const char* m_legacyName; // null: the standard dialect only
    std::initializer_list<std::int16_t> m_selectedBy;
    std::int16_t m_dataType;
    std::int32_t m_columnSize;
    const char* m_prefix;
    const char* m_suffix;
    const char* m_createParams;
    std::int16_t m_nullable;
    std::int16_t m_caseSensitive;
    std::int16_t m_searchable;
    std::int16_t m_fixedPrecScale;
    std::int16_t m_minimumScale;
    std::int16_t m_maximumScale;
};

#define ORVEX_STRING_CODES {-10, -9, -8, -1, 1, 12}
const TypeInfoRow TYPE_INFO_ROWS[] = {
    {"INT64", "INTEGER", {-5, 4, 5, -6}, SQL_BIGINT, 19, nullptr, nullptr, nullptr, 1, 0, 2, 0, 0, 0},
    {"BOOL", "BOOLEAN", {-7}, SQL_BIT, 1, nullptr, nullptr, nullptr, 1, 0, 2, 0, 0, 0},
    {"DATE", "DATE", {91, 9}, ROW_DATE, 10, "\"", "\"", nullptr, 1, 0, 2, 0, 0, 0},
    {"FLOAT64", "FLOAT", {6, 7, 8}, SQL_DOUBLE, 53, nullptr, nullptr, nullptr, 1, 0, 2, 0, 0, 0},
    {"TIME", "TIME", {92, 10}, ROW_TIME, 15, "\"", "\"", nullptr, 1, 0, 3, 0, 0, 6},
    {"TIMESTAMP", "TIMESTAMP", {93, 11}, ROW_TIMESTAMP, 26, "\"", "\"", nullptr, 1, 0, 3, 0, 0, 6},
    {"DATETIME", "DATETIME", {93, 11}, ROW_TIMESTAMP, 26, "'", "'", nullptr, 1, 0, 3, 0, 0, 0},
    {"BYTES", "BYTES", {-4, -3}, SQL_VARBINARY, DEFAULT_LENGTH, "0x'", nullptr, nullptr, 1, 0, 2, 0, 0, 0},
    {"STRING", "STRING", ORVEX_STRING_CODES, ROW_STRING, DEFAULT_LENGTH, "'", "'", nullptr, 1, 1, 3, 0, 0, 0},
    {"ARRAY", nullptr, ORVEX_STRING_CODES, ROW_STRING, DEFAULT_LENGTH, "'", "'", nullptr, 0, 1, 0, 0, 0, 0},
    {"STRUCT", nullptr, ORVEX_STRING_CODES, ROW_STRING, DEFAULT_LENGTH, "'", "'", nullptr, 1, 1, 0, 0, 0, 0},
    {"INTERVAL", nullptr, ORVEX_STRING_CODES, ROW_STRING, DEFAULT_LENGTH, "'", "'", nullptr, 1, 0, 3, 0, 0, 0},
    {"JSON", nullptr, ORVEX_STRING_CODES, ROW_STRING, DEFAULT_LENGTH, "'", "'", nullptr, 1, 0, 3, 0, 0, 0},
    {"RANGE", nullptr, ORVEX_STRING_CODES, ROW_STRING, DEFAULT_LENGTH, "'", "'", nullptr, 1, 0, 3, 0, 0, 0},
    {"TIMESTAMP_PICOS", nullptr, ORVEX_STRING_CODES, ROW_STRING, 32, "'", "'", nullptr, 1, 0, 3, 0, 0, 0},
    {"GEOGRAPHY", "GEOGRAPHY", ORVEX_STRING_CODES, ROW_STRING, DEFAULT_LENGTH, "'", "'", nullptr, 1, 1, 0, 0, 0, 0},
    {"NUMERIC", "NUMERIC", {2, 3}, SQL_NUMERIC, 38, nullptr, nullptr, "PRECISION,SCALE", 1, 0, 2, 1, 9, 9},
    {"BIGNUMERIC", "BIGNUMERIC", {2, 3}, SQL_NUMERIC, 77, nullptr, nullptr, "PRECISION,SCALE", 1, 0, 2, 1, 38, 38},
};
#undef ORVEX_STRING_CODES

const Support::SqlDataTypeUtilities& TypeInfoTests()
{
    static const Support::SqlDataTypeUtilities s_utilities;
    return s_utilities;
}

Support::orvex_wstring TextOrNull(const char* in_text)
{
    return in_text ? Support::orvex_wstring(in_text) : Support::orvex_wstring();
}

bool OutputTextOrNull(const Support::orvex_wstring& in_text, Support::SqlData* io_data, std::int32_t in_offset,
                      std::int32_t in_maxSize)
{
    return in_text.IsNull() ? VAbstractMetadataSource::OutputNull(io_data)
                            : VAbstractMetadataSource::OutputText(in_text.GetAsUTF8(), io_data, in_offset, in_maxSize);
}
} // namespace

VTypeInfoMetadataSource::VTypeInfoMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                                 Support::ILogger* in_log, const VantuSettings& in_settings,
                                                 bool in_isODBC3) :
    DSI::DSIMetadataSource(in_restrictions), m_settings(&in_settings), m_log(in_log), m_started(false)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, TYPE_INFO_CLASS, TYPE_INFO_CLASS);
    InitializeData(in_isODBC3);
    m_currentTypeInfo = m_typeInfos.end();
}

void VTypeInfoMetadataSource::InitializeData(bool in_isODBC3)
{
    m_typeInfos.reserve(9);
    std::int16_t requested = 0;
    const auto restriction = m_restrictions.find(DSI::DSI_DATA_TYPE_COLUMN_TAG);
    if (m_restrictions.end() != restriction)
    {
        requested = Support::NumberConverter::ConvertWStringToInt16(restriction->second, true);
    }
    const bool standard = (1 == m_settings->m_sqlDialect);
    for (const TypeInfoRow& row : TYPE_INFO_ROWS)
    {
        const char* name = standard ? row.m_standardName : row.m_legacyName;
        bool selected = (SQL_ALL_TYPES == requested);
        for (const std::int16_t code : row.m_selectedBy)
        {
            selected = selected || (code == requested);
        }
        if ((nullptr == name) || !selected)
        {
            continue;
        }
        _SQLTypeInfo info;
        info.m_typeName = Support::orvex_wstring(name);
        switch (row.m_dataType)
        {
            case ROW_DATE:
                info.m_dataType = in_isODBC3 ? SQL_TYPE_DATE : SQL_DATE;
                break;
            case ROW_TIME:
                info.m_dataType = in_isODBC3 ? SQL_TYPE_TIME : SQL_TIME;
                break;
            case ROW_TIMESTAMP:
                info.m_dataType = in_isODBC3 ? SQL_TYPE_TIMESTAMP : SQL_TIMESTAMP;
                break;
            case ROW_STRING:
                info.m_dataType = m_settings->m_useWVarChar ? SQL_WVARCHAR : SQL_VARCHAR;
                break;
            default:
                info.m_dataType = row.m_dataType;
        }
        info.m_columnSize = (DEFAULT_LENGTH == row.m_columnSize)
                                ? static_cast<std::int32_t>(m_settings->m_defaultStringColumnLength)
                                : row.m_columnSize;
        info.m_literalPrefix = TextOrNull(row.m_prefix);
        info.m_literalSuffix = TextOrNull(row.m_suffix);
        info.m_createParams = TextOrNull(row.m_createParams);
        info.m_nullable = row.m_nullable;
        info.m_caseSensitive = row.m_caseSensitive;
        info.m_searchable = row.m_searchable;
        info.m_fixedPrecScale = row.m_fixedPrecScale;
        info.m_minimumScale = row.m_minimumScale;
        info.m_maximumScale = row.m_maximumScale;
        m_typeInfos.push_back(std::move(info));
    }
}

void VTypeInfoMetadataSource::CloseCursor()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, TYPE_INFO_CLASS, "CloseCursor");
    m_started = false;
}

bool VTypeInfoMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    if (!m_started)
    {
        m_started = true;
        m_currentTypeInfo = m_typeInfos.begin();
    }
    else if (m_typeInfos.end() != m_currentTypeInfo)
    {
        ++m_currentTypeInfo;
    }
    return m_typeInfos.end() != m_currentTypeInfo;
}

bool VTypeInfoMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data,
                                          std::int32_t in_offset, std::int32_t in_maxSize)
{
    const _SQLTypeInfo& info = *m_currentTypeInfo;
    const Support::SqlDataTypeUtilities& tests = TypeInfoTests();
    const bool exactOrInteger = tests.IsExactNumericType(info.m_dataType) || tests.IsIntegerType(info.m_dataType);
    switch (in_columnTag)
    {
        case DSI::DSI_TYPE_NAME_COLUMN_TAG:
        case DSI::DSI_LOCAL_TYPE_NAME_COLUMN_TAG:
            return OutputTextOrNull(info.m_typeName, io_data, in_offset, in_maxSize);
        case DSI::DSI_DATA_TYPE_COLUMN_TAG:
            return VAbstractMetadataSource::OutputInteger(info.m_dataType, io_data);
        case DSI::DSI_COLUMN_SIZE_COLUMN_TAG:
            return VAbstractMetadataSource::OutputInteger(info.m_columnSize, io_data);
        case DSI::DSI_LITERAL_PREFIX_COLUMN_TAG:
            return OutputTextOrNull(info.m_literalPrefix, io_data, in_offset, in_maxSize);
        case DSI::DSI_LITERAL_SUFFIX_COLUMN_TAG:
            return OutputTextOrNull(info.m_literalSuffix, io_data, in_offset, in_maxSize);
        case DSI::DSI_CREATE_PARAMS_COLUMN_TAG:
            return OutputTextOrNull(info.m_createParams, io_data, in_offset, in_maxSize);
        case DSI::DSI_NULLABLE_COLUMN_TAG:
            return VAbstractMetadataSource::OutputInteger(info.m_nullable, io_data);
        case DSI::DSI_CASE_SENSITIVE_COLUMN_TAG:
            return VAbstractMetadataSource::OutputInteger(info.m_caseSensitive, io_data);
        case DSI::DSI_SEARCHABLE_COLUMN_TAG:
            return VAbstractMetadataSource::OutputInteger(info.m_searchable, io_data);
        case DSI::DSI_FIXED_PREC_SCALE_COLUMN_TAG:
            return VAbstractMetadataSource::OutputInteger(info.m_fixedPrecScale, io_data);
        case DSI::DSI_UNSIGNED_ATTRIBUTE_COLUMN_TAG:
            return ((tests.IsApproximateNumericType(info.m_dataType) || exactOrInteger) && (-1 != info.m_unsignedAttribute))
                       ? VAbstractMetadataSource::OutputInteger(info.m_unsignedAttribute, io_data)
                       : VAbstractMetadataSource::OutputNull(io_data);
        case DSI::DSI_NUM_PREC_RADIX_COLUMN_TAG:
            if (tests.IsApproximateNumericType(info.m_dataType))
            {
                return VAbstractMetadataSource::OutputInteger(2, io_data);
            }
            return exactOrInteger ? VAbstractMetadataSource::OutputInteger(10, io_data)
                                  : VAbstractMetadataSource::OutputNull(io_data);
        case DSI::DSI_MINIMUM_SCALE_COLUMN_TAG:
        case DSI::DSI_MAXIMUM_SCALE_COLUMN_TAG:
        {
            const std::int16_t scale =
                (DSI::DSI_MINIMUM_SCALE_COLUMN_TAG == in_columnTag) ? info.m_minimumScale : info.m_maximumScale;
            return (exactOrInteger || (SQL_TYPE_TIMESTAMP == info.m_dataType) || (SQL_TIMESTAMP == info.m_dataType))
                       ? VAbstractMetadataSource::OutputInteger(scale, io_data)
                       : VAbstractMetadataSource::OutputNull(io_data);
        }
        case DSI::DSI_SQL_DATA_TYPE_COLUMN_TAG:
            return VAbstractMetadataSource::OutputInteger(tests.GetVerboseTypeFromConciseType(info.m_dataType), io_data);
        case DSI::DSI_SQL_DATETIME_SUB_COLUMN_TAG:
        {
            const std::int16_t code = tests.GetIntervalCodeFromConciseType(info.m_dataType);
            return (0 == code) ? VAbstractMetadataSource::OutputNull(io_data)
                               : VAbstractMetadataSource::OutputInteger(code, io_data);
        }
        case DSI::DSI_AUTO_UNIQUE_VALUE_COLUMN_TAG:
            return VAbstractMetadataSource::OutputNull(io_data);
        case DSI::DSI_INTERVAL_PRECISION_COLUMN_TAG:
            return (-1 == info.m_intervalPrecision) ? VAbstractMetadataSource::OutputNull(io_data)
                                                    : VAbstractMetadataSource::OutputInteger(info.m_intervalPrecision, io_data);
        case DSI::DSI_USER_DATA_TYPE_COLUMN_TAG:
            return VAbstractMetadataSource::OutputInteger(0, io_data);
        default:
            VAbstractMetadataSource::ThrowBadColumn(in_columnTag);
    }
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
