// The test data store set up for the connection and statement tests: a driver with distinctive
// values of the properties a connection copies, an environment that makes test connections, and
// the process-wide encodings a connection needs.
#pragma once

#include "TestConnection.h"
#include "TestDataStore.h"
#include "TestStatement.h"

#include "DSI/DSIConnection.h"
#include "DSI/DSIStatement.h"
#include "DSI/IDataEngine.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/orvex_wstring.h"

namespace ConnTest {

using namespace Orvex::DSI;
using namespace Orvex::Support;
using OrvexTest::TestDataStore::ConnectionEnvironment;
using OrvexTest::TestDataStore::TestConnection;
using OrvexTest::TestDataStore::TestDriver;
using OrvexTest::TestDataStore::TestStatement;

// The process-wide state a connection needs, set for the life of a test.
class ProcessScope
{
public:
    explicit ProcessScope(LogLevel in_logLevel)
    {
        OrvexTest::TestDataStore::Reset();
        orvex_wstring::SetDatabaseCharEncoding(ENC_UTF8);
        orvex_wstring::SetDatabaseWCharEncoding(ENC_UTF16_LE);
        OrvexTest::TestDataStore::State& state = OrvexTest::TestDataStore::GetState();
        state.m_logLevel = in_logLevel;
        state.m_driverProperties = {
            {DSI_DRIVER_DRIVER_NAME, [] { return AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"conntest")); }},
            {DSI_DRIVER_DRIVER_VERSION, [] { return AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"07.08.0009")); }},
            {DSI_DRIVER_DATA_CHAR_ENCODING, [] { return AttributeData::MakeNewInt16AttributeData(ENC_LATIN1); }},
            {DSI_DRIVER_DATA_WCHAR_ENCODING, [] { return AttributeData::MakeNewInt16AttributeData(ENC_UTF16_LE); }},
            {DSI_DRIVER_KEEP_NUMSTRING_LEADING_ZERO, [] { return AttributeData::MakeNewUInt32AttributeData(1); }},
            {DSI_DRIVER_PAD_INTERVAL_LEADING_FIELD, [] { return AttributeData::MakeNewUInt32AttributeData(2); }},
            {DSI_DRIVER_KEEP_ZERO_TIMESTAMP_FRACTION, [] { return AttributeData::MakeNewUInt32AttributeData(1); }},
            {DSI_DRIVER_KEEP_ZERO_TIME_FRACTION, [] { return AttributeData::MakeNewUInt32AttributeData(0); }},
            {DSI_DRIVER_NUMSTRING_TRUNCATE_ZERO, [] { return AttributeData::MakeNewUInt32AttributeData(3); }},
            {DSI_DRIVER_REENCODE_CHAR_DATA_AS_BINARY, [] { return AttributeData::MakeNewUInt32AttributeData(1); }},
        };
    }
    ~ProcessScope()
    {
        OrvexTest::TestDataStore::Reset();
        Impl::ResetProcessEncodings();
    }
    ProcessScope(const ProcessScope&) = delete;
    ProcessScope& operator=(const ProcessScope&) = delete;
};

// A driver, an environment and one connection.
struct DataStore
{
    explicit DataStore(LogLevel in_logLevel = LOG_OFF) : m_process(in_logLevel) {}

    ProcessScope m_process;
    TestDriver m_driver;
    ConnectionEnvironment m_environment{&m_driver};
    TestConnection m_connection{&m_environment};
};

} // namespace ConnTest
