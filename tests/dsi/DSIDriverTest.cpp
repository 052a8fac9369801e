// The data-store driver base: its 40 property defaults, the property map's ownership and errors,
// the version text, the memory settings, the info table and the base driver log.
#include "DSICoreTestSupport.h"

#include "DSI/DSIDriverProperties.h"
#include "DSI/DSIDriverLogPrefix.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/DirectoryUtil.h"
#include "Support/GSSAPIWrapper.h"
#include "Support/ICredentialFactory.h"
#include "Support/ICredentials.h"
#include "Support/OrvexSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ILogger.h"

#include <sys/stat.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace DSICoreTest;
namespace TDS = OrvexTest::TestDataStore;

namespace {

// The alias names the suite and brings in the fixture's checks: a driver or platform still present
// when a test body returns fails it in TearDown. Start-up objects are therefore locals of the
// test, gone before TearDown runs, while m_configuration is a fixture member and outlives both.
typedef DataStoreFixture DSIDriverTest;

// The value as text: decimal for the numbers, the text itself, "<null>" for a null text.
std::string Render(const AttributeData& in_value)
{
    // Keeps a null text apart from an empty one: the defaults table expects "" for the driver name
    // but "<null>" for DSI_DRIVER_RESERVED_24. The type is tested first, so GetWStringValue is not
    // called on a number.
    if (ATTR_WSTRING == in_value.GetType() && in_value.GetWStringValue().IsNull())
    {
        return "<null>";
    }
    return in_value.ToString().GetAsUTF8();
}

// A driver made outside the start-up, over the settings of a configuration file.
class DriverOverSettings
{
public:
    // Takes the fixture's configuration because ORVEXINI already names that file. Write replaces
    // the whole file, so settings of an earlier object in the same test do not carry over.
    explicit DriverOverSettings(ScopedConfiguration& io_configuration, const Settings& in_settings)
    {
        io_configuration.Write(in_settings);
        Platform::InitializePlatform(false, Platform::ODBC);
        OrvexSettingReader::InitializeInstance(orvex_wstring("orvex.ini"), orvex_wstring("ORVEXINI"), orvex_wstring("Driver"));
        // The driver comes last, once the file is written and the platform and reader are up,
        // because the settings have to be readable while it is being built. Tests look at the
        // resulting properties straight after this.
        m_driver.Attach(new TDS::TestDriver());
    }

    ~DriverOverSettings()
    {
        // Members are destroyed after the destructor body, so without this explicit Reset the
        // driver would outlive the reader and the platform. The teardown runs in the reverse order
        // of the constructor.
        m_driver.Reset();
        OrvexSettingReader::Finalize();
        Platform::UninitializePlatform();
    }

    // Both operators lend out the driver. It stays owned by m_driver, so a reference kept from
    // here must not outlive this object.
    TDS::TestDriver& operator*() const { return *m_driver; }
    TDS::TestDriver* operator->() const { return m_driver.Get(); }

private:
    AutoPtr<TDS::TestDriver> m_driver;
};

} // namespace

TEST_F(DSIDriverTest, DefaultsOfEveryProperty)
{
    struct Default
    {
        DSIDriverPropertyKey m_key;
        AttributeType m_type;
        // A null pointer marks a default with no fixed text; the loop then expects the number of
        // orvex_wstring::s_appCharEncoding instead.
        const char* m_value;
    };
    const Default defaults[] = {
        { DSI_DRIVER_ACTIVE_ENVIRONMENTS, ATTR_UINT16, "0" },
        { DSI_DRIVER_ASYNC_MODE, ATTR_UINT32, "2" },
        { DSI_DRIVER_DRIVER_NAME, ATTR_WSTRING, "" },
        { DSI_DRIVER_DRIVER_ODBC_VER, ATTR_WSTRING, "03.80" },
        { DSI_DRIVER_DRIVER_VERSION, ATTR_WSTRING, "10.03.1009" },
        { DSI_DRIVER_FILE_USAGE, ATTR_UINT16, "0" },
        { DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_FOR_LENGTH, ATTR_INT32, "65532" },
        { DSI_DRIVER_MAXIMUM_PUSH_PARAM_DATA_CHUNK_SIZE, ATTR_INT32, "65532" },
        { DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE, ATTR_INT32, "65532" },
        { DSI_DRIVER_NATIVE_SQL_BEFORE_PREPARE, ATTR_INT32, "0" },
        { DSI_DRIVER_ODBC_INTERFACE_CONFORMANCE, ATTR_UINT32, "1" },
        { DSI_DRIVER_RETRIEVE_DATA_ANY_ORDER, ATTR_INT16, "1" },
        { DSI_DRIVER_STANDARD_CLI_CONFORMANCE, ATTR_UINT32, "2" },
        { DSI_DRIVER_DATA_CHAR_ENCODING, ATTR_INT16, nullptr },
        { DSI_DRIVER_DATA_WCHAR_ENCODING, ATTR_INT16, "3" },
        { DSI_DRIVER_XOPEN_CLI_YEAR, ATTR_WSTRING, "1995" },
        { DSI_DRIVER_KEEP_NUMSTRING_LEADING_ZERO, ATTR_UINT32, "0" },
        { DSI_DRIVER_MEMORY_MANAGER_STRATEGY, ATTR_UINT16, "2" },
        { DSI_DRIVER_MEMORY_LIMIT, ATTR_UINT_NATIVE, "1024" },
        { DSI_DRIVER_CONNECT_WITH_CREDENTIALS, ATTR_UINT32, "0" },
        { DSI_DRIVER_PAD_INTERVAL_LEADING_FIELD, ATTR_UINT32, "0" },
        { DSI_DRIVER_FILTER_METADATA_IN_DATA_ENGINE, ATTR_UINT32, "1" },
        { DSI_DRIVER_MEMORY_THRESHOLD_PERCENT, ATTR_UINT16, "80" },
        { DSI_DRIVER_RESERVED_24, ATTR_WSTRING, "<null>" },
        { DSI_DRIVER_KEEP_ZERO_TIMESTAMP_FRACTION, ATTR_UINT32, "0" },
        { DSI_DRIVER_KEEP_ZERO_TIME_FRACTION, ATTR_UINT32, "0" },
        { DSI_DRIVER_NUMSTRING_TRUNCATE_ZERO, ATTR_UINT32, "1" },
        { DSI_DRIVER_ASYNC_DBC_FUNCTIONS, ATTR_UINT32, "1" },
        { DSI_DRIVER_ALLOW_INCREASED_STMT_CONCURRENCY, ATTR_UINT32, "1" },
        { DSI_DRIVER_APPROX_NUMERIC_SIZE_FROM_PRECISION, ATTR_UINT32, "1" },
        { DSI_DRIVER_SWAP_DISK_LIMIT, ATTR_UINT_NATIVE, "0" },
        { DSI_DRIVER_REENCODE_CHAR_DATA_AS_BINARY, ATTR_UINT32, "0" },
        { DSI_DRIVER_ENCRYPT_SWAP_FILE, ATTR_UINT32, "0" },
        { DSI_DRIVER_CALL_UPDATE_CONNECTION_SETTINGS, ATTR_UINT32, "1" },
        { DSI_DRIVER_NO_DELAYED_AUTOCOMMIT_OFF, ATTR_UINT32, "0" },
        { DSI_DRIVER_EXECUTE_TO_CURSOR_STATE, ATTR_UINT32, "0" },
        { DSI_DRIVER_TRANSLATION_ATTRIBUTES_SUPPORTED, ATTR_UINT32, "0" },
        { DSI_DRIVER_RESERVED_38, ATTR_UINT32, "1" },
        { DSI_DRIVER_RESERVED_39, ATTR_UINT32, "1" },
        { DSI_DRIVER_LOG_QUERY_AT_PREPARE, ATTR_INT32, "4" },
    };
    // Guards against a row being dropped from the table. A new property needs both a row and a new
    // count here.
    ASSERT_EQ(40u, sizeof(defaults) / sizeof(defaults[0]));

    // The fixture wrote a file with just the [Driver] heading, so no setting overrides a default.
    StartedDataStore started;
    IDriver& driver = started.Driver();
    for (const Default& d : defaults)
    {
        SCOPED_TRACE(d.m_key);
        const AttributeData* value = driver.GetProperty(d.m_key);
        // Stops the test before the pointer is dereferenced below; the type and value checks use
        // EXPECT so that the remaining properties are still compared.
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(d.m_type, value->GetType());
        const std::string expected =
            d.m_value ? d.m_value : std::to_string(static_cast<int>(orvex_wstring::s_appCharEncoding));
        EXPECT_EQ(expected, Render(*value));
    }
    // The conversion flags follow their properties.
    EXPECT_FALSE(driver.ShouldNumericToStringKeepLeadingZero());
    // The one conversion flag that starts on, matching the "1" for
    // DSI_DRIVER_NUMSTRING_TRUNCATE_ZERO in the table; the other four have "0".
    EXPECT_TRUE(driver.ShouldNumericToStringTruncateZero());
    EXPECT_FALSE(driver.IsPaddingIntervalLeadingField());
    EXPECT_FALSE(driver.IsKeepTimestampZeroFraction());
    EXPECT_FALSE(driver.IsKeepTimeZeroFraction());
    EXPECT_EQ(nullptr, driver.GetEventHandler());
    EXPECT_EQ(DirectoryUtil::GetDirectoryPath(), driver.GetDriverLocation());
}

// The answer depends on when a driver is built. The first one reports 03.80 even with OverrideDM
// set, while one built after the DMCharacteristicsSingleton instance has been obtained reports
// 03.52.
TEST_F(DSIDriverTest, OdbcVersionIs0352UnderTheDataDirectManager)
{
    DriverOverSettings driver(m_configuration, { { "OverrideDM", "DDDM" } });
    EXPECT_EQ("03.80", driver->GetProperty(DSI_DRIVER_DRIVER_ODBC_VER)->GetWStringValue().GetAsUTF8());

    ASSERT_NE(nullptr, DMCharacteristicsSingleton::GetInstance());
    TDS::TestDriver later;
    EXPECT_EQ("03.52", later.GetProperty(DSI_DRIVER_DRIVER_ODBC_VER)->GetWStringValue().GetAsUTF8());
    // DriverOverSettings does not tear this singleton down, so the test does it by hand; left in
    // place, it could change the version seen by drivers of later tests.
    DMCharacteristicsSingleton::DestroyInstance();
}

TEST_F(DSIDriverTest, PropertiesAreOwnedAndMissingOnesRaise)
{
    StartedDataStore started;
    // The cast has no run-time check and relies on the start-up having made a TestDriver.
    TDS::TestDriver& driver = static_cast<TDS::TestDriver&>(started.Driver());

    AttributeData* const value = AttributeData::MakeNewUInt32AttributeData(1);
    driver.SetProperty(DSI_DRIVER_KEEP_NUMSTRING_LEADING_ZERO, value);
    // Getting the same address back shows that the driver keeps the object itself and not a copy.
    // The test therefore never deletes it, and does not touch it again once the next SetProperty
    // has replaced it.
    EXPECT_EQ(value, driver.GetProperty(DSI_DRIVER_KEEP_NUMSTRING_LEADING_ZERO));
    EXPECT_TRUE(driver.ShouldNumericToStringKeepLeadingZero());
    driver.SetProperty(DSI_DRIVER_KEEP_NUMSTRING_LEADING_ZERO, AttributeData::MakeNewUInt32AttributeData(2));
    // Being non-zero is not enough: 1 turned the flag on, 2 turns it off.
    EXPECT_FALSE(driver.ShouldNumericToStringKeepLeadingZero());

    // No property has the key 41. The error carries the key as decimal text in its single
    // parameter, hence "41" below.
    const RaisedError missing = CatchError([&] { driver.GetProperty(static_cast<DSIDriverPropertyKey>(41)); });
    EXPECT_TRUE(missing.m_raised);
    EXPECT_EQ("DSIDriverPropNotFound", missing.m_key);
    EXPECT_EQ(2, missing.m_component);
    EXPECT_EQ(DIAG_GENERAL_ERROR, missing.m_state);
    EXPECT_EQ(std::vector<std::string>{ "41" }, missing.m_parameters);

    driver.ClearPropertyValues();
    // Clearing removes the defaults as well, so a lookup that worked before now raises instead of
    // falling back to a built-in value.
    EXPECT_TRUE(CatchError([&] { driver.GetProperty(DSI_DRIVER_ASYNC_MODE); }).m_raised);
}

TEST_F(DSIDriverTest, LogQueryAtPrepareTakesOnlyZeroToSix)
{
    StartedDataStore started;
    TDS::TestDriver& driver = static_cast<TDS::TestDriver&>(started.Driver());
    // The nearest values outside the range, one on each side; the loop further down takes the two
    // ends, 0 and 6.
    for (std::int32_t refused : { 7, -1 })
    {
        const std::string message = CatchAssertion([&] {
            driver.SetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE, AttributeData::MakeNewInt32AttributeData(refused));
        });
        // Compares the ending because the assertion text may begin with other details. If nothing
        // was raised, CatchAssertion returns an empty string and this check fails too.
        EXPECT_TRUE(EndsWith(message, "Invalid value for DSI_DRIVER_LOG_QUERY_AT_PREPARE: " + std::to_string(refused)))
            << message;
        // A refused value must leave the old one in place, here the default 4.
        EXPECT_EQ(4, driver.GetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE)->GetInt32Value());
    }
    for (std::int32_t accepted : { 0, 6 })
    {
        driver.SetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE, AttributeData::MakeNewInt32AttributeData(accepted));
        EXPECT_EQ(accepted, driver.GetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE)->GetInt32Value());
    }
}

TEST_F(DSIDriverTest, DriverVersionTextHasTenCharacters)
{
    StartedDataStore started;
    TDS::TestDriver& driver = static_cast<TDS::TestDriver&>(started.Driver());
    driver.SetDefaultDriverVersion(1, 2, 3, 4);
    // Two digits, two digits and four digits with dots make ten characters. The third argument
    // does not appear: 1, 2, 3, 4 gives 01.02.0004.
    EXPECT_EQ("01.02.0004", driver.GetProperty(DSI_DRIVER_DRIVER_VERSION)->GetWStringValue().GetAsUTF8());

    // 100 and 10000 are the first values too wide for their two and four digits. They are refused
    // rather than cut, and the text set before survives.
    EXPECT_FALSE(CatchAssertion([&] { driver.SetDefaultDriverVersion(100, 0, 0, 0); }).empty());
    EXPECT_FALSE(CatchAssertion([&] { driver.SetDefaultDriverVersion(1, 2, 3, 10000); }).empty());
    EXPECT_EQ("01.02.0004", driver.GetProperty(DSI_DRIVER_DRIVER_VERSION)->GetWStringValue().GetAsUTF8());
}

TEST_F(DSIDriverTest, MemorySettingsFallBackToTheirDefaults)
{
    struct Case
    {
        const char* m_strategy;
        const char* m_limit;
        const char* m_threshold;
        const char* m_swapLimit;
        const char* m_expected;
    };
    // The expected text lists strategy, limit, threshold and swap limit. In the second row
    // strategy 4, limit 0, threshold 101 and the non-number "abc" are all rejected, giving 2 1024
    // 80 0. The last two rows show accepted edges: strategies 1 and 3, limit 1, thresholds 0 and
    // 100.
    const Case cases[] = {
        { "", "", "", "", "2 1024 80 0" },
        { "4", "0", "101", "abc", "2 1024 80 0" },
        { "0", "abc", "-1", "-5", "2 1024 80 0" },
        { "1", "2048", "0", "512", "1 2048 0 512" },
        { "3", "1", "100", "0", "3 1 100 0" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_expected);
        // Built anew in each pass, so the reader and driver start from this row's file and are
        // gone before the next row is written.
        DriverOverSettings driver(m_configuration, {
            { "MemoryManagerStrategy", c.m_strategy },
            { "MemoryManagerMemoryLimit", c.m_limit },
            { "MemoryManagerThresholdPercent", c.m_threshold },
            { "MemoryManagerSwapDiskLimit", c.m_swapLimit },
        });
        const std::string actual = Render(*driver->GetProperty(DSI_DRIVER_MEMORY_MANAGER_STRATEGY)) + " " +
            Render(*driver->GetProperty(DSI_DRIVER_MEMORY_LIMIT)) + " " +
            Render(*driver->GetProperty(DSI_DRIVER_MEMORY_THRESHOLD_PERCENT)) + " " +
            Render(*driver->GetProperty(DSI_DRIVER_SWAP_DISK_LIMIT));
        EXPECT_EQ(c.m_expected, actual);
    }
}

// Uses plain TEST because the table is looked up without a platform, configuration or started
// driver.
TEST(DSIDriverPropertiesTable, InfoItemsAnsweredByTheDriver)
{
    const std::pair<long, DSIDriverPropertyKey> entries[] = {
        { 77, DSI_DRIVER_DRIVER_ODBC_VER },
        { 84, DSI_DRIVER_FILE_USAGE },
        { 116, DSI_DRIVER_ACTIVE_ENVIRONMENTS },
        { 152, DSI_DRIVER_ODBC_INTERFACE_CONFORMANCE },
        { 166, DSI_DRIVER_STANDARD_CLI_CONFORMANCE },
        { 10000, DSI_DRIVER_XOPEN_CLI_YEAR },
        { 10021, DSI_DRIVER_ASYNC_MODE },
        { 10023, DSI_DRIVER_ASYNC_DBC_FUNCTIONS },
    };
    const DSIDriverProperties& table = DSIDriverProperties::GetInstance();
    for (const auto& entry : entries)
    {
        // Preset to a key that no entry expects, so a lookup that returns true without writing its
        // result is caught.
        DSIDriverPropertyKey key = DSI_DRIVER_RESERVED_24;
        EXPECT_TRUE(table.MapDriverInfoKeyToDSIDriverPropKey(entry.first, key));
        EXPECT_EQ(entry.second, key);
    }
    // 10022 lies between the mapped 10021 and 10023, so matching by range would fail here. A miss
    // must also leave the caller's key untouched.
    for (long other : { 6L, 0L, -1L, 10022L })
    {
        DSIDriverPropertyKey key = DSI_DRIVER_RESERVED_24;
        EXPECT_FALSE(table.MapDriverInfoKeyToDSIDriverPropKey(other, key));
        EXPECT_EQ(DSI_DRIVER_RESERVED_24, key);
    }
}

TEST_F(DSIDriverTest, BaseLogIsDriverLogBehindTheUserAndProcessPrefix)
{
    const std::string logFolder = m_configuration.Dir() / "logs";
    // Made once, before the loop, since both passes log into it. Their files differ by name: the
    // second has no prefix.
    ASSERT_EQ(0, mkdir(logFolder.c_str(), 0700));
    for (bool usePrefix : { true, false })
    {
        SCOPED_TRACE(usePrefix);
        DriverOverSettings testDriver(m_configuration, {
            { "LogLevel", "INFO" }, { "LogPath", logFolder }, { "UseLogPrefix", usePrefix ? "1" : "0" } });
        // The prefix is static and outlives any driver, so it is emptied before the driver is
        // built and again at the end of the pass. Otherwise the pass without a prefix could see
        // the one left by the first.
        DSIDriver::SetDriverLogPrefix(orvex_wstring(""));
        // Declared after testDriver and so destroyed before it, while the reader and the platform
        // are still up.
        TDS::BaseLogDriver driver;
        ILogger* const log = driver.GetDriverLog();
        ASSERT_NE(nullptr, log);
        // A second call hands back the same logger instead of opening another.
        EXPECT_EQ(log, driver.GetDriverLog());
        INFO_LOG(log, "Orvex::DSI", "DSIDriverTest", "BaseLog", "%s", "one line");

        Platform* const platform = Platform::GetPlatform();
        // For a user "ann" and process id 123 the prefix is "ann_123_" and the file is
        // ann_123_driver.log.
        const std::string prefix = usePrefix
            ? platform->GetCurrentUserName().GetAsUTF8() + "_" + platform->GetDriverProcessId().GetAsUTF8() + "_"
            : std::string();
        EXPECT_EQ(prefix, DSIDriver::GetDriverLogPrefix().GetAsUTF8());
        // Read while the driver and its log are still alive, so the line must have reached the
        // file without waiting for the log to close.
        const std::string content = DSILogHelpers::ReadAll(logFolder + "/" + prefix + "driver.log");
        EXPECT_NE(std::string::npos, content.find("Orvex::DSI::DSIDriverTest::BaseLog: one line")) << content;
        DSIDriver::SetDriverLogPrefix(orvex_wstring(""));
    }
}

TEST_F(DSIDriverTest, CredentialFactoryNeedsTheSecurityObject)
{
    {
        // The inner block ends this driver, with its reader and platform, before StartedDataStore
        // sets up the process again. Here no security object exists, and the assertion names
        // s_instance.
        DriverOverSettings driver(m_configuration, {});
        EXPECT_TRUE(EndsWith(CatchAssertion([&] { driver->CreateCredentialFactory(); }), ": s_instance"));
    }
    // Declared before the factory, so the factory is released first and Uninitialize runs after
    // it.
    StartedDataStore started;
    // A factory and its local credentials open no library: that waits for the first GSS-API call.
    AutoPtr<ICredentialFactory> factory = started.Driver().CreateCredentialFactory();
    ASSERT_TRUE(factory);
    EXPECT_TRUE(factory->GetLocalCredentials());
    EXPECT_FALSE(SingletonWrapperT<OrvexSecurity>::GetInstance().GetBinding().IsLoaded());
}
