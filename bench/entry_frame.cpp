// The cost per call of SQLRowCount, SQLFetch and SQLGetData over the test data store, through the
// export and, for the work beneath the entry frame, on the statement object behind the handle; the
// difference is the frame (driver-state test, floating-point guard, entrance and exit records at the
// default log level, handle lookup, event handler, and for SQLGetData the task-container check).
// The driver layers are linked into the program (the same code as the test driver library), so that
// the statement object can be called too.
//   Arguments: FE_INEXACT raised before the calls (0 no, 1 yes); road (0 the export, 1 the object).
// BM_Guard times the floating-point guard alone; BM_HandleLookup the lookup of a handle in each kind
// of registry, alone and with the call counted on the object and given back, as the frame does it.
// Built over an earlier ODBC layer (its sources
// checked out into the build), the same program gives the figures to compare with.
#include "DirectLoad.h"

#include "CInterface/FPExceptionDisabler.h"
#include "CInterface/HandleLookup.h"
#include "Driver/GeneratedHandleMap.h"
#include "Driver/HandleGenerator.h"
#include "Driver/PointerToHandleMap.h"
#include "Include/HandleHold.h"
#include "Statement/Statement.h"

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <cfenv>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

using Orvex::ODBC::Statement;

namespace {

const SQLUSMALLINT COLUMNS = 8;
const char* const ROW_COUNT_SQL = "UPDATE cells SET x = 1";
const char* const ROWS_SQL = "SELECT * FROM cells";

// One environment, connection, and a statement for each query, made once.
struct Session
{
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    SQLHSTMT m_count = SQL_NULL_HSTMT;
    SQLHSTMT m_rows = SQL_NULL_HSTMT;
    std::string m_error;

    static Session& Get()
    {
        static Session s_session;
        return s_session;
    }

    Session()
    {
        OrvexTest::PrepareDriverEnvironment();
        const std::string fixture = OrvexTest::TestFolder() + "/entry_frame.txt";
        std::ofstream file(fixture);
        file << "sql " << ROW_COUNT_SQL << "\nrowcount 3\nend\n\nsql " << ROWS_SQL << "\n";
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            file << "column c" << c << " INTEGER\n";
        }
        file << "generate 2000000000\nend\n";
        file.close();
        setenv("ORVEX_TEST_FIXTURE", fixture.c_str(), 1);
        SQLAllocHandle(SQL_HANDLE_ENV, nullptr, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        SQLCHAR text[] = "DSN=orvextest;UID=tester;PWD=secret";
        if (!SQL_SUCCEEDED(SQLDriverConnect(m_dbc, nullptr, text, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
        {
            m_error = "connect failed";
            return;
        }
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_count);
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_rows);
        if (!SQL_SUCCEEDED(SQLExecDirect(m_count, reinterpret_cast<SQLCHAR*>(const_cast<char*>(ROW_COUNT_SQL)), SQL_NTS)))
        {
            m_error = "row count statement failed";
        }
        Reopen();
    }

    // A fresh cursor over the (practically endless) generated rows.
    void Reopen()
    {
        SQLFreeStmt(m_rows, SQL_CLOSE);
        if (!SQL_SUCCEEDED(SQLExecDirect(m_rows, reinterpret_cast<SQLCHAR*>(const_cast<char*>(ROWS_SQL)), SQL_NTS)))
        {
            m_error = "rows statement failed";
        }
    }
};

Statement& Object(SQLHSTMT in_handle)
{
    return *Orvex::ODBC::GetHandleObject<Statement>(in_handle, "bench");
}

// Raises FE_INEXACT, or clears every flag, for the timed calls.
class Flags
{
public:
    explicit Flags(benchmark::State& io_state) : m_pending(0 != io_state.range(0)) { Set(); }
    ~Flags() { std::feclearexcept(FE_ALL_EXCEPT); }

    void Set() const
    {
        std::feclearexcept(FE_ALL_EXCEPT);
        if (m_pending)
        {
            std::feraiseexcept(FE_INEXACT);
        }
    }

    // After one call made untimed: whether the flags are still as set. The timing loop itself
    // raises FE_INEXACT when it starts and ends: the loops set the flags again in their first
    // iteration.
    bool Held(benchmark::State& io_state) const
    {
        if (m_pending != (0 != std::fetestexcept(FE_ALL_EXCEPT)))
        {
            io_state.SkipWithError("the call changed the floating-point flags");
            return false;
        }
        return true;
    }

private:
    bool m_pending;
};

bool Ready(benchmark::State& io_state)
{
    Session& session = Session::Get();
    if (!session.m_error.empty())
    {
        io_state.SkipWithError(session.m_error.c_str());
        return false;
    }
    io_state.SetLabel(std::string(io_state.range(0) ? "FE_INEXACT pending, " : "no flag, ") +
        (io_state.range(1) ? "statement object" : "export"));
    return true;
}

// Times the call; the first iteration sets the flags again.
template <class Call>
void Loop(benchmark::State& io_state, const Flags& in_flags, Call&& in_call)
{
    bool first = true;
    for (auto _ : io_state)
    {
        if (first)
        {
            in_flags.Set();
            first = false;
        }
        SQLRETURN result = in_call();
        benchmark::DoNotOptimize(result);
    }
}

// The floating-point guard alone, every exception masked.
void BM_Guard(benchmark::State& io_state)
{
    Flags flags(io_state);
    Loop(io_state, flags, [] {
        Orvex::ODBC::FPExceptionDisabler guard;
        return SQLRETURN(SQL_SUCCESS);
    });
}

void BM_RowCount(benchmark::State& io_state)
{
    if (!Ready(io_state))
    {
        return;
    }
    const SQLHSTMT handle = Session::Get().m_count;
    Statement& statement = Object(handle);
    const bool direct = (0 != io_state.range(1));
    SQLLEN count = 0;
    Flags flags(io_state);
    SQLRowCount(handle, &count);
    if (!flags.Held(io_state))
    {
        return;
    }
    Loop(io_state, flags, [&] { return direct ? statement.SQLRowCount(&count) : SQLRowCount(handle, &count); });
}

void BM_Fetch(benchmark::State& io_state)
{
    if (!Ready(io_state))
    {
        return;
    }
    Session& session = Session::Get();
    session.Reopen();
    Statement& statement = Object(session.m_rows);
    const bool direct = (0 != io_state.range(1));
    Flags flags(io_state);
    SQLFetch(session.m_rows);
    if (!flags.Held(io_state))
    {
        return;
    }
    Loop(io_state, flags, [&] { return direct ? statement.SQLFetch() : SQLFetch(session.m_rows); });
}

// Each iteration fetches a row and sets the flags untimed, and times the reads of its eight cells
// as SQL_C_LONG.
void BM_GetData(benchmark::State& io_state)
{
    if (!Ready(io_state))
    {
        return;
    }
    Session& session = Session::Get();
    session.Reopen();
    const SQLHSTMT handle = session.m_rows;
    Statement& statement = Object(handle);
    const bool direct = (0 != io_state.range(1));
    SQLINTEGER cell = 0;
    SQLLEN indicator = 0;
    Flags flags(io_state);
    SQLFetch(handle);
    SQLGetData(handle, 1, SQL_C_LONG, &cell, 0, &indicator);
    if (!flags.Held(io_state))
    {
        return;
    }
    for (auto _ : io_state)
    {
        SQLFetch(handle);
        flags.Set();
        const auto start = std::chrono::steady_clock::now();
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            SQLRETURN result = direct ? statement.SQLGetData(c, SQL_C_LONG, &cell, 0, &indicator)
                                      : SQLGetData(handle, c, SQL_C_LONG, &cell, 0, &indicator);
            benchmark::DoNotOptimize(result);
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        io_state.SetIterationTime(std::chrono::duration<double>(elapsed).count() / COLUMNS);
    }
}

void Arguments(benchmark::internal::Benchmark* io_benchmark)
{
    io_benchmark->ArgNames({"inexact", "object"});
    for (int object : {0, 1})
    {
        for (int inexact : {0, 1})
        {
            io_benchmark->Args({inexact, object});
        }
    }
}

struct Looked : public Orvex::ODBC::ObjectWithHandle
{
};

// Arguments: registry (0 the handle is the address, 1 generated values); counted (0 the lookup alone,
// 1 the call counted and given back).
void BM_HandleLookup(benchmark::State& io_state)
{
    using namespace Orvex::ODBC;
    HandleGenerator<void*> generator(1, 4294967295U);
    std::unique_ptr<HandleMap<Looked>> map;
    if (0 == io_state.range(0))
    {
        map.reset(new PointerToHandleMap<Looked>());
    }
    else
    {
        map.reset(new GeneratedHandleMap<Looked>(&generator));
    }
    Looked object;
    const SQLHANDLE handle = map->GenerateHandle(&object);
    HandleMap<Looked>& registry = *map;
    io_state.SetLabel(std::string(io_state.range(0) ? "generated" : "address") + (io_state.range(1) ? ", counted" : ", lookup"));
    if (0 == io_state.range(1))
    {
        for (auto _ : io_state)
        {
            Looked* found = registry.MapHandle(handle);
            benchmark::DoNotOptimize(found);
        }
        return;
    }
    for (auto _ : io_state)
    {
        HandleHold hold;
        Looked* found = registry.EnterCall(handle, hold);
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_Guard)->ArgName("inexact")->Arg(0)->Arg(1);
BENCHMARK(BM_HandleLookup)->ArgNames({"registry", "counted"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});
BENCHMARK(BM_RowCount)->Apply(Arguments);
BENCHMARK(BM_Fetch)->Apply(Arguments);
BENCHMARK(BM_GetData)->Apply(Arguments)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
