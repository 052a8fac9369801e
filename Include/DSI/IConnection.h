#pragma once

#include "DSI/ConnectionSettingInfo.h"
#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIConnSettingMaps.h"
#include "DSI/IWarningSource.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/orvex_wstring.h"

#include <map>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
class SqlCDataPool;
class SqlCDataTypeUtilities;
class SqlConverterFactory;
class SqlCTypeMetadataFactory;
class SqlDataFactory;
class SqlDataTypeUtilities;
class SqlTypeMetadataFactory;
class TypeConversionInfo;
} // namespace Support

namespace DSI {

class IEnvironment;
class IMetadataFilterFactory;
class ISqlToCBulkConverterFactory;
class IStatement;
class ITransactionStateListener;

// The connection-string keys that the connection base reads for itself.
enum DefaultConnStrBehaviour : int
{
    DSI_CONN_STR_LOCALE = 0
};

typedef std::map<DefaultConnStrBehaviour, Support::orvex_wstring> DSIDefaultConnStrBehaviourMap;

// What a prompt dialog asks for.
enum PromptType
{
    PROMPT_COMPLETE = 0,
    PROMPT_REQUIRED = 1
};

typedef std::map<DSIConnPropertyKey, Support::AttributeData*> DSIConnPropertyValueMap;

// The data-store side of one ODBC connection handle: properties (which answer SQLGetInfo and
// carry the connection attributes), the type and conversion objects its statements share,
// statements, transactions and cancellation.
class IConnection : public IWarningSource, public Support::IConversionFlagsSource
{
public:
    // What the data-access layer that owns the handle tells the connection about itself.
    class DataAccessApiContext
    {
    public:
        virtual ~DataAccessApiContext() {}
    };

    // The ODBC layer's context: the encodings of the application's buffers.
    class OdbcContext : public DataAccessApiContext
    {
    public:
        virtual Support::EncodingType GetSqlCCharEncoding() const = 0;
        virtual Support::EncodingType GetSqlCWCharEncoding() const = 0;
    };

    IConnection();
    ~IConnection() override;

    IConnection(const IConnection&) = delete;
    IConnection& operator=(const IConnection&) = delete;

    // The map of the connection-string keys the base reads (only DSI_CONN_STR_LOCALE, "LOCALE").
    virtual const DSIDefaultConnStrBehaviourMap& GetDefaultConnStrBehaviour();

    virtual void BeginTransaction() = 0;

    // Frees every value in io_map and empties it, then fills it with copies of the properties.
    virtual void ClonePropertyMap(DSIConnPropertyValueMap& io_map) = 0;

    virtual void Commit() = 0;

    // Raises the error "Connect(...) must be implemented": a data store supplies this form or
    // the request form.
    virtual void Connect(const DSIConnSettingRequestMap& in_connectionSettings);

    // Connect with the request's settings.
    virtual void Connect(const ConnectionSettingsRequest& in_connSettingsRequest);

    // A new statement, owned by the caller.
    virtual Support::AutoPtr<IStatement> CreateStatement() = 0;

    virtual void Disconnect() = 0;

    virtual Support::AttributeData* GetCustomProperty(int in_key) = 0;

    virtual Support::AttributeType GetCustomPropertyType(int in_key) = 0;

    virtual const Support::orvex_wstring& GetDataSourceName() = 0;

    virtual const std::string& GetLocale() = 0;

    virtual Support::ILogger* GetLog() = 0;

    // Owned by the connection.
    virtual IMetadataFilterFactory* GetMetadataFilterFactory() = 0;

    // A value to use in place of an unsupported one; false (the base) when there is none.
    virtual bool GetNewSimilarValue(DSIConnPropertyKey in_key, Support::AttributeData& io_value);

    virtual IEnvironment* GetParentEnvironment() = 0;

    // The stored value, still owned by the connection.
    virtual Support::AttributeData* GetProperty(DSIConnPropertyKey in_key) = 0;

    // The type and conversion objects, owned by the connection.
    virtual ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() = 0;
    virtual Support::SqlConverterFactory* GetSqlConverterFactory() = 0;
    virtual Support::SqlDataFactory* GetSqlDataFactory() = 0;
    virtual Support::SqlDataTypeUtilities* GetSqlDataTypeUtilities() = 0;
    virtual Support::SqlTypeMetadataFactory* GetSqlTypeMetadataFactory() = 0;
    virtual Support::SqlCDataTypeUtilities* GetSqlCDataTypeUtilities() = 0;
    virtual Support::SqlCTypeMetadataFactory* GetSqlCTypeMetadataFactory() = 0;
    virtual Support::TypeConversionInfo* GetTypeConversionInfo() = 0;
    virtual Support::SqlCDataPool* GetSqlCDataPool() = 0;

    virtual bool IsCustomProperty(int in_key) = 0;

    // Keys whose values must not be logged.
    virtual bool IsSensitiveAttribute(const Support::orvex_wstring& in_key) = 0;

    // True for "UID" and "PWD" in any case.
    virtual bool IsCredentialAttribute(const Support::orvex_wstring& in_key) const;

    // DSI_CONN_ACCESS_MODE and DSI_CONN_AUTOCOMMIT accept 0 and 1; every other value is
    // supported.
    virtual bool IsValueSupported(DSIConnPropertyKey in_key, const Support::AttributeData& in_value);

    // True.
    virtual bool CanPrompt(const ConnectionSettingsRequest& in_connSettingsRequest);

    // Whether the connection's statements must reach the data store one at a time, in the order
    // of their calls; false: they may run side by side.
    virtual bool RunsStatementsInTurn();

    // Raises "Orvex::DSI::IConnection::PromptDialog not implemented".
    virtual bool PromptDialog(
        DSIConnSettingResponseMap& io_connResponseMap,
        DSIConnSettingRequestMap& io_connectionSettings,
        void* in_parentWindow,
        PromptType in_promptType);

    // Runs the map form on a copy of the request's settings and, when it answers true, writes
    // every setting of the copy back to the request.
    virtual bool PromptDialog(
        DSIConnSettingResponseMap& io_connResponseMap,
        ConnectionSettingsRequest& io_connSettingsRequest,
        void* in_parentWindow,
        PromptType in_promptType);

    // Not owned.
    virtual void RegisterTransactionStateListener(ITransactionStateListener* in_listener) = 0;

    virtual void Reset() = 0;

    virtual void Rollback() = 0;

    // Takes ownership of the value, also when it fails.
    virtual void SetCustomProperty(int in_key, Support::AttributeData* in_value) = 0;

    // Takes ownership of the value, also when it fails.
    virtual void SetProperty(DSIConnPropertyKey in_key, Support::AttributeData* in_value) = 0;

    virtual void ToNativeSQL(const Support::orvex_wstring& in_string, Support::orvex_wstring& out_string) = 0;

    // Raises "UpdateConnectionSettings(...) must be implemented".
    virtual void UpdateConnectionSettings(
        const DSIConnSettingRequestMap& in_connectionSettings,
        DSIConnSettingResponseMap& out_connectionSettings);

    // The map form with the request's settings.
    virtual void UpdateConnectionSettings(
        const ConnectionSettingsRequest& in_connSettingsRequest,
        DSIConnSettingResponseMap& out_connectionSettings);

    // Leaves the map alone.
    virtual void UpdateResultConnectionString(DSIConnSettingRequestMap& io_connectionSettings);

    // The application cancelled a connection function; and the cancelled call has finished.
    virtual void OnCancel() = 0;
    virtual void ClearCancel() = 0;

    virtual std::map<unsigned int, ConnectionSettingInfo>& GetConnectionSettingInfo() = 0;

    virtual void SetAppDialogInfo(bool in_isDialogAllowed, void* in_parentWindow) = 0;

    // The conversion flags: the unsigned 32-bit value of their property equals 1.
    bool ShouldNumericToStringKeepLeadingZero() override;
    bool ShouldNumericToStringTruncateZero() override;
    bool IsPaddingIntervalLeadingField() override;
    bool IsKeepTimestampZeroFraction() override;
    bool IsKeepTimeZeroFraction() override;

    // Called once the data-access context is set; does nothing in the base.
    virtual void OnDataAccessApiContextSet(DataAccessApiContext& io_context);

    // Set once by the layer that owns the handle; a second call is an assertion failure.
    void SetDataAccessApiContext(DataAccessApiContext* in_context);

    DataAccessApiContext* GetDataAccessApiContext() const { return m_dataAccessApiContext; }

private:
    bool PropertyIsOne(DSIConnPropertyKey in_key);

    DataAccessApiContext* m_dataAccessApiContext;
};

} // namespace DSI
} // namespace Orvex
