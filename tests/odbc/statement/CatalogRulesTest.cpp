// The rules of the catalog checks and the statement that need no data store: pattern lengths
// with escapes, filter escaping, the function table, the cursor-defining attributes and the
// field identifiers SQLColAttribute refuses.
#include "CatalogFunctions/CatalogFunctionInfo.h"
#include "CatalogFunctions/CatalogFunctionUtilities.h"
#include "Exceptions/ODBCInternalException.h"
#include "Statement/Statement.h"
#include "Statement/StatementLogNames.h"
#include "Statement/StatementState.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::ODBC::CatalogFunctionId;
using Orvex::ODBC::CatalogFunctionInfo;
using Orvex::ODBC::CatalogFunctionUtilities;
using Orvex::Support::orvex_wstring;

namespace {

// Brings the library's wide strings down to std::string, so that the assertions compare with plain
// literals and print readable text on failure.
std::string Utf8(const orvex_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

// A percent sign counts nothing and an underscore counts one. An escape and the wildcard or escape
// after it count one together, while an escape before another character, or at the end, counts for
// itself: "\x" gives 2 and "ab\" gives 3. The last row shows that the escape is the caller's
// choice: a, $% and b make 3.
TEST(CatalogPatternLength, CountsEscapesAndWildcards)
{
    struct Case
    {
        const char* m_pattern;
        const char* m_escape;
        int m_length;
    };
    const Case cases[] = {
        // Three letters, escaped underscore, five letters, two percent signs: 12 units, length 9.
        {"abc\\_defgh%%", "\\", 9},
        {"", "\\", 0},
        {"%", "\\", 0},
        {"_", "\\", 1},
        {"a_b", "\\", 3},
        {"\\\\", "\\", 1},
        {"\\%", "\\", 1},
        {"\\x", "\\", 2},
        {"ab\\", "\\", 3},
        {"a$%b", "$", 3},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_length,
            CatalogFunctionUtilities::GetActualLength(orvex_wstring(c.m_pattern), orvex_wstring(c.m_escape)))
            << c.m_pattern;
    }
}

// The two wrong escapes are the empty string and, once the C++ literal is read, a string of two
// backslashes.
TEST(CatalogPatternLength, EscapeOfOtherThanOneCharacterIs22019)
{
    for (const char* escape : {"", "\\\\"})
    {
        try
        {
            // The result is dropped because only the throw matters. FAIL is reached when nothing
            // was thrown, and it leaves the test at once, so the second escape is then not tried.
            CatalogFunctionUtilities::GetActualLength(orvex_wstring("abc"), orvex_wstring(escape));
            FAIL() << "no error for escape '" << escape << "'";
        }
        catch (const Orvex::Support::ErrorException& e)
        {
            EXPECT_EQ(Orvex::Support::DIAG_INVALID_ESC_CHAR, e.GetStateKey());
            EXPECT_EQ("InvalidArgumentValue", Utf8(e.GetMessageKeyOrText()));
        }
    }
}

// The order shows in the second line: in a\_b the backslash is doubled first and the underscore
// then gets its own, which makes three backslashes. The other way round the backslash added for
// the underscore would be doubled too, which makes four.
TEST(CatalogNullFilter, EscapesTheEscapeFirstThenTheWildcards)
{
    EXPECT_EQ("my\\_cat\\%", Utf8(CatalogFunctionUtilities::EscapeFilter(orvex_wstring("my_cat%"), orvex_wstring("\\"))));
    EXPECT_EQ("a\\\\\\_b", Utf8(CatalogFunctionUtilities::EscapeFilter(orvex_wstring("a\\_b"), orvex_wstring("\\"))));
    EXPECT_EQ("plain", Utf8(CatalogFunctionUtilities::EscapeFilter(orvex_wstring("plain"), orvex_wstring("\\"))));
    // A null filter comes back null, not as an empty string.
    EXPECT_TRUE(CatalogFunctionUtilities::EscapeFilter(orvex_wstring(), orvex_wstring("\\")).IsNull());
}

// The array index is the function's identifier, so the names must stay in the order of the
// CatalogFunctionId values 0 to 13. The metadata table's identifier is expected to have the same
// number.
TEST(CatalogFunctionTable, NamesAndMetadataTables)
{
    const CatalogFunctionInfo& info = CatalogFunctionInfo::GetInstance();
    const char* const names[] = {"SQLTables", "SQLTables (catalogs)", "SQLTables (schemas)", "SQLTables (table types)",
        "SQLTablePrivileges", "SQLColumns", "SQLColumnPrivileges", "SQLForeignKeys", "SQLPrimaryKeys",
        "SQLSpecialColumns", "SQLStatistics", "SQLProcedures", "SQLProcedureColumns", "SQLGetTypeInfo"};
    for (int id = 0; id < 14; ++id)
    {
        EXPECT_STREQ(names[id], info.GetString(static_cast<CatalogFunctionId>(id)));
        EXPECT_EQ(id, static_cast<int>(info.GetDSIMetadataTableIdForCatalogFunctionId(static_cast<CatalogFunctionId>(id))));
    }
    // 14 is the first value past the table and must throw.
    EXPECT_THROW(info.GetDSIMetadataTableIdForCatalogFunctionId(static_cast<CatalogFunctionId>(14)),
        Orvex::ODBC::ODBCInternalException);
}

// The answer hangs on the function and the column together: column 2 takes a pattern for SQLTables
// but not for the column privileges or the primary keys.
TEST(CatalogPatternArguments, TableOfPatternColumns)
{
    using Orvex::ODBC::CATALOG_FUNCTION_COLUMNS;
    using Orvex::ODBC::CATALOG_FUNCTION_COLUMN_PRIVILEGES;
    using Orvex::ODBC::CATALOG_FUNCTION_PRIMARY_KEYS;
    using Orvex::ODBC::CATALOG_FUNCTION_TABLES;
    EXPECT_TRUE(CatalogFunctionUtilities::SupportsSearchPattern(CATALOG_FUNCTION_TABLES, 1));
    EXPECT_TRUE(CatalogFunctionUtilities::SupportsSearchPattern(CATALOG_FUNCTION_TABLES, 2));
    // The catalog of SQLTables is a pattern only under ODBC 3, which the table does not say.
    EXPECT_FALSE(CatalogFunctionUtilities::SupportsSearchPattern(CATALOG_FUNCTION_TABLES, 0));
    EXPECT_TRUE(CatalogFunctionUtilities::SupportsSearchPattern(CATALOG_FUNCTION_COLUMNS, 10));
    EXPECT_FALSE(CatalogFunctionUtilities::SupportsSearchPattern(CATALOG_FUNCTION_COLUMN_PRIVILEGES, 2));
    EXPECT_TRUE(CatalogFunctionUtilities::SupportsSearchPattern(CATALOG_FUNCTION_COLUMN_PRIVILEGES, 10));
    EXPECT_FALSE(CatalogFunctionUtilities::SupportsSearchPattern(CATALOG_FUNCTION_PRIMARY_KEYS, 2));
}

TEST(StatementRules, CursorDefiningAttributes)
{
    // The range starts below the negative attributes and runs past 12, so the neighbours of each
    // listed value are checked as well.
    for (SQLINTEGER attribute = -5; attribute < 40; ++attribute)
    {
        const bool expected = (-2 == attribute) || (-1 == attribute) || (6 == attribute) || (7 == attribute) ||
                              (10 == attribute) || (12 == attribute);
        EXPECT_EQ(expected, Orvex::ODBC::Statement::IsSpecialAttrToSetOnStmt(attribute)) << attribute;
    }
    // This attribute's number lies far beyond the loop's range, so it gets a check of its own.
    EXPECT_FALSE(Orvex::ODBC::Statement::IsSpecialAttrToSetOnStmt(SQL_ATTR_METADATA_ID));
}

TEST(StatementRules, ColAttributeRefusesFiveFields)
{
    for (SQLUSMALLINT field : {21, 26, 34, 1007, 1099})
    {
        EXPECT_FALSE(Orvex::ODBC::StatementState::IsSQLColAttributeField(field)) << field;
    }
    for (SQLUSMALLINT field : {1, 2, 6, 1001, 1003, 1011, 1013})
    {
        EXPECT_TRUE(Orvex::ODBC::StatementState::IsSQLColAttributeField(field)) << field;
    }
}

// A number the tables don't know yields a fixed text, not a null pointer. The two tables are
// separate: 7 is unknown as a field identifier although it is a statement attribute in the
// cursor-defining list above.
TEST(StatementRules, LogNames)
{
    using Orvex::ODBC::StatementLogNames;
    EXPECT_STREQ("SQL_DESC_COUNT", StatementLogNames::GetColAttrString(1001));
    EXPECT_STREQ("SQL_DESC_DATA_SOURCE_TYPE", StatementLogNames::GetColAttrString(16385));
    EXPECT_STREQ("Unknown FieldIdentifier", StatementLogNames::GetColAttrString(7));
    EXPECT_STREQ("SQL_ATTR_CURSOR_SENSITIVITY", StatementLogNames::GetStmtAttrString(-2));
    EXPECT_STREQ("SQL_ROWSET_SIZE", StatementLogNames::GetStmtAttrString(9));
    EXPECT_STREQ("Unknown Attribute", StatementLogNames::GetStmtAttrString(10015));
}

} // namespace
