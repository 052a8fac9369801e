/*
 * Gives the connection tests a stack with no data source behind it, whose connection records what
 * the common base passes to its hooks. Connection ties the parts together: it sets the process
 * encodings, then builds the driver, the environment and the connection, handing each of the last
 * two a pointer to the one before. Its Connect wraps the settings in a Request and runs the base's
 * connect. Tests then read the counters, the stored settings and the memory log.
 */
#pragma once
// A small driver, environment and connection over the common connection base.

#include "CoreTestSupport.h"

#include "DriverSupport/Core/DSCommonConnection.h"
#include "DriverSupport/Core/DSCommonDriver.h"
#include "DriverSupport/Core/DSLogger.h"
#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIEnvironment.h"
#include "DSI/IStatement.h"

namespace DsCoreTest {

class TestEnvironment : public Orvex::DSI::DSIEnvironment
{
public:
    using Orvex::DSI::DSIEnvironment::DSIEnvironment;
    Orvex::Support::AutoPtr<Orvex::DSI::IConnection> CreateConnection() override
    {
        // Stays empty because the tests build their TestConnection directly on the environment.
        return Orvex::Support::AutoPtr<Orvex::DSI::IConnection>();
    }
    using Orvex::DSI::DSIEnvironment::CreateConnection;
};

class TestDriver : public Orvex::DriverSupport::DSCommonDriver
{
public:
    Orvex::Support::AutoPtr<Orvex::DSI::IEnvironment> CreateEnvironment() override
    {
        return Orvex::Support::AutoPtr<Orvex::DSI::IEnvironment>(new TestEnvironment(this));
    }
};

// Records what the base hands over.
class TestConnection : public Orvex::DriverSupport::DSCommonConnection
{
public:
    explicit TestConnection(Orvex::DSI::IEnvironment* in_environment) : DSCommonConnection(in_environment) {}
    ~TestConnection() override = default;

    void HandleConnect(const Orvex::DSI::DSIConnSettingRequestMap& in_settings) override
    {
        // Keeps a copy of the settings as they stand after the base has worked on them. A later
        // connect replaces the copy, while the counter goes on adding up.
        m_connectSettings = in_settings;
        ++m_connects;
    }
    void HandleDoReset() override { ++m_resets; }
    void HandleUpdateConnectionSettings(
        const Orvex::DSI::DSIConnSettingRequestMap&,
        Orvex::DSI::DSIConnSettingResponseMap&) override
    {
        ++m_updates;
    }
    Orvex::Support::AutoPtr<Orvex::DSI::IStatement> CreateStatement() override
    {
        return Orvex::Support::AutoPtr<Orvex::DSI::IStatement>();
    }
    void Disconnect() override {}
    Orvex::Support::ILogger* GetLog() override { return &m_log; }
    Orvex::DriverSupport::DSLogger* GetDSLogger() override { return m_dsLogger; }

    MemoryLogger m_log;
    // Null unless a test sets it, and then it must be set before the connect. The logger belongs
    // to the test.
    Orvex::DriverSupport::DSLogger* m_dsLogger = nullptr;
    Orvex::DSI::DSIConnSettingRequestMap m_connectSettings;
    int m_connects = 0;
    int m_resets = 0;
    int m_updates = 0;
};

class Request : public Orvex::DSI::ConnectionSettingsRequest
{
public:
    explicit Request(Orvex::DSI::DSIConnSettingRequestMap in_settings) : m_settings(std::move(in_settings)) {}
    void AddOrUpdateConnectionSetting(const Orvex::Support::orvex_wstring& in_key, const Orvex::Support::Variant& in_value) override
    {
        // Adds a key that is missing and replaces the value of one that is there.
        m_settings[in_key] = in_value;
    }
    const Orvex::DSI::DSIConnSettingRequestMap& GetSettings() const override { return m_settings; }
    bool IsUserInputSetting(const Orvex::Support::orvex_wstring&) const override { return true; }
    void RemoveConnectionSetting(const Orvex::Support::orvex_wstring& in_key) override { m_settings.erase(in_key); }
    bool AreSettingsModifiable() const override { return true; }

private:
    Orvex::DSI::DSIConnSettingRequestMap m_settings;
};

// A driver, an environment and one connection, with the encodings a connection needs.
struct EncodingScope
{
    // These encodings are shared by the whole process, which is why the destructor resets them.
    EncodingScope()
    {
        Orvex::Support::orvex_wstring::SetDatabaseCharEncoding(Orvex::Support::ENC_UTF8);
        Orvex::Support::orvex_wstring::SetDatabaseWCharEncoding(Orvex::Support::ENC_UTF16_LE);
    }
    ~EncodingScope() { Orvex::Support::Impl::ResetProcessEncodings(); }
};

struct Connection
{
    // Must stay the first member. Members are built in this order and destroyed in reverse, so the
    // encodings are set before the driver exists and reset only after the connection, the
    // environment and the driver are gone.
    EncodingScope m_encodings;
    TestDriver m_driver;
    TestEnvironment m_environment{&m_driver};
    TestConnection m_connection{&m_environment};

    void Connect(std::initializer_list<std::pair<std::string, std::string>> in_settings)
    {
        Request request(Settings(in_settings));
        m_connection.Connect(request);
    }
};

} // namespace DsCoreTest
