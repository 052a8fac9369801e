#include "Utils/ColumnHelper/VColumnHelper.h"

#include "Core/VantuErrorComponents.h"
#include "Core/VantuSettings.h"
#include "DataEngine/MetadataEngine/V1/VRoutineIdentifier.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Utils/VUtilities.h"
#include "VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {

namespace {
std::string MemberText(const VJsonValue& in_object, const char* in_key)
{
    std::string text;
    VJsonFields::ReadString(in_object, in_key, text);
    return text;
}

const SqlDataTypeUtilities& TypeTests()
{
    static const SqlDataTypeUtilities s_utilities;
    return s_utilities;
}

std::int16_t DecimalDigits(std::int16_t in_sqlType)
{
    if (TypeTests().IsIntegerType(in_sqlType))
    {
        return 0;
    }
    if (TypeTests().IsExactNumericType(in_sqlType) || TypeTests().IsApproximateNumericType(in_sqlType))
    {
        return 9;
    }
    return TypeTests().IsTimeType(in_sqlType) ? 6 : -1;
}

std::int16_t Radix(std::int16_t in_sqlType)
{
    if (TypeTests().IsApproximateNumericType(in_sqlType))
    {
        return 2;
    }
    return (TypeTests().IsExactNumericType(in_sqlType) || TypeTests().IsIntegerType(in_sqlType)) ? 10 : -1;
}

std::int16_t ColumnType(const std::string& in_mode)
{
    if (in_mode.empty() || ("IN" == in_mode))
    {
        return SQL_PARAM_INPUT;
    }
    if ("OUT" == in_mode)
    {
        return SQL_PARAM_OUTPUT;
    }
    return ("INOUT" == in_mode) ? SQL_PARAM_INPUT_OUTPUT : SQL_PARAM_TYPE_UNKNOWN;
}
} // namespace

VColumnHelper::VColumnHelper(ILogger* in_log, const VantuSettings& in_settings) :
    m_log(in_log), m_settings(in_settings), m_schemaColumns(in_log, in_settings)
{
}

void VColumnHelper::ExtractSchemaAsColumns(const std::string& in_project, const std::string& in_dataset,
                                           const std::string& in_table, const VJsonValue& in_document,
                                           DSIResultSetColumns& io_columns) const
{
    m_schemaColumns.ExtractSchemaAsColumns(in_project, in_dataset, in_table, in_document, io_columns);
}

void VColumnHelper::ExtractProcedureColumns(const VJsonValue& in_routine,
                                            MetadataEngine::V1::VRoutineIdentifier& io_routine) const
{
    ENTRANCE_LOG(m_log, "Orvex::Vantu", "VColumnHelper", "ExtractProcedureColumns");
    const VJsonValue* arguments = VJsonFields::Find(in_routine, "arguments");
    if ((nullptr == arguments) || !arguments->IsArray())
    {
        return;
    }
    const VJsonValue* reference = VJsonFields::Find(in_routine, "routineReference");
    const VJsonValue none(rapidjson::kObjectType);
    const VJsonValue& ids = reference ? *reference : none;
    const std::string project = MemberText(ids, "projectId");
    const std::string dataset = MemberText(ids, "datasetId");
    const std::string routine = MemberText(ids, "routineId");
    for (const VJsonValue& argument : arguments->GetArray())
    {
        const std::uint32_t row = io_routine.GetColumnCount();
        const auto put = [&](DSIOutputMetadataColumnTag in_tag, std::string in_text) {
            io_routine.UpdateColumn(row, in_tag, std::move(in_text));
        };
        const auto number = [&](DSIOutputMetadataColumnTag in_tag, std::int32_t in_value) {
            put(in_tag, std::to_string(in_value));
        };
        const VJsonValue* dataType = VJsonFields::Find(argument, "dataType");
        const std::string type = dataType ? MemberText(*dataType, "typeKind") : MemberText(argument, "argumentKind");
        const bool array = ("ARRAY" == type);
        std::int16_t sqlType = 0;
        if ("ANY_TYPE" != type)
        {
            sqlType = VUtilities::GetSQLTypeFromCVType(type, m_settings.m_odbc3Behavior);
            if (m_settings.m_useWVarChar && (SQL_VARCHAR == sqlType))
            {
                sqlType = SQL_WVARCHAR;
            }
        }
        AutoPtr<SqlTypeMetadata> description =
            QueryEngine::V1::VSchemaColumnBuilder::MetadataFactory().CreateNewSqlTypeMetadata(sqlType);
        description->SetTypeName(orvex_wstring(type));
        description->SetLocalTypeName(orvex_wstring(type));
        std::int32_t columnSize = 0;
        std::int32_t bufferLength = 0;
        GetRoutineBufferAndColumnSize(sqlType, "DATETIME" == type, columnSize, bufferLength);

        put(DSI_PROCEDURE_CAT_COLUMN_TAG, project);
        put(DSI_PROCEDURE_SCHEM_COLUMN_TAG, dataset);
        put(DSI_PROCEDURE_NAME_COLUMN_TAG, routine);
        put(DSI_COLUMN_NAME_COLUMN_TAG, MemberText(argument, "name"));
        put(DSI_REMARKS_COLUMN_TAG, std::string());
        put(DSI_IS_RESULT_SET_COLUMN_COLUMN_TAG, "0");
        put(DSI_USER_DATA_TYPE_COLUMN_TAG, "0");
        put(DSI_TYPE_NAME_COLUMN_TAG, type);
        put(DSI_IS_NULLABLE_COLUMN_TAG, array ? "NO" : "YES");
        number(DSI_NULLABLE_COLUMN_TAG, array ? SQL_NO_NULLS : SQL_NULLABLE);
        number(DSI_DATA_TYPE_COLUMN_TAG, sqlType);
        number(DSI_DECIMAL_DIGITS_COLUMN_TAG, DecimalDigits(sqlType));
        number(DSI_NUM_PREC_RADIX_COLUMN_TAG, Radix(sqlType));
        number(DSI_SQL_DATA_TYPE_COLUMN_TAG, description->GetVerboseType());
        number(DSI_SQL_DATETIME_SUB_COLUMN_TAG, description->GetIntervalCode());
        // The whole 32-bit length: a default string length above 32767 stays as it is.
        number(DSI_CHAR_OCTET_LENGTH_COLUMN_TAG, TypeTests().IsCharacterOrBinaryType(sqlType)
            ? static_cast<std::int32_t>(m_settings.m_defaultStringColumnLength) : -1);
        number(DSI_COLUMN_SIZE_COLUMN_TAG, columnSize);
        number(DSI_BUFFER_LENGTH_COLUMN_TAG, bufferLength);
        number(DSI_COLUMN_TYPE_COLUMN_TAG, ColumnType(MemberText(argument, "mode")));
    }
}

void VColumnHelper::GetRoutineBufferAndColumnSize(std::int16_t in_sqlType, bool in_isDatetime,
                                                  std::int32_t& out_columnSize, std::int32_t& out_bufferLength) const
{
    switch (in_sqlType)
    {
        case 0:
            out_columnSize = -1;
            out_bufferLength = 0;
            return;
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            out_columnSize = in_isDatetime ? 26 : static_cast<std::int32_t>(m_settings.m_defaultStringColumnLength);
            out_bufferLength = out_columnSize;
            return;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            out_columnSize = 38;
            out_bufferLength = 40;
            return;
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
        case SQL_BIGINT:
            out_columnSize = 19;
            out_bufferLength = 20;
            return;
        case SQL_DOUBLE:
            out_columnSize = 53;
            out_bufferLength = 8;
            return;
        case SQL_BIT:
            out_columnSize = 1;
            out_bufferLength = 1;
            return;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            out_columnSize = 10;
            out_bufferLength = 6;
            return;
        case SQL_TIME:
        case SQL_TYPE_TIME:
            out_columnSize = 15;
            out_bufferLength = 6;
            return;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            out_columnSize = 26;
            out_bufferLength = 16;
            return;
        default:
            throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VInvalidUnsupportedSqlType"),
                std::vector<orvex_wstring>{orvex_wstring(std::to_string(in_sqlType))});
    }
}

} // namespace Vantu
} // namespace Orvex
