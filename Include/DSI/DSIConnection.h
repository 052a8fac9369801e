#pragma once

#include "DSI/IConnection.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"
#include "Support/CriticalSection.h"

#include <map>
#include <string>
#include <vector>

namespace Orvex {
namespace DSI {

// The base of every data store's connection: the typed property map with its defaults, the
// connection's own type and conversion objects, the catalog filter and bulk converter factories
// made on demand, the locale, the listeners and the dialog information, and the default bodies of
// most interface operations.
class DSIConnection : public IConnection
{
public:
    // With in_setDefaults the property map gets every default (the data store then overwrites
    // what it needs). A null environment is an assertion failure.
    DSIConnection(IEnvironment* in_environment, bool in_setDefaults);
    ~DSIConnection() override;

    // IWarningSource.
    Support::SharedPtr<IMessageSource> GetMessageSource() override;
    Support::IWarningListener* GetWarningListener() override;
    void RegisterWarningListener(Support::IWarningListener* in_listener) override;

    // "FuncNotSupported" (HY000).
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;

    void ClonePropertyMap(DSIConnPropertyValueMap& io_map) override;

    void Connect(const ConnectionSettingsRequest& in_connSettingsRequest) override;
    using IConnection::Connect;

    // "CustomPropNotFound" (HY000) with the key in decimal.
    Support::AttributeData* GetCustomProperty(int in_key) override;
    // The type of GetCustomProperty's value.
    Support::AttributeType GetCustomPropertyType(int in_key) override;
    // Frees the value, then raises "CustomPropNotFound".
    void SetCustomProperty(int in_key, Support::AttributeData* in_value) override;
    bool IsCustomProperty(int in_key) override;

    // The "DSN" setting, or the empty string.
    const Support::orvex_wstring& GetDataSourceName() override;

    // The driver locale, or the "LOCALE" setting once settings have been given.
    const std::string& GetLocale() override;

    // The driver's log.
    Support::ILogger* GetLog() override;

    // Made by CreateMetadataFilterFactory on the first call.
    IMetadataFilterFactory* GetMetadataFilterFactory() override;

    IEnvironment* GetParentEnvironment() override;

    // "DSIConnPropNotFound" (HY000) with the property's name for a key without a value.
    Support::AttributeData* GetProperty(DSIConnPropertyKey in_key) override;

    // Takes ownership of the value, also when it fails. A new current catalog must pass
    // IsValidCatalog unless a reset runs.
    void SetProperty(DSIConnPropertyKey in_key, Support::AttributeData* in_value) override;

    // Made on the first call.
    ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() override;
    Support::SqlConverterFactory* GetSqlConverterFactory() override;
    Support::SqlDataFactory* GetSqlDataFactory() override;
    Support::SqlDataTypeUtilities* GetSqlDataTypeUtilities() override;
    Support::SqlTypeMetadataFactory* GetSqlTypeMetadataFactory() override;
    Support::SqlCDataTypeUtilities* GetSqlCDataTypeUtilities() override;
    // On the first call after construction or a reset, gives the factory the encoding of
    // DSI_CONN_APP_CHAR_ENCODING.
    Support::SqlCTypeMetadataFactory* GetSqlCTypeMetadataFactory() override;
    Support::TypeConversionInfo* GetTypeConversionInfo() override;
    Support::SqlCDataPool* GetSqlCDataPool() override;

    // True for "UID" and "PWD" in any case.
    bool IsSensitiveAttribute(const Support::orvex_wstring& in_key) override;
    bool IsCredentialAttribute(const Support::orvex_wstring& in_key) const override;

    bool PromptDialog(
        DSIConnSettingResponseMap& io_connResponseMap,
        ConnectionSettingsRequest& io_connSettingsRequest,
        void* in_parentWindow,
        PromptType in_promptType) override;
    using IConnection::PromptDialog;

    void RegisterTransactionStateListener(ITransactionStateListener* in_listener) override;
    ITransactionStateListener* GetTransactionStateListener() const { return m_transactionStateListener; }

    // Every property back to its default, then DoReset.
    void Reset() override;

    // Copies the text unchanged.
    void ToNativeSQL(const Support::orvex_wstring& in_string, Support::orvex_wstring& out_string) override;

    void UpdateConnectionSettings(
        const ConnectionSettingsRequest& in_connSettingsRequest,
        DSIConnSettingResponseMap& out_connectionSettings) override;
    using IConnection::UpdateConnectionSettings;

    void UpdateResultConnectionString(DSIConnSettingRequestMap& io_connectionSettings) override;

    // Do nothing.
    void OnCancel() override;
    void ClearCancel() override;

    std::map<unsigned int, ConnectionSettingInfo>& GetConnectionSettingInfo() override;

    void SetAppDialogInfo(bool in_isDialogAllowed, void* in_parentWindow) override;

    // A new default catalog filter factory bound to this connection.
    virtual Support::AutoPtr<IMetadataFilterFactory> CreateMetadataFilterFactory();

    // The data store's part of Reset.
    virtual void DoReset() = 0;

    // Whether the name may become the current catalog; true in the base.
    virtual bool IsValidCatalog(const Support::orvex_wstring& in_catalog);

    virtual bool IsDialogAllowed();
    virtual void* GetParentWindowHandle();

    // Frees every property value.
    void ClearPropertyValues();

    // Stores every default through the virtual SetProperty.
    void SetDefaultPropertyValues();

    // Keeps, of the settings of a connect, the keys the base reads (those of
    // GetDefaultConnStrBehaviour, and "DSN").
    void SetConnectionSettings(const DSIConnSettingRequestMap& in_connectionSettings);

    // Once per connection (until Reset): the locale becomes the setting of the locale key, when
    // the settings hold one that names a locale.
    void SetLocaleIfNeeded(const DSIConnSettingRequestMap& in_connectionSettings);

    // The name of the database wide-character encoding, "_" and the name of the default
    // collation of column metadata ("BINARY" for the byte-wise collation); no "_" after an
    // empty encoding name.
    void FindDefaultCollationSeq(Support::orvex_wstring& out_collationSeq);

    // Setting checks. Keys compare without regard to case.
    //
    // True and out_value set to the stored value when the key is present; false and out_value
    // untouched otherwise.
    static bool GetOptionalSetting(
        const Support::orvex_wstring& in_key,
        const DSIConnSettingRequestMap& in_connectionSettings,
        const Support::Variant** out_value);

    // The stored value, or in_default itself.
    static const Support::Variant& GetOptionalSettingOrDefault(
        const Support::orvex_wstring& in_key,
        const DSIConnSettingRequestMap& in_connectionSettings,
        const Support::Variant& in_default);

    // The stored value; "DSIReqSettingNotFound" (28000) with the key when it is absent.
    static const Support::Variant& GetRequiredSetting(
        const Support::orvex_wstring& in_key,
        const DSIConnSettingRequestMap& in_connectionSettings);

    // True when the setting is present and, unless in_allowEmpty, not empty. Otherwise records
    // the setting in the response map (optional or required, labelled with the key, with the
    // accepted values; without a list the single value "?",
    // ConnectionSettingParser::REQ_INDICATOR, which takes any value) in place of an entry it
    // may hold, and answers false.
    static bool VerifyOptionalSetting(
        const Support::orvex_wstring& in_key,
        const DSIConnSettingRequestMap& in_connectionSettings,
        DSIConnSettingResponseMap& io_connResponseMap,
        bool in_allowEmpty = false);
    static bool VerifyOptionalSetting(
        const Support::orvex_wstring& in_key,
        const DSIConnSettingRequestMap& in_connectionSettings,
        const std::vector<Support::Variant>& in_acceptedValues,
        DSIConnSettingResponseMap& io_connResponseMap,
        bool in_allowEmpty = false);
    static bool VerifyRequiredSetting(
        const Support::orvex_wstring& in_key,
        const DSIConnSettingRequestMap& in_connectionSettings,
        DSIConnSettingResponseMap& io_connResponseMap,
        bool in_allowEmpty = false);
    static bool VerifyRequiredSetting(
        const Support::orvex_wstring& in_key,
        const DSIConnSettingRequestMap& in_connectionSettings,
        const std::vector<Support::Variant>& in_acceptedValues,
        DSIConnSettingResponseMap& io_connResponseMap,
        bool in_allowEmpty = false);

    // Whether a property's value must never reach a log line: the connection string given with
    // the credentials attribute.
    static bool IsSecretProperty(DSIConnPropertyKey in_key);

protected:
    // True while Reset gives the properties their defaults and runs DoReset.
    bool IsBeingReset() const { return m_isBeingReset; }

    IEnvironment* m_environment;

private:
    void CreateTypeObjects();
    // A new value of the default of a catalogue row.
    Support::AttributeData* MakeDefaultValue(DSIConnPropertyKey in_key);

    DSIConnSettingRequestMap m_connectionSettings;
    Support::AutoValueMap<DSIConnPropertyKey, Support::AttributeData> m_properties;
    ITransactionStateListener* m_transactionStateListener;
    std::string m_locale;
    bool m_isLocaleResolved;
    std::map<unsigned int, ConnectionSettingInfo> m_connectionSettingInfo;
    Support::AutoPtr<ISqlToCBulkConverterFactory> m_sqlToCBulkConverterFactory;
    bool m_isDialogAllowed;
    void* m_parentWindowHandle;
    Support::IWarningListener* m_warningListener;
    Support::CriticalSection m_criticalSection;
    Support::AutoPtr<Support::SqlConverterFactory> m_sqlConverterFactory;
    Support::AutoPtr<Support::SqlDataFactory> m_sqlDataFactory;
    Support::AutoPtr<Support::SqlDataTypeUtilities> m_sqlDataTypeUtilities;
    Support::AutoPtr<Support::SqlTypeMetadataFactory> m_sqlTypeMetadataFactory;
    Support::AutoPtr<Support::SqlCDataTypeUtilities> m_sqlCDataTypeUtilities;
    Support::AutoPtr<Support::SqlCTypeMetadataFactory> m_sqlCTypeMetadataFactory;
    Support::AutoPtr<Support::SqlCDataPool> m_sqlCDataPool;
    Support::AutoPtr<Support::TypeConversionInfo> m_typeConversionInfo;
    Support::AutoPtr<IMetadataFilterFactory> m_metadataFilterFactory;
    bool m_isBeingReset;
    bool m_isCharEncodingApplied;
};

} // namespace DSI
} // namespace Orvex
