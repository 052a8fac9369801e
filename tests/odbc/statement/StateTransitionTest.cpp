// The statement states through the statement's entry methods: return code, SQLSTATE and next
// state for the main roads and the out-of-sequence calls.
#include "StatementTestSupport.h"

namespace StatementTest {
namespace {

// Drives statements through their entry methods and compares the return code, the first SQLSTATE
// and the state name from StateOf after each step. Texts that are to run must first be registered
// with Script, because the scripted engine refuses a text it does not know. Calls made directly on
// the statement probe single rules, while the fixture's ExecDirect and Execute go through the
// connection.
class StateTransition : public StatementFixture
{
};

TEST_F(StateTransition, NewStatementIsS1WithDefaultCursorName)
{
    Orvex::ODBC::Statement& stmt = AllocStatement();
    EXPECT_EQ("S1", StateOf(stmt));
    SQLWCHAR name[64];
    SQLSMALLINT length = 0;
    ASSERT_EQ(SQL_SUCCESS, stmt.SQLGetCursorNameW(name, 64, &length));
    std::string text;
    for (int i = 0; i < length; ++i)
    {
        text += static_cast<char>(name[i]);
    }
    // The default name is SQL_CUR followed by the handle value in decimal: a handle of 0x10 would
    // give SQL_CUR16.
    EXPECT_EQ("SQL_CUR" + std::to_string(reinterpret_cast<SQLULEN>(stmt.GetHandle())), text);
}

TEST_F(StateTransition, S1RefusesWhatNeedsAQuery)
{
    // One statement serves the whole table, so each case has to leave it in S1 for the next one to
    // start from the same place.
    Orvex::ODBC::Statement& stmt = AllocStatement();
    SQLLEN rowCount = 0;
    SQLSMALLINT count = 0;
    struct Case
    {
        const char* m_name;
        // The lambdas capture by reference; stmt, rowCount and count are declared before the table
        // and outlive it.
        std::function<SQLRETURN()> m_call;
        SQLRETURN m_rc;
        const char* m_state;
    };
    const std::vector<Case> cases = {
        {"SQLExecute", [&] { return stmt.SQLExecute(); }, SQL_ERROR, "HY010"},
        {"SQLFetch", [&] { return stmt.SQLFetch(); }, SQL_ERROR, "HY010"},
        {"SQLRowCount", [&] { return stmt.SQLRowCount(&rowCount); }, SQL_ERROR, "HY010"},
        {"SQLNumResultCols", [&] { return stmt.SQLNumResultCols(&count); }, SQL_ERROR, "HY010"},
        {"SQLCloseCursor", [&] { return stmt.SQLCloseCursor(); }, SQL_ERROR, "24000"},
        {"SQLParamData", [&] { return stmt.SQLParamData(nullptr); }, SQL_ERROR, "HY010"},
        {"SQLMoreResults", [&] { return stmt.SQLMoreResults(); }, SQL_NO_DATA, ""},
        {"SQLFreeStmt(7)", [&] { return stmt.SQLFreeStmt(7); }, SQL_ERROR, "HY092"},
        {"SQLExecDirectW length 0", [&] {
             // The buffer is local to the lambda and lives until the call has returned; only the
             // length 0 is invalid, not the pointer.
             std::vector<SQLWCHAR> text = W("x");
             return stmt.SQLExecDirectW(text.data(), 0);
         }, SQL_ERROR, "HY090"},
        {"SQLPrepareW null", [&] { return stmt.SQLPrepareW(nullptr, SQL_NTS); }, SQL_ERROR, "HY009"},
        {"SQLPrepareW length -5", [&] {
             std::vector<SQLWCHAR> text = W("x");
             return stmt.SQLPrepareW(text.data(), -5);
         }, SQL_ERROR, "HY090"},
        {"cursor type", [&] {
             return stmt.SQLSetStmtAttrW(SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
         }, SQL_SUCCESS, ""},
        {"SQLGetData", [&] {
             SQLINTEGER value = 0;
             SQLLEN indicator = 0;
             return stmt.SQLGetData(1, SQL_C_SLONG, &value, 0, &indicator);
         }, SQL_ERROR, "HY010"},
        {"SQLDescribeParam", [&] {
             SQLSMALLINT type = 0;
             return stmt.SQLDescribeParam(1, &type, nullptr, nullptr, nullptr);
         }, SQL_ERROR, "HY010"},
        {"SQLBindCol column 0", [&] {
             SQLINTEGER value = 0;
             return stmt.SQLBindCol(0, SQL_C_SLONG, &value, 0, nullptr);
         }, SQL_ERROR, "HYC00"},
        {"SQLBindCol unbind", [&] { return stmt.SQLBindCol(1, SQL_C_SLONG, nullptr, 0, nullptr); }, SQL_SUCCESS, ""},
        {"SQLFreeStmt unbind", [&] { return stmt.SQLFreeStmt(SQL_UNBIND); }, SQL_SUCCESS, ""},
        {"SQLFreeStmt reset params", [&] { return stmt.SQLFreeStmt(SQL_RESET_PARAMS); }, SQL_SUCCESS, ""},
        {"row number", [&] {
             SQLULEN value = 0;
             return stmt.SQLGetStmtAttrW(SQL_ATTR_ROW_NUMBER, &value, 0, nullptr);
         }, SQL_ERROR, "24000"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_rc, c.m_call()) << c.m_name;
        // An expected "" means no diagnostic record at all. The cursor type case follows a call
        // that left HY090, so it also shows that a new call clears the records of the one before.
        EXPECT_EQ(c.m_state, FirstState(stmt.GetDiagManager())) << c.m_name;
        EXPECT_EQ("S1", StateOf(stmt)) << c.m_name;
    }
}

TEST_F(StateTransition, ExecDirectOfRowCountGoesToS4)
{
    // Registered before ExecDirect, since the engine looks the text up while preparing it. The 3
    // is what SQLRowCount must report below.
    Script("UPDATE t SET a = 1", Script::ROW_COUNT, 3);
    Orvex::ODBC::Statement& stmt = AllocStatement();
    ASSERT_EQ(SQL_SUCCESS, ExecDirect(stmt, "UPDATE t SET a = 1")) << FirstState(stmt.GetDiagManager());
    EXPECT_EQ("S4", StateOf(stmt));
    SQLLEN rowCount = 0;
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLRowCount(&rowCount));
    EXPECT_EQ(3, rowCount);
    // Not prepared: SQLExecute is out of sequence and S4 stays.
    EXPECT_EQ(SQL_ERROR, stmt.SQLExecute());
    EXPECT_EQ("HY010", FirstState(stmt.GetDiagManager()));
    EXPECT_EQ("S4", StateOf(stmt));
    // In S4 a statement has been executed but has no cursor, hence 24000 here where S1 gives HY010
    // for the same call.
    EXPECT_EQ(SQL_ERROR, stmt.SQLFetch());
    EXPECT_EQ("24000", FirstState(stmt.GetDiagManager()));
    // The row count was the only result, so moving on finds nothing more; as the statement was
    // never prepared, it falls back to S1 and not to a prepared state.
    EXPECT_EQ(SQL_NO_DATA, stmt.SQLMoreResults());
    EXPECT_EQ("S1", StateOf(stmt));
}

TEST_F(StateTransition, ExecDirectFailureLeavesS1WithoutQuery)
{
    // EXECUTE_ERROR lets the prepare step of ExecDirect succeed and fails in Execute, so the
    // statement already has a query to drop when the error arrives.
    Script("BAD", Script::EXECUTE_ERROR);
    Script("UPDATE t SET a = 1", Script::ROW_COUNT, 1);
    Orvex::ODBC::Statement& stmt = AllocStatement();
    EXPECT_EQ(SQL_ERROR, ExecDirect(stmt, "BAD"));
    EXPECT_EQ("S1", StateOf(stmt));
    EXPECT_EQ(nullptr, stmt.GetQueryManager());
    // The failed text must not block the statement: the same object runs another text straight
    // afterwards.
    EXPECT_EQ(SQL_SUCCESS, ExecDirect(stmt, "UPDATE t SET a = 1"));
    EXPECT_EQ("S4", StateOf(stmt));
}

TEST_F(StateTransition, PrepareExecuteAndCloseRoads)
{
    // The 0 is the row count, which a RESULT_SET script does not use; the two rows carry their id
    // as text.
    Script("SELECT id FROM t", Script::RESULT_SET, 0, {{std::string("1")}, {std::string("2")}});
    Orvex::ODBC::Statement& stmt = AllocStatement();
    ASSERT_EQ(SQL_SUCCESS, Prepare(stmt, "SELECT id FROM t")) << FirstState(stmt.GetDiagManager());
    const std::string prepared = StateOf(stmt);
    // In ODBC, S2 means prepared without a result set and S3 prepared with one. Either is accepted
    // here, and the value is kept to compare with after the refused calls.
    EXPECT_TRUE(("S2" == prepared) || ("S3" == prepared)) << prepared;
    // Cursor attributes cannot change once prepared.
    EXPECT_EQ(SQL_ERROR, stmt.SQLSetStmtAttrW(SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0));
    EXPECT_EQ("HY011", FirstState(stmt.GetDiagManager()));
    // A null text on re-prepare keeps the prepared query.
    EXPECT_EQ(SQL_ERROR, stmt.SQLPrepareW(nullptr, SQL_NTS));
    EXPECT_EQ("HY009", FirstState(stmt.GetDiagManager()));
    EXPECT_EQ(prepared, StateOf(stmt));

    const SQLRETURN rc = Execute(stmt);
    // SQL_SUCCEEDED also accepts SQL_SUCCESS_WITH_INFO, so a warning from the execution does not
    // end the test.
    ASSERT_TRUE(SQL_SUCCEEDED(rc)) << FirstState(stmt.GetDiagManager()) << FirstMessage(stmt.GetDiagManager());
    const std::string executed = StateOf(stmt);
    EXPECT_TRUE(("S5" == executed) || ("S4" == executed)) << executed;
    // The cursor checks make sense only with an open cursor; when the execution ends in S4 they
    // are skipped and the test ends here.
    if ("S5" == executed)
    {
        EXPECT_TRUE(stmt.HasCursor());
        SQLINTEGER value = 0;
        SQLLEN indicator = 0;
        // Nothing fetched yet.
        EXPECT_EQ(SQL_ERROR, stmt.SQLGetData(1, SQL_C_SLONG, &value, 0, &indicator));
        EXPECT_EQ("24000", FirstState(stmt.GetDiagManager()));
        EXPECT_EQ(SQL_ERROR, stmt.SQLSetStmtAttrW(SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0));
        EXPECT_EQ("24000", FirstState(stmt.GetDiagManager()));
        // The base data store does not allow an open cursor to be abandoned.
        EXPECT_EQ(SQL_ERROR, ExecDirect(stmt, "SELECT id FROM t"));
        EXPECT_EQ("24000", FirstState(stmt.GetDiagManager()));
        EXPECT_EQ("S5", StateOf(stmt));
        EXPECT_EQ(SQL_SUCCESS, stmt.SQLCloseCursor());
        // Closing the cursor keeps the prepared query, so the statement returns to S3 and not to
        // S1.
        EXPECT_EQ("S3", StateOf(stmt));
        EXPECT_FALSE(stmt.HasCursor());
    }
}

TEST_F(StateTransition, SetCursorNameRules)
{
    Orvex::ODBC::Statement& stmt = AllocStatement();
    Orvex::ODBC::Statement& other = AllocStatement();
    struct Case
    {
        const char* m_name;
        SQLRETURN m_rc;
        const char* m_state;
    };
    // The reserved prefixes SQL_CUR and SQLCUR are matched with their case and only at the start
    // of the name: "sql_cur1" and "MY_SQL_CUR" both pass. The last row must succeed, because its
    // name is the one the checks after the loop use.
    const Case cases[] = {
        {"SQL_CURSOR1", SQL_ERROR, "34000"},
        {"SQLCURX", SQL_ERROR, "34000"},
        {"sql_cur1", SQL_SUCCESS, ""},
        {"MY_SQL_CUR", SQL_SUCCESS, ""},
    };
    for (const Case& c : cases)
    {
        std::vector<SQLWCHAR> name = W(c.m_name);
        EXPECT_EQ(c.m_rc, stmt.SQLSetCursorNameW(name.data(), SQL_NTS)) << c.m_name;
        EXPECT_EQ(c.m_state, FirstState(stmt.GetDiagManager())) << c.m_name;
    }
    EXPECT_EQ("MY_SQL_CUR", stmt.GetCursorName().GetAsUTF8());
    std::vector<SQLWCHAR> taken = W("MY_SQL_CUR");
    // Both statements belong to the same connection, where a cursor name must be unique, so the
    // second one is refused with 3C000.
    EXPECT_EQ(SQL_ERROR, other.SQLSetCursorNameW(taken.data(), SQL_NTS));
    EXPECT_EQ("3C000", FirstState(other.GetDiagManager()));
}

} // namespace
} // namespace StatementTest
