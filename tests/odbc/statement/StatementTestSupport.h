// Helpers of the statement tests: a data store whose data engine prepares scripted SQL texts
// (result sets, row counts, errors, an execution that blocks until cancelled) and records its
// catalog calls, and a fixture with a driver, an environment, a connected connection and
// statements reached through their handle objects.
#pragma once

#include "ScriptedQueryExecutor.h"
#include "ScriptedResults.h"
#include "TestConnection.h"
#include "TestDataStore.h"
#include "TestStatement.h"

#include "Connection/Connection.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/IDataEngine.h"
#include "Driver/Driver.h"
#include "Driver/HandleMap.h"
#include "Environment/Environment.h"
#include "Include/DiagManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState1.h"
#include "Statement/StatementState10.h"
#include "Statement/StatementState2.h"
#include "Statement/StatementState3.h"
#include "Statement/StatementState4.h"
#include "Statement/StatementState5.h"
#include "Statement/StatementState6.h"
#include "Statement/StatementState7.h"
#include "Statement/StatementState8.h"
#include "Statement/StatementState9.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace StatementTest {

using Orvex::Support::AutoPtr;
using Orvex::Support::orvex_wstring;

// What the data engine does with a text.
struct Script
{
    // The kind decides where a text fails or what it returns. PREPARE_ERROR is thrown by
    // ScriptEngine::Prepare itself; EXECUTE_ERROR and BLOCK_UNTIL_CANCELLED prepare normally and
    // throw from their executor's Execute; the other two produce a result.
    enum Kind
    {
        RESULT_SET,
        ROW_COUNT,
        PREPARE_ERROR,
        EXECUTE_ERROR,
        BLOCK_UNTIL_CANCELLED
    };
    Kind m_kind = ROW_COUNT;
    // Read only for ROW_COUNT.
    std::uint64_t m_rowCount = 1;
    // Read only for RESULT_SET; each row has to fit the single SQL_INTEGER column "id" that the
    // engine declares.
    std::vector<OrvexTest::Row> m_rows;
    // Parameter markers the executor reports.
    std::uint16_t m_numParams = 0;
};

// Shared between the engine and the test; reset by the fixture.
struct EngineLog
{
    // Guards the script map, the two metadata lists and the hook. The counters and flags are
    // atomic, so a waiting execution can poll them without holding it.
    std::mutex m_lock;
    std::map<std::string, Script> m_scripts;
    // Grows in step with m_metadataArguments: entry i of both lists describes the same catalog
    // call.
    std::vector<int> m_metadataTables;
    std::vector<std::vector<orvex_wstring>> m_metadataArguments;
    // Raised when a blocking execution starts to wait, so another thread can watch it to learn
    // that there is something to cancel.
    std::atomic<int> m_blockedExecutions{0};
    std::atomic<int> m_cancels{0};
    std::atomic<int> m_clearCancels{0};
    // Set by a cancel; a blocked execution ends when it sees it.
    std::atomic<bool> m_cancelRequested{false};
    // Run when a chunk of a pushed parameter reaches the data store; may be empty.
    std::function<void()> m_onPushedChunk;
    // The data store begins, commits and rolls back transactions (counted) instead of refusing them.
    std::atomic<bool> m_transactions{false};
    std::atomic<int> m_begins{0};
    std::atomic<int> m_commits{0};
    // The data store takes the connection's statements one at a time.
    std::atomic<bool> m_statementsInTurn{false};

    // A function-local static is built on first use, once even with several threads, and gives
    // engines, executors and tests the same log.
    static EngineLog& Get()
    {
        static EngineLog log;
        return log;
    }

    // Called before and after each test, because the log outlives them. A blocked execution should
    // have ended by then: if the cancel flag is lowered between two of its polls, it misses the
    // cancel and waits for its deadline.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_scripts.clear();
        m_metadataTables.clear();
        m_metadataArguments.clear();
        m_blockedExecutions = 0;
        m_cancels = 0;
        m_clearCancels = 0;
        m_cancelRequested = false;
        m_onPushedChunk = nullptr;
        m_transactions = false;
        m_begins = 0;
        m_commits = 0;
        m_statementsInTurn = false;
    }
};

// An executor whose Execute waits (bounded) until a cancel arrives, then fails with HY008.
class BlockingExecutor : public OrvexTest::ScriptedQueryExecutor
{
public:
    BlockingExecutor() : ScriptedQueryExecutor(OrvexTest::ExecutorScript()) {}

    // Only raises the flag. The cancel count belongs to EngineStatement::OnCancel, which raises
    // the same flag, so either route ends the wait.
    void CancelExecute() override { EngineLog::Get().m_cancelRequested = true; }

    void Execute(Orvex::Support::IWarningListener*, Orvex::DSI::IParameterSetIter* in_input,
        Orvex::DSI::IParameterSetIter*, Orvex::DSI::IParameterSetStatusSet*) override
    {
        // Consumes all parameter sets before the counter goes up, so whoever sees the counter rise
        // knows that the input has been read. The iterator may be null.
        while (in_input && in_input->Next())
        {
        }
        EngineLog& log = EngineLog::Get();
        ++log.m_blockedExecutions;
        // The limit keeps a test whose cancel never comes from hanging: after 20 seconds the same
        // exception is thrown. The steady clock does not jump when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The flag is not lowered here, so once a cancel has been seen a later blocking execution
        // ends at once, until the log is reset.
        while (!log.m_cancelRequested && (std::chrono::steady_clock::now() < deadline))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        throw Orvex::Support::ErrorException(
            Orvex::Support::DIAG_OPER_CANCELED, 1, orvex_wstring("OperationCanceled"));
    }
};

// A scripted executor that runs the log's hook for every pushed chunk.
class PushHookExecutor : public OrvexTest::ScriptedQueryExecutor
{
public:
    explicit PushHookExecutor(OrvexTest::ExecutorScript in_script) : ScriptedQueryExecutor(std::move(in_script)) {}

    // Neither looks at the chunk nor passes it to the base class; its arrival alone is the event.
    // The hook runs on the calling thread, and an exception it throws leaves through this method.
    void PushParamData(std::uint32_t, Orvex::DSI::IParameterSource*) override
    {
        std::function<void()> hook;
        {
            // The hook is copied under the lock and run after its release. std::mutex is not
            // recursive, so a hook that takes the log's lock itself, for example by registering a
            // script, would otherwise deadlock.
            std::lock_guard<std::mutex> lock(EngineLog::Get().m_lock);
            hook = EngineLog::Get().m_onPushedChunk;
        }
        if (hook)
        {
            hook();
        }
    }
};

// Prepares like any other executor and reports its parameter markers, then fails each Execute with
// the access-violation/syntax diagnostic without reading the parameter sets.
class ErrorExecutor : public OrvexTest::ScriptedQueryExecutor
{
public:
    explicit ErrorExecutor(std::uint16_t in_numParams) : ScriptedQueryExecutor(Params(in_numParams)) {}

    // Static because it runs in the constructor's initializer list, before the base class exists.
    static OrvexTest::ExecutorScript Params(std::uint16_t in_numParams)
    {
        OrvexTest::ExecutorScript script;
        script.m_numParams = in_numParams;
        return script;
    }

    void Execute(Orvex::Support::IWarningListener*, Orvex::DSI::IParameterSetIter*, Orvex::DSI::IParameterSetIter*,
        Orvex::DSI::IParameterSetStatusSet*) override
    {
        throw Orvex::Support::ErrorException(Orvex::Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, 1,
            orvex_wstring("GenErr"));
    }
};

class ScriptEngine : public Orvex::DSI::IDataEngine
{
public:
    // Records the table id and the arguments as text, then returns the same single row, TABLE_NAME
    // = "t1", for whatever table was asked. Tests can therefore check what a catalog call passed
    // down, but not the columns of a real catalog result.
    AutoPtr<Orvex::DSI::IResult> MakeNewMetadataResult(Orvex::DSI::DSIMetadataTableID in_tableId,
        const std::vector<Orvex::Support::Variant>& in_parameters, const orvex_wstring&, const orvex_wstring&,
        bool) override
    {
        EngineLog& log = EngineLog::Get();
        {
            std::lock_guard<std::mutex> lock(log.m_lock);
            log.m_metadataTables.push_back(static_cast<int>(in_tableId));
            std::vector<orvex_wstring> arguments;
            for (const auto& parameter : in_parameters)
            {
                arguments.push_back(parameter.GetWStringValue());
            }
            log.m_metadataArguments.push_back(arguments);
        }
        return AutoPtr<Orvex::DSI::IResult>(new OrvexTest::ScriptedResultSet(
            m_types, {{"TABLE_NAME", SQL_VARCHAR, Orvex::DSI::DSI_NULLABLE}}, {{std::string("t1")}}));
    }

    // Looks the text up by exact match, with case and spaces counting. An unknown text throws the
    // same error as PREPARE_ERROR, so a forgotten Script call looks like a syntax error in the
    // test.
    AutoPtr<Orvex::DSI::IQueryExecutor> Prepare(const orvex_wstring& in_sqlQuery, bool) override
    {
        Script script;
        {
            EngineLog& log = EngineLog::Get();
            std::lock_guard<std::mutex> lock(log.m_lock);
            auto it = log.m_scripts.find(in_sqlQuery.GetAsUTF8());
            if (log.m_scripts.end() == it)
            {
                throw Orvex::Support::ErrorException(
                    Orvex::Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, 1, orvex_wstring("GenErr"));
            }
            // A copy, so the lock can be released before the executor is built and a later change
            // of the map does not reach this query.
            script = it->second;
        }
        switch (script.m_kind)
        {
            case Script::PREPARE_ERROR:
                throw Orvex::Support::ErrorException(
                    Orvex::Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, 1, orvex_wstring("GenErr"));
            case Script::EXECUTE_ERROR:
                return AutoPtr<Orvex::DSI::IQueryExecutor>(new ErrorExecutor(script.m_numParams));
            case Script::BLOCK_UNTIL_CANCELLED:
                // This executor starts from an empty script, so m_numParams has no effect for this
                // kind.
                return AutoPtr<Orvex::DSI::IQueryExecutor>(new BlockingExecutor());
            default:
                break;
        }
        OrvexTest::ExecutorScript executorScript;
        executorScript.m_numParams = script.m_numParams;
        // The result lambda keeps this raw pointer and runs later, so the engine, which owns
        // m_types, must outlive the executors it hands out.
        OrvexTest::TypeFactory* types = &m_types;
        if (Script::RESULT_SET == script.m_kind)
        {
            std::vector<OrvexTest::Row> rows = script.m_rows;
            // Holds its own copy of the rows, since script is gone when it runs, and builds a
            // fresh result set on each call, so a repeated execution starts again at the first
            // row.
            executorScript.m_results = [types, rows](Orvex::DSI::DSIResults& io_results) {
                io_results.AddResult(
                    new OrvexTest::ScriptedResultSet(*types, {{"id", SQL_INTEGER, Orvex::DSI::DSI_NULLABLE}}, rows));
            };
        }
        else
        {
            const std::uint64_t count = script.m_rowCount;
            executorScript.m_results = [count](Orvex::DSI::DSIResults& io_results) {
                io_results.AddResult(new OrvexTest::ScriptedRowCountResult(count, true));
            };
        }
        // Row counts and result sets both get the hook executor, so m_onPushedChunk works with
        // either kind.
        return AutoPtr<Orvex::DSI::IQueryExecutor>(new PushHookExecutor(std::move(executorScript)));
    }

private:
    OrvexTest::TypeFactory m_types;
};

// Each data engine it creates is a new object, but all of them read the one EngineLog, so a script
// registered by the test is seen whichever statement runs the text.
class EngineStatement : public OrvexTest::TestDataStore::TestStatement
{
public:
    explicit EngineStatement(Orvex::DSI::IConnection* in_connection) : TestStatement(in_connection, true) {}

    AutoPtr<Orvex::DSI::IDataEngine> CreateDataEngine() override
    {
        return AutoPtr<Orvex::DSI::IDataEngine>(new ScriptEngine());
    }

    // Counts the cancel and raises the flag that BlockingExecutor polls.
    void OnCancel() override
    {
        ++EngineLog::Get().m_cancels;
        EngineLog::Get().m_cancelRequested = true;
    }

    // Counts only; m_cancelRequested stays raised.
    void ClearCancel() override { ++EngineLog::Get().m_clearCancels; }
};

// Hands out EngineStatement objects and looks at the log on each transaction call, so a test can
// switch m_transactions after the connection has been made. While it is off, the calls go to
// TestConnection.
class EngineConnection : public OrvexTest::TestDataStore::TestConnection
{
public:
    explicit EngineConnection(Orvex::DSI::IEnvironment* in_environment) : TestConnection(in_environment) {}

    AutoPtr<Orvex::DSI::IStatement> CreateStatement() override
    {
        return AutoPtr<Orvex::DSI::IStatement>(new EngineStatement(this));
    }

    void BeginTransaction() override
    {
        if (!EngineLog::Get().m_transactions)
        {
            TestConnection::BeginTransaction();
            return;
        }
        ++EngineLog::Get().m_begins;
    }

    void Commit() override
    {
        if (!EngineLog::Get().m_transactions)
        {
            TestConnection::Commit();
            return;
        }
        ++EngineLog::Get().m_commits;
    }

    // With m_transactions on, a rollback is accepted without being counted; the log has counters
    // for begins and commits only.
    void Rollback() override
    {
        if (!EngineLog::Get().m_transactions)
        {
            TestConnection::Rollback();
        }
    }

    // Read from the log on each call, so the answer follows the flag even on an open connection.
    bool RunsStatementsInTurn() override { return EngineLog::Get().m_statementsInTurn; }
};

class EngineEnvironment : public OrvexTest::TestDataStore::TestEnvironment
{
public:
    explicit EngineEnvironment(Orvex::DSI::IDriver* in_driver) : TestEnvironment(in_driver) {}

    using TestEnvironment::CreateConnection;
    // Overriding this one overload would hide the base class's others of the same name; the
    // using-declaration above keeps them callable.
    AutoPtr<Orvex::DSI::IConnection> CreateConnection() override
    {
        return AutoPtr<Orvex::DSI::IConnection>(new EngineConnection(this));
    }
};

// UTF-16 text in a SQLWCHAR buffer, terminated.
inline std::vector<SQLWCHAR> W(const std::string& in_text)
{
    // Widens byte by byte, which is right for ASCII only: a two-byte UTF-8 character would become
    // two units. W("x") gives {'x', 0}, so the size is one more than the text length.
    std::vector<SQLWCHAR> result(in_text.begin(), in_text.end());
    result.push_back(0);
    return result;
}

// The SQLSTATEs of the statement's records, in reporting order.
inline std::vector<std::string> States(Orvex::ODBC::DiagManager& io_diag)
{
    std::vector<std::string> result;
    // Diagnostic records are numbered from 1. The bound stops the loop after 49 records even if
    // SQL_NO_DATA never comes.
    for (SQLSMALLINT record = 1; record < 50; ++record)
    {
        SQLWCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLWCHAR message[4096];
        SQLSMALLINT length = 0;
        // Only SQL_NO_DATA ends the list. A message longer than the 512 passed here may return
        // SQL_SUCCESS_WITH_INFO, and its record still counts, since only the state is used.
        if (SQL_NO_DATA == io_diag.SQLGetDiagRecW(record, state, &native, message, 512, &length))
        {
            break;
        }
        std::string text;
        // A SQLSTATE has five characters; the sixth element is for the terminator.
        for (int i = 0; i < 5 && state[i]; ++i)
        {
            text += static_cast<char>(state[i]);
        }
        result.push_back(text);
    }
    return result;
}

// The first record's message text, for failure output.
inline std::string FirstMessage(Orvex::ODBC::DiagManager& io_diag)
{
    SQLWCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLWCHAR message[4096] = {0};
    SQLSMALLINT length = 0;
    if (SQL_NO_DATA == io_diag.SQLGetDiagRecW(1, state, &native, message, 1024, &length))
    {
        return std::string();
    }
    std::string text;
    // The bound equals the buffer length passed above, so the loop stays within what the call was
    // allowed to fill.
    for (int i = 0; i < 1024 && message[i]; ++i)
    {
        // Anything outside ASCII becomes '?', which keeps the failure output printable.
        text += static_cast<char>(message[i] < 128 ? message[i] : '?');
    }
    return text;
}

// Returns an empty string when there is no record, which lets the case tables write "" for calls
// that leave no diagnostics.
inline std::string FirstState(Orvex::ODBC::DiagManager& io_diag)
{
    const std::vector<std::string> states = States(io_diag);
    return states.empty() ? std::string() : states.front();
}

// The ODBC state of a statement: "S1" to "S12".
inline std::string StateOf(Orvex::ODBC::Statement& in_statement)
{
    // The state's class is its only mark here, and the first matching cast wins. A null pointer
    // fails every cast.
    Orvex::ODBC::StatementState* state = in_statement.GetState();
    if (dynamic_cast<Orvex::ODBC::StatementState1*>(state)) return "S1";
    if (dynamic_cast<Orvex::ODBC::StatementState2*>(state)) return "S2";
    if (dynamic_cast<Orvex::ODBC::StatementState3*>(state)) return "S3";
    if (dynamic_cast<Orvex::ODBC::StatementState4*>(state)) return "S4";
    if (dynamic_cast<Orvex::ODBC::StatementState5*>(state)) return "S5";
    if (dynamic_cast<Orvex::ODBC::StatementState6*>(state)) return "S6";
    if (dynamic_cast<Orvex::ODBC::StatementState7*>(state)) return "S7";
    if (dynamic_cast<Orvex::ODBC::StatementState8*>(state)) return "S8";
    if (dynamic_cast<Orvex::ODBC::StatementState9*>(state)) return "S9";
    if (dynamic_cast<Orvex::ODBC::StatementState10*>(state)) return "S10";
    // A state with no cast above ends here too, and "?" equals none of the names a test expects.
    return "?";
}

// A scratch configuration file named by ORVEXINI for the fixture's life.
class ScopedConfiguration
{
public:
    ScopedConfiguration()
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        // An unset and an empty variable both fall back to /tmp.
        std::string base = (root && *root) ? root : "/tmp";
        (void)std::system(("mkdir -p '" + base + "'").c_str());
        std::string pattern = base + "/statement-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable, terminated buffer
        // rather than the string's constant text.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_dir = mkdtemp(buffer.data()) ? buffer.data() : "/tmp";
        const char* old = std::getenv("ORVEXINI");
        // Kept apart from the value, because a variable that was set but empty must be restored as
        // empty, not removed.
        m_hadOld = (nullptr != old);
        if (old)
        {
            // Copied before setenv below, which may invalidate the pointer getenv returned.
            m_old = old;
        }
        // The unnamed stream is destroyed, and the file flushed and closed, at the end of this
        // statement, before ORVEXINI points to it.
        std::ofstream(m_dir + "/orvex.ini") << "[Driver]\nERRORMESSAGESPATH=" << ORVEX_SOURCE_DIR
                                            << "/Messages\nOverrideDM=UnixODBC\nDRIVERMANAGERENCODING=UTF-16\n";
        setenv("ORVEXINI", (m_dir + "/orvex.ini").c_str(), 1);
    }

    ~ScopedConfiguration()
    {
        if (m_hadOld)
        {
            setenv("ORVEXINI", m_old.c_str(), 1);
        }
        else
        {
            unsetenv("ORVEXINI");
        }
        // The file goes first, because rmdir removes only an empty directory.
        unlink((m_dir + "/orvex.ini").c_str());
        rmdir(m_dir.c_str());
    }

private:
    std::string m_dir;
    bool m_hadOld = false;
    std::string m_old;
};

// A connected connection over the scripted data store for each test.
class StatementFixture : public ::testing::Test
{
protected:
    // The order matters: clear the shared state, install the environment factory, and only then
    // create the environment, declare the ODBC version and connect. A failed ASSERT here skips the
    // test body, but gtest still runs TearDown, which therefore checks the handles.
    void SetUp() override
    {
        EngineLog::Get().Reset();
        unsetenv("ORVEX_TEST_FIXTURE");
        OrvexTest::TestDataStore::Reset();
        // Starts the chain of scripted objects: EngineEnvironment creates EngineConnection, which
        // creates EngineStatement, which creates ScriptEngine. It has to be in place before
        // CreateEnvironment.
        OrvexTest::TestDataStore::GetState().m_makeEnvironment = [](Orvex::DSI::IDriver* in_driver) {
            return AutoPtr<Orvex::DSI::IEnvironment>(new EngineEnvironment(in_driver));
        };
        ASSERT_EQ(SQL_SUCCESS, Orvex::ODBC::Driver::GetDriver()->CreateEnvironment(&m_env));
        Orvex::ODBC::Environment& env = *Orvex::ODBC::Driver::GetDriverUnchecked()->GetEnvironment(m_env);
        // ODBC requires the version to be set before a connection is allocated. The attribute
        // travels as an integer inside the pointer argument, so it is widened to SQLLEN first.
        ASSERT_EQ(SQL_SUCCESS,
            env.SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(Version())), 0));
        ASSERT_EQ(SQL_SUCCESS, env.SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc));
        std::vector<SQLWCHAR> text = W("DRIVER={Test};UID=u;PWD=p");
        SQLWCHAR out[512];
        SQLSMALLINT outLength = 0;
        // No window and SQL_DRIVER_NOPROMPT: the connection string alone must be enough. A connect
        // with warnings is accepted below.
        const SQLRETURN rc = Conn().SQLDriverConnectW(nullptr, text.data(), SQL_NTS, out, 512, &outLength,
            SQL_DRIVER_NOPROMPT);
        ASSERT_TRUE(SQL_SUCCEEDED(rc)) << rc << " " << FirstState(Conn().GetDiagManager()) << " " << FirstMessage(Conn().GetDiagManager());
    }

    // Undoes SetUp from the inside out: disconnect, free the connection, free the environment. The
    // null checks cover a SetUp that stopped halfway.
    void TearDown() override
    {
        if (m_env)
        {
            // Declared first so it is destroyed last: whatever FreeEnvironment hands over through
            // it lives until the end of this block.
            AutoPtr<Orvex::ODBC::Driver> owner;
            Orvex::ODBC::Environment& env = *Orvex::ODBC::Driver::GetDriverUnchecked()->GetEnvironment(m_env);
            if (m_dbc)
            {
                Conn().SQLDisconnect();
                env.SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
            }
            EXPECT_EQ(SQL_SUCCESS, Orvex::ODBC::Driver::GetDriverUnchecked()->FreeEnvironment(m_env, owner));
        }
        OrvexTest::TestDataStore::Reset();
        // Reset last, because the engine's connection and statements still consult the log while
        // they are being torn down.
        EngineLog::Get().Reset();
    }

    // A derived fixture can override this to run as an application of another ODBC version; SetUp
    // reads it before connecting.
    virtual SQLINTEGER Version() const { return SQL_OV_ODBC3_80; }

    // Maps the handle on each call instead of keeping a pointer. It dereferences the result, so
    // m_dbc must be allocated.
    Orvex::ODBC::Connection& Conn()
    {
        return *Orvex::ODBC::Driver::GetDriverUnchecked()->m_connectionHandleMap->MapHandle(m_dbc);
    }

    Orvex::ODBC::Statement& AllocStatement()
    {
        SQLHANDLE handle = nullptr;
        // EXPECT and not ASSERT, since gtest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_EQ(SQL_SUCCESS, Conn().SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &handle));
        m_statements.push_back(handle);
        return *Orvex::ODBC::Driver::GetDriverUnchecked()->m_statementHandleMap->MapHandle(handle);
    }

    SQLRETURN FreeStatement(Orvex::ODBC::Statement& in_statement)
    {
        // After a successful call the reference passed in no longer names a live statement and
        // must not be used.
        return Conn().SQLFreeHandle(SQL_HANDLE_STMT, in_statement.GetHandle());
    }

    // Registers what the engine does with exactly this text; a second call for the same text
    // replaces the first. Queries already prepared keep the script they were prepared with.
    static void Script(const std::string& in_sql, Script::Kind in_kind, std::uint64_t in_rowCount = 1,
        std::vector<OrvexTest::Row> in_rows = {}, std::uint16_t in_numParams = 0)
    {
        // Qualified because the method's own name hides the struct here. Before "::", as in
        // Script::Kind, C++ ignores functions, so the short form works there.
        StatementTest::Script script;
        script.m_kind = in_kind;
        script.m_numParams = in_numParams;
        script.m_rowCount = in_rowCount;
        script.m_rows = std::move(in_rows);
        std::lock_guard<std::mutex> lock(EngineLog::Get().m_lock);
        EngineLog::Get().m_scripts[in_sql] = script;
    }

    SQLRETURN ExecDirect(Orvex::ODBC::Statement& in_statement, const std::string& in_sql)
    {
        std::vector<SQLWCHAR> text = W(in_sql);
        // Goes through the connection with the statement as an argument, as Execute and Catalog
        // do; Prepare calls the statement directly. SQL_NTS relies on the terminator that W
        // appends.
        return Conn().SQLExecDirectW(&in_statement, text.data(), SQL_NTS);
    }

    SQLRETURN Prepare(Orvex::ODBC::Statement& in_statement, const std::string& in_sql)
    {
        std::vector<SQLWCHAR> text = W(in_sql);
        return in_statement.SQLPrepareW(text.data(), SQL_NTS);
    }

    SQLRETURN Execute(Orvex::ODBC::Statement& in_statement) { return Conn().SQLExecute(&in_statement); }

    SQLRETURN Catalog(Orvex::ODBC::Statement& in_statement, Orvex::ODBC::CatalogFunctionId in_id,
        const std::vector<Orvex::Support::Variant>& in_arguments)
    {
        return Conn().ExecuteCatalogFunction(&in_statement, in_id, in_arguments);
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so ORVEXINI stays
    // valid for the whole life of the environment.
    ScopedConfiguration m_configuration;
    SQLHANDLE m_env = nullptr;
    SQLHANDLE m_dbc = nullptr;
    // Every handle allocated, in order; FreeStatement does not remove its handle, so the list can
    // hold freed ones.
    std::vector<SQLHANDLE> m_statements;
};

} // namespace StatementTest
