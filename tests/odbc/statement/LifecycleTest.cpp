// Freeing statements in every reachable state and with their connection, the end of a
// transaction by cursor behaviour, and the cursor states' fetch road.
#include "StatementTestSupport.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplRowDescriptor.h"

#include <cstring>
#include <thread>

namespace StatementTest {
namespace {

// Fixture that reaches each statement state by real ODBC calls instead of setting the state, so a
// test starts from whatever those calls leave behind. NeedData derives from it and adds texts with
// parameters.
class Lifecycle : public StatementFixture
{
protected:
    void SetUp() override
    {
        StatementFixture::SetUp();
        // InState runs these two texts, so its results depend on them. The update counts 2 rows
        // and opens no cursor. The query yields the rows "1" and "2", so a statement in S6 has one
        // row left to fetch before SQL_NO_DATA.
        Script("UPDATE t SET a = 1", Script::ROW_COUNT, 2);
        Script("SELECT id FROM t", Script::RESULT_SET, 0, {{std::string("1")}, {std::string("2")}});
    }

    // A statement brought to the named state.
    Orvex::ODBC::Statement& InState(const std::string& in_state)
    {
        // Each call allocates a new statement, which the caller frees or leaves to the teardown. A
        // name that no branch matches, such as "S1", gives the statement just as allocated. The
        // suffix "p" marks the route, not another state: "S4p" is S4 reached through SQLPrepare
        // and SQLExecute, which matters once the statement is closed, because a prepared one keeps
        // its query.
        Orvex::ODBC::Statement& stmt = AllocStatement();
        if ("S2" == in_state || "S3" == in_state)
        {
            EXPECT_EQ(SQL_SUCCESS, Prepare(stmt, "UPDATE t SET a = 1"));
        }
        else if ("S4" == in_state)
        {
            EXPECT_EQ(SQL_SUCCESS, ExecDirect(stmt, "UPDATE t SET a = 1")) << FirstMessage(stmt.GetDiagManager());
        }
        else if ("S4p" == in_state)
        {
            EXPECT_EQ(SQL_SUCCESS, Prepare(stmt, "UPDATE t SET a = 1"));
            EXPECT_TRUE(SQL_SUCCEEDED(Execute(stmt)));
        }
        else if ("S5" == in_state)
        {
            // SQL_SUCCEEDED also accepts SQL_SUCCESS_WITH_INFO, so a warning from opening the
            // cursor does not fail the setup.
            EXPECT_TRUE(SQL_SUCCEEDED(ExecDirect(stmt, "SELECT id FROM t")));
        }
        else if ("S5p" == in_state)
        {
            EXPECT_EQ(SQL_SUCCESS, Prepare(stmt, "SELECT id FROM t"));
            EXPECT_TRUE(SQL_SUCCEEDED(Execute(stmt)));
        }
        else if ("S6" == in_state)
        {
            EXPECT_TRUE(SQL_SUCCEEDED(ExecDirect(stmt, "SELECT id FROM t")));
            // One fetch puts the cursor on the first of the two rows.
            EXPECT_TRUE(SQL_SUCCEEDED(stmt.SQLFetch()));
        }
        else if ("S7" == in_state)
        {
            EXPECT_TRUE(SQL_SUCCEEDED(ExecDirect(stmt, "SELECT id FROM t")));
            SQLULEN rows = 0;
            SQLUSMALLINT statuses[4];
            // SQLExtendedFetch, not SQLFetch, leads to S7. It takes its row count and status array
            // as arguments, so both can be locals of this branch.
            EXPECT_TRUE(SQL_SUCCEEDED(stmt.SQLExtendedFetch(SQL_FETCH_NEXT, 0, &rows, statuses)));
        }
        return stmt;
    }

    void SetCommitBehaviour(std::uint16_t in_behaviour)
    {
        // The property belongs to the connection, not to a statement, so it stays in force for
        // later statements until it is set again.
        Conn().GetDSIConnection()->SetProperty(Orvex::DSI::DSI_CONN_CURSOR_COMMIT_BEHAVIOR,
            Orvex::Support::AttributeData::MakeNewUInt16AttributeData(in_behaviour));
    }
};

TEST_F(Lifecycle, FreeInEveryStateLosesNothing)
{
    for (const char* state : {"S1", "S2", "S4", "S4p", "S5", "S5p", "S6", "S7"})
    {
        // The statement is freed before the next one is made, so the connection's cursor check
        // below speaks of this one alone.
        Orvex::ODBC::Statement& stmt = InState(state);
        EXPECT_EQ(SQL_SUCCESS, FreeStatement(stmt)) << state;
        EXPECT_FALSE(Conn().HasOpenCursors()) << state;
    }
}

TEST_F(Lifecycle, FreeingTheConnectionTakesItsStatements)
{
    // Nothing is freed in this loop: six statements pile up on one connection, and those in S5, S6
    // and S7 hold open cursors.
    for (const char* state : {"S1", "S2", "S4", "S5", "S6", "S7"})
    {
        InState(state);
    }
    EXPECT_TRUE(Conn().HasOpenCursors());
    // The fixture's teardown disconnects and frees the connection with all its statements.
}

// Two cursors are open at once and closed one by one, by two different calls. The connection must
// still report an open cursor after the first close, so a plain flag cleared by any close would
// fail here.
TEST_F(Lifecycle, CursorCountFollowsTheStates)
{
    Orvex::ODBC::Statement& first = InState("S5");
    Orvex::ODBC::Statement& second = InState("S6");
    EXPECT_TRUE(Conn().HasOpenCursors());
    EXPECT_EQ(SQL_SUCCESS, first.SQLCloseCursor());
    EXPECT_EQ("S1", StateOf(first));
    EXPECT_TRUE(Conn().HasOpenCursors());
    EXPECT_EQ(SQL_SUCCESS, second.SQLFreeStmt(SQL_CLOSE));
    EXPECT_EQ("S1", StateOf(second));
    EXPECT_FALSE(Conn().HasOpenCursors());
}

TEST_F(Lifecycle, EndTransactionByCursorBehaviour)
{
    struct Case
    {
        // m_from is a name for InState and may carry the "p" suffix, while m_to is compared with
        // StateOf and so is a plain state. m_flag is passed on as the second argument of
        // EndTransaction.
        const char* m_from;
        std::uint16_t m_behaviour;
        bool m_flag;
        const char* m_to;
    };
    // SQL_CB_DELETE drops the prepared query as well, so S2 and S5p both end in S1. SQL_CB_CLOSE
    // ends the result but keeps a prepared query: S4p returns to S2 and S5p to S3, while S4 and
    // S6, made by SQLExecDirect, have nothing to return to and go to S1. SQL_CB_PRESERVE changes
    // nothing. With the flag set, SQL_CB_CLOSE gives S4 for both S4p and S6.
    const Case cases[] = {
        {"S1", SQL_CB_DELETE, false, "S1"},
        {"S2", SQL_CB_DELETE, false, "S1"},
        {"S2", SQL_CB_CLOSE, false, "S2"},
        {"S2", SQL_CB_PRESERVE, false, "S2"},
        {"S4", SQL_CB_DELETE, false, "S1"},
        {"S4", SQL_CB_CLOSE, false, "S1"},
        {"S4p", SQL_CB_CLOSE, false, "S2"},
        {"S4p", SQL_CB_CLOSE, true, "S4"},
        {"S4p", SQL_CB_PRESERVE, false, "S4"},
        {"S5", SQL_CB_DELETE, false, "S1"},
        {"S5p", SQL_CB_DELETE, false, "S1"},
        {"S6", SQL_CB_CLOSE, false, "S1"},
        {"S5p", SQL_CB_CLOSE, false, "S3"},
        {"S6", SQL_CB_CLOSE, true, "S4"},
        {"S6", SQL_CB_PRESERVE, false, "S6"},
    };
    for (const Case& c : cases)
    {
        // Set before the statement is allocated, so that its whole life runs under the behaviour
        // of its case.
        SetCommitBehaviour(c.m_behaviour);
        Orvex::ODBC::Statement& stmt = InState(c.m_from);
        const std::string from = StateOf(stmt);
        EXPECT_EQ(SQL_SUCCESS, stmt.EndTransaction(SQL_COMMIT, c.m_flag)) << c.m_from;
        EXPECT_EQ(c.m_to, StateOf(stmt)) << c.m_from << " behaviour " << c.m_behaviour << " flag " << c.m_flag;
        // This is the only statement on the connection, so the connection's answer has to equal
        // the statement's own.
        EXPECT_EQ(stmt.HasCursor(), Conn().HasOpenCursors()) << c.m_from;
        // Without this, a cursor preserved in one case would still count as open in the next.
        FreeStatement(stmt);
    }
    Orvex::ODBC::Statement& stmt = InState("S4");
    // 7 is neither SQL_COMMIT nor SQL_ROLLBACK. The bad completion type is refused before the
    // state is touched, so the statement stays in S4.
    EXPECT_EQ(SQL_ERROR, stmt.EndTransaction(7, false));
    EXPECT_EQ("HY000", FirstState(stmt.GetDiagManager()));
    EXPECT_EQ("S4", StateOf(stmt));
}

TEST_F(Lifecycle, FetchRoadThroughTheCursorStates)
{
    Orvex::ODBC::Statement& stmt = InState("S5");
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    // In S5 the cursor is open but stands before the first row, so there is no current row to
    // read: 24000.
    EXPECT_EQ(SQL_ERROR, stmt.SQLGetData(1, SQL_C_SLONG, &value, 0, &indicator));
    EXPECT_EQ("24000", FirstState(stmt.GetDiagManager()));
    // Only SQL_FETCH_NEXT: the raised error leaves S5.
    EXPECT_EQ(SQL_ERROR, stmt.SQLFetchScroll(SQL_FETCH_PRIOR, 0));
    EXPECT_EQ("HY106", FirstState(stmt.GetDiagManager()));
    EXPECT_EQ("S5", StateOf(stmt));
    // Positioning within a rowset needs a fetched rowset as well, so SQLSetPos fails for the same
    // reason as SQLGetData above.
    EXPECT_EQ(SQL_ERROR, stmt.SQLSetPos(1, SQL_POSITION, SQL_LOCK_NO_CHANGE));
    EXPECT_EQ("24000", FirstState(stmt.GetDiagManager()));

    EXPECT_TRUE(SQL_SUCCEEDED(stmt.SQLFetch()));
    EXPECT_EQ("S6", StateOf(stmt));
    // Once SQLFetch has moved the cursor, SQLExtendedFetch may not be mixed in on the same result:
    // HY010 instead of S7.
    EXPECT_EQ(SQL_ERROR, stmt.SQLExtendedFetch(SQL_FETCH_NEXT, 0, nullptr, nullptr));
    EXPECT_EQ("HY010", FirstState(stmt.GetDiagManager()));
    std::vector<SQLWCHAR> name = W("C1");
    // A cursor cannot be renamed while it is open.
    EXPECT_EQ(SQL_ERROR, stmt.SQLSetCursorNameW(name.data(), SQL_NTS));
    EXPECT_EQ("24000", FirstState(stmt.GetDiagManager()));
    // This reads the second and last scripted row; the fetch after it finds the end. SQL_NO_DATA
    // does not close the cursor, so the state is still S6.
    EXPECT_TRUE(SQL_SUCCEEDED(stmt.SQLFetch()));
    EXPECT_EQ(SQL_NO_DATA, stmt.SQLFetch());
    EXPECT_EQ("S6", StateOf(stmt));
    // After a fetch that found no row there is nothing to read.
    EXPECT_EQ(SQL_ERROR, stmt.SQLGetData(1, SQL_C_SLONG, &value, 0, &indicator));
    EXPECT_EQ("24000", FirstState(stmt.GetDiagManager()));
    // There is no second result. Asking for one discards the current result, and as the statement
    // came from SQLExecDirect it falls back to S1.
    EXPECT_EQ(SQL_NO_DATA, stmt.SQLMoreResults());
    EXPECT_EQ("S1", StateOf(stmt));
}

// SQLGetData into no buffer: HY009, as the driver managers refuse it, whatever the C type and
// length, and the indicator is left alone; the column then reads as it reads without them.
TEST_F(Lifecycle, GetDataWithoutATargetIsRefused)
{
    Orvex::ODBC::Statement& stmt = InState("S6");
    // 7 is a marker that each refused call must leave in place; a driver that stored a length or
    // SQL_NULL_DATA before checking the target would overwrite it.
    SQLLEN indicator = 7;
    // The zero lengths matter: a null target is refused even when the caller offers no room, so it
    // does not serve as a way to ask for the length of the data.
    const struct
    {
        SQLSMALLINT m_type;
        SQLLEN m_length;
    } cases[] = {{SQL_C_CHAR, 64}, {SQL_C_WCHAR, 64}, {SQL_C_BINARY, 16}, {SQL_C_BINARY, 0}, {SQL_C_CHAR, 0},
                 {SQL_C_SLONG, 4}, {SQL_C_DEFAULT, 64}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(SQL_ERROR, stmt.SQLGetData(1, c.m_type, nullptr, c.m_length, &indicator)) << c.m_type;
        EXPECT_EQ("HY009", FirstState(stmt.GetDiagManager())) << c.m_type << " " << c.m_length;
        EXPECT_EQ(7, indicator) << c.m_type;
    }
    char buffer[8] = {};
    // SQL_SUCCESS with the full value shows that the refused calls consumed nothing of the column.
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLGetData(1, SQL_C_CHAR, buffer, sizeof(buffer), &indicator));
    // A second statement on the same row, with no refused calls before its read, gives the value
    // to compare with.
    Orvex::ODBC::Statement& other = InState("S6");
    char first[8] = {};
    SQLLEN length = 0;
    EXPECT_EQ(SQL_SUCCESS, other.SQLGetData(1, SQL_C_CHAR, first, sizeof(first), &length));
    // SQLGetData stores the byte length without the terminator, so each string is cut to its own
    // indicator: for the value "1" that is one character.
    EXPECT_EQ(std::string(first, static_cast<std::size_t>(length)),
        std::string(buffer, static_cast<std::size_t>(indicator)));
}

TEST_F(Lifecycle, S4Refusals)
{
    Orvex::ODBC::Statement& stmt = InState("S4");
    // The calls below write to these locals through lambdas that capture by reference, so they are
    // declared before the table and live as long as it does.
    SQLSMALLINT type = 0;
    SQLLEN numeric = 0;
    struct Case
    {
        const char* m_name;
        std::function<SQLRETURN()> m_call;
        SQLRETURN m_rc;
        const char* m_state;
    };
    // The calls run in turn on one statement, so each must leave S4 intact for the next. The
    // column count is the one call that succeeds: an update has zero columns, which is a valid
    // answer, while the name of column 1 needs a result set and gives 07005.
    const std::vector<Case> cases = {
        {"SQLDescribeColW", [&] { return stmt.SQLDescribeColW(1, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr); },
            SQL_ERROR, "24000"},
        {"SQLColAttributeW name", [&] { return stmt.SQLColAttributeW(1, SQL_DESC_NAME, nullptr, 0, nullptr, &numeric); },
            SQL_ERROR, "07005"},
        {"SQLColAttributeW count", [&] { return stmt.SQLColAttributeW(0, SQL_DESC_COUNT, nullptr, 0, nullptr, &numeric); },
            SQL_SUCCESS, ""},
        {"SQLCloseCursor", [&] { return stmt.SQLCloseCursor(); }, SQL_ERROR, "24000"},
        {"SQLDescribeParam", [&] { return stmt.SQLDescribeParam(1, &type, nullptr, nullptr, nullptr); }, SQL_ERROR, "HY010"},
        {"SQLPutData", [&] { return stmt.SQLPutData(nullptr, 0); }, SQL_ERROR, "HY010"},
        {"cursor type", [&] {
             return stmt.SQLSetStmtAttrW(SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
         }, SQL_ERROR, "24000"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_rc, c.m_call()) << c.m_name;
        // For the successful call the expected state is empty, which also shows that the refusal
        // before it left no record behind.
        EXPECT_EQ(c.m_state, FirstState(stmt.GetDiagManager())) << c.m_name;
        EXPECT_EQ("S4", StateOf(stmt)) << c.m_name;
    }
    // The successful count query reports zero columns for an update.
    EXPECT_EQ(0, numeric);
    // A statement made by SQLExecDirect closes to S1 and loses its query.
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLFreeStmt(SQL_CLOSE));
    EXPECT_EQ("S1", StateOf(stmt));
    EXPECT_EQ(nullptr, stmt.GetQueryManager());
}

TEST_F(Lifecycle, PreparedStatementFailuresAndReExecution)
{
    // The two texts fail at different points: the first is accepted by prepare and fails in
    // execute, the second fails in prepare itself.
    Script("FAILS LATER", Script::EXECUTE_ERROR);
    Script("REFUSED", Script::PREPARE_ERROR);
    Orvex::ODBC::Statement& stmt = AllocStatement();
    ASSERT_EQ(SQL_SUCCESS, Prepare(stmt, "FAILS LATER"));
    // The state after the prepare is recorded instead of written out, so the test asks only that a
    // failed execution returns to it.
    const std::string prepared = StateOf(stmt);
    EXPECT_EQ(SQL_ERROR, Execute(stmt));
    EXPECT_EQ(prepared, StateOf(stmt));
    // The second failure has to come from the data store again, not from a lost query: the
    // prepared text survives a failed execution.
    EXPECT_EQ(SQL_ERROR, Execute(stmt));
    EXPECT_EQ(prepared, StateOf(stmt));
    // Re-preparing a text the data store refuses loses the old query: S1.
    EXPECT_EQ(SQL_ERROR, Prepare(stmt, "REFUSED"));
    EXPECT_EQ("S1", StateOf(stmt));
    // In S1 there is no prepared query left to run, so SQLExecute is out of sequence.
    EXPECT_EQ(SQL_ERROR, Execute(stmt));
    EXPECT_EQ("HY010", FirstState(stmt.GetDiagManager()));

    // Two executions of a prepared update in a row.
    ASSERT_EQ(SQL_SUCCESS, Prepare(stmt, "UPDATE t SET a = 1"));
    EXPECT_TRUE(SQL_SUCCEEDED(Execute(stmt)));
    EXPECT_EQ("S4", StateOf(stmt));
    // An update opens no cursor, so it can be executed again from S4 without a close in between.
    EXPECT_TRUE(SQL_SUCCEEDED(Execute(stmt)));
    EXPECT_EQ("S4", StateOf(stmt));
    // Argument errors of a re-prepare leave S4 as it was.
    EXPECT_EQ(SQL_ERROR, stmt.SQLPrepareW(nullptr, SQL_NTS));
    EXPECT_EQ("HY009", FirstState(stmt.GetDiagManager()));
    EXPECT_EQ("S4", StateOf(stmt));
    // Closing a prepared statement keeps its query and gives S2; the same call in S4Refusals gives
    // S1, as that statement was made by SQLExecDirect.
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLFreeStmt(SQL_CLOSE));
    EXPECT_EQ("S2", StateOf(stmt));
}

} // namespace
} // namespace StatementTest

namespace StatementTest {
namespace {

// A row count is as wide as SQLLEN: 64 bits keep every count a result can hold but 2^63 and
// more; a 32-bit build reports a count beyond 2^31 - 1 as unknown. An unknown count comes with a
// warning that gives it.
TEST_F(Lifecycle, RowCountsAreAsWideAsSqlLen)
{
    // The expected values follow the width of SQLLEN in the build under test, so one table serves
    // 32-bit and 64-bit builds.
    const bool wide = (8 == sizeof(SQLLEN));
    // The counts sit on both sides of each limit. 2147483647 fits either width; 2147483648 is
    // reported as it stands with 64 bits and as -1 with 32. 9223372036854775808 is one more than a
    // signed 64-bit value can hold and is -1 in both.
    const struct
    {
        std::uint64_t m_count;
        long long m_reported;
    } cases[] = {
        {2147483647ULL, 2147483647LL},
        {2147483648ULL, wide ? 2147483648LL : -1},
        {4294967296ULL, wide ? 4294967296LL : -1},
        {5000000000ULL, wide ? 5000000000LL : -1},
        {9223372036854775807ULL, wide ? 9223372036854775807LL : -1},
        {9223372036854775808ULL, -1},
    };
    Orvex::ODBC::Statement& stmt = AllocStatement();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_count);
        // The count is part of the text, so each case has a script of its own, for example "UPDATE
        // 2147483648".
        const std::string text = "UPDATE " + std::to_string(c.m_count);
        Script(text, Script::ROW_COUNT, c.m_count);
        ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect(stmt, text)));
        SQLLEN rowCount = 0;
        SQLLEN diagCount = 0;
        // Record 0 is the diagnostic header. It is read before SQLRowCount, which is a further
        // call on the statement and leaves diagnostics of its own, as the 01000 check below shows.
        EXPECT_EQ(SQL_SUCCESS, stmt.GetDiagManager().SQLGetDiagFieldW(0, SQL_DIAG_ROW_COUNT, &diagCount, 0, nullptr));
        EXPECT_EQ(c.m_reported, static_cast<long long>(diagCount));
        EXPECT_EQ((-1 == c.m_reported) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS, stmt.SQLRowCount(&rowCount));
        EXPECT_EQ(c.m_reported, static_cast<long long>(rowCount));
        if (-1 == c.m_reported)
        {
            EXPECT_EQ("01000", FirstState(stmt.GetDiagManager()));
        }
        // The rounds share one statement, so it has to be closed before the next execution; a
        // failure here ends the test because later rounds would start from the wrong state.
        ASSERT_EQ(SQL_SUCCESS, stmt.SQLFreeStmt(SQL_CLOSE));
    }
}

TEST_F(Lifecycle, DescribingAResultSet)
{
    Orvex::ODBC::Statement& stmt = InState("S5");
    SQLSMALLINT count = 0;
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLNumResultCols(&count));
    EXPECT_EQ(1, count);
    SQLLEN numeric = 0;
    SQLSMALLINT stringLength = 0;
    // SQL_DESC_COUNT describes the whole result, so the column number given does not matter: asked
    // with column 1, it answers with the number of columns.
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLColAttributeW(1, SQL_DESC_COUNT, nullptr, 0, &stringLength, &numeric));
    EXPECT_EQ(1, numeric);
    EXPECT_EQ(4, stringLength);
    // SQL_DESC_ALLOC_TYPE is a field of a descriptor, not an attribute of a column, so the
    // identifier itself is refused.
    EXPECT_EQ(SQL_ERROR, stmt.SQLColAttributeW(1, SQL_DESC_ALLOC_TYPE, nullptr, 0, nullptr, &numeric));
    EXPECT_EQ("HY091", FirstState(stmt.GetDiagManager()));
    SQLWCHAR name[32];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLDescribeColW(1, name, 32, &nameLength, &type, &size, &digits, &nullable));
    // The length is in characters, not bytes; a two-character name takes more than two bytes in
    // SQLWCHAR.
    EXPECT_EQ(2, nameLength);
    EXPECT_EQ(SQL_INTEGER, type);
    EXPECT_EQ(SQL_NULLABLE, nullable);
    // The result has one column, so 2 is just past the end. The failed call leaves the cursor as
    // it was, in S5.
    EXPECT_EQ(SQL_ERROR, stmt.SQLDescribeColW(2, name, 32, &nameLength, &type, &size, &digits, &nullable));
    EXPECT_EQ("07009", FirstState(stmt.GetDiagManager()));
    EXPECT_EQ("S5", StateOf(stmt));
}

// Statements with two data-at-execution text parameters, entered through SQLExecDirect or
// through SQLPrepare and SQLExecute.
class NeedData : public Lifecycle
{
protected:
    void SetUp() override
    {
        Lifecycle::SetUp();
        // The last argument is the number of parameters, 2 for each text. The "broken" insert
        // fails only when it is executed, so its whole data exchange runs first and the error
        // comes from the SQLParamData that starts the execution.
        Script("INSERT INTO t VALUES (?, ?)", Script::ROW_COUNT, 1, {}, 2);
        Script("SELECT id FROM t WHERE a = ? AND b = ?", Script::RESULT_SET, 0, {{std::string("7")}}, 2);
        Script("INSERT INTO broken VALUES (?, ?)", Script::EXECUTE_ERROR, 1, {}, 2);
    }

    // Binds both parameters as data at execution; their tokens are 1 and 2.
    void Bind(Orvex::ODBC::Statement& io_stmt)
    {
        for (SQLUSMALLINT param = 1; param <= 2; ++param)
        {
            // The pointer bound here is not an address of data but a token that SQLParamData hands
            // back to say which value it wants: for parameter 2 it returns 2. A failed assertion
            // returns from Bind alone, not from the test that called it.
            ASSERT_EQ(SQL_SUCCESS, io_stmt.SQLBindParameter(param, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0,
                reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(param)), 0, &m_indicator))
                << FirstMessage(io_stmt.GetDiagManager());
        }
    }

    // A statement in S8 by the route "direct" or "prepared"; out_leave is where leaving goes.
    Orvex::ODBC::Statement& Enter(const std::string& in_route, const std::string& in_sql, std::string& out_leave)
    {
        Orvex::ODBC::Statement& stmt = AllocStatement();
        // The bindings are made before either route begins and belong to the statement, so they
        // are in place when the execution looks for values.
        Bind(stmt);
        SQLRETURN rc = SQL_ERROR;
        if ("direct" == in_route)
        {
            // A direct execution has no prepared query to fall back to, so leaving the exchange
            // ends in S1.
            out_leave = "S1";
            rc = ExecDirect(stmt, in_sql);
        }
        else
        {
            EXPECT_EQ(SQL_SUCCESS, Prepare(stmt, in_sql)) << FirstState(stmt.GetDiagManager()) << " "
                                                          << FirstMessage(stmt.GetDiagManager());
            // The state after the prepare is where a prepared statement returns to. It depends on
            // the text: S3 for the query, whose prepare describes a result.
            out_leave = StateOf(stmt);
            rc = Execute(stmt);
        }
        // These checks are not fatal, because the fatal kind cannot be used in a function that
        // returns a value.
        EXPECT_EQ(SQL_NEED_DATA, rc) << in_route << " " << FirstMessage(stmt.GetDiagManager());
        EXPECT_EQ("S8", StateOf(stmt)) << in_route;
        return stmt;
    }

    std::uint32_t InNeedData()
    {
        // The connection reports both counts through output arguments, and the asynchronous one is
        // dropped. The result covers all statements of the connection, not just one.
        std::uint32_t async = 0;
        std::uint32_t needData = 0;
        Conn().HasStatementsInAsyncOrNeedData(async, needData);
        return needData;
    }

    SQLRETURN Put(Orvex::ODBC::Statement& io_stmt, const char* in_chunk)
    {
        // The length is given without the terminator, so "" is sent as a chunk of zero bytes,
        // which is not the same as a null value. The cast is needed because SQLPutData takes a
        // pointer to non-const data.
        return io_stmt.SQLPutData(const_cast<char*>(in_chunk), static_cast<SQLLEN>(std::strlen(in_chunk)));
    }

    // Bind passes the address of this member, and the driver reads it at each execution, so it has
    // to outlive the bindings. Its value is not changed, so a second execution asks for the data
    // again.
    SQLLEN m_indicator = SQL_DATA_AT_EXEC;
};

TEST_F(NeedData, RoadThroughS8S9S10)
{
    struct Case
    {
        const char* m_route;
        const char* m_sql;
        const char* m_end;
    };
    // The end depends on the text alone: the insert ends in S4 and the query in S5, by either
    // route.
    const Case cases[] = {
        {"direct", "INSERT INTO t VALUES (?, ?)", "S4"},
        {"prepared", "INSERT INTO t VALUES (?, ?)", "S4"},
        {"direct", "SELECT id FROM t WHERE a = ? AND b = ?", "S5"},
        {"prepared", "SELECT id FROM t WHERE a = ? AND b = ?", "S5"},
    };
    for (const Case& c : cases)
    {
        const std::string label = std::string(c.m_route) + " " + c.m_sql;
        std::string leave;
        Orvex::ODBC::Statement& stmt = Enter(c.m_route, c.m_sql, leave);
        EXPECT_EQ(1u, InNeedData()) << label;
        // A null token pointer: nothing is written, the state moves on.
        EXPECT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr)) << label;
        EXPECT_EQ("S9", StateOf(stmt)) << label;
        // The first chunk moves S9 to S10; the later ones add to the same value and stay in S10,
        // the empty one included.
        for (const char* chunk : {"ab", "cd", "", "ef"})
        {
            EXPECT_EQ(SQL_SUCCESS, Put(stmt, chunk)) << label << " " << FirstMessage(stmt.GetDiagManager());
            EXPECT_EQ("S10", StateOf(stmt)) << label;
        }
        SQLPOINTER token = nullptr;
        // This call closes the first value and asks for the second, so the token is 2 and the
        // state is S9 again, with no chunk yet sent for it.
        EXPECT_EQ(SQL_NEED_DATA, stmt.SQLParamData(&token)) << label;
        EXPECT_EQ(2u, reinterpret_cast<SQLULEN>(token)) << label;
        EXPECT_EQ("S9", StateOf(stmt)) << label;
        EXPECT_EQ(SQL_SUCCESS, Put(stmt, "x")) << label;
        EXPECT_EQ(1u, InNeedData()) << label;
        // No parameter is left to ask for, so this SQLParamData runs the statement and returns the
        // result of the execution. Only now does the connection stop counting it as waiting.
        EXPECT_TRUE(SQL_SUCCEEDED(stmt.SQLParamData(&token))) << label << " " << FirstMessage(stmt.GetDiagManager());
        EXPECT_EQ(c.m_end, StateOf(stmt)) << label;
        EXPECT_EQ(0u, InNeedData()) << label;
        // Starting at -1, so that a call that succeeds without writing the count is noticed: the
        // insert must give 0 and the query 1.
        SQLSMALLINT columns = -1;
        EXPECT_EQ(SQL_SUCCESS, stmt.SQLNumResultCols(&columns)) << label;
        EXPECT_EQ(("S5" == std::string(c.m_end)) ? 1 : 0, columns) << label;
        EXPECT_EQ("S5" == std::string(c.m_end), Conn().HasOpenCursors()) << label;
        EXPECT_EQ(SQL_SUCCESS, FreeStatement(stmt)) << label;
    }
}

TEST_F(NeedData, LeavingWithoutExecuting)
{
    // How the statement leaves need data, from each of S8, S9 and S10, by each route.
    struct Case
    {
        const char* m_route;
        const char* m_from;
        const char* m_how;
    };
    // The second column is the state the loop brings the statement to before it leaves. "null
    // after data" from S9 therefore sends its own first chunk, since the rule it tests needs one.
    const Case cases[] = {
        {"direct", "S8", "cancel"}, {"direct", "S9", "cancel"}, {"direct", "S10", "cancel"},
        {"prepared", "S8", "cancel"}, {"prepared", "S9", "cancel"}, {"prepared", "S10", "cancel"},
        {"direct", "S10", "failed execution"}, {"prepared", "S10", "failed execution"},
        {"direct", "S9", "null after data"}, {"prepared", "S10", "null after data"},
        {"prepared", "S9", "negative length"}, {"direct", "S9", "null pointer with a length"},
    };
    for (const Case& c : cases)
    {
        const std::string label = std::string(c.m_route) + " " + c.m_from + " " + c.m_how;
        const bool fails = ("failed execution" == std::string(c.m_how));
        std::string leave;
        Orvex::ODBC::Statement& stmt =
            Enter(c.m_route, fails ? "INSERT INTO broken VALUES (?, ?)" : "INSERT INTO t VALUES (?, ?)", leave);
        if ("S8" != std::string(c.m_from))
        {
            ASSERT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr)) << label;
        }
        if ("S10" == std::string(c.m_from))
        {
            ASSERT_EQ(SQL_SUCCESS, Put(stmt, "ab")) << label;
        }
        // Checked first, so that a case cannot pass by leaving from a state other than the one it
        // names.
        ASSERT_EQ(c.m_from, StateOf(stmt)) << label;
        ASSERT_EQ(1u, InNeedData()) << label;
        SQLRETURN rc = SQL_SUCCESS;
        const char* expected = "";
        if ("cancel" == std::string(c.m_how))
        {
            // A cancel between calls is a normal way out: it succeeds and leaves no diagnostic,
            // hence the empty expected state.
            rc = stmt.SQLCancel();
            EXPECT_EQ(SQL_SUCCESS, rc) << label;
        }
        else if (fails)
        {
            // The statement is in S10 for the first value. This call moves on to the second, and
            // the SQLParamData after its chunk starts the execution, which is where the scripted
            // error 42000 appears.
            ASSERT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr)) << label;
            ASSERT_EQ(SQL_SUCCESS, Put(stmt, "cd")) << label;
            EXPECT_EQ(SQL_ERROR, stmt.SQLParamData(nullptr)) << label;
            expected = "42000";
        }
        else if ("null after data" == std::string(c.m_how))
        {
            if ("S9" == std::string(c.m_from))
            {
                ASSERT_EQ(SQL_SUCCESS, Put(stmt, "ab")) << label;
            }
            // A value already begun in pieces cannot turn into a null, so SQL_NULL_DATA is
            // accepted only as the sole piece.
            EXPECT_EQ(SQL_ERROR, stmt.SQLPutData(nullptr, SQL_NULL_DATA)) << label;
            expected = "HY020";
        }
        else if ("negative length" == std::string(c.m_how))
        {
            // -7 is neither SQL_NTS nor SQL_NULL_DATA, the negative lengths with a meaning here.
            EXPECT_EQ(SQL_ERROR, stmt.SQLPutData(const_cast<char*>("ab"), -7)) << label;
            expected = "HY090";
        }
        else
        {
            // A null pointer can stand for no data or a null value, but not for four bytes.
            EXPECT_EQ(SQL_ERROR, stmt.SQLPutData(nullptr, 4)) << label;
            expected = "HY009";
        }
        EXPECT_EQ(expected, FirstState(stmt.GetDiagManager())) << label << " " << FirstMessage(stmt.GetDiagManager());
        // A failure ends the exchange just as a cancel does, and goes to the same state.
        EXPECT_EQ(leave, StateOf(stmt)) << label;
        EXPECT_EQ(0u, InNeedData()) << label;
        // Out of need data: a further chunk is out of sequence; a prepared statement runs again.
        EXPECT_EQ(SQL_ERROR, Put(stmt, "ab")) << label;
        EXPECT_EQ("HY010", FirstState(stmt.GetDiagManager())) << label;
        if ("prepared" == std::string(c.m_route))
        {
            // The prepared query and the bindings outlive the abandoned exchange, so executing
            // asks for the first value anew. The statement is then freed while it waits, and the
            // count must drop to zero again.
            EXPECT_EQ(SQL_NEED_DATA, Execute(stmt)) << label;
            EXPECT_EQ("S8", StateOf(stmt)) << label;
        }
        EXPECT_EQ(SQL_SUCCESS, FreeStatement(stmt)) << label;
        EXPECT_EQ(0u, InNeedData()) << label;
    }
}

// A prepared query whose prepare described its result leaves need data for S3.
TEST_F(NeedData, LeavingAPreparedQueryWithMetadataGoesToS3)
{
    const std::string sql = "SELECT id FROM t WHERE a = ? AND b = ?";
    for (const char* from : {"S8", "S9", "S10"})
    {
        // Each state is left twice: by a cancel, and by a bad chunk where the state takes chunks
        // at all.
        for (const bool cancel : {true, false})
        {
            std::string leave;
            Orvex::ODBC::Statement& stmt = Enter("prepared", sql, leave);
            EXPECT_EQ("S3", leave);
            if ("S8" != std::string(from))
            {
                ASSERT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr)) << from;
            }
            if ("S10" == std::string(from))
            {
                ASSERT_EQ(SQL_SUCCESS, Put(stmt, "ab")) << from;
            }
            if (cancel)
            {
                EXPECT_EQ(SQL_SUCCESS, stmt.SQLCancel()) << from;
            }
            else if ("S8" == std::string(from))
            {
                // S8 has no chunk to fail; the sequence is simply refused.
                EXPECT_EQ(SQL_ERROR, Put(stmt, "ab"));
                // A chunk out of sequence is refused without ending the exchange, unlike the bad
                // length below, which does end it. That is why a cancel is still needed here.
                EXPECT_EQ("S8", StateOf(stmt));
                EXPECT_EQ(SQL_SUCCESS, stmt.SQLCancel());
            }
            else
            {
                EXPECT_EQ(SQL_ERROR, stmt.SQLPutData(const_cast<char*>("ab"), -7)) << from;
            }
            EXPECT_EQ("S3", StateOf(stmt)) << from << " cancel " << cancel;
            EXPECT_EQ(0u, InNeedData());
            SQLSMALLINT columns = 0;
            // The description made by the prepare is still there: one column is reported although
            // nothing was executed.
            EXPECT_EQ(SQL_SUCCESS, stmt.SQLNumResultCols(&columns));
            EXPECT_EQ(1, columns);
            EXPECT_EQ(SQL_SUCCESS, FreeStatement(stmt));
        }
    }
}

// SQLCancel from another thread while SQLPutData is inside the data store: the data store is
// told, the chunk and the state stand, and the next call goes on with the sequence.
TEST_F(NeedData, CancelWhileAChunkIsPushed)
{
    std::string leave;
    Orvex::ODBC::Statement& stmt = Enter("prepared", "INSERT INTO t VALUES (?, ?)", leave);
    ASSERT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr));
    // -100 means that no cancel has been made yet. The value is atomic because the cancelling
    // thread writes it.
    std::atomic<int> cancelled{-100};
    EngineLog::Get().m_onPushedChunk = [&]() {
        // The hook runs again for the later chunk "cd"; this check keeps the cancel to the first
        // one.
        if (-100 == cancelled)
        {
            std::thread canceller([&]() { cancelled = stmt.SQLCancel(); });
            // The join is inside the hook, so SQLCancel has to finish while SQLPutData is still in
            // the data store. If it waited for the lock held by the pushing call, the two threads
            // would block each other and the test would hang.
            canceller.join();
        }
    };
    EXPECT_EQ(SQL_SUCCESS, Put(stmt, "ab")) << FirstMessage(stmt.GetDiagManager());
    EXPECT_EQ(SQL_SUCCESS, cancelled.load());
    // The data store was told of the cancel exactly once, although SQLPutData itself still
    // succeeded.
    EXPECT_EQ(1, EngineLog::Get().m_cancels.load());
    EXPECT_EQ("S10", StateOf(stmt));
    EXPECT_EQ(1u, InNeedData());
    // The pending cancel is cleared by the next cancelable call, which carries on.
    EXPECT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr)) << FirstMessage(stmt.GetDiagManager());
    EXPECT_EQ(SQL_SUCCESS, Put(stmt, "cd"));
    EXPECT_TRUE(SQL_SUCCEEDED(stmt.SQLParamData(nullptr))) << FirstMessage(stmt.GetDiagManager());
    EXPECT_EQ("S4", StateOf(stmt));
    EXPECT_EQ(0u, InNeedData());
}

// None of the four descriptors of a statement taking data-at-execution values can be changed
// (HY010) in S8, S9 or S10, nor from another thread while a chunk is pushed; the exchange goes on
// with the values sent, and afterwards each descriptor takes the changes as before.
TEST_F(NeedData, DescriptorsRefuseChangesUntilTheDataIsIn)
{
    std::string leave;
    Orvex::ODBC::Statement& stmt = Enter("prepared", "SELECT id FROM t WHERE a = ? AND b = ?", leave);
    // Its APD is the source for the copies. This statement awaits no data, so a refusal can only
    // be due to the target.
    Orvex::ODBC::Statement& other = AllocStatement();
    struct Target
    {
        const char* m_name;
        Orvex::ODBC::Descriptor* m_descriptor;
        // The answer to count, record and copy when no data is awaited.
        const char* m_idle;
    };
    const Target targets[] = {
        {"APD", stmt.GetCurrentAPD(), ""},
        {"ARD", stmt.GetCurrentARD(), ""},
        {"IPD", stmt.GetIPD(), ""},
        {"IRD", stmt.GetIRD(), "HY016"},
    };
    SQLUSMALLINT statuses[4] = {};
    // The order is shared with the names below and with the loops from COUNT to STATUS_ARRAY, so a
    // new change belongs before STATUS_ARRAY, with its name at the same index.
    enum Change { COUNT, RECORD, COPY, STATUS_ARRAY };
    const char* const names[] = {"count", "record", "copy", "status array"};
    // Makes one change and returns its code. The diagnostics are left on the descriptor, not on
    // the statement, which is why the callers read them from there.
    const auto change = [&](Orvex::ODBC::Descriptor& io_descriptor, int in_change) -> SQLRETURN {
        switch (in_change)
        {
            case COUNT:
                return io_descriptor.SQLSetDescFieldW(0, SQL_DESC_COUNT, nullptr, 0);
            case RECORD:
                // SQL_C_LONG and SQL_INTEGER alike.
                return io_descriptor.SQLSetDescRec(1, SQL_INTEGER, 0, 4, 0, 0, nullptr, nullptr, nullptr);
            case COPY:
                return io_descriptor.SQLCopyDesc(other.GetCurrentAPD());
            default:
                return io_descriptor.SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, statuses, 0);
        }
    };
    // Tries all 16 pairs of descriptor and change, and checks after each that the statement has
    // not moved, so one call covers a whole state.
    const auto refusedEverywhere = [&](const std::string& in_state) {
        for (const Target& target : targets)
        {
            for (int c = COUNT; c <= STATUS_ARRAY; ++c)
            {
                const std::string label = in_state + " " + target.m_name + " " + names[c];
                EXPECT_EQ(SQL_ERROR, change(*target.m_descriptor, c)) << label;
                EXPECT_EQ("HY010", FirstState(target.m_descriptor->GetDiagManager())) << label;
                EXPECT_EQ(in_state, StateOf(stmt)) << label;
            }
        }
    };
    refusedEverywhere("S8");
    ASSERT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr));
    refusedEverywhere("S9");
    // The IPD's lock is the statement's call lock, which the pushing call holds.
    SQLRETURN fromThread = SQL_SUCCESS;
    std::thread changer;
    EngineLog::Get().m_onPushedChunk = [&]() {
        // Starts the thread once and does not wait for it here: its call has to wait for the lock
        // that the pushing call holds, so a join inside the hook would not return.
        if (!changer.joinable())
        {
            changer = std::thread([&]() { fromThread = change(*stmt.GetIPD(), COUNT); });
        }
    };
    EXPECT_EQ(SQL_SUCCESS, Put(stmt, "ab")) << FirstMessage(stmt.GetDiagManager());
    // Shows that the hook ran; joining a thread that was not started would throw.
    ASSERT_TRUE(changer.joinable());
    changer.join();
    // The hook refers to locals of this test, and after the join the thread is no longer joinable,
    // so the next chunk would start another one.
    EngineLog::Get().m_onPushedChunk = nullptr;
    // Read only after the join, when the thread can no longer write it. The call got the lock once
    // the chunk was in, found the statement in S10 and was refused.
    EXPECT_EQ(SQL_ERROR, fromThread);
    EXPECT_EQ("HY010", FirstState(stmt.GetIPD()->GetDiagManager()));
    refusedEverywhere("S10");
    SQLPOINTER token = nullptr;
    ASSERT_EQ(SQL_NEED_DATA, stmt.SQLParamData(&token)) << FirstMessage(stmt.GetDiagManager());
    // The token for the second parameter is intact, so none of the refused changes, such as a
    // count of 0, reached the bindings.
    EXPECT_EQ(2u, reinterpret_cast<SQLULEN>(token));
    EXPECT_EQ(SQL_SUCCESS, Put(stmt, "x"));
    EXPECT_TRUE(SQL_SUCCEEDED(stmt.SQLParamData(&token))) << FirstMessage(stmt.GetDiagManager());
    EXPECT_EQ("S5", StateOf(stmt));
    for (const Target& target : targets)
    {
        for (int c = COUNT; c <= STATUS_ARRAY; ++c)
        {
            const std::string label = std::string(target.m_name) + " " + names[c];
            // With the data in, the status array is accepted by all four descriptors, and only the
            // IRD still refuses the other changes, now with its own HY016.
            const std::string expected = (STATUS_ARRAY == c) ? "" : target.m_idle;
            EXPECT_EQ(expected.empty() ? SQL_SUCCESS : SQL_ERROR, change(*target.m_descriptor, c)) << label;
            if (!expected.empty())
            {
                EXPECT_EQ(expected, FirstState(target.m_descriptor->GetDiagManager())) << label;
            }
        }
    }
}

// Under manual commit the connection's end of transaction reaches the waiting statement, which
// refuses its part on its own diagnostics: the commit goes through and the statement keeps waiting.
TEST_F(NeedData, EndOfTransactionWhileAStatementWaits)
{
    // SQL_TC_ALL declares transactions for both data and schema statements. It is set before
    // autocommit is turned off below.
    Conn().GetDSIConnection()->SetProperty(Orvex::DSI::DSI_CONN_TXN_CAPABLE,
        Orvex::Support::AttributeData::MakeNewUInt16AttributeData(SQL_TC_ALL));
    EngineLog::Get().m_transactions = true;
    const auto autocommit = [&](SQLULEN in_value) {
        // An integer attribute travels in the pointer argument itself, so the value is cast and
        // not passed by address.
        return Conn().SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(in_value), SQL_IS_UINTEGER);
    };
    ASSERT_EQ(SQL_SUCCESS, autocommit(SQL_AUTOCOMMIT_OFF)) << FirstMessage(Conn().GetDiagManager());
    std::string leave;
    Orvex::ODBC::Statement& stmt = Enter("prepared", "INSERT INTO t VALUES (?, ?)", leave);
    ASSERT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr));
    // The transaction is already open while the values are being collected, although the insert
    // has not been executed yet.
    EXPECT_EQ(1, EngineLog::Get().m_begins.load());
    EXPECT_TRUE(Conn().IsTransactionInProgress());
    EXPECT_EQ(SQL_SUCCESS, Conn().SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr)) << FirstMessage(Conn().GetDiagManager());
    EXPECT_EQ(1, EngineLog::Get().m_commits.load());
    EXPECT_FALSE(Conn().IsTransactionInProgress());
    // The refusal is recorded on the statement alone; the connection's own call returned
    // SQL_SUCCESS. The statement stays in S9, with the value it was asked for still due.
    EXPECT_EQ("HY010", FirstState(stmt.GetDiagManager()));
    EXPECT_EQ("S9", StateOf(stmt));
    // The sequence goes on where it was.
    EXPECT_EQ(SQL_SUCCESS, Put(stmt, "ab"));
    EXPECT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr));
    EXPECT_EQ(SQL_SUCCESS, Put(stmt, "cd"));
    EXPECT_TRUE(SQL_SUCCEEDED(stmt.SQLParamData(nullptr))) << FirstMessage(stmt.GetDiagManager());
    EXPECT_EQ("S4", StateOf(stmt));
    // Commits what the insert did after the first commit, so autocommit is switched back on with
    // no transaction open.
    EXPECT_EQ(SQL_SUCCESS, Conn().SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr)) << FirstMessage(Conn().GetDiagManager());
    EXPECT_EQ(SQL_SUCCESS, autocommit(SQL_AUTOCOMMIT_ON)) << FirstMessage(Conn().GetDiagManager());
}

TEST_F(NeedData, FreeingAndTheConnectionsRefusal)
{
    const auto timeout = [&]() {
        SQLUINTEGER value = 0;
        EXPECT_EQ(SQL_SUCCESS, Conn().SQLGetConnectAttr(SQL_ATTR_CONNECTION_TIMEOUT, &value, SQL_IS_UINTEGER, nullptr));
        return value;
    };
    const auto setTimeout = [&](SQLULEN in_value) {
        return Conn().SQLSetConnectAttr(SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(in_value), SQL_IS_UINTEGER);
    };
    // Later values are given relative to this one, so the test does not depend on the default
    // timeout.
    const SQLUINTEGER before = timeout();
    // One statement waiting in each of S8, S9 and S10.
    std::vector<Orvex::ODBC::Statement*> waiting;
    for (const char* state : {"S8", "S9", "S10"})
    {
        std::string leave;
        Orvex::ODBC::Statement& stmt = Enter("prepared", "INSERT INTO t VALUES (?, ?)", leave);
        if ("S8" != std::string(state))
        {
            EXPECT_EQ(SQL_NEED_DATA, stmt.SQLParamData(nullptr));
        }
        if ("S10" == std::string(state))
        {
            EXPECT_EQ(SQL_SUCCESS, Put(stmt, "ab"));
        }
        EXPECT_EQ(state, StateOf(stmt));
        // The statement's part of an end of transaction is out of sequence too.
        EXPECT_EQ(SQL_ERROR, stmt.EndTransaction(SQL_COMMIT, false)) << state;
        EXPECT_EQ("HY010", FirstState(stmt.GetDiagManager())) << state;
        EXPECT_EQ(state, StateOf(stmt));
        waiting.push_back(&stmt);
    }
    EXPECT_EQ(3u, InNeedData());
    // The connection refuses the change while a statement awaits data, and the old timeout stays
    // in force.
    EXPECT_EQ(SQL_ERROR, setTimeout(before + 5));
    EXPECT_EQ("HY010", FirstState(Conn().GetDiagManager()));
    EXPECT_EQ(before, timeout());
    // Freed in S8 and S9: the count drops and nothing is left behind.
    EXPECT_EQ(SQL_SUCCESS, FreeStatement(*waiting[0]));
    EXPECT_EQ(SQL_SUCCESS, FreeStatement(*waiting[1]));
    EXPECT_EQ(1u, InNeedData());
    // One waiting statement out of three is enough for the refusal.
    EXPECT_EQ(SQL_ERROR, setTimeout(before + 5));
    // Cancelled, not freed, because this statement is executed again below. With the count at zero
    // the timeout can be changed.
    EXPECT_EQ(SQL_SUCCESS, waiting[2]->SQLCancel());
    EXPECT_EQ(0u, InNeedData());
    EXPECT_EQ(SQL_SUCCESS, setTimeout(before + 5)) << FirstMessage(Conn().GetDiagManager());
    EXPECT_EQ(before + 5, timeout());
    // Left in S8 (and the others in S9 and S10) for the fixture's disconnect and free.
    EXPECT_EQ(SQL_NEED_DATA, Execute(*waiting[2]));
    std::string leave;
    Orvex::ODBC::Statement& other = Enter("direct", "INSERT INTO t VALUES (?, ?)", leave);
    EXPECT_EQ(SQL_NEED_DATA, other.SQLParamData(nullptr));
    // The statement executed again and the new direct one are both waiting when the test ends, by
    // different routes.
    EXPECT_EQ(2u, InNeedData());
}

} // namespace
} // namespace StatementTest

namespace StatementTest {
namespace {

TEST_F(Lifecycle, FreeingAnExplicitDescriptorReturnsBothRolesToTheImplicitOnes)
{
    Orvex::ODBC::Statement& stmt = AllocStatement();
    SQLHANDLE descriptor = nullptr;
    // An explicit descriptor is allocated from the connection, so it belongs to the connection and
    // is freed through it, not through a statement that uses it.
    ASSERT_EQ(SQL_SUCCESS, Conn().SQLAllocHandle(SQL_HANDLE_DESC, m_dbc, &descriptor));
    ASSERT_EQ(SQL_SUCCESS, stmt.SQLSetStmtAttrW(SQL_ATTR_APP_ROW_DESC, descriptor, 0)) << FirstMessage(stmt.GetDiagManager());
    // The same descriptor now serves both roles, so freeing it has to put back two pointers of one
    // statement.
    ASSERT_EQ(SQL_SUCCESS, stmt.SQLSetStmtAttrW(SQL_ATTR_APP_PARAM_DESC, descriptor, 0)) << FirstMessage(stmt.GetDiagManager());
    EXPECT_NE(static_cast<void*>(stmt.GetImplicitARD()), static_cast<void*>(stmt.GetCurrentARD()));
    EXPECT_NE(static_cast<void*>(stmt.GetImplicitAPD()), static_cast<void*>(stmt.GetCurrentAPD()));
    // If either role still pointed to the freed descriptor, the next bind or fetch would use
    // released memory.
    EXPECT_EQ(SQL_SUCCESS, Conn().SQLFreeHandle(SQL_HANDLE_DESC, descriptor));
    EXPECT_EQ(static_cast<void*>(stmt.GetImplicitARD()), static_cast<void*>(stmt.GetCurrentARD()));
    EXPECT_EQ(static_cast<void*>(stmt.GetImplicitAPD()), static_cast<void*>(stmt.GetCurrentAPD()));
}

TEST_F(Lifecycle, FreeingAStatementThatUsesAnExplicitDescriptor)
{
    Orvex::ODBC::Statement& stmt = AllocStatement();
    SQLHANDLE descriptor = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Conn().SQLAllocHandle(SQL_HANDLE_DESC, m_dbc, &descriptor));
    ASSERT_EQ(SQL_SUCCESS, stmt.SQLSetStmtAttrW(SQL_ATTR_APP_ROW_DESC, descriptor, 0));
    // The reverse order of the test above: the statement goes first, and the descriptor outlives
    // it because the connection owns it.
    EXPECT_EQ(SQL_SUCCESS, FreeStatement(stmt));
    // The descriptor no longer reaches the freed statement.
    EXPECT_EQ(SQL_SUCCESS, Conn().SQLFreeHandle(SQL_HANDLE_DESC, descriptor));
}

} // namespace
} // namespace StatementTest
