// The column helper: schema fields of each kind in both dialects, under ODBC 2 and with wide
// varchar, as the columns that SQLColumns and result sets report; the refused schemas; and the
// procedure-column rows of a routine's arguments.
#include "Source/Core/VantuSettings.h"
#include "DSI/DSIMessageSource.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/IColumn.h"
#include "Source/DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "Source/DataEngine/MetadataEngine/V1/VRoutineIdentifier.h"
#include "Support/ErrorException.h"
#include "Support/OrvexSettingReader.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using Orvex::DSI::DSIResultSetColumns;

namespace {

// The defaults stand for standard SQL under ODBC 3 with narrow text, which is what an empty {} in
// the tables below means. The named constants fill the members by position, so a new member
// belongs at the end.
struct HelperSettings
{
    // 1 selects standard SQL and 0 legacy SQL.
    std::int32_t m_dialect = 1;
    bool m_odbc3 = true;
    bool m_wide = false;
    // When set, a TIMESTAMP field of precision 12 is reported as a text column named
    // TIMESTAMP_PICOS with SQL type 12; when clear, it stays SQL type 93 with precision 6.
    bool m_picos = false;
};

VColumnHelper MakeHelper(const HelperSettings& in_settings)
{
    // 16384 is the default length for text and bytes, and it comes back in the expected columns
    // wherever a field sets no maxLength of its own.
    return VColumnHelper(nullptr, in_settings.m_dialect, 16384, in_settings.m_odbc3, in_settings.m_wide,
                         in_settings.m_picos);
}

// Takes the bare field objects, separated by commas, and wraps them in the schema document. It
// returns void because gtest's ASSERT macros need that. An exception from the helper passes
// through to the caller, and the columns made before it remain in io_columns, which SchemaError
// relies on.
void Columns(const HelperSettings& in_settings, const std::string& in_fields, DSIResultSetColumns& io_columns)
{
    VJsonDocument document;
    const std::string text = "{\"schema\":{\"fields\":[" + in_fields + "]}}";
    ASSERT_FALSE(document.Parse(text.c_str()).HasParseError()) << text;
    MakeHelper(in_settings).ExtractSchemaAsColumns("p", "d", "t", document, io_columns);
}

// "name type sqltype length/precision/scale nullable cs|ci typedef"
std::string Described(Orvex::DSI::IColumn& in_column)
{
    orvex_wstring name;
    in_column.GetName(name);
    const SqlTypeMetadata* type = in_column.GetMetadata();
    // The cast gives null when the column carries some other metadata class. The text then ends
    // after the nullable digit, so the case fails on the comparison instead of on a null pointer.
    const VColumnMetadata* meta = dynamic_cast<const VColumnMetadata*>(in_column.GetColumnMetadata());
    std::string text = name.GetAsUTF8() + " " + type->GetTypeName().GetAsUTF8() + " " +
                       std::to_string(type->GetSqlType()) + " " + std::to_string(type->GetLength()) + "/" +
                       std::to_string(type->GetPrecision()) + "/" + std::to_string(type->GetScale()) + " " +
                       std::to_string(static_cast<int>(in_column.IsNullable()));
    if (meta)
    {
        // For a plain field in standard SQL, m_schema holds the type as the schema spelled it: "id
        // INT64 -5 19/19/0 0 ci INTEGER" comes from a field declared INTEGER. Empty parts are left
        // out together with their leading space, so a legacy column ends at cs or ci.
        text += std::string(meta->m_caseSensitive ? " cs" : " ci") + (meta->m_isNested ? " complex" : "") +
                (meta->m_schema.empty() ? "" : " " + meta->m_schema) +
                (meta->m_defaultValue.empty() ? "" : " =" + meta->m_defaultValue);
    }
    return text;
}

// One schema under one group of settings, with the Described text of each expected column in
// column order.
struct SchemaCase
{
    HelperSettings m_settings;
    const char* m_fields;
    std::vector<std::string> m_columns;
};

// Serves both as the input field and as the definition expected back for the standard SQL column.
// It therefore has to stay compact, since a space added between its members would have no
// counterpart in the helper's output.
const char* const ADDRESS =
    R"({"name":"address","type":"RECORD","fields":[{"name":"street","type":"STRING"},{"name":"city","type":"STRING"},)"
    R"({"name":"geo","type":"RECORD","fields":[{"name":"lat","type":"FLOAT64"}]}]})";

const HelperSettings LEGACY{0, true, false, false};
const HelperSettings ODBC2{1, false, false, false};
const HelperSettings WIDE{1, true, true, false};
const HelperSettings PICOS{1, true, false, true};

class ColumnHelperSchema : public ::testing::TestWithParam<SchemaCase>
{
};

TEST_P(ColumnHelperSchema, FieldsBecomeColumns)
{
    const SchemaCase& c = GetParam();
    DSIResultSetColumns columns;
    Columns(c.m_settings, c.m_fields, columns);
    std::vector<std::string> described;
    for (std::uint16_t i = 0; i < columns.GetColumnCount(); ++i)
    {
        described.push_back(Described(*columns.GetColumn(i)));
    }
    // Comparing whole lists catches a missing, extra or reordered column as well as a wrong one.
    EXPECT_EQ(c.m_columns, described) << c.m_fields;
}

// The number after the type name is the ODBC type code, for example -5 for BIGINT, 12 for VARCHAR
// and -9 for wide VARCHAR. The digit before cs or ci is the ODBC nullability: 0 for a REQUIRED
// field or a standard SQL array, 1 for nullable, 2 for unknown, as on a repeated field in legacy
// SQL. A maxLength of 3000000000 is reported as 2147483647. A NUMERIC without a precision gets
// 38/9, but one that gives only precision 5 gets scale 0, not 9.
const SchemaCase SCHEMAS[] = {
    // Standard SQL keeps a record whole, its definition as compact JSON; legacy SQL makes a column of
    // each leaf, named by its path.
    {{}, ADDRESS, {std::string("address STRUCT 12 16384/16384/0 1 cs complex ") + ADDRESS}},
    {LEGACY, ADDRESS,
     {"address.street STRING 12 16384/16384/0 1 cs", "address.city STRING 12 16384/16384/0 1 cs",
      "address.geo.lat FLOAT64 8 0/53/0 1 ci"}},
    {{}, R"({"name":"tags","type":"STRING","mode":"REPEATED"})", {"tags ARRAY 12 16384/16384/0 0 cs complex STRING"}},
    {LEGACY, R"({"name":"tags","type":"STRING","mode":"REPEATED"})", {"tags STRING 12 16384/16384/0 2 cs"}},
    {{}, R"({"name":"id","type":"INTEGER","mode":"REQUIRED"},{"name":"f","type":"FLOAT"},{"name":"b","type":"BOOLEAN"})",
     {"id INT64 -5 19/19/0 0 ci INTEGER", "f FLOAT64 8 0/53/0 1 ci FLOAT", "b BOOL -7 0/1/0 1 ci BOOLEAN"}},
    {LEGACY, R"({"name":"id","type":"INTEGER","mode":"REQUIRED"})", {"id INTEGER -5 19/19/0 0 ci"}},
    // maxLength as a string or a number, capped at the largest 32-bit length.
    {{}, R"({"name":"c","type":"STRING","maxLength":"10"},{"name":"x","type":"BYTES","maxLength":"3000000000"},)"
         R"({"name":"n","type":"STRING","maxLength":12})",
     {"c STRING 12 10/16384/0 1 cs STRING", "x BYTES -3 2147483647/16384/0 1 ci BYTES", "n STRING 12 12/16384/0 1 cs STRING"}},
    {{}, R"({"name":"a","type":"NUMERIC"},{"name":"b","type":"BIGNUMERIC"},{"name":"c","type":"NUMERIC","precision":"10","scale":"2"},)"
     R"({"name":"d","type":"NUMERIC","precision":"5"},{"name":"e","type":"BIGNUMERIC","precision":"40"})",
     {"a NUMERIC 2 0/38/9 1 ci NUMERIC", "b BIGNUMERIC 2 0/77/38 1 ci BIGNUMERIC", "c NUMERIC 2 0/10/2 1 ci NUMERIC",
      "d NUMERIC 2 0/5/0 1 ci NUMERIC", "e BIGNUMERIC 2 0/40/0 1 ci BIGNUMERIC"}},
    {PICOS, R"({"name":"t","type":"TIMESTAMP","timestampPrecision":"12"},{"name":"u","type":"TIMESTAMP","precision":"6"})",
     {"t TIMESTAMP_PICOS 12 32/12/0 1 cs TIMESTAMP_PICOS", "u TIMESTAMP_PICOS 12 32/12/0 1 cs TIMESTAMP_PICOS"}},
    {{}, R"({"name":"t","type":"TIMESTAMP","timestampPrecision":"12"},{"name":"w","type":"DATETIME"})",
     {"t TIMESTAMP 93 0/6/0 1 ci TIMESTAMP", "w DATETIME 93 26/6/0 1 ci DATETIME"}},
    {ODBC2, R"({"name":"d","type":"DATE"},{"name":"t","type":"TIME"},{"name":"s","type":"TIMESTAMP"})",
     {"d DATE 9 0/0/0 1 ci DATE", "t TIME 10 0/6/0 1 ci TIME", "s TIMESTAMP 11 0/6/0 1 ci TIMESTAMP"}},
    {WIDE, R"({"name":"s","type":"STRING"},{"name":"j","type":"JSON"},{"name":"b","type":"BYTES"},{"name":"o","type":"FOO"})",
     {"s STRING -9 16384/16384/0 1 cs STRING", "j JSON -9 16384/16384/0 1 cs JSON", "b BYTES -3 16384/16384/0 1 ci BYTES",
      "o FOO -9 1/0/0 1 cs FOO"}},
    // A case-insensitive collation, a default value and a range.
    {{}, R"({"name":"n","type":"STRING","collation":"und:ci"},{"name":"m","type":"STRING","collation":"und:cs"},)"
         R"x({"name":"l","type":"DATETIME","defaultValueExpression":"CURRENT_DATETIME()"},)x"
         R"({"name":"r","type":"RANGE","rangeElementType":{"type":"DATE"}})",
     {"n STRING 12 16384/16384/0 1 ci STRING", "m STRING 12 16384/16384/0 1 cs STRING",
      "l DATETIME 93 26/6/0 1 ci DATETIME =CURRENT_DATETIME()", "r RANGE 12 16384/16384/0 1 cs RANGE"}},
};

// Turns each entry into a test of its own, numbered by its position, so inserting an entry in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Schemas, ColumnHelperSchema, ::testing::ValuesIn(SCHEMAS));

// "<message key or text>" of the error, or "ok"; the columns made before it stay. The error's text
// renders from the driver's message file.
std::string SchemaError(const HelperSettings& in_settings, const std::string& in_fields, std::uint16_t& out_count)
{
    // Declared outside the try block so that the columns made before a throw can still be counted.
    DSIResultSetColumns columns;
    std::string outcome = "ok";
    try
    {
        Columns(in_settings, in_fields, columns);
    }
    catch (ErrorException& e)
    {
        outcome = e.GetMessageKeyOrText().GetAsUTF8();
        // Needed only while the message is rendered; the setting is global, so it is cleared again
        // below and later tests don't see this directory.
        OrvexSettingReader::SetSetting("ERRORMESSAGESPATH", ORVEX_MESSAGES_DIR, true);
        SharedPtr<Orvex::DSI::DSIMessageSource> source(new Orvex::DSI::DSIMessageSource(true));
        source->RegisterMessages("OrvexCorvantaODBCMessages", 100);
        const std::string text = e.GetMessageText(*source, "en-US").GetAsUTF8();
        OrvexSettingReader::SetSetting("ERRORMESSAGESPATH", "", true);
        // A percent sign left in the rendered text would point to a placeholder that received no
        // argument.
        EXPECT_EQ(std::string::npos, text.find('%')) << text;
        // Joins both forms, so a test can check them in one string. An error raised with literal
        // text shows the same words on both sides of the bar, as the precision error of 13 does.
        outcome += " | " + text;
    }
    // Set on both paths, so callers can check the count after a refusal as well as after success.
    out_count = columns.GetColumnCount();
    return outcome;
}

// Covers which fields are refused, with what message, and how many columns exist by the time the
// helper throws.
TEST(ColumnHelperSchemaErrors, RefusedFieldsStopTheSchema)
{
    std::uint16_t count = 0;
    EXPECT_EQ("Range column metadata does not contain a type. | [Orvex][Corvanta] (1000526) A RANGE column of the schema "
              "does not name the type of its elements.",
              SchemaError({}, R"({"name":"a","type":"INT64"},{"name":"r","type":"RANGE","rangeElementType":{}})", count));
    // Field a was already a column when the range without an element type was reached.
    EXPECT_EQ(1u, count);
    EXPECT_EQ("Invalid precision value for TIMESTAMP type: 13 | Invalid precision value for TIMESTAMP type: 13",
              SchemaError(PICOS, R"({"name":"t","type":"TIMESTAMP","timestampPrecision":"13"})", count));
    // Position 0 means that the outcome starts with this key; the rest of the message isn't
    // compared.
    EXPECT_EQ(0u, SchemaError({}, R"({"name":"n","type":"NUMERIC","precision":"ten"})", count).find("StrToNumConvFailed"));
    // The counterpart to the refusals: a well-formed field leaves the outcome at "ok".
    EXPECT_EQ("ok", SchemaError({}, R"({"name":"a","type":"INT64"})", count));
    // A field without a name or a type, wherever it stands: left out, it would put the cells of the
    // fields after it into the wrong columns.
    const struct
    {
        HelperSettings m_settings;
        const char* m_fields;
        // The number of columns made before the refusal. With b first and notype second it is 1.
        // In the legacy record it is 0, because the leaf x fails before the well-formed y is
        // reached.
        std::uint16_t m_made;
    } nameless[] = {
        {{}, R"({"name":"a"},{"name":"b","type":"STRING"})", 0},
        {{}, R"({"type":"STRING"},{"name":"b","type":"STRING"})", 0},
        {{}, R"({"name":"b","type":"STRING"},{"name":"notype"})", 1},
        {LEGACY, R"({"name":"r","type":"RECORD","fields":[{"name":"x"},{"name":"y","type":"INT64"}]})", 0},
    };
    for (const auto& c : nameless)
    {
        EXPECT_EQ("VAPIErr | [Orvex][Corvanta] (1000200) REST API error: The schema is malformed: one of its fields "
                  "has no \"name\" or no \"type\".",
                  SchemaError(c.m_settings, c.m_fields, count))
            << c.m_fields;
        EXPECT_EQ(c.m_made, count) << c.m_fields;
    }
    // A document without "schema" or "fields" makes no column.
    for (const char* document : {"{}", "{\"schema\":{}}"})
    {
        VJsonDocument parsed;
        parsed.Parse(document);
        DSIResultSetColumns columns;
        // The call must return without throwing here, since nothing in this loop catches an
        // exception.
        MakeHelper({}).ExtractSchemaAsColumns("p", "d", "t", parsed, columns);
        EXPECT_EQ(0u, columns.GetColumnCount()) << document;
    }
}

// The schema's names are UTF-8 whatever the application's narrow encoding is, nested ones included.
TEST(ColumnHelperSchemaNames, NamesAreReadAsUtf8)
{
    const struct
    {
        HelperSettings m_settings;
        // Each entry reads catalog.schema.table.column/label. In legacy SQL the nested field's
        // path appears in both the column name and the label.
        std::vector<std::string> m_names;
    } cases[] = {
        {{}, {"projé.dätaset.tàble.né/né", "projé.dätaset.tàble.地址/地址"}},
        {LEGACY, {"projé.dätaset.tàble.né/né", "projé.dätaset.tàble.地址.€/地址.€"}},
    };
    // The encoding is a static member shared by the whole process, so the value found here is put
    // back after the loops.
    const EncodingType saved = orvex_wstring::s_appCharEncoding;
    // Latin-1 is the telling case: é is the two bytes C3 A9 in UTF-8, which Latin-1 would read as
    // two characters, and 地址 and € don't exist in it at all. The expected names are the same for
    // both encodings.
    for (const EncodingType appEncoding : {ENC_UTF8, ENC_LATIN1})
    {
        // Has to be set before the document is parsed and the names are extracted, so that the
        // whole conversion runs under it.
        orvex_wstring::s_appCharEncoding = appEncoding;
        for (const auto& c : cases)
        {
            VJsonDocument document;
            document.Parse(R"({"schema":{"fields":[{"name":"né","type":"STRING"},)"
                           R"({"name":"地址","type":"RECORD","fields":[{"name":"€","type":"INT64"}]}]}})");
            DSIResultSetColumns columns;
            MakeHelper(c.m_settings).ExtractSchemaAsColumns("projé", "dätaset", "tàble", document, columns);
            std::vector<std::string> names;
            for (std::uint16_t i = 0; i < columns.GetColumnCount(); ++i)
            {
                orvex_wstring name;
                columns.GetColumn(i)->GetName(name);
                const VColumnMetadata* meta =
                    dynamic_cast<const VColumnMetadata*>(columns.GetColumn(i)->GetColumnMetadata());
                // A fatal check, because the lines below read the names through this pointer.
                ASSERT_NE(nullptr, meta);
                names.push_back(meta->m_catalogName.GetAsUTF8() + "." + meta->m_schemaName.GetAsUTF8() + "." +
                                meta->m_tableName.GetAsUTF8() + "." + name.GetAsUTF8() + "/" +
                                meta->m_label.GetAsUTF8());
            }
            EXPECT_EQ(c.m_names, names) << "encoding " << appEncoding << ", dialect " << c.m_settings.m_dialect;
        }
    }
    orvex_wstring::s_appCharEncoding = saved;
}

// The tags of a procedure-columns row, in result order, as the texts the helper stores.
const Orvex::DSI::DSIOutputMetadataColumnTag ROW_TAGS[] = {
    Orvex::DSI::DSI_PROCEDURE_CAT_COLUMN_TAG, Orvex::DSI::DSI_PROCEDURE_SCHEM_COLUMN_TAG,
    Orvex::DSI::DSI_PROCEDURE_NAME_COLUMN_TAG, Orvex::DSI::DSI_COLUMN_NAME_COLUMN_TAG,
    Orvex::DSI::DSI_COLUMN_TYPE_COLUMN_TAG, Orvex::DSI::DSI_DATA_TYPE_COLUMN_TAG, Orvex::DSI::DSI_TYPE_NAME_COLUMN_TAG,
    Orvex::DSI::DSI_COLUMN_SIZE_COLUMN_TAG, Orvex::DSI::DSI_BUFFER_LENGTH_COLUMN_TAG,
    Orvex::DSI::DSI_DECIMAL_DIGITS_COLUMN_TAG, Orvex::DSI::DSI_NUM_PREC_RADIX_COLUMN_TAG,
    Orvex::DSI::DSI_NULLABLE_COLUMN_TAG, Orvex::DSI::DSI_SQL_DATA_TYPE_COLUMN_TAG,
    Orvex::DSI::DSI_SQL_DATETIME_SUB_COLUMN_TAG, Orvex::DSI::DSI_CHAR_OCTET_LENGTH_COLUMN_TAG,
    Orvex::DSI::DSI_IS_NULLABLE_COLUMN_TAG};

// Runs a routine document through the helper and returns one comma-separated text per argument,
// its values in the order of ROW_TAGS. The default length is a parameter so that a test can go
// past 16 bits.
std::vector<std::string> ProcedureRows(const HelperSettings& in_settings, const std::string& in_routine,
                                       std::uint32_t in_defaultLength = 16384)
{
    VJsonDocument document;
    document.Parse(in_routine.c_str());
    MetadataEngine::V1::VRoutineIdentifier routine("r");
    // The helper fills routine, from which the loop below reads the rows back by index and tag.
    VColumnHelper(nullptr, in_settings.m_dialect, in_defaultLength, in_settings.m_odbc3, in_settings.m_wide, false)
        .ExtractProcedureColumns(document, routine);
    std::vector<std::string> rows;
    for (std::uint32_t i = 0; i < routine.GetColumnCount(); ++i)
    {
        std::string row;
        for (const auto tag : ROW_TAGS)
        {
            // The comma is left out only while the row is still empty. The catalog comes first and
            // is "p" in these tests, so an empty value later on keeps its place: the argument
            // without a name gives "p,d,r,,1,91".
            row += (row.empty() ? "" : ",") + routine.GetColumnValue(i, tag);
        }
        rows.push_back(row);
    }
    return rows;
}

// Mixes the three known modes with a missing one and an unknown one, and includes an argument
// without a name and one without a dataType; each still has to produce its row.
TEST(ColumnHelperRoutines, OneRowPerArgument)
{
    const std::string routine = R"({"routineReference":{"projectId":"p","datasetId":"d","routineId":"r"},"arguments":[)"
        R"({"name":"x","mode":"IN","dataType":{"typeKind":"INT64"}},{"name":"y","mode":"OUT","dataType":{"typeKind":"STRING"}},)"
        R"({"name":"z","mode":"INOUT","dataType":{"typeKind":"FLOAT64"}},{"name":"w","dataType":{"typeKind":"NUMERIC"}},)"
        R"({"name":"a","mode":"IN","dataType":{"typeKind":"ARRAY"}},{"name":"ts","mode":"IN","dataType":{"typeKind":"TIMESTAMP"}},)"
        R"({"mode":"IN","dataType":{"typeKind":"DATE"}},{"name":"t","argumentKind":"ANY_TYPE"},)"
        R"({"name":"q","mode":"SIDEWAYS","dataType":{"typeKind":"BOOL"}}]})";
    // The fifth value is the ODBC parameter kind: IN gives 1, INOUT 2 and OUT 4, a missing mode
    // counts as 1, and SIDEWAYS becomes 0 for unknown. A -1 marks a number that doesn't apply,
    // such as the radix of a STRING. For date-time types the SQL data type is the general code 9
    // and the value after it tells them apart, 1 for DATE and 3 for TIMESTAMP. ANY_TYPE takes its
    // type name from argumentKind and has type code 0. The ARRAY is the one row reported as not
    // nullable, with 0 and NO.
    EXPECT_EQ((std::vector<std::string>{
                  "p,d,r,x,1,-5,INT64,19,20,0,10,1,-5,0,-1,YES",
                  "p,d,r,y,4,12,STRING,16384,16384,-1,-1,1,12,0,16384,YES",
                  "p,d,r,z,2,8,FLOAT64,53,8,9,2,1,8,0,-1,YES",
                  "p,d,r,w,1,2,NUMERIC,38,40,9,10,1,2,0,-1,YES",
                  "p,d,r,a,1,12,ARRAY,16384,16384,-1,-1,0,12,0,16384,NO",
                  "p,d,r,ts,1,93,TIMESTAMP,26,16,6,-1,1,9,3,-1,YES",
                  "p,d,r,,1,91,DATE,10,6,-1,-1,1,9,1,-1,YES",
                  "p,d,r,t,1,0,ANY_TYPE,-1,0,-1,-1,1,0,0,-1,YES",
                  "p,d,r,q,0,-7,BOOL,1,1,-1,-1,1,-7,0,-1,YES"}),
              ProcedureRows({}, routine));
    // ODBC 2 date-time codes, wide varchar, and a default length past 16 bits kept whole.
    const std::string two = R"({"routineReference":{"projectId":"p","datasetId":"d","routineId":"r"},"arguments":[)"
        R"({"name":"ts","dataType":{"typeKind":"TIMESTAMP"}},{"name":"s","dataType":{"typeKind":"STRING"}}]})";
    // Under ODBC 2 only the data type changes, from 93 to 11, while the pair 9 and 3 stays. The
    // length 70000 must appear in the size, the buffer length and the octet length; cut to 16 bits
    // it would read 4464.
    EXPECT_EQ((std::vector<std::string>{"p,d,r,ts,1,11,TIMESTAMP,26,16,6,-1,1,9,3,-1,YES",
                                        "p,d,r,s,1,-9,STRING,70000,70000,-1,-1,1,-9,0,70000,YES"}),
              ProcedureRows({1, false, true, false}, two, 70000));
    // A routine without arguments has no rows.
    EXPECT_TRUE(ProcedureRows({}, R"({"routineReference":{"projectId":"p","datasetId":"d","routineId":"r"}})").empty());
}

} // namespace
