#pragma once

#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DSI/DSIConnection.h"
#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DriverSupport {

class DSLogger;

// The connection base of the drivers of the driver support: on connect it lets the file logger
// pick up its settings, merges named configurations of a file DSN, runs the configuration test
// hook, reads the identifier-length limits and the switch that makes transactions no-ops, and
// hands over to HandleConnect.
class DSCommonConnection : public DSI::DSIConnection
{
public:
    explicit DSCommonConnection(DSI::IEnvironment* in_environment);
    ~DSCommonConnection() override;

    // Do nothing when transactions are ignored; otherwise the base refuses them.
    void BeginTransaction() override;
    void Commit() override;
    void Connect(const DSI::ConnectionSettingsRequest& in_request) override;
    using DSI::DSIConnection::Connect;
    // The blur list of the setting dump, then the base's keys.
    bool IsSensitiveAttribute(const Support::orvex_wstring& in_key) override;
    void Rollback() override;
    void UpdateConnectionSettings(
        const DSI::ConnectionSettingsRequest& in_request,
        DSI::DSIConnSettingResponseMap& out_missingSettings) override;
    using DSI::DSIConnection::UpdateConnectionSettings;
    // HandleDoReset, then the limits again.
    void DoReset() override;

    virtual bool IsTransactionIgnored();
    // A new record owned by the caller; the base gives an empty alias table and all flags off.
    virtual Support::AutoPtr<DSConnectionSettingProperties> GetConnectionSettingProperties(
        const DSI::DSIConnSettingRequestMap* in_settings);
    // The connection's file logger, or null.
    virtual DSLogger* GetDSLogger();
    virtual void HandleConnect(const DSI::DSIConnSettingRequestMap& in_settings) = 0;
    virtual void HandleDoReset() = 0;
    virtual void HandleUpdateConnectionSettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings) = 0;
    virtual void ReadIgnoreTransactions(
        const DSI::DSIConnSettingRequestMap& in_settings,
        const DSConnectionSettingProperties& in_properties);
    virtual void ReadMaxCatalogNameLen(
        const DSI::DSIConnSettingRequestMap& in_settings,
        const DSConnectionSettingProperties& in_properties);
    virtual void ReadMaxColumnNameLen(
        const DSI::DSIConnSettingRequestMap& in_settings,
        const DSConnectionSettingProperties& in_properties);
    virtual void ReadMaxSchemaNameLen(
        const DSI::DSIConnSettingRequestMap& in_settings,
        const DSConnectionSettingProperties& in_properties);
    virtual void ReadMaxTableNameLen(
        const DSI::DSIConnSettingRequestMap& in_settings,
        const DSConnectionSettingProperties& in_properties);
    // The settings to use from here on: in_settings, or out_merged when a configuration was
    // taken from the file DSN.
    virtual const DSI::DSIConnSettingRequestMap& ReadSettingsValuesFromFileDSN(
        const DSI::DSIConnSettingRequestMap& in_settings,
        const DSConnectionSettingProperties& in_properties,
        DSI::DSIConnSettingRequestMap& out_merged);
    virtual void SetIdentiferMaxNameLenProperies();
    virtual void VerifyIgnoreTransactions(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);
    virtual void VerifyMaxCatalogNameLen(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);
    virtual void VerifyMaxColumnNameLen(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);
    virtual void VerifyMaxSchemaNameLen(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);
    virtual void VerifyMaxTableNameLen(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);

    // A non-blank "ConfigValToTest" always fails the connect.
    void TestConfigValue(
        const DSI::DSIConnSettingRequestMap& in_settings,
        const DSConnectionSettingProperties& in_properties);

private:
    // Reads one limit key into io_field when it is a valid unsigned 16-bit number.
    void ReadMaxNameLen(
        const char* in_key,
        const char* in_warning,
        Support::orvex_wstring& io_field,
        const DSI::DSIConnSettingRequestMap& in_settings,
        const DSConnectionSettingProperties& in_properties);

    Support::orvex_wstring m_maxCatalogNameLen;
    Support::orvex_wstring m_maxSchemaNameLen;
    Support::orvex_wstring m_maxTableNameLen;
    Support::orvex_wstring m_maxColumnNameLen;
    bool m_isTransactionIgnored;
};

} // namespace DriverSupport
} // namespace Orvex
