// The argument checks of the catalog functions through the statement: null names (HY009),
// name lengths against the data store's maximums with search-pattern escapes (HY090, 22019),
// the metadata-identifier switch, unsupported catalogs (HYC00) and ODBC 2 against ODBC 3 "%".
#include "StatementTestSupport.h"

#include "CatalogFunctions/CatalogFunctionId.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"

namespace StatementTest {
namespace {

using Orvex::ODBC::CatalogFunctionId;
using Orvex::Support::Variant;
using namespace Orvex::ODBC;

// A name argument: null for nullptr.
Variant Name(const char* in_text)
{
    // A null name and an empty one are different arguments: under the metadata-identifier switch
    // null gives HY009, while "" is accepted.
    return in_text ? Variant(orvex_wstring(in_text)) : Variant(orvex_wstring());
}

std::vector<Variant> Names(std::initializer_list<const char*> in_names)
{
    std::vector<Variant> result;
    for (const char* name : in_names)
    {
        result.push_back(Name(name));
    }
    return result;
}

// Run sends one catalog call and reports how far it got. The property setters act on the
// connection, so a maximum or an escape holds for every statement of the test until it is set
// again, while SetMetadataId acts on one statement.
class CatalogChecks : public StatementFixture
{
protected:
    void SetConnectionProperty(Orvex::DSI::DSIConnPropertyKey in_key, Orvex::Support::AttributeData* in_value)
    {
        Conn().GetDSIConnection()->SetProperty(in_key, in_value);
    }

    void SetMaximum(Orvex::DSI::DSIConnPropertyKey in_key, std::uint16_t in_maximum)
    {
        SetConnectionProperty(in_key, Orvex::Support::AttributeData::MakeNewUInt16AttributeData(in_maximum));
    }

    void SetEscape(const char* in_escape)
    {
        SetConnectionProperty(Orvex::DSI::DSI_CONN_SEARCH_PATTERN_ESCAPE,
            Orvex::Support::AttributeData::MakeNewWStringAttributeData(orvex_wstring(in_escape)));
    }

    // The assertion inside leaves only this helper. A failure is recorded, but the calling test
    // goes on.
    void SetMetadataId(Orvex::ODBC::Statement& io_statement, bool in_on)
    {
        ASSERT_EQ(SQL_SUCCESS, io_statement.SQLSetStmtAttrW(SQL_ATTR_METADATA_ID,
                                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(in_on ? SQL_TRUE : SQL_FALSE)), 0));
    }

    // "" when the checks passed and the data engine was asked; else the first SQLSTATE.
    std::string Run(Orvex::ODBC::Statement& io_statement, CatalogFunctionId in_id, const std::vector<Variant>& in_args)
    {
        // The return code cannot tell a refused argument from a failure after the checks. A longer
        // list of requested metadata tables can, since a call stopped by a check adds nothing to
        // it.
        const std::size_t before = EngineLog::Get().m_metadataTables.size();
        const SQLRETURN rc = Catalog(io_statement, in_id, in_args);
        const bool asked = EngineLog::Get().m_metadataTables.size() > before;
        if (asked)
        {
            // Past the checks: whatever the cursor does with the result is not the point here.
            if (!SQL_SUCCEEDED(rc))
            {
                FreeAndRealloc(io_statement);
            }
            return "";
        }
        // The engine was not asked, so the call must have failed; a success here is reported as a
        // test failure.
        EXPECT_EQ(SQL_ERROR, rc);
        return FirstState(io_statement.GetDiagManager());
    }

    void FreeAndRealloc(Orvex::ODBC::Statement&) {}
};

// One row of a table-driven test. The arguments stand in the order the catalog function takes
// them, and m_state is the text Run must return.
struct CheckCase
{
    const char* m_label;
    CatalogFunctionId m_id;
    std::vector<Variant> m_args;
    bool m_metadataId;
    const char* m_state;
};

TEST_F(CatalogChecks, NullArgumentsAndMetadataIdSwitch)
{
    // With the switch on, a null name is an error; with it off, a null pattern argument is
    // allowed. Primary keys and column privileges need their table name even with it off. Foreign
    // keys need at least one of their two tables, and both once the switch is on.
    const std::vector<CheckCase> cases = {
        {"columns: null column, metadata id", CATALOG_FUNCTION_COLUMNS, Names({"c", "s", "t", nullptr}), true, "HY009"},
        {"columns: null column, patterns", CATALOG_FUNCTION_COLUMNS, Names({"c", "s", "t", nullptr}), false, ""},
        {"columns: null schema, metadata id", CATALOG_FUNCTION_COLUMNS, Names({"c", nullptr, "t", "x"}), true, "HY009"},
        {"tables: null table, metadata id", CATALOG_FUNCTION_TABLES, Names({"c", "s", nullptr, ""}), true, "HY009"},
        {"tables: null table, patterns", CATALOG_FUNCTION_TABLES, Names({"c", "s", nullptr, ""}), false, ""},
        {"tables: null catalog, metadata id", CATALOG_FUNCTION_TABLES, Names({nullptr, "s", "t", ""}), true, "HY009"},
        {"primary keys: null table", CATALOG_FUNCTION_PRIMARY_KEYS, Names({"c", "s", nullptr}), false, "HY009"},
        {"primary keys: null table, metadata id", CATALOG_FUNCTION_PRIMARY_KEYS, Names({"c", "s", nullptr}), true, "HY009"},
        {"foreign keys: both tables null", CATALOG_FUNCTION_FOREIGN_KEYS,
            Names({"c", "s", nullptr, "c", "s", nullptr}), false, "HY009"},
        {"foreign keys: one table null", CATALOG_FUNCTION_FOREIGN_KEYS,
            Names({"c", "s", "pk", "c", "s", nullptr}), false, ""},
        {"foreign keys: one table null, metadata id", CATALOG_FUNCTION_FOREIGN_KEYS,
            Names({"c", "s", "pk", "c", "s", nullptr}), true, "HY009"},
        {"procedures: null procedure, metadata id", CATALOG_FUNCTION_PROCEDURES, Names({"c", "s", nullptr}), true, "HY009"},
        {"procedures: null procedure", CATALOG_FUNCTION_PROCEDURES, Names({"c", "s", nullptr}), false, ""},
        {"column privileges: null table", CATALOG_FUNCTION_COLUMN_PRIVILEGES, Names({"c", "s", nullptr, "x"}), false,
            "HY009"},
        {"type info", CATALOG_FUNCTION_GET_TYPE_INFO, {Variant(static_cast<short>(0))}, false, ""},
    };
    for (const CheckCase& c : cases)
    {
        // A new statement per case keeps the switch and the diagnostics of one case out of the
        // next.
        Orvex::ODBC::Statement& stmt = AllocStatement();
        SetMetadataId(stmt, c.m_metadataId);
        EXPECT_EQ(c.m_state, Run(stmt, c.m_id, c.m_args)) << c.m_label;
        FreeStatement(stmt);
    }
}

TEST_F(CatalogChecks, SpecialColumnsReadPositionsOneToThree)
{
    Orvex::ODBC::Statement& stmt = AllocStatement();
    // Position 0 is the identifier type and positions 4 and 5 are numbers too, so the names sit at
    // 1 to 3. Replacing args[3], the null table, is enough to make the same statement's next call
    // pass.
    std::vector<Variant> args = {Variant(static_cast<short>(SQL_BEST_ROWID)), Name("c"), Name("s"), Name(nullptr),
        Variant(static_cast<short>(0)), Variant(static_cast<short>(1))};
    EXPECT_EQ("HY009", Run(stmt, CATALOG_FUNCTION_SPECIAL_COLUMNS, args));
    args[3] = Name("t");
    EXPECT_EQ("", Run(stmt, CATALOG_FUNCTION_SPECIAL_COLUMNS, args));
}

TEST_F(CatalogChecks, PatternLengthsWithEscapes)
{
    SetMaximum(Orvex::DSI::DSI_CONN_MAX_TABLE_NAME_LEN, 10);
    SetEscape("\\");
    // Twelve code units, pattern length 9.
    const char* pattern = "abc\\_defgh%%";
    struct Case
    {
        const char* m_label;
        const char* m_table;
        bool m_metadataId;
        const char* m_state;
    };
    // An escape and the character after it count as one, and an unescaped "%" counts as nothing:
    // "abc", the escaped "_" and "defgh" give 3 + 1 + 5 = 9. The last case has eight letters and
    // two escaped backslashes, 8 + 2 = 10, which just fits. As an identifier the text counts in
    // full, and 12 exceeds 10.
    const Case cases[] = {
        {"pattern of length 9", pattern, false, ""},
        {"same text as identifier: 12", pattern, true, "HY090"},
        {"ten letters", "abcdefghij", false, ""},
        {"eleven letters", "abcdefghijk", false, "HY090"},
        {"escaped escape counts once", "abcdefgh\\\\\\\\", false, ""},
    };
    for (const Case& c : cases)
    {
        Orvex::ODBC::Statement& stmt = AllocStatement();
        SetMetadataId(stmt, c.m_metadataId);
        EXPECT_EQ(c.m_state, Run(stmt, CATALOG_FUNCTION_TABLES, Names({"c", "s", c.m_table, ""}))) << c.m_label;
        FreeStatement(stmt);
    }
    // Primary keys take no patterns: the escape does not shorten the name.
    Orvex::ODBC::Statement& keys = AllocStatement();
    EXPECT_EQ("HY090", Run(keys, CATALOG_FUNCTION_PRIMARY_KEYS, Names({"c", "s", pattern})));
}

TEST_F(CatalogChecks, MaximumZeroDisablesAndBadEscapeIs22019)
{
    // A maximum of 0 means no limit, so the 29-character table name below passes. No length is
    // measured either, so the two-character escape goes unnoticed.
    for (auto key : {Orvex::DSI::DSI_CONN_MAX_CATALOG_NAME_LEN, Orvex::DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN,
             Orvex::DSI::DSI_CONN_MAX_TABLE_NAME_LEN})
    {
        SetMaximum(key, 0);
    }
    SetEscape("\\\\");
    Orvex::ODBC::Statement& stmt = AllocStatement();
    EXPECT_EQ("", Run(stmt, CATALOG_FUNCTION_TABLES, Names({"c", "s", "a_very_long_table_name_indeed", ""})));

    // One nonzero maximum is enough to bring the escape into play. "t" is far below 40, yet
    // measuring it as a pattern needs a valid escape, hence 22019 and not HY090.
    SetMaximum(Orvex::DSI::DSI_CONN_MAX_TABLE_NAME_LEN, 40);
    Orvex::ODBC::Statement& second = AllocStatement();
    EXPECT_EQ("22019", Run(second, CATALOG_FUNCTION_TABLES, Names({"c", "s", "t", ""})));
    // As identifiers no pattern length is computed: the escape does not matter.
    Orvex::ODBC::Statement& third = AllocStatement();
    SetMetadataId(third, true);
    EXPECT_EQ("", Run(third, CATALOG_FUNCTION_TABLES, Names({"c", "s", "t", ""})));
}

TEST_F(CatalogChecks, NamesTooLongForEachKind)
{
    SetMaximum(Orvex::DSI::DSI_CONN_MAX_CATALOG_NAME_LEN, 3);
    SetMaximum(Orvex::DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN, 3);
    SetMaximum(Orvex::DSI::DSI_CONN_MAX_COLUMN_NAME_LEN, 3);
    SetMaximum(Orvex::DSI::DSI_CONN_MAX_PROCEDURE_NAME_LEN, 3);
    // The maximum itself is allowed: three characters pass and four are refused. "ss%%" has four
    // characters but a pattern length of 2, so it passes.
    const std::vector<CheckCase> cases = {
        {"catalog", CATALOG_FUNCTION_COLUMNS, Names({"cccc", "s", "t", "x"}), false, "HY090"},
        {"schema", CATALOG_FUNCTION_COLUMNS, Names({"c", "ssss", "t", "x"}), false, "HY090"},
        {"schema pattern", CATALOG_FUNCTION_COLUMNS, Names({"c", "ss%%", "t", "x"}), false, ""},
        {"column", CATALOG_FUNCTION_COLUMNS, Names({"c", "s", "t", "xxxx"}), false, "HY090"},
        {"procedure", CATALOG_FUNCTION_PROCEDURES, Names({"c", "s", "pppp"}), false, "HY090"},
        {"all at the maximum", CATALOG_FUNCTION_COLUMNS, Names({"ccc", "sss", "t", "xxx"}), false, ""},
    };
    for (const CheckCase& c : cases)
    {
        Orvex::ODBC::Statement& stmt = AllocStatement();
        EXPECT_EQ(c.m_state, Run(stmt, c.m_id, c.m_args)) << c.m_label;
        FreeStatement(stmt);
    }
}

TEST_F(CatalogChecks, TablesSpecialRequestsReachTheirMetadataTables)
{
    struct Case
    {
        std::vector<Variant> m_args;
        bool m_metadataId;
        int m_table;
    };
    // A lone "%" with the other names empty is a special request, and its position selects the
    // table. With the metadata-identifier switch on, "%" is an ordinary name, so the fourth case
    // ends at the same table as the plain request in the last one.
    const Case cases[] = {
        {Names({"%", "", "", ""}), false, 1},
        {Names({"", "%", "", ""}), false, 2},
        {Names({"", "", "", "%"}), false, 3},
        {Names({"%", "", "", ""}), true, 0},
        {Names({"c", "s", "t", ""}), false, 0},
    };
    for (const Case& c : cases)
    {
        Orvex::ODBC::Statement& stmt = AllocStatement();
        SetMetadataId(stmt, c.m_metadataId);
        EXPECT_EQ("", Run(stmt, CATALOG_FUNCTION_TABLES, c.m_args));
        // Calling back() on an empty vector is undefined, so this has to stop the test first. The
        // last entry belongs to this call, because Run returns "" only after the list has grown.
        ASSERT_FALSE(EngineLog::Get().m_metadataTables.empty());
        EXPECT_EQ(c.m_table, EngineLog::Get().m_metadataTables.back());
        FreeStatement(stmt);
    }
}

TEST_F(CatalogChecks, CatalogsUnsupported)
{
    // Without catalog support a catalog name such as "c" is refused, while an empty one asks for
    // nothing unsupported and passes.
    Orvex::DSI::DSIPropertyUtilities::SetCatalogSupport(Conn().GetDSIConnection(), false);
    Orvex::ODBC::Statement& stmt = AllocStatement();
    EXPECT_EQ("HYC00", Run(stmt, CATALOG_FUNCTION_COLUMNS, Names({"c", "s", "t", "x"})));
    EXPECT_EQ("", Run(stmt, CATALOG_FUNCTION_COLUMNS, Names({"", "s", "t", "x"})));
    // Under ODBC 3 the catalog of SQLTables is a pattern: "%" passes.
    Orvex::ODBC::Statement& tables = AllocStatement();
    EXPECT_EQ("", Run(tables, CATALOG_FUNCTION_TABLES, Names({"%", "s", "t", ""})));
}

// Overriding Version runs the inherited helpers against an ODBC 2 application.
class CatalogChecksOdbc2 : public CatalogChecks
{
protected:
    SQLINTEGER Version() const override { return SQL_OV_ODBC2; }
};

TEST_F(CatalogChecksOdbc2, CatalogPercentIsNotAPattern)
{
    // The same arguments pass under ODBC 3. Here "%" counts as a catalog name, which a data store
    // without catalogs cannot accept.
    Orvex::DSI::DSIPropertyUtilities::SetCatalogSupport(Conn().GetDSIConnection(), false);
    Orvex::ODBC::Statement& stmt = AllocStatement();
    // The ODBC 2 form of HYC00.
    EXPECT_EQ("S1C00", Run(stmt, CATALOG_FUNCTION_TABLES, Names({"%", "s", "t", ""})));
}

} // namespace
} // namespace StatementTest
