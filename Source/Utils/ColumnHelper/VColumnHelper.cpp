/*
 * Turns the JSON description of a table, a routine or a dry-run job into column, argument and
 * parameter metadata. For a dry run, ExtractMetadataFromDryRun decides where in the document the
 * schema lies and passes that part to ExtractSchemaAsColumns, which finds the field array for
 * GetColumnMetadata. Routine arguments take a separate path, from ExtractProcedureColumns to
 * GetRoutineColumnMetadata, and become rows of text cells. Both paths map the service's type name
 * to an SQL type and draw descriptions from one process-wide factory, but columns get their sizes
 * from ApplySizeRule and arguments from GetSqlTypeSizes. Results are added to objects that the
 * caller passes in.
 */
#include "Source/Utils/ColumnHelper/VColumnHelper.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Source/Core/VantuSettings.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "Source/DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "Source/DataEngine/MetadataEngine/V1/VRoutineIdentifier.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Source/Utils/VCVDatatype.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"

#include <algorithm>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {

namespace {
const char* const COLUMN_HELPER_NAMESPACE = "Orvex::Vantu";
const char* const COLUMN_HELPER_CLASS = "VColumnHelper";
// Native code of the precision error, shared with the page fetcher's.
const std::int32_t TIMESTAMP_PRECISION_CODE = 1000522;
// The largest signed 32-bit value, used as a ceiling for declared lengths.
const std::uint64_t MAX_STRING_LENGTH = 2147483647u;

// The text starts empty, so a member that ReadString does not fill cannot be told from an empty
// one. Callers that need the difference ask VJsonFields::Has first.
std::string MemberText(const VJsonValue& in_object, const char* in_key)
{
    std::string text;
    VJsonFields::ReadString(in_object, in_key, text);
    return text;
}

// A number of the schema: the service sends it as a decimal string, a JSON number is taken too.
// False when the member is absent or neither.
bool NumberText(const VJsonValue& in_object, const char* in_key, std::string& out_text)
{
    const VJsonValue* value = VJsonFields::Find(in_object, in_key);
    if (nullptr == value)
    {
        return false;
    }
    if (value->IsString())
    {
        out_text.assign(value->GetString(), value->GetStringLength());
        return true;
    }
    // The signed test comes first, so the unsigned branch below serves only numbers above the
    // signed 64-bit range, such as 9223372036854775808. A fraction such as 9.5 passes neither
    // test, and out_text is then left as it was.
    if (value->IsInt64())
    {
        out_text = std::to_string(value->GetInt64());
        return true;
    }
    if (value->IsUint64())
    {
        out_text = std::to_string(value->GetUint64());
        return true;
    }
    return false;
}

const SqlDataTypeUtilities& TypeTests()
{
    static const SqlDataTypeUtilities s_utilities;
    return s_utilities;
}

// Integers are tested first and give 0 whatever the later tests would say of them. A type in none
// of the groups gives -1.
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

// Radix 2 goes with the column size of 53 that GetSqlTypeSizes gives SQL_DOUBLE, which counts
// bits; the decimal types count digits in radix 10.
std::int16_t Radix(std::int16_t in_sqlType)
{
    if (TypeTests().IsApproximateNumericType(in_sqlType))
    {
        return 2;
    }
    return (TypeTests().IsExactNumericType(in_sqlType) || TypeTests().IsIntegerType(in_sqlType)) ? 10 : -1;
}

// A missing mode counts as input, but a mode that is present and not one of the three exact
// upper-case words gives the unknown type.
std::int16_t ColumnType(const VJsonValue& in_argument)
{
    if (!VJsonFields::Has(in_argument, "mode"))
    {
        return SQL_PARAM_INPUT;
    }
    const std::string mode = MemberText(in_argument, "mode");
    if ("IN" == mode)
    {
        return SQL_PARAM_INPUT;
    }
    if ("OUT" == mode)
    {
        return SQL_PARAM_OUTPUT;
    }
    return ("INOUT" == mode) ? SQL_PARAM_INPUT_OUTPUT : SQL_PARAM_TYPE_UNKNOWN;
}

// Tells which layout the dry-run answer has. True means that the schema is looked for under
// statistics.query, false that it is at the top of the document. The key name matters for anything
// but DDL, and large results only for a job that is neither DDL nor DML; parameters or a script
// suffice alone.
bool IsInsertedJobShape(const VantuExecutionContext& in_context, const Job& in_job)
{
    return (!in_context.m_kmsKeyName.empty() && !in_job.m_isDdl) || in_context.m_isParameterized ||
           in_job.m_isScript || (!in_job.m_isDdl && !in_job.m_isDml && IsLargeResultsMode(in_context.m_settings));
}

} // namespace

// in_field may be null, in which case only the defaults apply. A type without a case keeps the
// length, precision and scale that its description was created with.
void VColumnHelper::ApplySizeRule(const VJsonValue* in_field, const std::string& in_type,
                                  std::uint32_t in_defaultStringLength, SqlTypeMetadata& io_type)
{
    std::string text;
    switch (VCVDatatype(in_type).GetValue())
    {
        case CV_BYTES:
        case CV_STRING:
        case CV_GEOGRAPHY:
        case CV_INTERVAL:
        case CV_JSON:
        case CV_RANGE:
        case CV_ARRAY:
        case CV_RECORD:
        case CV_STRUCT:
        {
            std::uint64_t length = in_defaultStringLength;
            if (in_field && NumberText(*in_field, "maxLength", text))
            {
                // A declared "3000000000" is lowered to 2147483647. The default length is used as
                // given, without this ceiling.
                length = std::min<std::uint64_t>(NumberConverter::ConvertStringToUInt64(text, true), MAX_STRING_LENGTH);
            }
            io_type.SetLength(length);
            io_type.SetPrecision(16384);
            return;
        }
        case CV_DATETIME:
            // The length follows from the precision: 19 characters up to the seconds, the point
            // and six digits make 26. The picosecond type below has twelve digits and so 32.
            io_type.SetLength(26);
            io_type.SetPrecision(6);
            return;
        case CV_TIMESTAMP_PICOS:
            io_type.SetLength(32);
            io_type.SetPrecision(12);
            return;
        case CV_TIME:
        case CV_TIMESTAMP:
            io_type.SetPrecision(6);
            return;
        case CV_NUMERIC:
        case CV_BIGNUMERIC:
        {
            const bool big = (CV_BIGNUMERIC == VCVDatatype(in_type).GetValue());
            const bool declared = in_field && NumberText(*in_field, "precision", text);
            // The precision must be converted before the scale is read, because both use the same
            // text variable. Nothing declared gives 38 and 9 for NUMERIC, 77 and 38 for
            // BIGNUMERIC; a precision of "10" alone gives 10 and 0; a scale of "2" alone on
            // NUMERIC gives 38 and 2.
            io_type.SetPrecision(declared ? NumberConverter::ConvertStringToInt16(text, true) : (big ? 77 : 38));
            // A declared precision without a scale is NUMERIC(P): scale 0, which the service leaves out.
            io_type.SetScale((in_field && NumberText(*in_field, "scale", text))
                                 ? NumberConverter::ConvertStringToInt16(text, true)
                                 : (declared ? 0 : (big ? 38 : 9)));
            return;
        }
        default:
            return;
    }
}

VColumnHelper::VColumnHelper(ILogger* in_log, std::int32_t in_sqlDialect, std::uint32_t in_defaultStringLength,
                             bool in_odbc3, bool in_wideVarchar, bool in_timestampPicos) :
    m_log(in_log),
    m_sqlDialect(in_sqlDialect),
    m_defaultStringLength(in_defaultStringLength),
    m_odbc3(in_odbc3),
    m_wideVarchar(in_wideVarchar),
    m_timestampPicos(in_timestampPicos)
{
}

// The settings are passed by value, so a helper keeps the behaviour it was created with even if
// the settings object changes afterwards. The logger is passed as a pointer and has to outlive the
// helper.
VColumnHelper VColumnHelperFactory::CreateNewColumnHelper(ILogger* in_log, const VantuSettings& in_settings) const
{
    ENTRANCE_LOG(in_log, COLUMN_HELPER_NAMESPACE, "VColumnHelperFactory", "CreateNewColumnHelper");
    return VColumnHelper(in_log, in_settings.m_sqlDialect, in_settings.m_defaultStringColumnLength,
                         in_settings.m_odbc3Behavior, in_settings.m_useWVarChar, in_settings.m_enableTimestampPicos);
}

SqlTypeMetadataFactory& VColumnHelper::MetadataFactory()
{
    // The descriptions keep a reference to their factory, so it and its type questions live as long
    // as the process, independent of the process-wide instances the driver sets up.
    static SqlDataTypeUtilities* const utilities = new SqlDataTypeUtilities();
    // The utilities have to exist before the factory, which takes their pointer. Neither is
    // deleted, so no destructor at exit can pull them from under a description still in use. The
    // encodings are handed over once, on the first call.
    static SqlTypeMetadataFactory* const factory = new SqlTypeMetadataFactory(
        utilities, orvex_wstring::s_databaseCharEncoding, orvex_wstring::s_databaseWCharEncoding);
    return *factory;
}

void VColumnHelper::ExtractSchemaAsColumns(const std::string& in_project, const std::string& in_dataset,
                                           const std::string& in_table, const VJsonValue& in_document,
                                           DSIResultSetColumns& io_columns) const
{
    ENTRANCE_LOG(m_log, COLUMN_HELPER_NAMESPACE, COLUMN_HELPER_CLASS, "ExtractSchemaAsColumns");
    const VJsonValue* schema = VJsonFields::Find(in_document, "schema");
    // A document without a schema, or a schema without fields, adds no columns and raises no
    // error.
    const VJsonValue* fields = schema ? VJsonFields::Find(*schema, "fields") : nullptr;
    if (nullptr != fields)
    {
        GetColumnMetadata(in_project, in_dataset, in_table, *fields, std::string(), io_columns);
    }
}

// Columns are appended in the order of the fields, with nested ones in the place of their record,
// so a column's position must keep matching the position of its cell. If a field throws, the
// columns added before it remain in io_columns.
void VColumnHelper::GetColumnMetadata(const std::string& in_project, const std::string& in_dataset,
                                      const std::string& in_table, const VJsonValue& in_fields,
                                      const std::string& in_namePrefix, DSIResultSetColumns& io_columns) const
{
    ENTRANCE_LOG(m_log, COLUMN_HELPER_NAMESPACE, COLUMN_HELPER_CLASS, "GetColumnMetadata");
    if (!in_fields.IsArray())
    {
        return;
    }
    const bool standard = (1 == m_sqlDialect);
    for (const VJsonValue& field : in_fields.GetArray())
    {
        // Without it the cells of this field and of every later one would be read into wrong columns.
        if (!VJsonFields::Has(field, "name") || !VJsonFields::Has(field, "type"))
        {
            throw VantuApiExceptions::VApiErrorException(
                "The schema is malformed: one of its fields has no \"name\" or no \"type\".", DIAG_GENERAL_ERROR);
        }
        // The prefix is empty at the top level. Inside a flattened record "address" it is
        // "address.", so the field "city" becomes "address.city".
        const std::string name = in_namePrefix + MemberText(field, "name");
        std::string type = MemberText(field, "type");
        const VJsonValue* nested = VJsonFields::Find(field, "fields");
        AutoPtr<VColumnMetadata> column(new VColumnMetadata());
        // The record's whole JSON, nested fields included, is kept as text. This has to run while
        // the type still reads "RECORD", before it is renamed below.
        if (standard && ("RECORD" == type) && nested)
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            field.Accept(writer);
            column->m_schema.assign(buffer.GetString(), buffer.GetSize());
        }
        column->m_defaultValue = MemberText(field, "defaultValueExpression");
        // A field without a mode is nullable and not repeated. Once a mode is given, only
        // "NULLABLE" leaves it nullable.
        bool nullable = true;
        bool repeated = false;
        if (VJsonFields::Has(field, "mode"))
        {
            const std::string mode = MemberText(field, "mode");
            nullable = ("NULLABLE" == mode);
            repeated = ("REPEATED" == mode);
        }
        const bool caseInsensitive = VJsonFields::Has(field, "collation") && ("und:ci" == MemberText(field, "collation"));
        // A range without an element type stops the whole extraction, as a field without a name
        // does.
        if (const VJsonValue* range = VJsonFields::Find(field, "rangeElementType"))
        {
            if (!VJsonFields::Has(*range, "type"))
            {
                throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR,
                                     orvex_wstring("Range column metadata does not contain a type."));
            }
            column->m_rangeElementType = MemberText(*range, "type");
        }
        // The type is renamed here, ahead of the SQL type mapping and ApplySizeRule, so that both
        // see the picosecond type. Any valid digits text causes the renaming, "6" as much as "12";
        // without one the field stays a plain TIMESTAMP.
        if (("TIMESTAMP" == type) && m_timestampPicos)
        {
            // "precision" wins when it is a string; otherwise "timestampPrecision" is tried.
            // Digits sent as a JSON number are not taken from either.
            const VJsonValue* precision = VJsonFields::Find(field, "precision");
            const VJsonValue* digits = (precision && precision->IsString()) ? precision
                                                                             : VJsonFields::Find(field, "timestampPrecision");
            if (digits && digits->IsString())
            {
                const std::int16_t value =
                    NumberConverter::ConvertStringToInt16(std::string(digits->GetString(), digits->GetStringLength()), true);
                // Both ends are allowed: 0 and 12 pass, while -1 and 13 throw.
                if ((value > 12) || (value < 0))
                {
                    throw ErrorException(true, DIAG_GENERAL_ERROR, TIMESTAMP_PRECISION_CODE,
                        orvex_wstring("Invalid precision value for TIMESTAMP type: " + std::to_string(value)));
                }
                column->m_timestampPrecision = value;
                type = "TIMESTAMP_PICOS";
            }
        }
        // The order of these three steps matters. The schema text has to be taken before "ARRAY"
        // replaces the type, or the element type would be lost: a repeated INTEGER ends with the
        // schema "INTEGER" and the type "ARRAY". A record with nested fields already has its JSON
        // there and keeps it.
        if (standard)
        {
            if ("RECORD" == type)
            {
                type = "STRUCT";
            }
            if (column->m_schema.empty() && ("STRUCT" != type))
            {
                column->m_schema = type;
            }
            if (repeated)
            {
                type = "ARRAY";
            }
        }
        else if (("RECORD" == type) && nested)
        {
            // Outside the standard dialect a record yields no column of its own, only those of its
            // fields, to any depth. The column object prepared for it is released by the continue.
            GetColumnMetadata(in_project, in_dataset, in_table, *nested, name + ".", io_columns);
            continue;
        }
        // The mapping needs the type as it stands here; the standard names such as INT64 are put
        // in only further down.
        std::int16_t sqlType = VUtilities::GetSQLTypeFromCVType(type, m_odbc3);
        // Only SQL_VARCHAR is widened; other character types stay as mapped.
        if (m_wideVarchar && (SQL_VARCHAR == sqlType))
        {
            sqlType = SQL_WVARCHAR;
        }
        // Names come from the service in UTF-8, whatever the application's narrow encoding.
        column->m_catalogName.SetFromUTF8(in_project);
        column->m_schemaName.SetFromUTF8(in_dataset);
        column->m_tableName.SetFromUTF8(in_table);
        column->m_name.SetFromUTF8(name);
        // Copies the name, so it has to come after the name is set.
        column->m_label = column->m_name;
        column->m_autoUnique = false;
        // The case-insensitive collation counts only for a type that still reads "STRING". A
        // repeated string in the standard dialect reads "ARRAY" by now, so its collation has no
        // effect here.
        column->m_caseSensitive = TypeTests().IsAnyCharacterType(sqlType) && !(caseInsensitive && ("STRING" == type));
        column->m_unnamed = false;
        column->m_sortable = true;
        column->m_collatingCoercibility = 2;
        column->m_updatable = DSI_READONLY;
        // "RECORD" can still occur here, for a record without nested fields outside the standard
        // dialect.
        column->m_isNested = ("RECORD" == type) || ("STRUCT" == type) || ("ARRAY" == type);
        column->m_isRepeated = repeated;
        // In the standard dialect a repeated field has become an ARRAY, which is reported as never
        // null. In the other dialect it keeps its element type, and its nullability is reported as
        // unknown.
        if (repeated)
        {
            column->m_nullable = ("ARRAY" == type) ? DSI_NO_NULLS : DSI_NULLABLE_UNKNOWN;
        }
        else
        {
            column->m_nullable = nullable ? DSI_NULLABLE : DSI_NO_NULLS;
        }
        AutoPtr<SqlTypeMetadata> description = MetadataFactory().CreateNewSqlTypeMetadata(sqlType);
        if (standard)
        {
            // Changes only the type name that is reported and given to ApplySizeRule; the SQL type
            // is already fixed.
            type = ("INTEGER" == type) ? "INT64" : ("FLOAT" == type) ? "FLOAT64" : ("BOOLEAN" == type) ? "BOOL" : type;
        }
        ApplySizeRule(&field, type, m_defaultStringLength, *description);
        description->SetTypeName(orvex_wstring(type));
        description->SetLocalTypeName(orvex_wstring(type));
        // Detach gives up the pointer so that the new AutoPtr is its single owner. Neither column
        // nor description may be used after this line.
        io_columns.AddColumn(AutoPtr<IColumn>(
            new DSIResultSetColumn(std::move(description), AutoPtr<DSIColumnMetadata>(column.Detach()))));
    }
}

void VColumnHelper::ExtractProcedureColumns(const VJsonValue& in_routine,
                                            MetadataEngine::V1::VRoutineIdentifier& io_routine) const
{
    ENTRANCE_LOG(m_log, COLUMN_HELPER_NAMESPACE, COLUMN_HELPER_CLASS, "ExtractProcedureColumns");
    if (VJsonFields::Has(in_routine, "arguments"))
    {
        GetRoutineColumnMetadata(in_routine, io_routine);
    }
}

void VColumnHelper::GetRoutineColumnMetadata(const VJsonValue& in_routine,
                                             MetadataEngine::V1::VRoutineIdentifier& io_routine) const
{
    ENTRANCE_LOG(m_log, COLUMN_HELPER_NAMESPACE, COLUMN_HELPER_CLASS, "GetRoutineColumnMetadata");
    const VJsonValue* reference = VJsonFields::Find(in_routine, "routineReference");
    // Stands in for a missing routineReference, so that the three names are read in the same way
    // and come out without a value instead of failing. It must live as long as ids, which may
    // refer to it.
    const VJsonValue none(rapidjson::kObjectType);
    const VJsonValue& ids = reference ? *reference : none;
    const std::string project = MemberText(ids, "projectId");
    const std::string dataset = MemberText(ids, "datasetId");
    const std::string routine = MemberText(ids, "routineId");
    const VJsonValue* arguments = VJsonFields::Find(in_routine, "arguments");
    if ((nullptr == arguments) || !arguments->IsArray())
    {
        return;
    }
    for (const VJsonValue& argument : arguments->GetArray())
    {
        // Read once before the first put, so that all cells of this argument share one row number.
        // Reading the count again between puts could split the argument over several rows.
        const std::uint32_t row = io_routine.GetColumnCount();
        const auto put = [&](DSIOutputMetadataColumnTag in_tag, std::string in_text) {
            io_routine.UpdateColumn(row, in_tag, std::move(in_text));
        };
        // Cells are stored as text, so numbers go in as decimal strings; -1 becomes "-1".
        const auto number = [&](DSIOutputMetadataColumnTag in_tag, std::int32_t in_value) {
            put(in_tag, std::to_string(in_value));
        };
        const VJsonValue* dataType = VJsonFields::Find(argument, "dataType");
        // Without a dataType the argumentKind takes the place of the type name.
        const std::string type = dataType ? MemberText(*dataType, "typeKind") : MemberText(argument, "argumentKind");
        const bool array = ("ARRAY" == type);
        std::int16_t sqlType = 0;
        // ANY_TYPE has no SQL type to map to and keeps 0, which GetSqlTypeSizes answers with a
        // size of -1 and a length of 0.
        if ("ANY_TYPE" != type)
        {
            sqlType = VUtilities::GetSQLTypeFromCVType(type, m_odbc3);
            if (m_wideVarchar && (SQL_VARCHAR == sqlType))
            {
                sqlType = SQL_WVARCHAR;
            }
        }
        AutoPtr<SqlTypeMetadata> description = MetadataFactory().CreateNewSqlTypeMetadata(sqlType);
        description->SetTypeName(orvex_wstring(type));
        description->SetLocalTypeName(orvex_wstring(type));
        std::int32_t columnSize = 0;
        std::int32_t bufferLength = 0;
        GetRoutineBufferAndColumnSize(sqlType, "DATETIME" == description->GetTypeName().GetAsUTF8(), columnSize,
                                      bufferLength);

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
            ? static_cast<std::int32_t>(m_defaultStringLength) : -1);
        number(DSI_COLUMN_SIZE_COLUMN_TAG, columnSize);
        number(DSI_BUFFER_LENGTH_COLUMN_TAG, bufferLength);
        number(DSI_COLUMN_TYPE_COLUMN_TAG, ColumnType(argument));
    }
}

void VColumnHelper::GetRoutineBufferAndColumnSize(std::int16_t in_sqlType, bool in_isDatetime,
                                                  std::int32_t& out_columnSize, std::int32_t& out_bufferLength) const
{
    // The 26 for a DATETIME takes effect only if its SQL type is one of the character or binary
    // types, since the other cases ignore the length passed. Numeric types get a precision of 38
    // here, whatever the argument is.
    GetSqlTypeSizes(in_sqlType, in_isDatetime ? 26 : static_cast<std::int32_t>(m_defaultStringLength), 38,
                    out_columnSize, out_bufferLength);
}

void VColumnHelper::GetSqlTypeSizes(std::int16_t in_sqlType, std::int32_t in_characterLength, std::int16_t in_precision,
                                    std::int32_t& out_columnSize, std::int32_t& out_bufferLength)
{
    // Both outputs are set in each case that returns; the default case throws and leaves them
    // untouched.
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
            out_columnSize = in_characterLength;
            out_bufferLength = out_columnSize;
            return;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            out_columnSize = in_precision;
            // Two more than the precision, for the sign and the decimal point: 38 digits give 40.
            out_bufferLength = in_precision + 2;
            return;
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
        case SQL_BIGINT:
            // The integer types share the figures of the widest one: 19 digits, and 20 characters
            // with the sign.
            out_columnSize = 19;
            out_bufferLength = 20;
            return;
        case SQL_DOUBLE:
            // The size counts the 53 bits of a double's significand, the length its 8 bytes.
            out_columnSize = 53;
            out_bufferLength = 8;
            return;
        case SQL_BIT:
            out_columnSize = 1;
            out_bufferLength = 1;
            return;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            // The size is in characters, as in "2000-01-31", while the length is that of the C
            // date structure, three 16-bit fields. Times and timestamps below follow the same
            // pattern, with six fraction digits in the size.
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
            // A new SQL type in the type mapping needs a case here as well, or describing a
            // routine that uses it throws.
            throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VInvalidUnsupportedSqlType"),
                std::vector<orvex_wstring>{orvex_wstring(std::to_string(in_sqlType))});
    }
}

void VColumnHelper::ExtractMetadataFromDryRun(VantuExecutionContext& io_context, const VJsonValue& in_document) const
{
    ENTRANCE_LOG(m_log, COLUMN_HELPER_NAMESPACE, COLUMN_HELPER_CLASS, "ExtractMetadataFromDryRun");
    // The context must have a current job, and the job its column list; both are used without a
    // check.
    Job& job = *io_context.m_currentJob;
    if (!IsInsertedJobShape(io_context, job))
    {
        const MetadataEngine::V1::VTableIdentifier& table = job.m_destinationTable;
        // In this layout the columns carry the names of the job's destination table.
        ExtractSchemaAsColumns(table.GetProject(), table.GetDataset(), table.GetTable(), in_document, *job.m_columns);
        return;
    }
    const VJsonValue* statistics = VJsonFields::Find(in_document, "statistics");
    const VJsonValue* query = statistics ? VJsonFields::Find(*statistics, "query") : nullptr;
    if (!query)
    {
        return;
    }
    if (VJsonFields::Has(*query, "undeclaredQueryParameters"))
    {
        ExtractParameterMetadata(io_context, *query);
        // For DML, DDL and scripts the parameters are all that is taken once the member is
        // present. A query goes on and has its columns read too.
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
        // Only the first referenced table gives its names, so in a join of two tables the columns
        // of both carry the first one's. If one of its ids is missing, no columns are added; with
        // no table listed the names stay empty and the schema is still read.
        const VJsonValue& first = (*tables)[0];
        if (!VJsonFields::Has(first, "projectId") || !VJsonFields::Has(first, "datasetId") ||
            !VJsonFields::Has(first, "tableId"))
        {
            return;
        }
        project = MemberText(first, "projectId");
        dataset = MemberText(first, "datasetId");
        table = MemberText(first, "tableId");
    }
    ExtractSchemaAsColumns(project, dataset, table, *query, *job.m_columns);
}

// Appends to the context without clearing it, so a second call on the same context would list the
// parameters twice.
void VColumnHelper::ExtractParameterMetadata(VantuExecutionContext& io_context, const VJsonValue& in_query) const
{
    ENTRANCE_LOG(m_log, COLUMN_HELPER_NAMESPACE, COLUMN_HELPER_CLASS, "ExtractParameterMetadata");
    const VJsonValue* parameters = VJsonFields::Find(in_query, "undeclaredQueryParameters");
    if (!parameters || !parameters->IsArray())
    {
        return;
    }
    for (const VJsonValue& entry : parameters->GetArray())
    {
        const VJsonValue* type = VJsonFields::Find(entry, "parameterType");
        // An entry without a usable type is skipped altogether, which keeps m_numParams in step
        // with the types added here. Later parameters then move up one place in the list.
        if (type && type->IsObject() && VJsonFields::Has(*type, "type"))
        {
            io_context.m_parameterTypes.push_back(VCVDatatype(MemberText(*type, "type")));
            ++io_context.m_numParams;
        }
    }
}

} // namespace Vantu
} // namespace Orvex
