// The test data store's connection and an environment that makes it. The connection refuses
// catalog names that begin with "bad", records its resets, and connects when the settings hold
// UID and PWD; it offers ROLE ("admin" or "reader").
#pragma once

#include "TestDataStore.h"

#include "DSI/DSIConnection.h"

#include <functional>
#include <string>

namespace OrvexTest {
namespace TestDataStore {

class TestConnection : public Orvex::DSI::DSIConnection
{
public:
    explicit TestConnection(Orvex::DSI::IEnvironment* in_environment, bool in_setDefaults = true);

    Orvex::Support::AutoPtr<Orvex::DSI::IStatement> CreateStatement() override;

    // Checks the settings; missing or unusable ones go to the response map and raise nothing.
    void UpdateConnectionSettings(
        const Orvex::DSI::DSIConnSettingRequestMap& in_settings,
        Orvex::DSI::DSIConnSettingResponseMap& out_missing) override;
    using Orvex::DSI::DSIConnection::UpdateConnectionSettings;

    // Keeps the settings the base reads; "DSIReqSettingNotFound" when UID or PWD is absent.
    void Connect(const Orvex::DSI::DSIConnSettingRequestMap& in_settings) override;
    using Orvex::DSI::DSIConnection::Connect;

    void Disconnect() override;

    // Counts, records the current catalog, then runs m_onDoReset when set.
    void DoReset() override;

    bool IsValidCatalog(const Orvex::Support::orvex_wstring& in_catalog) override;

    bool m_connected = false;
    int m_doResets = 0;
    int m_catalogChecks = 0;
    std::string m_catalogAtDoReset;
    std::function<void()> m_onDoReset;
};

class ConnectionEnvironment : public TestEnvironment
{
public:
    explicit ConnectionEnvironment(Orvex::DSI::IDriver* in_driver) : TestEnvironment(in_driver) {}

    Orvex::Support::AutoPtr<Orvex::DSI::IConnection> CreateConnection() override;
    using TestEnvironment::CreateConnection;
};

} // namespace TestDataStore
} // namespace OrvexTest
