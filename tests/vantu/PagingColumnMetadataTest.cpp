// What the column helper keeps of each result schema field for the page fetcher's cells: nesting,
// repetition, range element type, timestamp precision and the schema text, and the SQL type.
#include "Source/Core/VantuSettings.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/IColumn.h"
#include "Source/DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Support/ErrorException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <string>

using namespace Orvex::Support;
using namespace Orvex::Vantu;

namespace {

// The first three members are the input, the rest what the column must then show. Rows in FIELDS
// fill them by position, so a member added or moved here shifts the meaning of each row.
struct FieldCase
{
    const char* m_field;     // one schema field
    bool m_picos;            // EnableTimestampPicos
    std::int32_t m_dialect;  // SQLDialect
    // A repeated field reports ARRAY here whatever its element type; the element type then shows
    // in m_schema.
    const char* m_typeName;  // the column's type name
    std::int16_t m_sqlType;
    bool m_nested;           // RECORD, STRUCT or ARRAY
    bool m_repeated;
    // Empty unless the field is a RANGE, which itself does not count as nested.
    const char* m_range;
    // 0 when no precision was read. The rows give it as a JSON string, under either
    // "timestampPrecision" or "precision".
    std::int16_t m_precision;
    // For a plain field its type name, for a repeated scalar the element's type (STRING for an
    // array of STRING), for a repeated RECORD the field's whole JSON text. The unrepeated STRUCT
    // row, with dialect 0 and no subfields, expects it empty.
    const char* m_schema;
};

const FieldCase FIELDS[] = {
    {"{\"name\":\"i\",\"type\":\"INTEGER\",\"mode\":\"NULLABLE\"}", false, 1, "INT64", SQL_BIGINT, false, false, "", 0,
     "INTEGER"},
    {"{\"name\":\"a\",\"type\":\"STRING\",\"mode\":\"REPEATED\"}", false, 1, "ARRAY", SQL_VARCHAR, true, true, "", 0,
     "STRING"},
    {"{\"name\":\"s\",\"type\":\"RECORD\",\"mode\":\"REPEATED\",\"fields\":[{\"name\":\"x\",\"type\":\"BOOL\"}]}", false,
     1, "ARRAY", SQL_VARCHAR, true, true, "", 0,
     "{\"name\":\"s\",\"type\":\"RECORD\",\"mode\":\"REPEATED\",\"fields\":[{\"name\":\"x\",\"type\":\"BOOL\"}]}"},
    {"{\"name\":\"s\",\"type\":\"STRUCT\",\"fields\":[]}", false, 0, "STRUCT", SQL_VARCHAR, true, false, "", 0, ""},
    {"{\"name\":\"r\",\"type\":\"RANGE\",\"rangeElementType\":{\"type\":\"DATETIME\"}}", false, 1, "RANGE", SQL_VARCHAR,
     false, false, "DATETIME", 0, "RANGE"},
    {"{\"name\":\"t\",\"type\":\"TIMESTAMP\",\"timestampPrecision\":\"12\"}", true, 1, "TIMESTAMP_PICOS", SQL_VARCHAR,
     false, false, "", 12, "TIMESTAMP_PICOS"},
    {"{\"name\":\"t\",\"type\":\"TIMESTAMP\",\"precision\":\"9\",\"mode\":\"REPEATED\"}", true, 1, "ARRAY", SQL_VARCHAR,
     true, true, "", 9, "TIMESTAMP_PICOS"},
    // Without EnableTimestampPicos the precision is not read.
    {"{\"name\":\"t\",\"type\":\"TIMESTAMP\",\"timestampPrecision\":\"12\"}", false, 1, "TIMESTAMP", SQL_TYPE_TIMESTAMP,
     false, false, "", 0, "TIMESTAMP"},
};

// Serves both TEST_P and TEST_F; a TEST_F body must not call GetParam(), as it has no parameter.
class PagingColumnMetadata : public ::testing::TestWithParam<FieldCase>
{
protected:
    // A new instance for each test, dropped in TearDown, so no state passes between tests through
    // the singleton.
    void SetUp() override { SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities()); }
    void TearDown() override { SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance(); }
};

// Runs one field through the column helper and leaves the resulting column in io_columns. Errors
// are not caught here: the precision test relies on them reaching it.
void Extract(const std::string& in_field, bool in_picos, std::int32_t in_dialect,
             Orvex::DSI::DSIResultSetColumns& io_columns)
{
    VantuSettings settings;
    settings.m_enableTimestampPicos = in_picos;
    settings.m_sqlDialect = in_dialect;
    VJsonDocument document;
    // The field becomes the only entry of a minimal answer's schema, hence exactly one column for
    // the caller.
    const std::string text = "{\"schema\":{\"fields\":[" + in_field + "]}}";
    document.Parse(text.c_str());
    VColumnHelperFactory::InitializeFactory().CreateNewColumnHelper(nullptr, settings).ExtractSchemaAsColumns("p", "d", "t", document, io_columns);
}

TEST_P(PagingColumnMetadata, FieldBecomesItsCellDescription)
{
    const FieldCase& c = GetParam();
    Orvex::DSI::DSIResultSetColumns columns;
    Extract(c.m_field, c.m_picos, c.m_dialect, columns);
    // Must stop the test on a wrong count, since GetColumn(0) comes next.
    ASSERT_EQ(1u, columns.GetColumnCount());
    Orvex::DSI::IColumn* column = columns.GetColumn(0);
    EXPECT_EQ(c.m_typeName, column->GetMetadata()->GetTypeName().GetAsUTF8()) << c.m_field;
    EXPECT_EQ(c.m_sqlType, column->GetMetadata()->GetSqlType()) << c.m_field;
    // The fields checked below are read through the derived class, so the helper must have
    // attached a VColumnMetadata and not just the base type.
    const VColumnMetadata* metadata = dynamic_cast<const VColumnMetadata*>(column->GetColumnMetadata());
    ASSERT_NE(nullptr, metadata);
    EXPECT_EQ(c.m_nested, metadata->m_isNested) << c.m_field;
    EXPECT_EQ(c.m_repeated, metadata->m_isRepeated) << c.m_field;
    EXPECT_EQ(c.m_range, metadata->m_rangeElementType) << c.m_field;
    EXPECT_EQ(c.m_precision, metadata->m_timestampPrecision) << c.m_field;
    EXPECT_EQ(c.m_schema, metadata->m_schema) << c.m_field;
    // A copy keeps the class and the fields.
    std::unique_ptr<Orvex::DSI::DSIColumnMetadata> copy(metadata->Clone());
    // Null if Clone() made only a base-class copy.
    const VColumnMetadata* kept = dynamic_cast<const VColumnMetadata*>(copy.get());
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(metadata->m_schema, kept->m_schema);
    EXPECT_EQ(metadata->m_timestampPrecision, kept->m_timestampPrecision);
}

// Each row runs as a test of its own, numbered from 0 in the order of FIELDS.
INSTANTIATE_TEST_SUITE_P(Fields, PagingColumnMetadata, ::testing::ValuesIn(FIELDS));

// 12 passes in FIELDS, so 13 is the first value past the limit. The picos setting must be on:
// without it the precision is not read.
TEST_F(PagingColumnMetadata, PrecisionAboveTwelveIsRefused)
{
    Orvex::DSI::DSIResultSetColumns columns;
    try
    {
        Extract("{\"name\":\"t\",\"type\":\"TIMESTAMP\",\"timestampPrecision\":\"13\"}", true, 1, columns);
        // Reached only when Extract returns normally; without it a missing error would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    }
    catch (const ErrorException& error)
    {
        EXPECT_EQ("Invalid precision value for TIMESTAMP type: 13", error.GetMessageKeyOrText().GetAsUTF8());
    }
}

} // namespace
