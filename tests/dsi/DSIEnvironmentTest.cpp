// The data-store environment base: defaults, the output-NTS rule, ownership of stored values, the
// attribute and info tables and what it takes from its driver.
#include "DSICoreTestSupport.h"

#include "DSI/DSIEnvProperties.h"
#include "DSI/DSIEnvironment.h"

#include <memory>
#include <thread>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace DSICoreTest;
namespace TDS = OrvexTest::TestDataStore;

namespace {

// Gives each test a started data store and one environment made by its driver. Tests reach the
// driver through m_started and the environment through m_environment.
class DSIEnvironmentTest : public DataStoreFixture
{
protected:
    // The base fixture comes first, then the store, then the environment, because the environment
    // is created by the store's driver. The fatal assertion keeps a test body from running with a
    // null environment.
    void SetUp() override
    {
        DataStoreFixture::SetUp();
        m_started.reset(new StartedDataStore());
        m_environment = m_started->Driver().CreateEnvironment();
        ASSERT_TRUE(m_environment);
    }

    // Releases in the reverse order of SetUp, so the environment goes while the driver that made
    // it still exists.
    void TearDown() override
    {
        m_environment.Reset();
        m_started.reset();
        DataStoreFixture::TearDown();
    }

    std::unique_ptr<StartedDataStore> m_started;
    // Declared after m_started, so implicit destruction also releases it first if TearDown did not
    // get to it.
    AutoPtr<IEnvironment> m_environment;
};

} // namespace

// The type is checked beside each value because the getters are typed. A key with neither a
// default nor a stored value raises an error instead of returning null.
TEST_F(DSIEnvironmentTest, DefaultsAndTheKeyNobodyStored)
{
    IEnvironment& environment = *m_environment;
    EXPECT_EQ(ATTR_UINT32, environment.GetProperty(DSI_ENV_OUTPUT_NTS)->GetType());
    EXPECT_EQ(1u, environment.GetProperty(DSI_ENV_OUTPUT_NTS)->GetUInt32Value());
    EXPECT_EQ(ATTR_UINT16, environment.GetProperty(DSI_ENV_MAX_DRIVER_CONNECTIONS)->GetType());
    EXPECT_EQ(0u, environment.GetProperty(DSI_ENV_MAX_DRIVER_CONNECTIONS)->GetUInt16Value());
    EXPECT_EQ(ATTR_INT32, environment.GetProperty(DSI_ENV_ODBC_VERSION)->GetType());
    EXPECT_EQ(3, environment.GetProperty(DSI_ENV_ODBC_VERSION)->GetInt32Value());
    // Both text defaults exist but are empty: an empty orvex_wstring is a different state from a
    // null one.
    for (DSIEnvPropertyKey text : { DSI_ENV_APPLICATION_KEY, DSI_ENV_PRIVATE_DRIVER_LOCATION })
    {
        const orvex_wstring& value = environment.GetProperty(text)->GetWStringValue();
        EXPECT_FALSE(value.IsNull());
        EXPECT_TRUE(value.IsEmpty());
    }

    const RaisedError missing = CatchError([&] { environment.GetProperty(DSI_ENV_DATA_ACCESS_API); });
    EXPECT_TRUE(missing.m_raised);
    EXPECT_EQ("DSIEnvPropNotFound", missing.m_key);
    EXPECT_EQ(2, missing.m_component);
    EXPECT_EQ(DIAG_GENERAL_ERROR, missing.m_state);
    EXPECT_EQ(std::vector<std::string>{ "4" }, missing.m_parameters);

    // The key that raised above reads back normally once a value is stored, even when that value
    // is 0, so zero is not mistaken for absence.
    environment.SetProperty(DSI_ENV_DATA_ACCESS_API, AttributeData::MakeNewInt32AttributeData(0));
    EXPECT_EQ(0, environment.GetProperty(DSI_ENV_DATA_ACCESS_API)->GetInt32Value());
}

TEST_F(DSIEnvironmentTest, OutputNtsStaysTrue)
{
    IEnvironment& environment = *m_environment;
    // The address is kept so the test can tell an untouched value from an equal replacement:
    // setting 1 again must leave this same object in place.
    const AttributeData* const stored = environment.GetProperty(DSI_ENV_OUTPUT_NTS);

    environment.SetProperty(DSI_ENV_OUTPUT_NTS, AttributeData::MakeNewUInt32AttributeData(1));
    EXPECT_EQ(stored, environment.GetProperty(DSI_ENV_OUTPUT_NTS));

    // A zero of the stored type and a zero of another type are refused with the same error. The
    // read at the end of each round shows that a refused call leaves the 1 in place.
    for (AttributeData* refused : { AttributeData::MakeNewUInt32AttributeData(0), AttributeData::MakeNewInt32AttributeData(0) })
    {
        const RaisedError error = CatchError([&] { environment.SetProperty(DSI_ENV_OUTPUT_NTS, refused); });
        EXPECT_TRUE(error.m_raised);
        EXPECT_EQ("EnvAttrOutputNtsNotSupported", error.m_key);
        EXPECT_EQ(DIAG_OPTL_FEAT_NOT_IMPLD, error.m_state);
        EXPECT_EQ(2, error.m_component);
        EXPECT_EQ(1u, environment.GetProperty(DSI_ENV_OUTPUT_NTS)->GetUInt32Value());
    }
}

TEST_F(DSIEnvironmentTest, ReplacedValueStaysReadableUntilTheEnvironmentGoes)
{
    IEnvironment& environment = *m_environment;
    // GetProperty hands out a plain pointer that keeps nothing alive by itself, so SetProperty may
    // not delete the value it replaces; the old one has to last as long as the environment.
    const AttributeData* const old = environment.GetProperty(DSI_ENV_ODBC_VERSION);
    AttributeData* const replacement = AttributeData::MakeNewInt32AttributeData(2);
    environment.SetProperty(DSI_ENV_ODBC_VERSION, replacement);

    // Comparing addresses shows that the environment holds the very object it was given, not a
    // copy, so the caller must not delete it after the call.
    EXPECT_EQ(replacement, environment.GetProperty(DSI_ENV_ODBC_VERSION));
    // A reader on another thread may still hold the value it was given before.
    EXPECT_EQ(3, old->GetInt32Value());
}

TEST_F(DSIEnvironmentTest, ConcurrentReadersAndWritersOfOneKey)
{
    IEnvironment& environment = *m_environment;
    // Writes 2 for even i and 3 for odd i. The default is 3 as well, so a read that comes before
    // the first write still sees one of the two accepted values.
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i)
        {
            environment.SetProperty(DSI_ENV_ODBC_VERSION, AttributeData::MakeNewInt32AttributeData(2 + (i % 2)));
        }
    });
    for (int i = 0; i < 2000; ++i)
    {
        // The writer may replace the value between GetProperty and GetInt32Value, so this read
        // depends on replaced values staying alive. EXPECT is used below because leaving the test
        // before join() would destroy a running std::thread and end the process.
        const std::int32_t value = environment.GetProperty(DSI_ENV_ODBC_VERSION)->GetInt32Value();
        EXPECT_TRUE(2 == value || 3 == value) << value;
    }
    writer.join();
}

TEST_F(DSIEnvironmentTest, WhatItTakesFromTheDriver)
{
    IDriver& driver = m_started->Driver();
    // A second environment from the same driver shows that the message source is shared: both
    // return the same object.
    AutoPtr<IEnvironment> second = driver.CreateEnvironment();
    EXPECT_EQ(&driver, m_environment->GetParentDriver());
    EXPECT_EQ(driver.GetDriverLog(), m_environment->GetLog());
    EXPECT_NE(nullptr, m_environment->GetMessageSource().Get());
    EXPECT_EQ(m_environment->GetMessageSource().Get(), second->GetMessageSource().Get());

    EXPECT_EQ(nullptr, m_environment->GetWarningListener());
    // A made-up address that is compared but not dereferenced here. It is replaced by null at the
    // end so that the environment is not released while holding it.
    IWarningListener* const listener = reinterpret_cast<IWarningListener*>(0x1000);
    m_environment->RegisterWarningListener(listener);
    EXPECT_EQ(listener, m_environment->GetWarningListener());
    m_environment->RegisterWarningListener(nullptr);
}

// Needs no fixture, because the table is a singleton that works without a started data store.
TEST(DSIEnvPropertiesTable, AttributesAndInfoItemsOfTheEnvironment)
{
    const DSIEnvProperties& table = DSIEnvProperties::GetInstance();
    const std::pair<long, DSIEnvPropertyKey> attributes[] = {
        { 200, DSI_ENV_ODBC_VERSION },
        { 203, DSI_ENV_APPLICATION_KEY },
        { 204, DSI_ENV_PRIVATE_DRIVER_LOCATION },
        { 10001, DSI_ENV_OUTPUT_NTS },
    };
    for (const auto& entry : attributes)
    {
        // Starts from a key that none of the entries map to, so a lookup that returned true
        // without writing its result would fail the comparison.
        DSIEnvPropertyKey key = DSI_ENV_DATA_ACCESS_API;
        EXPECT_TRUE(table.MapEnvAttrKeyToDSIEnvPropKey(entry.first, key));
        EXPECT_EQ(entry.second, key);
    }
    // 201 and 202 lie between the mapped 200 and 203, so the lookup must match exact numbers, not
    // a range. A failed lookup has to leave the caller's key as it was.
    for (long other : { 201L, 202L, 0L })
    {
        DSIEnvPropertyKey key = DSI_ENV_DATA_ACCESS_API;
        EXPECT_FALSE(table.MapEnvAttrKeyToDSIEnvPropKey(other, key));
        EXPECT_EQ(DSI_ENV_DATA_ACCESS_API, key);
    }

    DSIEnvPropertyKey key = DSI_ENV_DATA_ACCESS_API;
    // Attributes and info items are separate number spaces: 0 is found here but refused as an
    // attribute above, while 200 is an attribute and is refused here.
    EXPECT_TRUE(table.MapEnvInfoKeyToDSIEnvPropKey(0, key));
    EXPECT_EQ(DSI_ENV_MAX_DRIVER_CONNECTIONS, key);
    key = DSI_ENV_DATA_ACCESS_API;
    EXPECT_FALSE(table.MapEnvInfoKeyToDSIEnvPropKey(200, key));
    EXPECT_EQ(DSI_ENV_DATA_ACCESS_API, key);
}
