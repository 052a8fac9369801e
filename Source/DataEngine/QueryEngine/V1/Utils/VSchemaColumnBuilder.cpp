/*
 * Turns the JSON field list of an answer into result set columns and takes parameter types from a
 * dry run. ExtractMetadataFromDryRun first decides which part of the answer holds the schema, then
 * hands that node and a table name to ExtractSchemaAsColumns, which appends one column per field.
 * Within a field the order of steps matters: the type name is rewritten on the way, and the nested
 * flag, the schema text and the SQL type each depend on the name as it stands at that point.
 */
#include "VSchemaColumnBuilder.h"

#include "Core/VantuSettings.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Utils/VUtilities.h"
#include "VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VSchemaColumnBuilder";


// True when the dry run's schema is to be read from "statistics"."query" instead of the top level
// of the answer. A key name counts only for statements that are not DDL, and large-results mode
// only for those that are neither DDL nor DML. A DDL statement with a key, no parameters and no
// script flag therefore gives false.
bool IsInsertedJobShape(const VantuExecutionContext& in_context, const Job& in_job)
{
    return (!in_context.m_kmsKeyName.empty() && !in_job.m_isDdl) || in_context.m_isParameterized ||
           in_job.m_isScript || (!in_job.m_isDdl && !in_job.m_isDml && IsLargeResultsMode(in_context.m_settings));
}
} // namespace

SqlTypeMetadataFactory& VSchemaColumnBuilder::MetadataFactory()
{
    // The descriptions keep a reference to their factory, so it and its type questions live as long
    // as the process, independent of the process-wide instances the driver sets up.
    static SqlDataTypeUtilities* const utilities = new SqlDataTypeUtilities();
    // Neither object is ever deleted, so descriptions destroyed late in process shutdown still
    // find their factory.
    static SqlTypeMetadataFactory* const factory = new SqlTypeMetadataFactory(
        utilities, orvex_wstring::s_databaseCharEncoding, orvex_wstring::s_databaseWCharEncoding);
    return *factory;
}

VSchemaColumnBuilder::VSchemaColumnBuilder(ILogger* in_log, const VantuSettings& in_settings) :
    m_log(in_log), m_settings(in_settings)
{
}

void VSchemaColumnBuilder::ExtractSchemaAsColumns(
    const std::string& in_project,
    const std::string& in_dataset,
    const std::string& in_table,
    const VJsonValue& in_document,
    DSIResultSetColumns& io_columns) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ExtractSchemaAsColumns");
    const VJsonValue* schema = VJsonFields::Find(in_document, "schema");
    const VJsonValue* fields = schema ? VJsonFields::Find(*schema, "fields") : nullptr;
    if (!fields || !fields->IsArray())
    {
        return;
    }
    for (const VJsonValue& field : fields->GetArray())
    {
        const std::string name = VJsonFields::StringOf(field, "name");
        const std::string mode = VJsonFields::StringOf(field, "mode");
        std::string typeName = VJsonFields::StringOf(field, "type");
        const bool repeated = ("REPEATED" == mode);
        AutoPtr<VColumnMetadata> columnMetadata(new VColumnMetadata());
        // Taken before a repeated field's type name becomes ARRAY, so a repeated RECORD is marked
        // both nested and repeated.
        columnMetadata->m_isNested = ("RECORD" == typeName || "STRUCT" == typeName);
        columnMetadata->m_isRepeated = repeated;
        const VJsonValue* range = VJsonFields::Find(field, "rangeElementType");
        if (range && range->IsObject())
        {
            columnMetadata->m_rangeElementType = VJsonFields::StringOf(*range, "type");
        }
        if (m_settings.m_enableTimestampPicos)
        {
            const std::string precision =
                VJsonFields::Find(field, "precision") ? VJsonFields::StringOf(field, "precision")
                                                      : VJsonFields::StringOf(field, "timestampPrecision");
            if (!precision.empty())
            {
                const std::int16_t digits = NumberConverter::ConvertStringToInt16(precision, true);
                // Twelve digits is the highest precision accepted: 12 passes and 13 raises the
                // error, which ends the whole extraction with the columns before this field
                // already added.
                if (digits > 12)
                {
                    // Native code 1000522: the precision error of the page fetcher.
                    throw ErrorException(true, DIAG_GENERAL_ERROR, 1000522,
                        orvex_wstring("Invalid precision value for TIMESTAMP type: " + std::to_string(digits)));
                }
                columnMetadata->m_timestampPrecision = digits;
                typeName = "TIMESTAMP_PICOS";
            }
        }
        // The schema text is recorded while typeName still holds the element type. A repeated
        // INT64 field keeps "INT64" here although its column is typed ARRAY below; a nested field
        // keeps its whole JSON, subfields included.
        if (1 == m_settings.m_sqlDialect)
        {
            if (columnMetadata->m_isNested)
            {
                rapidjson::StringBuffer buffer;
                rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                field.Accept(writer);
                columnMetadata->m_schema.assign(buffer.GetString(), buffer.GetSize());
            }
            else
            {
                columnMetadata->m_schema = typeName;
            }
        }
        if (repeated)
        {
            typeName = "ARRAY";
        }
        std::int16_t sqlType = VUtilities::GetSQLTypeFromCVType(typeName, m_settings.m_odbc3Behavior);
        // Values of these types are delivered as text whatever the type lookup returned. This has
        // to precede the wide-character switch below, so that they become SQL_WVARCHAR as well
        // when that setting is on.
        if ("RECORD" == typeName || "STRUCT" == typeName || "ARRAY" == typeName || "RANGE" == typeName ||
            "JSON" == typeName || "INTERVAL" == typeName)
        {
            sqlType = SQL_VARCHAR;
        }
        if (m_settings.m_useWVarChar && SQL_VARCHAR == sqlType)
        {
            sqlType = SQL_WVARCHAR;
        }
        AutoPtr<SqlTypeMetadata> typeMetadata = MetadataFactory().CreateNewSqlTypeMetadata(sqlType);
        typeMetadata->SetTypeName(orvex_wstring(typeName));
        typeMetadata->SetLocalTypeName(orvex_wstring(typeName));
        if (SQL_VARCHAR == sqlType || SQL_WVARCHAR == sqlType || SQL_VARBINARY == sqlType)
        {
            // Character and binary columns get the configured default length, since no length is
            // read from the field.
            typeMetadata->SetLength(m_settings.m_defaultStringColumnLength);
        }
        else if (SQL_NUMERIC == sqlType)
        {
            // The cells are fitted to these digits, so the column reports them too.
            const bool big = ("BIGNUMERIC" == typeName);
            // BIGNUMERIC leaves 77 - 38 = 39 digits before the decimal point, NUMERIC 38 - 9 = 29.
            typeMetadata->SetPrecision(big ? 77 : 38);
            typeMetadata->SetScale(big ? 38 : 9);
        }
        columnMetadata->m_label = orvex_wstring(name);
        columnMetadata->m_name = orvex_wstring(name);
        columnMetadata->m_catalogName = orvex_wstring(in_project);
        columnMetadata->m_schemaName = orvex_wstring(in_dataset);
        columnMetadata->m_tableName = orvex_wstring(in_table);
        // Only the exact text REQUIRED rules out nulls; a field with another mode, REPEATED
        // included, is reported as nullable.
        columnMetadata->m_nullable = ("REQUIRED" == mode) ? DSI_NO_NULLS : DSI_NULLABLE;
        columnMetadata->m_updatable = DSI_READONLY;
        columnMetadata->m_unnamed = name.empty();
        columnMetadata->m_caseSensitive =
            (SQL_VARCHAR == sqlType || SQL_WVARCHAR == sqlType || SQL_CHAR == sqlType || SQL_WCHAR == sqlType);
        // Ownership of both descriptions passes to the column here, so neither may be used
        // afterwards. Detach releases the metadata from its derived-type pointer so that the
        // base-type pointer becomes its one owner.
        io_columns.AddColumn(AutoPtr<IColumn>(new DSIResultSetColumn(std::move(typeMetadata), AutoPtr<DSIColumnMetadata>(columnMetadata.Detach()))));
    }
}

// Fills the columns of the current job, which must be set. Parameter types are appended to what
// the context already holds, and the count is raised with them.
void VSchemaColumnBuilder::ExtractMetadataFromDryRun(VantuExecutionContext& io_context, const VJsonValue& in_document) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ExtractMetadataFromDryRun");
    Job& job = *io_context.m_currentJob;
    if (!IsInsertedJobShape(io_context, job))
    {
        const MetadataEngine::V1::VTableIdentifier& table = job.m_destinationTable;
        ExtractSchemaAsColumns(table.GetProject(), table.GetDataset(), table.GetTable(), in_document, *job.m_columns);
        return;
    }
    const VJsonValue* statistics = VJsonFields::Find(in_document, "statistics");
    const VJsonValue* query = statistics ? VJsonFields::Find(*statistics, "query") : nullptr;
    // Without a "query" node there is neither a schema nor a parameter to read, so columns and
    // parameters stay as they were.
    if (!query)
    {
        return;
    }
    const VJsonValue* parameters = VJsonFields::Find(*query, "undeclaredQueryParameters");
    if (parameters && parameters->IsArray())
    {
        for (const VJsonValue& entry : parameters->GetArray())
        {
            const VJsonValue* type = VJsonFields::Find(entry, "parameterType");
            // An entry without a type is passed over entirely, so the count rises only together
            // with an added type.
            if (type && type->IsObject() && VJsonFields::Find(*type, "type"))
            {
                io_context.m_parameterTypes.push_back(VCVDatatype(VJsonFields::StringOf(*type, "type")));
                ++io_context.m_numParams;
            }
        }
        if (job.m_isDml || job.m_isDdl || job.m_isScript)
        {
            return;
        }
    }
    std::string project;
    std::string dataset;
    std::string table;
    const VJsonValue* tables = VJsonFields::Find(*query, "referencedTables");
    if (tables && tables->IsArray() && !tables->Empty())
    {
        const VJsonValue& first = (*tables)[0];
        // The first referenced table names the source of all columns: for a join of two tables,
        // the columns of the second carry the first one's names too. If one of its three ids is
        // absent, no column is added, whereas an absent or empty table list still gives columns
        // with empty table names.
        if (!VJsonFields::Find(first, "projectId") || !VJsonFields::Find(first, "datasetId") || !VJsonFields::Find(first, "tableId"))
        {
            return;
        }
        project = VJsonFields::StringOf(first, "projectId");
        dataset = VJsonFields::StringOf(first, "datasetId");
        table = VJsonFields::StringOf(first, "tableId");
    }
    // The query node is passed, not the document, because the lookup of "schema" starts at the
    // value it is given.
    ExtractSchemaAsColumns(project, dataset, table, *query, *job.m_columns);
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
