// The ODBC driver object: start-up lines, the lifecycle over environments, the process switches
// and the asynchronous-call table.
#include "HandlesTestSupport.h"

#include "Driver/AsyncConfig.h"

#include <algorithm>

using namespace Orvex::ODBC;

namespace {

// The driver object is watched from outside, through the log lines kept by the test data store and
// through its static switches. Allocating the first environment starts the driver, and freeing the
// last one ends it. A test therefore prepares the store and the configuration before it allocates.
// The helper counts lines, not occurrences, so a text found twice in one line counts once. The
// table of asynchronous calls is static and is read without starting a driver.
int CountContaining(const std::vector<std::string>& in_lines, const std::string& in_text)
{
    return static_cast<int>(std::count_if(in_lines.begin(), in_lines.end(),
        [&](const std::string& line) { return line.find(in_text) != std::string::npos; }));
}

class DriverLifecycle : public HandlesTest::HandlesFixture
{
protected:
    void SetUp() override
    {
        HandlesFixture::SetUp();
        OrvexTest::TestDataStore::GetState().m_logLevel = Orvex::Support::LOG_INFO;
    }

    std::vector<std::string> Lines() { return OrvexTest::TestDataStore::GetState().LogLines(); }
};

TEST_F(DriverLifecycle, StartUpLinesAreWrittenOncePerDriver)
{
    const char* const startUp[] = {"Default Database CHAR Encoding: ", "Default Database WCHAR Encoding: ",
        "Driver ANSI CHAR Encoding: ", "Driver Manager WCHAR Encoding: ", "Detected Driver Manager: ",
        "Locale name: ", "Bitness: "};
    SQLHANDLE first = AllocEnvironment();
    // The second environment joins the running driver, so the count of each line stays at 1.
    SQLHANDLE second = AllocEnvironment();
    for (const char* line : startUp)
    {
        EXPECT_EQ(1, CountContaining(Lines(), line)) << line;
    }
    // Pointer size times eight gives the number in the text: 8 bytes make "64-bit".
    EXPECT_EQ(1, CountContaining(Lines(), "Bitness: " + std::to_string(sizeof(void*) * 8) + "-bit"));
    Driver* driver = Driver::GetDriverUnchecked();
    FreeEnvironment(first);
    EXPECT_EQ(driver, Driver::GetDriverUnchecked());
    FreeEnvironment(second);
    EXPECT_EQ(nullptr, Orvex::DSI::DSIDriverSingleton::GetDSIDriver());

    // Without clearing, the lines of the ended driver would add to those of the new one and each
    // count would be 2.
    OrvexTest::TestDataStore::GetState().ClearLogLines();
    AllocEnvironment();
    for (const char* line : startUp)
    {
        EXPECT_EQ(1, CountContaining(Lines(), line)) << line;
    }
}

TEST_F(DriverLifecycle, DisableOdbcAsyncExecutionIsReadAsABoolean)
{
    const struct
    {
        // A null value leaves the key out of the configuration altogether.
        const char* m_value;
        bool m_on;
    } cases[] = {{"1", true}, {"true", true}, {"yes", true}, {"0", false}, {"no", false}, {"false", false},
        {"N", false}, {"F", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases)
    {
        const std::string value = c.m_value ? c.m_value : "(unset)";
        if (c.m_value)
        {
            m_configuration.Write({{"DisableOdbcAsyncExecution", c.m_value}});
        }
        else
        {
            m_configuration.Write({});
        }
        OrvexTest::TestDataStore::GetState().ClearLogLines();
        SQLHANDLE env = AllocEnvironment();
        EXPECT_EQ(c.m_on, Driver::s_disableOdbcAsyncExecution) << value;
        EXPECT_EQ(c.m_on ? 1 : 0,
            CountContaining(Lines(), "DisableOdbcAsyncExecution enabled by config (async execution support disabled)."))
            << value;
        // Frees the only environment and so ends the driver; otherwise the next round would meet a
        // driver already started under the old value.
        FreeEnvironment(env);
    }
}

TEST_F(DriverLifecycle, DriverPropertiesSetTheProcessSwitches)
{
    // Two sources at once: the first switch is turned off by a driver property of 0 from the data
    // store, the second is turned on by a configuration key.
    OrvexTest::TestDataStore::GetState().m_driverProperties[Orvex::DSI::DSI_DRIVER_ALLOW_INCREASED_STMT_CONCURRENCY] =
        []() { return Orvex::Support::AttributeData::MakeNewUInt32AttributeData(0); };
    m_configuration.Write({{"SqlGetDataCanBeCancelledOrRunAsynchronously", "yes"}});
    AllocEnvironment();
    EXPECT_FALSE(Driver::s_allowIncreasedStmtConc);
    EXPECT_TRUE(Driver::s_allowSqlGetDataToBeCancelledOrRunAsynchronously);
    EXPECT_EQ(1, CountContaining(Lines(), "SqlGetDataCanBeCancelledOrRunAsynchronously enabled by config."));
}

TEST_F(DriverLifecycle, SemanticsComeFromTheDataStore)
{
    AllocEnvironment();
    // The pointer form of dynamic_cast yields null for another type, so a wrong object fails the
    // check instead of throwing.
    EXPECT_NE(nullptr, dynamic_cast<OrvexTest::TestDataStore::TestSemantics*>(&Driver::GetDriverUnchecked()->GetSemantics()));
    EXPECT_NE(nullptr, Driver::GetDriverUnchecked()->GetDSILog());
}

TEST(AsyncConfig, OnlyExecutionFetchingAndCatalogFunctionsMayRunAsynchronously)
{
    int allowed = 0;
    for (int slot = 0; slot < AsyncConfig::NUM_SLOTS; ++slot)
    {
        allowed += (AsyncConfig::ALLOW_ASYNC == AsyncConfig::s_asyncConfig[slot]) ? 1 : 0;
    }
    // The total guards the slots not named below: letting one more function run asynchronously
    // makes it 16 and fails here.
    EXPECT_EQ(15, allowed);
    const int forbidden[] = {AsyncConfig::SLOT_SQLBROWSECONNECT, AsyncConfig::SLOT_SQLCONNECT,
        AsyncConfig::SLOT_SQLDISCONNECT, AsyncConfig::SLOT_SQLDRIVERCONNECT, AsyncConfig::SLOT_SQLENDTRAN,
        AsyncConfig::SLOT_SQLGETDATA, AsyncConfig::SLOT_SQLSETCONNECTATTR, AsyncConfig::SLOT_SQLPREPARE};
    for (int slot : forbidden)
    {
        EXPECT_EQ(AsyncConfig::FORBID_ASYNC, AsyncConfig::s_asyncConfig[slot]) << slot;
    }
    EXPECT_EQ(AsyncConfig::ALLOW_ASYNC, AsyncConfig::s_asyncConfig[AsyncConfig::SLOT_SQLFETCHSCROLL]);
    EXPECT_EQ(AsyncConfig::ALLOW_ASYNC, AsyncConfig::s_asyncConfig[AsyncConfig::SLOT_SQLTABLES]);
}

} // namespace
