// The warehouse driver's connection: its property map of every connection key, the typed
// settings record filled at connect, the endpoints, TLS, proxy and authentication set-up.
#pragma once

#include "Source/Core/PropertyUtils/VConnectionPropertyReader.h"
#include "Source/Core/VantuConnectionContext.h"
#include "Source/Core/VantuSettings.h"
#include "DriverSupport/Core/DSCommonConnection.h"
#include "Source/Utils/ICodec.h"
#include "Source/VantuAPI/Authentication/VAuthType.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {
class SqlConverterFactory;
class SqlDataFactory;
} // namespace Support
namespace DriverSupport {
class DSLogger;
}
namespace Vantu {
namespace Authentication {
class IAuth;
}

namespace CorvantaApi {
namespace V3 {
class VClientManager;
}
} // namespace CorvantaApi
namespace QueryEngine {
namespace V2 {
class VTransactionClient;
}
} // namespace QueryEngine

class VConnection : public DriverSupport::DSCommonConnection
{
public:
    VConnection(DSI::IEnvironment* in_environment, bool in_odbc3Behavior);
    ~VConnection() override;

    void BeginTransaction() override;
    void Commit() override;
    Support::AutoPtr<DSI::IStatement> CreateStatement() override;
    void Disconnect() override;
    Support::ILogger* GetLog() override;
    Support::SqlConverterFactory* GetSqlConverterFactory() override;
    Support::SqlDataFactory* GetSqlDataFactory() override;
    bool IsSensitiveAttribute(const Support::orvex_wstring& in_key) override;
    // With SAVEFILE the driver manager saves the completed string: its secrets given in the clear
    // are left out (their encrypted forms stay).
    void UpdateResultConnectionString(DSI::DSIConnSettingRequestMap& io_connectionSettings) override;
    // In a session: its queries see each other's effects (temporary tables, variables) in order.
    bool RunsStatementsInTurn() override;
    bool CanPrompt(const DSI::ConnectionSettingsRequest& in_request) override;
    bool PromptDialog(
        DSI::DSIConnSettingResponseMap& io_connResponseMap,
        DSI::ConnectionSettingsRequest& io_connSettingsRequest,
        void* in_parentWindow,
        DSI::PromptType in_promptType) override;
    using DriverSupport::DSCommonConnection::PromptDialog;
    void Rollback() override;
    void SetProperty(DSI::DSIConnPropertyKey in_key, Support::AttributeData* in_value) override;
    // The text as the connection's statements send it: escape sequences rewritten into its dialect.
    void ToNativeSQL(const Support::orvex_wstring& in_string, Support::orvex_wstring& out_string) override;

    DriverSupport::DSLogger* GetDSLogger() override;
    void HandleConnect(const DSI::DSIConnSettingRequestMap& in_settings) override;
    void HandleDoReset() override;
    void HandleUpdateConnectionSettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings) override;

    // The connect steps after the settings log; called only by HandleConnect.
    void SetupConnection(const DSI::DSIConnSettingRequestMap& in_settings);

    void VerifyConnSettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);
    void VerifyOdbcSettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);
    void VerifyAuthSettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);
    void VerifyCorvantaSettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);
    void VerifyHighThroughputApiConnSettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        DSI::DSIConnSettingResponseMap& io_missingSettings);

    // Fills m_queryProperties from "k=v,k2=v2"; raises on malformed text.
    void ParseQueryProperties(const std::string& in_text);

    static std::shared_ptr<CorvantaApi::V3::VDatasetReference> ParseDefaultDataset(
        const std::string& in_text,
        const std::string& in_project,
        bool in_isUniverseEnabled);

    static bool ValidateSessionLocation(const std::string& in_text);

    // Authentication (the authenticators are chosen by OAuthMechanism).
    void SetupAuthentication(const DSI::DSIConnSettingRequestMap& in_settings);
    // The OAuthMechanism setting into m_authType (a number; an empty one is refused), logged.
    void ReadAuthMechanism();
    // The user-account authenticator (default universe only) from the client ID and secret, or
    // their defaults, and the refresh token.
    std::shared_ptr<Authentication::IAuth> BuildUserAccountAuth();
    // The application-default-credentials authenticator, with the depot scope when requested.
    std::shared_ptr<Authentication::IAuth> BuildApplicationDefaultAuth();
    // The external account's key (KeyFile, else the key file path; empty when unreadable) and
    // the depot scope; without a key the legacy BYOID settings are required, with a warning.
    std::string ReadExternalAccountSettings();
    // Wraps m_auth in service-account impersonation when the impersonation e-mail is set.
    void WrapInImpersonation();
    // The service-account authenticator from the key text (JSON, else a path) and the Email setting.
    std::shared_ptr<Authentication::IAuth> BuildServiceAccountAuth(const std::string& in_key, const std::string& in_email);
    // The external-account authenticator from the key (JSON text or file) or from the legacy keys.
    std::shared_ptr<Authentication::IAuth> BuildExternalAccountAuth(
        const VConnectionPropertyReader& in_reader, const std::string& in_key);

    // TLS and proxy of the REST transport.
    void SetupSSLCertification(const DSI::DSIConnSettingRequestMap& in_settings);
    void SetupProxy(const DSI::DSIConnSettingRequestMap& in_settings);

    const VantuSettings& GetSettings() const { return m_settings; }
    VantuSettings& GetSettings() { return m_settings; }
    const Support::SharedPtr<VConnectionPropertyMap>& GetPropertyMap() const { return m_propertyMap; }
    const std::shared_ptr<ICodec>& GetCodec() const { return m_codec; }
    const VConnectionPropertyReader* GetPropertyReader() const { return m_propertyReader.get(); }
    const Authentication::VAuthType& GetAuthType() const { return m_authType; }
    bool IsConnected() const { return m_isConnected; }
    const std::vector<std::string>& GetSensitiveKeys() const { return m_sensitiveKeys; }
    VantuConnectionContext& GetContext() { return m_context; }

    // The number the next connection log takes.
    static std::uint32_t PeekNextLogNumber() { return s_counter.load(); }

private:
    void SetConnectionPropertyValues();
    void SetNumericProperty(DSI::DSIConnPropertyKey in_key, std::int64_t in_value);
    void SetTextProperty(DSI::DSIConnPropertyKey in_key, const Support::orvex_wstring& in_value);

    // Value-or-default, optional and required reads of a key.
    Support::Variant ValueOrDefault(VConnectionPropertyKey in_key) const;
    // The key's number (or its default's) times in_scale into io_target, unless it is empty text.
    template <typename T>
    void ReadNumberSetting(VConnectionPropertyKey in_key, T& io_target, T in_scale = 1) const;
    // What in_read makes of the key's value; a text that is no number of its type fails naming
    // the key and the text.
    template <typename Read>
    auto NumberOfSetting(VConnectionPropertyKey in_key, const Support::Variant& in_value, Read in_read) const
        -> decltype(in_read());

    // What SetupConnection reads and builds, in the order it calls them.
    // Logs the settings with every secret masked, keeps them and reads them into the property map.
    void LogAndKeepSettings(const DSI::DSIConnSettingRequestMap& in_settings);
    // Whether and when large results are read through the storage read API, and the page size.
    void ReadHighThroughputSettings();
    // The SQL dialect and the functions it offers; true for standard SQL.
    bool ApplyDialect();
    // The functions SQLGetInfo claims for the dialect.
    void ApplyDialectFunctions(bool in_standard);
    // The dataset and expiration time of large results.
    void ReadLargeResultsSettings();
    // Whether text columns are reported as wide characters, and the conversions of that type.
    void ApplyTextTypeSettings();
    // What SQLGetInfo claims of CONVERT: the pairs it translates in the standard dialect, to the
    // character type CONVERT takes there; none in the legacy dialect.
    void ApplyConvertClaims(bool in_standardDialect, bool in_wide);
    // The service endpoints, from the private service and universe or the listed URIs; true when
    // the universe settings apply.
    bool BuildServiceUris();
    // Additional projects, the encryption key, the query cache and the job creation mode.
    void ReadJobSettings();
    // The catalog as the current one, the identifier quote of the dialect, the default string
    // length and the default dataset.
    void ApplyCatalog(bool in_standardDialect, bool in_isYcd);
    // The catalog as the current one and the identifier quote of the dialect.
    void ApplyCatalogProperties(bool in_standardDialect);
    void ReadTimeouts();
    void ReadSchemaMode();
    // Sessions and their location (refused beyond its length).
    void ReadSessionSettings();
    // Timestamp picoseconds and the interval fallback from the storage read API.
    void ReadValueTypeSettings();
    // Refuses an authenticator whose endpoint lies outside the service endpoints' domain.
    void ValidateAuthenticatorDomain();
    // The REST client manager over the authenticator and the transaction client over it.
    void MakeClients();
    // An unsigned connection property (an ODBC connection attribute), 0 when unset.
    std::uint32_t PropertyUInt32(DSI::DSIConnPropertyKey in_key);

    std::shared_ptr<DriverSupport::DSLogger> m_log;
    Support::SharedPtr<VConnectionPropertyMap> m_propertyMap;
    std::unique_ptr<VConnectionPropertyReader> m_propertyReader;
    std::shared_ptr<Authentication::IAuth> m_auth;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    Authentication::VAuthType m_authType;
    VantuSettings m_settings;
    VantuConnectionContext m_context;
    std::vector<std::string> m_sensitiveKeys;
    Support::AutoPtr<Support::SqlConverterFactory> m_sqlConverterFactory;
    Support::AutoPtr<Support::SqlDataFactory> m_sqlDataFactory;
    std::shared_ptr<QueryEngine::V2::VTransactionClient> m_transactionClient;
    std::shared_ptr<ICodec> m_codec;
    bool m_isConnected;

    static std::atomic<std::uint32_t> s_counter;
};

} // namespace Vantu
} // namespace Orvex
