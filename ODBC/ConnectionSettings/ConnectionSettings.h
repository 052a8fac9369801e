// The key/value settings of one connect attempt: parsed from a connection string or the SQLConnect
// arguments, completed from the data-source entry, negotiated with the data store, and written
// back as the completed or browse-request connection string. Used under the connection's call lock.
#ifndef ORVEX_ODBC_CONNECTIONSETTINGS_H
#define ORVEX_ODBC_CONNECTIONSETTINGS_H

#include "ConnectionSettings/ODBCConnectionSettingsRequest.h"
#include "DSI/DSIConnSettingMaps.h"
#include "Support/AutoPtr.h"
#include "Support/ConnectionSetting.h"
#include "Support/orvex_wstring.h"

#include <sql.h>

#include <map>

namespace Orvex {
namespace DSI {
class IConnection;
} // namespace DSI

namespace ODBC {

class Connection;

// The name of the driver manager's own section.
extern const Support::orvex_wstring g_odbcSection;

// The comparator of connection-setting keys for a data-store connection.
Support::orvex_wstring::CaseInsensitiveComparator GetComparatorForConnStrings(DSI::IConnection* in_connection);

class ConnectionSettings
{
public:
    typedef DSI::DSIConnSettingRequestMap SettingMap;
    typedef std::map<Support::orvex_wstring, Support::ConnectionSetting, Support::orvex_wstring::CaseInsensitiveComparator>
        UnknownSettingMap;

    explicit ConnectionSettings(Connection& in_connection);
    ConnectionSettings(const Support::orvex_wstring& in_connectionString, Connection& in_connection);
    // SQLConnect; a null user id or password (IsNull) is not added.
    ConnectionSettings(
        const Support::orvex_wstring& in_dsn,
        const Support::orvex_wstring& in_userId,
        const Support::orvex_wstring& in_password,
        Connection& in_connection);
    ~ConnectionSettings();

    Support::AutoPtr<ConnectionSettings> Clone() const;
    ConnectionSettings& operator=(const ConnectionSettings& in_other);

    ConnectionSettings& LoadSettings(const Support::orvex_wstring& in_connectionString);
    void InitializeFromDSN(const Support::orvex_wstring& in_dsn);
    void LoadDSNSettings(const Support::orvex_wstring& in_dsn);
    void LoadFromOdbcIni(const Support::orvex_wstring& in_section, SettingMap& io_settings);
    void LoadODBCSettings();

    // Refers to this object's maps; must not outlive it.
    ODBCConnectionSettingsRequest GetConnectionSettingRequest();

    void UpdateSettings(Connection& in_connection);
    // 0, or SQL_NO_DATA when the prompt was declined.
    SQLRETURN UpdateSettingsWithDialog(Connection& in_connection, SQLHWND in_parentWindow, SQLUSMALLINT in_driverCompletion);

    bool AddAdditionalSettings(Connection& in_connection, const Support::orvex_wstring& in_connectionString);
    bool CheckRequestCSMap(Connection& in_connection, const SettingMap& in_settings);

    void MergeMapContents(const SettingMap& in_settings, bool in_overwrite);
    void MergeMapContents(const ODBCConnectionSettingsRequest& in_request);
    void MergeMapContents(DSI::DSIConnSettingResponseMap& io_response);

    bool IsRequiredUnknownSettingsEmpty() const { return m_requiredUnknownSettings.empty(); }
    bool IsSettingClear() const { return m_isSettingClear; }
    bool IsDriverKeyFirst() const { return m_driverKeyFirst; }
    const SettingMap& RetrieveAllSettings() const { return m_masterSettings; }
    const SettingMap& GetUserInputSettings() const { return m_userInputSettings; }
    const UnknownSettingMap& GetRequiredUnknownSettings() const { return m_requiredUnknownSettings; }
    const UnknownSettingMap& GetOptionalUnknownSettings() const { return m_optionalUnknownSettings; }

    Support::orvex_wstring GetMissingRequiredSettingsAsString() const;
    Support::orvex_wstring GetMissingCredentialsAsString(Connection& in_connection) const;

    Support::orvex_wstring GetResultConnectionString(Connection& in_connection);
    // True when complete (the whole string), false when the browse request string was written.
    bool GetResultConnectionString(
        Connection& in_connection,
        bool& out_truncated,
        SQLWCHAR* out_buffer,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_length);

    void RemoveUidPwdSettings();
    void RemoveExceptDSNOrDriver();
    void ClearRequiredAndOptionalSettings();
    void ClearAllSettings();

private:
    void RetrieveWholeConnectionString(
        Connection& in_connection,
        bool& out_truncated,
        SQLWCHAR* out_buffer,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_length);
    void RetrieveUnknownsAsConnectionString(
        bool& out_truncated,
        SQLWCHAR* out_buffer,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_length);

    void LogMap(const char* in_prefix, const SettingMap& in_settings) const;
    bool IsSensitive(const Support::orvex_wstring& in_key) const;

    Connection* m_connection;
    SettingMap m_masterSettings;
    UnknownSettingMap m_requiredUnknownSettings;
    UnknownSettingMap m_optionalUnknownSettings;
    SettingMap m_userInputSettings;
    SettingMap m_odbcSectionSettings;
    bool m_isSettingClear;
    bool m_driverKeyFirst;
};

} // namespace ODBC
} // namespace Orvex

#endif
