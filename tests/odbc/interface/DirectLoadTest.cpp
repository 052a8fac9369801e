// The frame of the exported functions, seen by a program that loads the test driver itself: the
// driver-state lines on standard error, invalid handles and the floating-point guard.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>

namespace OrvexTest {
namespace {

// What of the floating-point environment a caller depends on: the traps, the rounding, the raised
// flags and the SSE control register. The whole fenv_t also holds the x87 unit's last instruction
// and operand pointers, which any x87 instruction changes (every one on 32-bit x86).
struct FloatingPointState
{
    // The enabled exceptions as fegetexcept, a GNU extension, reports them.
    int m_traps;
    int m_rounding;
    int m_flags;
    // MXCSR carries its own masks, rounding bits and flags as well as the flush-to-zero modes,
    // which the standard calls do not report.
    unsigned m_sseControl;

    // Only reads, so taking a snapshot does not disturb what is measured. The stmxcsr instruction
    // ties the test to x86.
    static FloatingPointState Now()
    {
        unsigned sse = 0;
        __asm__ volatile("stmxcsr %0" : "=m"(sse));
        return {fegetexcept(), std::fegetround(), std::fetestexcept(FE_ALL_EXCEPT), sse};
    }

    bool operator==(const FloatingPointState& in_other) const
    {
        return (m_traps == in_other.m_traps) && (m_rounding == in_other.m_rounding) &&
               (m_flags == in_other.m_flags) && (m_sseControl == in_other.m_sseControl);
    }
};

// These are function types, given to DirectDriver::Get with the export's name. The compiler cannot
// check the one against the other, so each must match the ODBC prototype exactly.
typedef SQLRETURN(SQL_API AllocHandleFn)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
typedef SQLRETURN(SQL_API FreeHandleFn)(SQLSMALLINT, SQLHANDLE);
typedef SQLRETURN(SQL_API FreeStmtFn)(SQLHSTMT, SQLUSMALLINT);
typedef SQLRETURN(SQL_API FetchFn)(SQLHSTMT);
typedef SQLRETURN(SQL_API SetEnvAttrFn)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN(SQL_API GetEnvAttrFn)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
typedef SQLRETURN(SQL_API RowCountFn)(SQLHSTMT, SQLLEN*);
typedef SQLRETURN(SQL_API GetDiagRecFn)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*);

// The calls of a driver state run in a fresh process (the driver state is process-wide), whose
// standard error must show the lines of the functions in this order.
#define ORVEX_EXPECT_CHILD(body, stderrPattern)                                                    \
    do                                                                                            \
    {                                                                                             \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                           \
        EXPECT_EXIT(                                                                              \
            {                                                                                     \
                body;                                                                             \
            },                                                                                    \
            ::testing::ExitedWithCode(0), stderrPattern);                                         \
    } while (0)

// Gives a regular expression for one logged line. Both arguments must be string literals, since
// they are joined by concatenation; the line number is matched as any digits, so edits to the
// driver's source do not break the tests.
#define ORVEX_LINE(function, text) "CInterface/CInterface\\.cpp:" function ":[0-9]+: " text

TEST(DirectLoadTest, CallsBeforeTheFirstEnvironmentAreRefusedWithTheNotInitializedLine)
{
    // Each call with an unexpected result adds one to the exit code, and the parent accepts only
    // 0. The handles are null, yet SQL_ERROR is expected rather than SQL_INVALID_HANDLE: the
    // driver's state is checked before the handle. The SQL_DROP call is logged under
    // SQLFreeHandle_IMPL, which is why that line is expected twice, while SQL_CLOSE is logged
    // under SQLFreeStmt.
    ORVEX_EXPECT_CHILD(
        {
            PrepareDriverEnvironment();
            DirectDriver driver;
            SQLHANDLE handle = reinterpret_cast<SQLHANDLE>(1);
            int failures = 0;
            failures += (SQL_ERROR != driver.Get<FetchFn>("SQLFetch")(nullptr));
            failures += (SQL_ERROR != driver.Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_DBC, nullptr, &handle));
            failures += (SQL_ERROR != driver.Get<FreeHandleFn>("SQLFreeHandle")(SQL_HANDLE_STMT, nullptr));
            failures += (SQL_ERROR != driver.Get<FreeStmtFn>("SQLFreeStmt")(nullptr, SQL_DROP));
            failures += (SQL_ERROR != driver.Get<FreeStmtFn>("SQLFreeStmt")(nullptr, SQL_CLOSE));
            std::exit(failures);
        },
        ORVEX_LINE("SQLFetch", "Driver not yet initialized!") ".*" ORVEX_LINE("SQLAllocHandle", "Driver not yet initialized!")
        ".*" ORVEX_LINE("SQLFreeHandle_IMPL", "Driver not yet initialized!") ".*"
        ORVEX_LINE("SQLFreeHandle_IMPL", "Driver not yet initialized!") ".*" ORVEX_LINE("SQLFreeStmt", "Driver not yet initialized!"));
}

// Run at exit after the driver's own exit handler (registered later, so run earlier).
void* g_destroyedEnvironment = nullptr;
// Allocated with new and not deleted, so the object still exists when CallAfterDestruction runs
// during exit. A static object could already be destroyed by then.
DirectDriver* g_destroyedDriver = nullptr;

// Takes no arguments because atexit allows none; the driver and the environment reach it through
// the two globals.
void CallAfterDestruction()
{
    const SQLRETURN fetch = g_destroyedDriver->Get<FetchFn>("SQLFetch")(nullptr);
    const SQLRETURN freeStmt = g_destroyedDriver->Get<FreeStmtFn>("SQLFreeStmt")(nullptr, SQL_DROP);
    const SQLRETURN freeEnv = g_destroyedDriver->Get<FreeHandleFn>("SQLFreeHandle")(SQL_HANDLE_ENV, g_destroyedEnvironment);
    // Exit handlers cannot change the exit code cleanly, so the results go to standard error for
    // the parent's pattern: -1 is SQL_ERROR and 0 is SQL_SUCCESS.
    std::fprintf(stderr, "results %d %d %d\n", fetch, freeStmt, freeEnv);
}

// Allocates an environment, then exits: the calls come after the driver's exit handler.
void ExitAfterOneEnvironment(const char* in_settings)
{
    PrepareDriverEnvironment(in_settings);
    g_destroyedDriver = new DirectDriver();
    // Must stay ahead of the first allocation. Exit handlers run in reverse order of registration,
    // so registering after it would run these calls while the driver is still alive.
    std::atexit(&CallAfterDestruction);
    const SQLRETURN result = g_destroyedDriver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_ENV, nullptr, &g_destroyedEnvironment);
    // std::exit is needed because it runs the exit handlers. Code 1 tells a failed allocation
    // apart from a wrong log line.
    std::exit((SQL_SUCCESS == result) ? 0 : 1);
}

TEST(DirectLoadTest, CallsAfterTheExitHandlerAreRefusedWithTheDestroyedLine)
{
    // Three calls give three lines: SQLFetch, then SQLFreeHandle_IMPL for the dropped statement
    // and again for the environment.
    ORVEX_EXPECT_CHILD(ExitAfterOneEnvironment(""),
        ORVEX_LINE("SQLFetch", "Driver already destroyed!") ".*" ORVEX_LINE("SQLFreeHandle_IMPL", "Driver already destroyed!")
        ".*" ORVEX_LINE("SQLFreeHandle_IMPL", "Driver already destroyed!") ".*results -1 -1 -1");
}

TEST(DirectLoadTest, RelaxedUnloadReportingLetsReleaseSucceedSilentlyAfterTheExitHandler)
{
    // There is no ".*" between the SQLFetch line and the results, so a line logged by either
    // release would fail the match. SQLFetch itself is still refused and logged; only the two
    // releases return 0.
    ORVEX_EXPECT_CHILD(ExitAfterOneEnvironment("RelaxedErrorReportingDuringUnload=1"),
        ORVEX_LINE("SQLFetch", "Driver already destroyed!") "\nresults -1 0 0");
}

// Loads the driver in the test process and keeps one environment open, so the calls get past the
// state check that the child-process tests provoke.
class LoadedDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareDriverEnvironment();
        m_driver.reset(new DirectDriver());
        // A failure here skips the test body, but TearDown still runs, which is why it tests the
        // handle for null.
        ASSERT_EQ(SQL_SUCCESS, m_driver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_ENV, nullptr, &m_environment));
    }

    void TearDown() override
    {
        if (nullptr != m_environment)
        {
            EXPECT_EQ(SQL_SUCCESS, m_driver->Get<FreeHandleFn>("SQLFreeHandle")(SQL_HANDLE_ENV, m_environment));
        }
        // Comes after the release of the environment, which still needs a function looked up
        // through this object.
        m_driver.reset();
    }

    std::unique_ptr<DirectDriver> m_driver;
    SQLHANDLE m_environment = nullptr;
};

TEST_F(LoadedDriverTest, NullHandlesGiveInvalidHandleAndTheirOutputs)
{
    EXPECT_EQ(SQL_INVALID_HANDLE, m_driver->Get<FetchFn>("SQLFetch")(nullptr));
    // The outputs start with values the driver must replace: 7 has to become -1 and the handle 1
    // has to become null, so an output left untouched by the failing call is noticed.
    SQLLEN rowCount = 7;
    EXPECT_EQ(SQL_INVALID_HANDLE, m_driver->Get<RowCountFn>("SQLRowCount")(nullptr, &rowCount));
    EXPECT_EQ(-1, rowCount);
    SQLHANDLE connection = reinterpret_cast<SQLHANDLE>(1);
    EXPECT_EQ(SQL_INVALID_HANDLE, m_driver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_STMT, nullptr, &connection));
    EXPECT_EQ(nullptr, connection);
    EXPECT_EQ(SQL_INVALID_HANDLE, m_driver->Get<FreeHandleFn>("SQLFreeHandle")(SQL_HANDLE_DBC, nullptr));
    EXPECT_EQ(SQL_INVALID_HANDLE, m_driver->Get<GetDiagRecFn>("SQLGetDiagRec")(SQL_HANDLE_STMT, nullptr, 1, nullptr, nullptr, nullptr, 0, nullptr));
}

TEST_F(LoadedDriverTest, InvalidHandleTypesAreErrors)
{
    // The input is a valid environment, so only the handle type can cause the error. The
    // environment must survive the failed release, as TearDown frees it.
    SQLHANDLE output = reinterpret_cast<SQLHANDLE>(1);
    EXPECT_EQ(SQL_ERROR, m_driver->Get<AllocHandleFn>("SQLAllocHandle")(5, m_environment, &output));
    EXPECT_EQ(nullptr, output);
    EXPECT_EQ(SQL_ERROR, m_driver->Get<FreeHandleFn>("SQLFreeHandle")(5, m_environment));
}

TEST_F(LoadedDriverTest, ARaisedFlagIsGivenBackAndTheTrapsAreKept)
{
    // Table: flags raised by the application before the call, with every exception masked (the
    // guard does nothing) and with the underflow trap on (the guard runs the call non-stop).
    for (const int unmasked : {0, FE_UNDERFLOW})
    {
        for (const int raised : {FE_DIVBYZERO, FE_INEXACT | FE_OVERFLOW, FE_INVALID})
        {
            // Each of the six passes starts with default rounding, no flags and all traps masked,
            // whatever the pass before left.
            std::fesetenv(FE_DFL_ENV);
            if (0 != unmasked)
            {
                // Underflow is not among the flags raised below; raising one whose trap is enabled
                // would end the process with SIGFPE.
                feenableexcept(unmasked);
            }
            // Taken before the flags are raised, so it holds none. The flags are compared on their
            // own after the call and then cleared, which makes the second snapshot comparable with
            // this one.
            const FloatingPointState before = FloatingPointState::Now();
            // C lets raising overflow raise inexact too, so the table names both together;
            // otherwise the exact comparison after the call could fail.
            std::feraiseexcept(raised);
            SQLINTEGER version = 0;
            EXPECT_EQ(SQL_SUCCESS, m_driver->Get<GetEnvAttrFn>("SQLGetEnvAttr")(m_environment, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr));
            EXPECT_EQ(raised, std::fetestexcept(FE_ALL_EXCEPT)) << "raised " << raised << ", unmasked " << unmasked;
            EXPECT_EQ(unmasked, fegetexcept()) << "raised " << raised;
            std::feclearexcept(FE_ALL_EXCEPT);
            EXPECT_TRUE(before == FloatingPointState::Now()) << "the floating-point environment changed";
        }
    }
    // Removes the underflow trap of the last passes, which would otherwise stay on in TearDown and
    // the tests that follow.
    std::fesetenv(FE_DFL_ENV);
}

TEST_F(LoadedDriverTest, AnotherEnvironmentAndItsReleaseKeepTheDriver)
{
    SQLHANDLE second = nullptr;
    ASSERT_EQ(SQL_SUCCESS, m_driver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_ENV, nullptr, &second));
    EXPECT_EQ(SQL_SUCCESS, m_driver->Get<FreeHandleFn>("SQLFreeHandle")(SQL_HANDLE_ENV, second));
    SQLINTEGER version = 0;
    // Shows that the first environment still works after the second one is gone: a release must
    // not shut the driver down while another environment is open.
    EXPECT_EQ(SQL_SUCCESS, m_driver->Get<GetEnvAttrFn>("SQLGetEnvAttr")(m_environment, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr));
    // A non-null input handle for a new environment.
    SQLHANDLE third = reinterpret_cast<SQLHANDLE>(1);
    EXPECT_EQ(SQL_INVALID_HANDLE, m_driver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_ENV, m_environment, &third));
    EXPECT_EQ(nullptr, third);
}

} // namespace
} // namespace OrvexTest
