/*
 * Collects a connection's settings, negotiates them with the data store and writes them back as a
 * connection string. A connection string or the DSN, user and password arguments fill the master
 * map first, and the data-source entry then adds only keys that are absent. Each answer of the
 * data store is sorted into settings still unknown, required or optional, and processed values
 * that go back into the master map. Beside the master map runs the user-input map, whose text
 * becomes the result string. The result string can be built only once no required setting is left
 * unknown.
 */
#include "ConnectionSettings/ConnectionSettings.h"

#include "Connection/Connection.h"
#include "Connection/ODBCIniReader.h"
#include "DSI/IConnection.h"
#include "DSI/ODBCSemantics.h"
#include "Driver/Driver.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
#include "OrvexWStringHelper.h"
#include "Support/ComponentId.h"
#include "Support/ConnectionSettingParser.h"
#include "Support/ILogger.h"
#include "Support/InvalidArgumentException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SQLState.h"
#include "Support/SupportError.h"

#include <sqlext.h>

#include <string>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

const orvex_wstring g_odbcSection("ODBC");

namespace {

const char* const LOG_NAMESPACE = "Orvex::ODBC";
const char* const LOG_CLASS = "ConnectionSettings";
const char* const MASK = "***";

const orvex_wstring s_dsnKey("DSN");
const orvex_wstring s_driverKey("DRIVER");
const orvex_wstring s_uidKey("UID");
const orvex_wstring s_pwdKey("PWD");

std::string Utf8(const orvex_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

// Deletes every setting a response map points to and empties it.
void ClearResponseMap(DSI::DSIConnSettingResponseMap& io_response)
{
    for (auto& entry : io_response)
    {
        delete entry.second;
    }
    io_response.clear();
}

// Frees the settings on every way out of a scope, exceptions included. Guards may be nested on one
// map: the inner one leaves it empty, so the outer one finds nothing to delete again.
struct ResponseMapGuard
{
    explicit ResponseMapGuard(DSI::DSIConnSettingResponseMap& io_response) : m_response(io_response) {}
    ~ResponseMapGuard() { ClearResponseMap(m_response); }
    DSI::DSIConnSettingResponseMap& m_response;
};

// Whether the data store asked again for settings it was given; the keys so asked, braced.
bool CompareRequestResponseMaps(
    const DSI::DSIConnSettingRequestMap& in_request,
    const DSI::DSIConnSettingResponseMap& in_response,
    orvex_wstring& out_missing,
    Connection& in_connection)
{
    const bool invalidAttrPosted = in_connection.GetDiagManager().HasRecordWithODBC3xState(SQLState("01S00"));
    out_missing = orvex_wstring::Empty();
    if (in_response.empty())
    {
        // True is the good answer: no setting that already had a value was asked for again.
        return true;
    }
    bool appended = false;
    orvex_wstring missing = orvex_wstring::Empty();
    for (const auto& entry : in_response)
    {
        const ConnectionSetting* setting = entry.second;
        ORVEX_ASSERT_THROW(nullptr != setting);
        // A processed setting is an answer of the data store, not a question, so it can't be
        // missing.
        if (setting->IsProcessed())
        {
            continue;
        }
        if (entry.first.IsNull() || entry.first.IsEmpty())
        {
            ORVEX_THROW(ODBCInternalException(orvex_wstring("EmptyKeyNameInSettings")));
        }
        // With an 01S00 record already posted, repeated questions are not reported and the result
        // is true. The test stands inside the loop, so a null entry or an empty key still raises
        // an error.
        if (invalidAttrPosted)
        {
            continue;
        }
        auto given = in_request.find(entry.first);
        // A key that the request does not hold is a new question, not a repeated one. The later
        // merge puts it among the unknown settings.
        if (given == in_request.end())
        {
            continue;
        }
        const orvex_wstring& value = given->second.GetWStringValue();
        const bool hasValue = !value.IsNull() && !value.IsEmpty();
        // An empty or null value counts as not given, so asking for it again is fine, unless the
        // setting allows an empty value; then the empty value was a real answer.
        if (hasValue || setting->AllowsEmpty())
        {
            if (appended)
            {
                missing += orvex_wstring(" ");
            }
            missing += orvex_wstring("[") + entry.first + orvex_wstring("]");
            appended = true;
            INFO_LOG(in_connection.GetLog(), LOG_NAMESPACE, LOG_CLASS, "CompareRequestResponseMaps",
                "Missing setting: \"%s\"", Utf8(entry.first).c_str());
        }
    }
    if (appended)
    {
        // Keys A and B come out as "{[A] [B]}".
        out_missing = orvex_wstring("{") + missing + orvex_wstring("}");
        return false;
    }
    return true;
}

// Whether the value is one of the setting's allowed values ("?" accepts any).
bool IsAllowed(const ConnectionSetting& in_setting, const orvex_wstring& in_value)
{
    const std::vector<Variant>& values = in_setting.GetValues();
    // Only the first listed value is tested for the indicator. A setting without a list takes
    // every value as well.
    if (values.empty() || values.front().GetWStringValue() == ConnectionSettingParser::REQ_INDICATOR)
    {
        return true;
    }
    for (const Variant& allowed : values)
    {
        if (allowed.GetWStringValue() == in_value)
        {
            return true;
        }
    }
    return false;
}

// Two keys A and B give "{[A] [B]}", and an empty list gives "{}". GetMissingCredentialsAsString
// therefore tests for an empty list before it calls this.
orvex_wstring BracedKeys(const std::vector<orvex_wstring>& in_keys)
{
    orvex_wstring text("{");
    for (std::size_t i = 0; i < in_keys.size(); ++i)
    {
        if (0 != i)
        {
            text += orvex_wstring(" ");
        }
        text += orvex_wstring("[") + in_keys[i] + orvex_wstring("]");
    }
    text += orvex_wstring("}");
    return text;
}

} // namespace

// The driver's semantics choose the case rule for each connection. Maps that are searched with
// each other's keys need the same comparator, or a key found in one could be absent from the
// other.
orvex_wstring::CaseInsensitiveComparator GetComparatorForConnStrings(DSI::IConnection* in_connection)
{
    return orvex_wstring::CaseInsensitiveComparator(
        Driver::GetDriverUnchecked()->GetSemantics().GetCaseInsensitiveBehaviourForConnSettings(in_connection));
}

// Construction ----------------------------------------------------------------------------------

ConnectionSettings::ConnectionSettings(Connection& in_connection) :
    m_connection(&in_connection),
    m_masterSettings(GetComparatorForConnStrings(in_connection.GetDSIConnection())),
    m_requiredUnknownSettings(m_masterSettings.key_comp()),
    m_optionalUnknownSettings(m_masterSettings.key_comp()),
    m_userInputSettings(m_masterSettings.key_comp()),
    m_odbcSectionSettings(m_masterSettings.key_comp()),
    m_isSettingClear(true),
    m_driverKeyFirst(true)
{
}

// The delegated constructor has finished before loading starts, so if LoadSettings throws, the
// destructor still runs.
ConnectionSettings::ConnectionSettings(const orvex_wstring& in_connectionString, Connection& in_connection) :
    ConnectionSettings(in_connection)
{
    LoadSettings(in_connectionString);
}

ConnectionSettings::ConnectionSettings(
    const orvex_wstring& in_dsn,
    const orvex_wstring& in_userId,
    const orvex_wstring& in_password,
    Connection& in_connection) :
    ConnectionSettings(in_connection)
{
    // The data-source entry is merged with the same comparator as the arguments, so keys that
    // differ only in letter case meet under every locale.
    m_driverKeyFirst = false;
    ILogger* log = m_connection->GetLog();
    // The DSN goes into both maps: the master map for the data store, the user-input map because
    // the result string opens with it when m_driverKeyFirst is false.
    m_masterSettings[s_dsnKey] = Variant(in_dsn);
    m_userInputSettings[s_dsnKey] = Variant(in_dsn);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "ConnectionSettings", "DSN = \"%s\"", Utf8(in_dsn).c_str());

    bool emptyUserIsNull = false;
    bool emptyPasswordIsNull = false;
    Driver::GetDriverUnchecked()->GetSemantics().SQLConnectEmptyStringAsNull(emptyUserIsNull, emptyPasswordIsNull);
    // A null user was not supplied. An empty one is dropped only when the driver's semantics treat
    // it as null; then no UID is stored here and the data-source entry may supply one.
    if (!in_userId.IsNull() && !(emptyUserIsNull && in_userId.IsEmpty()))
    {
        m_masterSettings[s_uidKey] = Variant(in_userId);
        m_userInputSettings[s_uidKey] = Variant(in_userId);
        INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "ConnectionSettings", "UID = \"%s\"",
            IsSensitive(s_uidKey) ? "*****" : Utf8(in_userId).c_str());
    }
    if (!in_password.IsNull() && !(emptyPasswordIsNull && in_password.IsEmpty()))
    {
        m_masterSettings[s_pwdKey] = Variant(in_password);
        m_userInputSettings[s_pwdKey] = Variant(in_password);
        // Logs only that a password was given, never its value.
        INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "ConnectionSettings", "%s", "PWD specified.");
    }
    // Has to come after the arguments are stored, because the data-source entry fills only keys
    // that are still absent. That is how a user or password argument wins over the entry.
    InitializeFromDSN(in_dsn);
    LoadODBCSettings();
    m_isSettingClear = false;
}

ConnectionSettings::~ConnectionSettings()
{
    ClearAllSettings();
}

// Builds an empty object for the same connection and then copies the maps and flags by assignment.
// The caller owns the result.
AutoPtr<ConnectionSettings> ConnectionSettings::Clone() const
{
    AutoPtr<ConnectionSettings> clone(new ConnectionSettings(*m_connection));
    *clone = *this;
    return clone;
}

// Copies the settings but not m_connection, so the target goes on logging and asking through the
// connection it was built with.
ConnectionSettings& ConnectionSettings::operator=(const ConnectionSettings& in_other)
{
    if (this != &in_other)
    {
        m_masterSettings = in_other.m_masterSettings;
        m_requiredUnknownSettings = in_other.m_requiredUnknownSettings;
        m_optionalUnknownSettings = in_other.m_optionalUnknownSettings;
        m_userInputSettings = in_other.m_userInputSettings;
        m_odbcSectionSettings = in_other.m_odbcSectionSettings;
        m_isSettingClear = in_other.m_isSettingClear;
        m_driverKeyFirst = in_other.m_driverKeyFirst;
    }
    return *this;
}

// Loading ---------------------------------------------------------------------------------------

bool ConnectionSettings::IsSensitive(const orvex_wstring& in_key) const
{
    return m_connection->GetDSIConnection()->IsSensitiveAttribute(in_key);
}

void ConnectionSettings::LogMap(const char* in_prefix, const SettingMap& in_settings) const
{
    ILogger* log = m_connection->GetLog();
    for (const auto& entry : in_settings)
    {
        INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "LogSettings", "%s setting: \"%s\" = \"%s\"", in_prefix,
            Utf8(entry.first).c_str(), IsSensitive(entry.first) ? MASK : Utf8(entry.second.GetWStringValue()).c_str());
    }
}

// Replaces all settings with those of the string. For "DSN=Sales;UID=joe" the entry of Sales is
// read and merged below UID; for a string led by DRIVER no data-source entry is read. The "ODBC"
// section is loaded in both cases.
ConnectionSettings& ConnectionSettings::LoadSettings(const orvex_wstring& in_connectionString)
{
    ClearAllSettings();
    m_driverKeyFirst =
        ConnectionSettingParser::ParseConnectionString(in_connectionString, m_masterSettings, m_userInputSettings);
    LogMap("ConnString", m_masterSettings);
    if (m_driverKeyFirst)
    {
        // RemoveExceptDSNOrDriver and the result string later rely on the DRIVER key when this
        // flag is set.
        ORVEX_ASSERT_THROW(m_masterSettings.end() != m_masterSettings.find(s_driverKey));
    }
    else
    {
        auto dsn = m_masterSettings.find(s_dsnKey);
        if (dsn == m_masterSettings.end())
        {
            // A string that is not led by DRIVER must name a data source, since there is nothing
            // else to connect by.
            ORVEX_THROW(ODBCInternalException(orvex_wstring("InvalidConnStr")));
        }
        // Taken as a copy, because the merge that follows adds entries to the map the name comes
        // from.
        const orvex_wstring dsnName = dsn->second.GetWStringValue();
        InitializeFromDSN(dsnName);
    }
    LoadODBCSettings();
    m_isSettingClear = false;
    return *this;
}

void ConnectionSettings::InitializeFromDSN(const orvex_wstring& in_dsn)
{
    LoadDSNSettings(in_dsn);
    LogMap("Master", m_masterSettings);
}

// Reads the entry into a map of its own, so that the file can't replace values already loaded.
// With UID=joe in the master map and UID=app and PORT=10 in the entry, UID stays joe and PORT is
// added.
void ConnectionSettings::LoadDSNSettings(const orvex_wstring& in_dsn)
{
    SettingMap entry(GetComparatorForConnStrings(m_connection->GetDSIConnection()));
    LoadFromOdbcIni(in_dsn, entry);
    MergeMapContents(entry, false);
}

void ConnectionSettings::LoadFromOdbcIni(const orvex_wstring& in_section, SettingMap& io_settings)
{
    ILogger* log = m_connection->GetLog();
    ODBCIniReader::GetKeyValuePairs(ODBCIniReader::ODBC_INI, in_section, io_settings, log);
    const bool isOdbcSection = in_section.IsEqual(g_odbcSection, false);
    const std::string section = Utf8(in_section);
    for (auto& entry : io_settings)
    {
        const bool sensitive = IsSensitive(entry.first);
        // Masked whatever the section: the "ODBC" section may hold secrets too.
        INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "LoadFromOdbcIni", "%s setting: \"%s\" = \"%s\"", section.c_str(),
            Utf8(entry.first).c_str(), sensitive ? MASK : Utf8(entry.second.GetWStringValue()).c_str());
        // The values of the "ODBC" section are kept as read; in other sections the driver's
        // semantics may turn a stored sensitive value into the one to use.
        if (sensitive && !isOdbcSection)
        {
            orvex_wstring value = entry.second.GetWStringValue();
            try
            {
                // The value is passed as a local copy and stored back after the call. The map
                // being walked goes along too, so the current entry must still exist when the new
                // value is assigned.
                Driver::GetDriverUnchecked()->GetSemantics().GetSensitiveKeyValue(
                    m_connection->GetDSIConnection(), entry.first, value, io_settings);
            }
            catch (const ErrorException&)
            {
                // Names the key but not its value. The rethrow ends the load, so a setting whose
                // handling failed is not used half-processed.
                ERROR_LOG(log, LOG_NAMESPACE, LOG_CLASS, "LoadFromOdbcIni", "Sensitive key handling failed for key \"%s\".",
                    Utf8(entry.first).c_str());
                ORVEX_RETHROW;
            }
            entry.second = Variant(value);
        }
    }
}

void ConnectionSettings::LoadODBCSettings()
{
    // Kept in a map of its own, so these values never mix with the master settings; the data store
    // receives them separately in the request.
    LoadFromOdbcIni(g_odbcSection, m_odbcSectionSettings);
}

// Passes the names of the user-input keys along with the settings, so that the merge after a
// dialog can tell which values belong in the result string. The set is built anew on each call.
ODBCConnectionSettingsRequest ConnectionSettings::GetConnectionSettingRequest()
{
    ODBCConnectionSettingsRequest::KeySet keys;
    for (const auto& entry : m_userInputSettings)
    {
        keys.insert(entry.first);
    }
    return ODBCConnectionSettingsRequest(m_masterSettings, m_odbcSectionSettings, keys);
}

// Negotiation -----------------------------------------------------------------------------------

void ConnectionSettings::UpdateSettings(Connection& in_connection)
{
    ILogger* log = in_connection.GetLog();
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "UpdateSettings", "%s", "+++++ enter +++++");
    LogMap("masterSettingsMap", m_masterSettings);

    DSI::DSIConnSettingResponseMap response(GetComparatorForConnStrings(in_connection.GetDSIConnection()));
    {
        // The data store fills the map with settings that must be deleted. The guard does that
        // when the call, the comparison or the merge throws.
        ResponseMapGuard guard(response);
        ODBCConnectionSettingsRequest request = GetConnectionSettingRequest();
        in_connection.GetDSIConnection()->UpdateConnectionSettings(request, response);
        orvex_wstring missing;
        // Only a repeated question is an error here. A required setting that was never given
        // passes, and the merge records it in m_requiredUnknownSettings, where the caller can find
        // it.
        if (!CompareRequestResponseMaps(m_masterSettings, response, missing, in_connection))
        {
            std::vector<orvex_wstring> params;
            params.push_back(missing);
            ORVEX_THROW(ErrorException(DIAG_CLIENT_CANT_CONNECT, ODBC_ERROR, orvex_wstring("UnableToEstConn"), params));
        }
        MergeMapContents(response);
    }
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "UpdateSettings", "%s", "----- exit -----");
}

// Shows the dialog and lets the data store check the answers, in turn, until it asks for no more
// required settings. The members are merged only after the last round; a cancelled dialog returns
// SQL_NO_DATA before that.
SQLRETURN ConnectionSettings::UpdateSettingsWithDialog(
    Connection& in_connection,
    SQLHWND in_parentWindow,
    SQLUSMALLINT in_driverCompletion)
{
    ILogger* log = in_connection.GetLog();
    DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "UpdateSettingsWithDialog", "%s", "+++++ enter +++++");

    DSI::DSIConnSettingResponseMap response(GetComparatorForConnStrings(dsiConnection));
    ResponseMapGuard guard(response);
    // The first dialog shows what the last negotiation left open. Required settings go in first,
    // so a key found in both maps stays required.
    for (const UnknownSettingMap* unknowns : {&m_requiredUnknownSettings, &m_optionalUnknownSettings})
    {
        for (const auto& entry : *unknowns)
        {
            ConnectionSetting* copy = new ConnectionSetting(entry.second);
            auto inserted = response.emplace(entry.first, copy);
            // The map did not take the pointer, so the guard will not free it.
            if (!inserted.second)
            {
                delete copy;
            }
        }
    }
    LogMap("masterSettingsMap", m_masterSettings);
    ODBCConnectionSettingsRequest request = GetConnectionSettingRequest();
    // SQL_DRIVER_COMPLETE_REQUIRED limits the prompt to required settings; other completion
    // values, SQL_DRIVER_PROMPT among them, get the full one.
    const DSI::PromptType promptType =
        (SQL_DRIVER_COMPLETE_REQUIRED == in_driverCompletion) ? DSI::PROMPT_REQUIRED : DSI::PROMPT_COMPLETE;
    for (;;)
    {
        if (!dsiConnection->PromptDialog(response, request, in_parentWindow, promptType))
        {
            return SQL_NO_DATA;
        }
        // The old questions have been put to the user. Left in the map, they would mix with the
        // new reply and could keep the loop running on a required setting already answered.
        ClearResponseMap(response);
        dsiConnection->UpdateConnectionSettings(request, response);
        orvex_wstring missing;
        // Compares against the request and not the master map, because the request carries what
        // the dialog returned.
        if (!CompareRequestResponseMaps(request.GetSettings(), response, missing, in_connection))
        {
            ORVEX_THROW(ODBCInternalException(orvex_wstring("DataSourceDidNotGiveProperResp")));
        }
        bool requiredLeft = false;
        for (const auto& entry : response)
        {
            // Optional settings do not prolong the loop. A reply with PWD required and PORT
            // optional prompts again; one with PORT alone ends it.
            requiredLeft = requiredLeft || entry.second->IsRequired();
        }
        if (!requiredLeft)
        {
            break;
        }
    }
    // The request goes first, so that for a key in both, the value processed by the data store
    // replaces the one entered.
    MergeMapContents(request);
    MergeMapContents(response);
    LogMap("masterSettingsMap", m_masterSettings);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "UpdateSettingsWithDialog", "%s", "----- exit -----");
    return SQL_SUCCESS;
}

void ConnectionSettings::MergeMapContents(const SettingMap& in_settings, bool in_overwrite)
{
    for (const auto& entry : in_settings)
    {
        auto found = m_masterSettings.find(entry.first);
        // Without in_overwrite the value already present wins, as the data-source merge needs;
        // with it the new value wins, as AddAdditionalSettings needs.
        if (found == m_masterSettings.end())
        {
            m_masterSettings.emplace(entry.first, entry.second);
        }
        else if (in_overwrite)
        {
            found->second = entry.second;
        }
    }
}

void ConnectionSettings::MergeMapContents(const ODBCConnectionSettingsRequest& in_request)
{
    // The request is a view on the master map; copy first so that assignment never reads a
    // value it is replacing.
    const SettingMap settings = in_request.GetSettings();
    for (const auto& entry : settings)
    {
        // A key outside the user-input set reaches only the master map here, so this step does not
        // bring it into the result string.
        if (in_request.IsUserInputSetting(entry.first))
        {
            // Formatted like processed settings, so the completed string stays well-formed.
            m_userInputSettings[entry.first] =
                Variant(ConnectionSettingParser::FormatAttrValue(entry.second.GetWStringValue()));
        }
        // The master map takes the plain value, since the data store works with values and not
        // with connection-string text.
        m_masterSettings[entry.first] = entry.second;
    }
}

// Takes over the settings in the map: they are deleted and the map is empty on return, even after
// an exception. What must outlive the call is therefore copied.
void ConnectionSettings::MergeMapContents(DSI::DSIConnSettingResponseMap& io_response)
{
    ResponseMapGuard guard(io_response);
    ILogger* log = m_connection->GetLog();
    // The new reply replaces the whole list of open settings, so one that is no longer asked for
    // disappears from it.
    ClearRequiredAndOptionalSettings();
    for (const auto& entry : io_response)
    {
        const ConnectionSetting* setting = entry.second;
        ORVEX_ASSERT_THROW(nullptr != setting);
        const std::string key = Utf8(entry.first);
        switch (setting->GetStatus())
        {
            case SETTING_OPTIONAL:
                INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "MergeMapContents", "Optional setting: \"%s\"", key.c_str());
                // An emplace alone would leave an entry already under this key unchanged, so the
                // erase makes the latest setting count.
                m_optionalUnknownSettings.erase(entry.first);
                m_optionalUnknownSettings.emplace(entry.first, *setting);
                break;
            case SETTING_REQUIRED:
                INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "MergeMapContents", "Required setting: \"%s\"", key.c_str());
                m_requiredUnknownSettings.erase(entry.first);
                m_requiredUnknownSettings.emplace(entry.first, *setting);
                break;
            case SETTING_PROCESSED:
            {
                const std::vector<Variant>& values = setting->GetValues();
                // A processed setting stands for one final value. None or several is refused, and
                // the check also keeps front() from being called on an empty vector.
                if (1 != values.size())
                {
                    ERROR_LOG(log, LOG_NAMESPACE, LOG_CLASS, "MergeMapContents",
                        "Processed setting \"%s\" has %zu values, expected 1.", key.c_str(), values.size());
                    std::vector<orvex_wstring> params;
                    params.emplace_back("ConnectionSettings::MergeMapContents");
                    params.emplace_back(std::to_string(__LINE__));
                    ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG), params));
                }
                const orvex_wstring& value = values.front().GetWStringValue();
                INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "MergeMapContents", "Processed setting: \"%s\" = \"%s\"",
                    key.c_str(), IsSensitive(entry.first) ? MASK : Utf8(value).c_str());
                m_masterSettings[entry.first] = Variant(value);
                // The same value is stored in two forms: plain in the master map, formatted here
                // because the result string writes this map out as it stands.
                m_userInputSettings[entry.first] = Variant(ConnectionSettingParser::FormatAttrValue(value));
                break;
            }
            default:
                break;
        }
    }
}

// Takes a further connection string that answers open questions. The check comes before the merge,
// so a string it refuses changes no setting.
bool ConnectionSettings::AddAdditionalSettings(Connection& in_connection, const orvex_wstring& in_connectionString)
{
    const orvex_wstring::CaseInsensitiveComparator comparator =
        GetComparatorForConnStrings(in_connection.GetDSIConnection());
    SettingMap decoded(comparator);
    SettingMap raw(comparator);
    // One pass yields both forms: decoded values for the check and the master map, and the text as
    // written for the user-input map.
    ConnectionSettingParser::ParseConnectionString(in_connectionString, decoded, raw);
    const bool ok = CheckRequestCSMap(in_connection, decoded);
    if (ok)
    {
        for (const auto& entry : decoded)
        {
            INFO_LOG(in_connection.GetLog(), LOG_NAMESPACE, LOG_CLASS, "AddAdditionalSettings",
                "Adding setting: \"%s\" = \"%s\"", Utf8(entry.first).c_str(),
                IsSensitive(entry.first) ? MASK : Utf8(entry.second.GetWStringValue()).c_str());
        }
        MergeMapContents(decoded, true);
        for (const auto& entry : raw)
        {
            m_userInputSettings.emplace(entry.first, entry.second);
        }
    }
    return ok;
}

// Works through a copy in two passes: each required setting must be present with an allowed value,
// and what remains must be optional. With PWD required and PORT optional, "PWD=x;PORT=10" passes,
// "PORT=10" returns false, and "PWD=x;FOO=1" throws because FOO was not asked for.
bool ConnectionSettings::CheckRequestCSMap(Connection& in_connection, const SettingMap& in_settings)
{
    ILogger* log = in_connection.GetLog();
    if (in_settings.empty())
    {
        ERROR_LOG(log, LOG_NAMESPACE, LOG_CLASS, "CheckRequestCSMap", "%s", "Input map is empty.");
        return false;
    }
    SettingMap remaining(in_settings);
    for (const auto& required : m_requiredUnknownSettings)
    {
        auto given = remaining.find(required.first);
        if (given == remaining.end())
        {
            ERROR_LOG(log, LOG_NAMESPACE, LOG_CLASS, "CheckRequestCSMap", "Missing required setting \"%s\"",
                Utf8(required.first).c_str());
            return false;
        }
        if (!IsAllowed(required.second, given->second.GetWStringValue()))
        {
            ERROR_LOG(log, LOG_NAMESPACE, LOG_CLASS, "CheckRequestCSMap",
                "Could not find match for \"%s\" in allowed values for required setting: \"%s\"",
                IsSensitive(required.first) ? MASK : Utf8(given->second.GetWStringValue()).c_str(),
                Utf8(required.first).c_str());
            return false;
        }
        // What is checked is taken out, so the second pass sees only keys that no required setting
        // accounts for.
        remaining.erase(given);
    }
    while (!remaining.empty())
    {
        auto first = remaining.begin();
        auto optional = m_optionalUnknownSettings.find(first->first);
        if (optional == m_optionalUnknownSettings.end())
        {
            std::vector<orvex_wstring> params;
            params.push_back(first->first);
            // Both cases are errors, but the message tells a setting that already has a value from
            // one that was never requested.
            if (m_masterSettings.end() != m_masterSettings.find(first->first))
            {
                ORVEX_THROW(ODBCInternalException(orvex_wstring("ConnAttrAlreadyPresent"), params));
            }
            ORVEX_THROW(ODBCInternalException(orvex_wstring("NonRequestedConnAttr"), params));
        }
        if (!IsAllowed(optional->second, first->second.GetWStringValue()))
        {
            ERROR_LOG(log, LOG_NAMESPACE, LOG_CLASS, "CheckRequestCSMap",
                "Could not find match for \"%s\" in allowed values for optional setting: \"%s\"",
                IsSensitive(first->first) ? MASK : Utf8(first->second.GetWStringValue()).c_str(),
                Utf8(first->first).c_str());
            return false;
        }
        // Every round removes one entry or leaves the function, so the loop ends. The iterator is
        // not used after this.
        remaining.erase(first);
    }
    return true;
}

// Output ----------------------------------------------------------------------------------------

orvex_wstring ConnectionSettings::GetMissingRequiredSettingsAsString() const
{
    // Callers must test for open required settings first; an empty list has no text here.
    ORVEX_ASSERT_THROW(!IsRequiredUnknownSettingsEmpty());
    std::vector<orvex_wstring> keys;
    for (const auto& entry : m_requiredUnknownSettings)
    {
        keys.push_back(entry.first);
    }
    return BracedKeys(keys);
}

orvex_wstring ConnectionSettings::GetMissingCredentialsAsString(Connection& in_connection) const
{
    std::vector<orvex_wstring> keys;
    for (const auto& entry : m_requiredUnknownSettings)
    {
        if (in_connection.GetDSIConnection()->IsCredentialAttribute(entry.first))
        {
            keys.push_back(entry.first);
        }
    }
    // Gives an empty string, not "{}", when no open required setting is a credential.
    return keys.empty() ? orvex_wstring::Empty() : BracedKeys(keys);
}

orvex_wstring ConnectionSettings::GetResultConnectionString(Connection& in_connection)
{
    // Without all required settings the string could not be used to connect again, so none is
    // built.
    if (!IsRequiredUnknownSettingsEmpty())
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, orvex_wstring("GenErr")));
    }
    // The data store gets the user-input map before the text is put together, so its changes there
    // appear in the string and stay in the map.
    in_connection.GetDSIConnection()->UpdateResultConnectionString(m_userInputSettings);

    // Values are written as stored: the user-input map already holds connection-string text.
    const orvex_wstring& leadingKey = m_driverKeyFirst ? s_driverKey : s_dsnKey;
    orvex_wstring result = orvex_wstring::Empty();
    // The key that decided how the settings were loaded is written first, so that reading the
    // string back follows the same path. With DATABASE=hr, DSN=Sales and UID=joe and no leading
    // DRIVER, the result is "DSN=Sales;DATABASE=hr;UID=joe;".
    auto leading = m_userInputSettings.find(leadingKey);
    if (leading != m_userInputSettings.end())
    {
        result += leading->first + orvex_wstring("=") + leading->second.GetWStringValue() + orvex_wstring(";");
    }
    for (auto it = m_userInputSettings.begin(); it != m_userInputSettings.end(); ++it)
    {
        // If the leading key is absent, leading equals end() and matches no entry, so nothing is
        // skipped.
        if (it == leading)
        {
            continue;
        }
        result += it->first + orvex_wstring("=") + it->second.GetWStringValue() + orvex_wstring(";");
    }
    return result;
}

// Returns whether the settings are complete, which also tells the caller what the buffer holds:
// the finished connection string, or the settings still to be supplied.
bool ConnectionSettings::GetResultConnectionString(
    Connection& in_connection,
    bool& out_truncated,
    SQLWCHAR* out_buffer,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_length)
{
    const bool complete = IsRequiredUnknownSettingsEmpty();
    if (complete)
    {
        RetrieveWholeConnectionString(in_connection, out_truncated, out_buffer, in_bufferLength, out_length);
    }
    else
    {
        RetrieveUnknownsAsConnectionString(out_truncated, out_buffer, in_bufferLength, out_length);
    }
    return complete;
}

void ConnectionSettings::RetrieveWholeConnectionString(
    Connection& in_connection,
    bool& out_truncated,
    SQLWCHAR* out_buffer,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_length)
{
    out_truncated = false;
    OrvexWStringHelper::ExtractWStringForODBCReturnValue(
        GetResultConnectionString(in_connection), true, out_buffer, static_cast<std::int16_t>(in_bufferLength),
        out_length, nullptr, &out_truncated);
}

void ConnectionSettings::RetrieveUnknownsAsConnectionString(
    bool& out_truncated,
    SQLWCHAR* out_buffer,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_length)
{
    out_truncated = false;
    // Required settings come before optional ones. The master map is not part of this text.
    const orvex_wstring text = ConnectionSettingParser::BuildConnectionString(m_requiredUnknownSettings) +
        ConnectionSettingParser::BuildConnectionString(m_optionalUnknownSettings);
    OrvexWStringHelper::ExtractWStringForODBCReturnValue(
        text, true, out_buffer, static_cast<std::int16_t>(in_bufferLength), out_length, nullptr, &out_truncated);
}

// Reductions ------------------------------------------------------------------------------------

void ConnectionSettings::RemoveUidPwdSettings()
{
    // Both maps must lose the keys: the master map feeds the next request, the user-input map the
    // result string. The open settings go too, as they stem from a negotiation that used these
    // credentials.
    m_masterSettings.erase(s_uidKey);
    m_masterSettings.erase(s_pwdKey);
    m_userInputSettings.erase(s_uidKey);
    m_userInputSettings.erase(s_pwdKey);
    ClearRequiredAndOptionalSettings();
}

void ConnectionSettings::RemoveExceptDSNOrDriver()
{
    // Cleared maps hold neither DRIVER nor DSN, so the assertions below would fail.
    if (m_isSettingClear)
    {
        return;
    }
    // The text is a separate string, because LoadSettings clears the maps before it parses.
    // "DSN=Sales;UID=joe" shrinks to "DSN=Sales", and the entry of Sales is read again from the
    // file.
    orvex_wstring text;
    if (m_driverKeyFirst)
    {
        auto driverEntry = m_userInputSettings.find(s_driverKey);
        ORVEX_ASSERT_THROW(driverEntry != m_userInputSettings.end());
        text = orvex_wstring("DRIVER=") + driverEntry->second.GetWStringValue();
    }
    else
    {
        auto dsnEntry = m_userInputSettings.find(s_dsnKey);
        ORVEX_ASSERT_THROW(dsnEntry != m_userInputSettings.end());
        text = orvex_wstring("DSN=") + dsnEntry->second.GetWStringValue();
    }
    LoadSettings(text);
}

void ConnectionSettings::ClearRequiredAndOptionalSettings()
{
    m_requiredUnknownSettings.clear();
    m_optionalUnknownSettings.clear();
}

// Leaves m_driverKeyFirst as it was; LoadSettings sets it right after this call. The clear flag
// stays on until a load has run to its end.
void ConnectionSettings::ClearAllSettings()
{
    m_masterSettings.clear();
    m_requiredUnknownSettings.clear();
    m_optionalUnknownSettings.clear();
    m_userInputSettings.clear();
    m_odbcSectionSettings.clear();
    m_isSettingClear = true;
}

} // namespace ODBC
} // namespace Orvex
