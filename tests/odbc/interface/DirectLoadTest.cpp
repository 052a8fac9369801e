// The frame of the exported functions, seen by a program that loads the test driver itself: the
// driver-state lines on standard error, invalid handles and the floating-point guard.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <regex>

namespace OrvexTest {
namespace {

typedef SQLRETURN(SQL_API AllocHandleFn)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
typedef SQLRETURN(SQL_API FreeHandleFn)(SQLSMALLINT, SQLHANDLE);
typedef SQLRETURN(SQL_API FreeStmtFn)(SQLHSTMT, SQLUSMALLINT);
typedef SQLRETURN(SQL_API FetchFn)(SQLHSTMT);
typedef SQLRETURN(SQL_API SetEnvAttrFn)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN(SQL_API GetEnvAttrFn)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
typedef SQLRETURN(SQL_API RowCountFn)(SQLHSTMT, SQLLEN*);
typedef SQLRETURN(SQL_API GetDiagRecFn)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*);

// One line "CInterface/CInterface.cpp:<function>:<line>: <text>".
::testing::AssertionResult HasStateLine(const std::string& in_stderr, const std::string& in_function, const std::string& in_text)
{
    const std::regex line("CInterface/CInterface\\.cpp:" + in_function + ":[0-9]+: " + in_text + "\n");
    if (std::regex_search(in_stderr, line))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no line for " << in_function << " in: " << in_stderr;
}

TEST(DirectLoadTest, CallsBeforeTheFirstEnvironmentAreRefusedWithTheNotInitializedLine)
{
    const ChildResult child = RunInChild([] {
        PrepareDriverEnvironment();
        DirectDriver driver;
        SQLHANDLE handle = reinterpret_cast<SQLHANDLE>(1);
        int failures = 0;
        failures += (SQL_ERROR != driver.Get<FetchFn>("SQLFetch")(nullptr));
        failures += (SQL_ERROR != driver.Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_DBC, nullptr, &handle));
        failures += (SQL_ERROR != driver.Get<FreeHandleFn>("SQLFreeHandle")(SQL_HANDLE_STMT, nullptr));
        failures += (SQL_ERROR != driver.Get<FreeStmtFn>("SQLFreeStmt")(nullptr, SQL_DROP));
        failures += (SQL_ERROR != driver.Get<FreeStmtFn>("SQLFreeStmt")(nullptr, SQL_CLOSE));
        return failures;
    });
    EXPECT_EQ(0, child.m_exitCode) << child.m_stderr;
    EXPECT_TRUE(HasStateLine(child.m_stderr, "SQLFetch", "Driver not yet initialized!"));
    EXPECT_TRUE(HasStateLine(child.m_stderr, "SQLAllocHandle", "Driver not yet initialized!"));
    EXPECT_TRUE(HasStateLine(child.m_stderr, "SQLFreeHandle_IMPL", "Driver not yet initialized!"));
    EXPECT_TRUE(HasStateLine(child.m_stderr, "SQLFreeStmt", "Driver not yet initialized!"));
}

// Run at exit after the driver's own exit handler (registered later, so run earlier).
void* g_destroyedEnvironment = nullptr;
DirectDriver* g_destroyedDriver = nullptr;

void CallAfterDestruction()
{
    const SQLRETURN fetch = g_destroyedDriver->Get<FetchFn>("SQLFetch")(nullptr);
    const SQLRETURN freeStmt = g_destroyedDriver->Get<FreeStmtFn>("SQLFreeStmt")(nullptr, SQL_DROP);
    const SQLRETURN freeEnv = g_destroyedDriver->Get<FreeHandleFn>("SQLFreeHandle")(SQL_HANDLE_ENV, g_destroyedEnvironment);
    std::fprintf(stderr, "results %d %d %d\n", fetch, freeStmt, freeEnv);
}

TEST(DirectLoadTest, CallsAfterTheExitHandlerAreRefusedWithTheDestroyedLine)
{
    const ChildResult child = RunInChild([] {
        PrepareDriverEnvironment();
        g_destroyedDriver = new DirectDriver();
        std::atexit(&CallAfterDestruction);
        if (SQL_SUCCESS != g_destroyedDriver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_ENV, nullptr, &g_destroyedEnvironment))
        {
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(0, child.m_exitCode) << child.m_stderr;
    EXPECT_TRUE(HasStateLine(child.m_stderr, "SQLFetch", "Driver already destroyed!"));
    EXPECT_TRUE(HasStateLine(child.m_stderr, "SQLFreeHandle_IMPL", "Driver already destroyed!"));
    EXPECT_NE(std::string::npos, child.m_stderr.find("results -1 -1 -1\n")) << child.m_stderr;
}

TEST(DirectLoadTest, RelaxedUnloadReportingLetsReleaseSucceedSilentlyAfterTheExitHandler)
{
    const ChildResult child = RunInChild([] {
        PrepareDriverEnvironment("RelaxedErrorReportingDuringUnload=1");
        g_destroyedDriver = new DirectDriver();
        std::atexit(&CallAfterDestruction);
        return (SQL_SUCCESS == g_destroyedDriver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_ENV, nullptr, &g_destroyedEnvironment)) ? 0 : 1;
    });
    EXPECT_EQ(0, child.m_exitCode) << child.m_stderr;
    EXPECT_TRUE(HasStateLine(child.m_stderr, "SQLFetch", "Driver already destroyed!"));
    EXPECT_FALSE(HasStateLine(child.m_stderr, "SQLFreeHandle_IMPL", "Driver already destroyed!"));
    EXPECT_NE(std::string::npos, child.m_stderr.find("results -1 0 0\n")) << child.m_stderr;
}

class LoadedDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareDriverEnvironment();
        m_driver.reset(new DirectDriver());
        ASSERT_EQ(SQL_SUCCESS, m_driver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_ENV, nullptr, &m_environment));
    }

    void TearDown() override
    {
        if (nullptr != m_environment)
        {
            EXPECT_EQ(SQL_SUCCESS, m_driver->Get<FreeHandleFn>("SQLFreeHandle")(SQL_HANDLE_ENV, m_environment));
        }
        m_driver.reset();
    }

    std::unique_ptr<DirectDriver> m_driver;
    SQLHANDLE m_environment = nullptr;
};

TEST_F(LoadedDriverTest, NullHandlesGiveInvalidHandleAndTheirOutputs)
{
    EXPECT_EQ(SQL_INVALID_HANDLE, m_driver->Get<FetchFn>("SQLFetch")(nullptr));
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
    SQLHANDLE output = reinterpret_cast<SQLHANDLE>(1);
    EXPECT_EQ(SQL_ERROR, m_driver->Get<AllocHandleFn>("SQLAllocHandle")(5, m_environment, &output));
    EXPECT_EQ(nullptr, output);
    EXPECT_EQ(SQL_ERROR, m_driver->Get<FreeHandleFn>("SQLFreeHandle")(5, m_environment));
}

TEST_F(LoadedDriverTest, ARaisedFlagIsGivenBackAndTheTrapsAreKept)
{
    // Table: flags raised by the application before the call.
    for (const int raised : {FE_DIVBYZERO, FE_INEXACT | FE_OVERFLOW, FE_INVALID})
    {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fenv_t before;
        std::fegetenv(&before);
        std::feraiseexcept(raised);
        SQLINTEGER version = 0;
        EXPECT_EQ(SQL_SUCCESS, m_driver->Get<GetEnvAttrFn>("SQLGetEnvAttr")(m_environment, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr));
        EXPECT_EQ(raised, std::fetestexcept(FE_ALL_EXCEPT)) << "raised " << raised;
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fenv_t after;
        std::fegetenv(&after);
        EXPECT_EQ(0, std::memcmp(&before, &after, sizeof(before))) << "the floating-point environment changed";
    }
}

TEST_F(LoadedDriverTest, AnotherEnvironmentAndItsReleaseKeepTheDriver)
{
    SQLHANDLE second = nullptr;
    ASSERT_EQ(SQL_SUCCESS, m_driver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_ENV, nullptr, &second));
    EXPECT_EQ(SQL_SUCCESS, m_driver->Get<FreeHandleFn>("SQLFreeHandle")(SQL_HANDLE_ENV, second));
    SQLINTEGER version = 0;
    EXPECT_EQ(SQL_SUCCESS, m_driver->Get<GetEnvAttrFn>("SQLGetEnvAttr")(m_environment, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr));
    // A non-null input handle for a new environment.
    SQLHANDLE third = reinterpret_cast<SQLHANDLE>(1);
    EXPECT_EQ(SQL_INVALID_HANDLE, m_driver->Get<AllocHandleFn>("SQLAllocHandle")(SQL_HANDLE_ENV, m_environment, &third));
    EXPECT_EQ(nullptr, third);
}

} // namespace
} // namespace OrvexTest
