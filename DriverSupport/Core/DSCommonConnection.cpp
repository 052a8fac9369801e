/*
 * Drives a connection through its setup. Connect takes the request's settings, possibly replaced
 * by a copy merged with file DSN values, and passes that one map through the test hook, the limit
 * and transaction readers and finally HandleConnect. The limits are kept as text in the object, so
 * they can be published as connection properties after a connect and again after a reset. The
 * transaction flag read on the way decides whether the transaction calls reach the base class.
 * Most steps are virtual, so a driver can replace one and keep the sequence.
 */
#include "DriverSupport/Core/DSCommonConnection.h"

#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/Core/DSLogger.h"
#include "DriverSupport/Core/DSLoggerFactory.h"
#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DriverSupport/GeneralUtils/DSStringUtils.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IniFileConfigurationReader.h"
#include "Support/NumberConverter.h"

namespace Orvex {
namespace DriverSupport {

using DSI::DSIConnSettingRequestMap;
using DSI::DSIConnSettingResponseMap;
using Support::orvex_wstring;
using Support::Variant;

namespace {

const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DSCommonConnection";

// Gives null when no driver singleton exists yet. The constructor and DoReset log through this
// rather than through GetLog().
Support::ILogger* DriverLog()
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    return driver ? driver->GetDriverLog() : nullptr;
}

// Strips white space at both ends: for "  ab " the first kept index is 2 and the last is 3, so
// substr(2, 2) gives "ab".
std::string TrimText(const std::string& in_text)
{
    static const char* const s_white = " \t\n\v\f\r";
    const std::string::size_type start = in_text.find_first_not_of(s_white);
    // Text that is blank throughout must leave here, because substr with npos as its start would
    // throw std::out_of_range. Past this point find_last_not_of is sure to find a character.
    if (std::string::npos == start)
    {
        return std::string();
    }
    return in_text.substr(start, in_text.find_last_not_of(s_white) - start + 1);
}

// Decodes explicitly from UTF-8, the encoding in which the file DSN merge reads its path and
// configuration names.
orvex_wstring Wide(const std::string& in_utf8)
{
    orvex_wstring text;
    text.SetFromUTF8(in_utf8);
    return text;
}

// Falls back to what() when the logger factory has no en-US message, so the warning about a
// rejected limit still carries a reason.
std::string EnglishText(const Support::ErrorException& in_exception)
{
    const orvex_wstring text = DSLoggerFactory::GetErrorMessageEnUS(in_exception);
    return text.IsNull() ? std::string(in_exception.what()) : text.GetAsUTF8();
}

// in_key names the message and in_parameters fills it in. Being noreturn, it ends the connect
// attempt wherever TestConfigValue calls it.
[[noreturn]] void ThrowTestError(const char* in_key, const std::vector<orvex_wstring>& in_parameters)
{
    throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 110, orvex_wstring(in_key), in_parameters);
}

} // namespace

// The flag starts off, so transaction calls go to the base class until Connect has read
// IgnoreTransactions.
DSCommonConnection::DSCommonConnection(DSI::IEnvironment* in_environment)
    : DSI::DSIConnection(in_environment, true), m_isTransactionIgnored(false)
{
    ENTRANCE_LOG(DriverLog(), NS, CLS, "DSCommonConnection");
}

DSCommonConnection::~DSCommonConnection()
{
    // An exception leaving a destructor would end the process, hence the swallowing form of the
    // entrance log.
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(GetLog(), NS, CLS, "~DSCommonConnection");
}

void DSCommonConnection::BeginTransaction()
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "BeginTransaction");
    // With the flag on, the call returns normally, so an application that brackets its work in
    // transactions sees no error although none was started.
    if (!m_isTransactionIgnored)
    {
        DSI::DSIConnection::BeginTransaction();
    }
}

void DSCommonConnection::Commit()
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "Commit");
    if (!m_isTransactionIgnored)
    {
        DSI::DSIConnection::Commit();
    }
}

void DSCommonConnection::Rollback()
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "Rollback");
    // When transactions are ignored this returns normally but undoes nothing; work already done
    // stays as it is.
    if (!m_isTransactionIgnored)
    {
        DSI::DSIConnection::Rollback();
    }
}

void DSCommonConnection::Connect(const DSI::ConnectionSettingsRequest& in_request)
{
    const DSIConnSettingRequestMap& settings = in_request.GetSettings();
    DSLogger* fileLogger = GetDSLogger();
    if (nullptr != fileLogger)
    {
        // Comes before the first log line so that the entry below is already written under the new
        // logging configuration. The logger gets the request's own settings, since the file DSN
        // has not been merged yet.
        fileLogger->UpdateLoggingConfigs(settings);
    }
    ENTRANCE_LOG(GetLog(), NS, CLS, "Connect");

    Support::AutoPtr<DSConnectionSettingProperties> properties = GetConnectionSettingProperties(&settings);
    // Has to live until the end of Connect: the reference taken on the next line may point to this
    // map, and HandleConnect still reads through it.
    DSIConnSettingRequestMap merged;
    const DSIConnSettingRequestMap& use = ReadSettingsValuesFromFileDSN(settings, *properties, merged);
    // Works on the merged settings, so a value taken from the file DSN can be tested too. It
    // throws before any limit is read or HandleConnect runs.
    TestConfigValue(use, *properties);
    ReadMaxCatalogNameLen(use, *properties);
    ReadMaxColumnNameLen(use, *properties);
    ReadMaxSchemaNameLen(use, *properties);
    ReadMaxTableNameLen(use, *properties);
    ReadIgnoreTransactions(use, *properties);
    HandleConnect(use);
    // Placed after HandleConnect so that a limit given in the settings has the last word over a
    // value HandleConnect may have set for the same property.
    SetIdentiferMaxNameLenProperies();
}

bool DSCommonConnection::IsSensitiveAttribute(const orvex_wstring& in_key)
{
    for (const std::string& key : DSConnectionUtils::GetSettingsToBlur())
    {
        if (in_key.IsEqual(orvex_wstring(key), false))
        {
            return true;
        }
    }
    return DSI::DSIConnection::IsSensitiveAttribute(in_key);
}

// Each step adds to the same response map, and the driver's handler comes last, so it sees what
// the common checks have put there. The checks use the request's own settings; the file DSN is not
// merged here.
void DSCommonConnection::UpdateConnectionSettings(
    const DSI::ConnectionSettingsRequest& in_request,
    DSIConnSettingResponseMap& out_missingSettings)
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "UpdateConnectionSettings");
    const DSIConnSettingRequestMap& settings = in_request.GetSettings();
    VerifyMaxCatalogNameLen(settings, out_missingSettings);
    VerifyMaxColumnNameLen(settings, out_missingSettings);
    VerifyMaxSchemaNameLen(settings, out_missingSettings);
    VerifyMaxTableNameLen(settings, out_missingSettings);
    VerifyIgnoreTransactions(settings, out_missingSettings);
    HandleUpdateConnectionSettings(settings, out_missingSettings);
}

void DSCommonConnection::DoReset()
{
    ENTRANCE_LOG(DriverLog(), NS, CLS, "DoReset");
    HandleDoReset();
    // The limit texts survive the reset in their fields, so they can be published again over
    // whatever HandleDoReset has put into the properties.
    SetIdentiferMaxNameLenProperies();
}

bool DSCommonConnection::IsTransactionIgnored()
{
    return m_isTransactionIgnored;
}

// The settings argument is ignored here; it lets an override choose the properties by what the
// request contains. Connect calls this once and hands the same record to every reader.
Support::AutoPtr<DSConnectionSettingProperties> DSCommonConnection::GetConnectionSettingProperties(
    const DSIConnSettingRequestMap*)
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "GetConnectionSettingProperties");
    return Support::AutoPtr<DSConnectionSettingProperties>(new DSConnectionSettingProperties());
}

// With null, Connect skips the update of the logging configuration.
DSLogger* DSCommonConnection::GetDSLogger()
{
    return nullptr;
}

void DSCommonConnection::ReadIgnoreTransactions(
    const DSIConnSettingRequestMap& in_settings,
    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "ReadIgnoreTransactions");
    // Writes straight into the flag that BeginTransaction, Commit and Rollback test on each call.
    DSConnectionUtils::ReadBooleanSetting(
        orvex_wstring("IgnoreTransactions"), in_settings, m_isTransactionIgnored, false, GetLog(), in_properties);
}

// Shared body of the four limit readers. A missing or invalid value leaves io_field as it was and
// does not fail the connect. in_warning is a format that must hold two %s, first for the value and
// then for the error text.
void DSCommonConnection::ReadMaxNameLen(
    const char* in_key,
    const char* in_warning,
    orvex_wstring& io_field,
    const DSIConnSettingRequestMap& in_settings,
    const DSConnectionSettingProperties& in_properties)
{
    Variant value;
    if (!DSConnectionUtils::ReadSetting(orvex_wstring(in_key), in_settings, value, GetLog(), false, in_properties))
    {
        return;
    }
    try
    {
        // The conversion serves only as a check and its result is dropped; it must precede the
        // assignment so that a bad text never reaches the field. "128" is stored as the text
        // "128", while "70000" exceeds 65535, throws and ends in the warning below.
        Support::NumberConverter::ConvertWStringToUInt16(value.GetWStringValue(), true);
        io_field = value.GetWStringValue();
    }
    catch (const Support::ErrorException& e)
    {
        // The setting's key stands where other log calls pass the function name, which tells the
        // four limits apart in the log.
        WARNING_LOG(GetLog(), NS, CLS, in_key, in_warning, value.GetStringValue().c_str(), EnglishText(e).c_str());
    }
}

// The target field is private, so an override in a driver that wants its limit published by
// SetIdentiferMaxNameLenProperies has to call this version or set the property itself.
void DSCommonConnection::ReadMaxCatalogNameLen(
    const DSIConnSettingRequestMap& in_settings,
    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "ReadMaxCatalogNameLen");
    ReadMaxNameLen(
        "MaxCatalogNameLen", "Invalid max catalog name length value %s. Error: %s", m_maxCatalogNameLen, in_settings,
        in_properties);
}

void DSCommonConnection::ReadMaxColumnNameLen(
    const DSIConnSettingRequestMap& in_settings,
    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "ReadMaxColumnNameLen");
    ReadMaxNameLen(
        "MaxColumnNameLen", "Invalid max column name length value %s. Error: %s", m_maxColumnNameLen, in_settings,
        in_properties);
}

void DSCommonConnection::ReadMaxSchemaNameLen(
    const DSIConnSettingRequestMap& in_settings,
    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "ReadMaxSchemaNameLen");
    ReadMaxNameLen(
        "MaxSchemaNameLen", "Invalid max schema name length value %s. Error: %s", m_maxSchemaNameLen, in_settings,
        in_properties);
}

void DSCommonConnection::ReadMaxTableNameLen(
    const DSIConnSettingRequestMap& in_settings,
    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "ReadMaxTableNameLen");
    ReadMaxNameLen(
        "MaxTableNameLen", "Invalid max table name length value %s. Error: %s", m_maxTableNameLen, in_settings,
        in_properties);
}

// The result refers to one of the two maps passed in, so both must outlive its use. A missing
// list, a missing path or an unreadable file is no error: it is logged and the request's settings
// are used unchanged.
const DSIConnSettingRequestMap& DSCommonConnection::ReadSettingsValuesFromFileDSN(
    const DSIConnSettingRequestMap& in_settings,
    const DSConnectionSettingProperties& in_properties,
    DSIConnSettingRequestMap& out_merged)
{
    static const char* const FN = "ReadSettingsValuesFromFileDSN";
    Support::ILogger* log = GetLog();
    ENTRANCE_LOG(log, NS, CLS, FN);

    std::string configs;
    if (!DSConnectionUtils::ReadUTF8StringSetting(
            orvex_wstring("ConfigsFromFileDSN"), in_settings, configs, false, log, in_properties) ||
        TrimText(configs).empty())
    {
        DEBUG_LOG(log, NS, CLS, FN, "Unable to read a valid value for ConfigsFromFileDSN");
        return in_settings;
    }
    std::vector<std::string> names;
    DSStringUtils::Split(configs.c_str(), ',', names, true);

    std::string path;
    bool hasPath = DSConnectionUtils::ReadUTF8StringSetting(
        orvex_wstring("FILEDSN"), in_settings, path, false, log, in_properties);
    // FILEDSNPATH is consulted only when the read of FILEDSN reports no value.
    if (!hasPath)
    {
        hasPath = DSConnectionUtils::ReadUTF8StringSetting(
            orvex_wstring("FILEDSNPATH"), in_settings, path, false, log, in_properties);
    }
    if (!hasPath || TrimText(path).empty())
    {
        DEBUG_LOG(log, NS, CLS, FN, "Unable to read a valid value for FILEDSN");
        return in_settings;
    }

    // Splits at the last slash: "/etc/dsn/my.dsn" gives the directory "/etc/dsn" and the file
    // "my.dsn". A path without a slash gives an empty directory and is the file name as a whole.
    const std::string::size_type slash = path.rfind('/');
    const std::string directory = std::string::npos == slash ? std::string() : path.substr(0, slash);
    const std::string fileName = std::string::npos == slash ? path : path.substr(slash + 1);

    static const orvex_wstring s_section("ODBC");
    Support::IniFileConfigurationReader::ConfigurationMap section;
    Support::IniFileConfigurationReader reader(true);
    if (!reader.LoadConfiguration(section, Wide(directory), Wide(fileName), &s_section, false))
    {
        DEBUG_LOG(log, NS, CLS, FN, "Unable to open the file DSN %s.", path.c_str());
        return in_settings;
    }
    DEBUG_LOG(log, NS, CLS, FN, "Successfully read the section %s from the file DSN %s.", "ODBC", path.c_str());

    // The copy keeps all settings of the request; the loop then replaces or adds just the names
    // listed in ConfigsFromFileDSN.
    out_merged = in_settings;
    bool taken = false;
    for (const std::string& rawName : names)
    {
        // Allows blanks around the commas: "UID, Timeout" yields the name "Timeout", not "
        // Timeout".
        const std::string name = TrimText(rawName);
        DEBUG_LOG(log, NS, CLS, FN, "Attempting to read the value of the configuration, %s, from the file DSN.", name.c_str());
        Support::IniFileConfigurationReader::ConfigurationMap::const_iterator found = section.find(Wide(name));
        if (found != section.end())
        {
            DEBUG_LOG(log, NS, CLS, FN, "The configuration, %s, can be found in the file DSN.", name.c_str());
            // The file's value wins over one of the same name in the request. The log lines around
            // it give the name but not the value, which may be a password.
            out_merged[Wide(name)] = Variant(found->second);
            taken = true;
        }
        else
        {
            DEBUG_LOG(log, NS, CLS, FN, "The configuration, %s, cannot be found in the file DSN.", name.c_str());
        }
    }
    return taken ? out_merged : in_settings;
}

// Returns only when the key is absent or blank. Otherwise it throws one of three errors: the named
// setting is secret, it has a value, which the error reports, or it was not passed in.
void DSCommonConnection::TestConfigValue(
    const DSIConnSettingRequestMap& in_settings,
    const DSConnectionSettingProperties& in_properties)
{
    static const char* const FN = "TestConfigValue";
    Support::ILogger* log = GetLog();
    ENTRANCE_LOG(log, NS, CLS, FN);
    Variant value;
    if (!DSConnectionUtils::ReadSetting(orvex_wstring("ConfigValToTest"), in_settings, value, log, false, in_properties))
    {
        return;
    }
    // A null value is turned into an empty text, so it is handled like a blank one and lets the
    // connect go on.
    orvex_wstring name = value.GetWStringValue().IsNull() ? orvex_wstring("") : value.GetWStringValue();
    name.Trim();
    if (name.IsEmpty())
    {
        TRACE_LOG(
            log, NS, CLS, FN,
            "An empty string was passed in via the ConfigValToTest configuration. The test will not proceed. Please "
            "check if this is intended. The ConfigValToTest should only be used for testing purposes.");
        return;
    }
    WARNING_LOG(
        log, NS, CLS, FN,
        "The configuration, %s, was passed in via the ConfigValToTest configuration. The ConfigValToTest should only "
        "be used for testing purposes.",
        name.GetAsUTF8().c_str());

    // A derived connection's list of secrets and this class's list both count.
    if (IsSensitiveAttribute(name) || DSCommonConnection::IsSensitiveAttribute(name))
    {
        // This check must stay ahead of the lookup, because the error for a found setting carries
        // its value. For a secret, the error carries the name alone.
        ThrowTestError("DSSensitiveConfigUsedInTestError", {name});
    }
    Variant tested;
    if (DSConnectionUtils::ReadSetting(name, in_settings, tested, log, false, in_properties))
    {
        ThrowTestError("DSConfigValTest", {name, tested.GetWStringValue()});
    }
    ThrowTestError("DSTestConfigNotPassedInError", {name});
}

void DSCommonConnection::SetIdentiferMaxNameLenProperies()
{
    ENTRANCE_LOG(GetLog(), NS, CLS, "SetIdentiferMaxNameLenProperies");
    const struct
    {
        const orvex_wstring* m_field;
        DSI::DSIConnPropertyKey m_key;
    } limits[] = {
        {&m_maxCatalogNameLen, DSI::DSI_CONN_MAX_CATALOG_NAME_LEN},
        {&m_maxSchemaNameLen, DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN},
        {&m_maxTableNameLen, DSI::DSI_CONN_MAX_TABLE_NAME_LEN},
        {&m_maxColumnNameLen, DSI::DSI_CONN_MAX_COLUMN_NAME_LEN}};
    for (const auto& limit : limits)
    {
        // A null field means no valid limit was given; the property then keeps the value it
        // already has.
        if (!limit.m_field->IsNull())
        {
            // The text converts without error here, since ReadMaxNameLen is the one place that
            // fills these fields and it stores a text only after the same conversion has
            // succeeded.
            const std::uint16_t value = Support::NumberConverter::ConvertWStringToUInt16(*limit.m_field, true);
            SetProperty(limit.m_key, Support::AttributeData::MakeNewUInt16AttributeData(value));
        }
    }
}

// Generates the Verify methods, which differ only in name and key; #Name turns the method's name
// into the text for the log. The qualified call runs the DSIConnection version even if a derived
// class declares its own VerifyOptionalSetting.
#define ORVEX_DS_VERIFY_OPTIONAL(Name, Key)                                                                  \
    void DSCommonConnection::Name(const DSIConnSettingRequestMap& in_settings,                                \
                                  DSIConnSettingResponseMap& io_missingSettings)                              \
    {                                                                                                         \
        ENTRANCE_LOG(GetLog(), NS, CLS, #Name);                                                               \
        DSI::DSIConnection::VerifyOptionalSetting(orvex_wstring(Key), in_settings, io_missingSettings, true); \
    }

// Each key must be spelled as in the matching Read method, or the setting checked here would not
// be the one Connect reads. This line, for example, defines VerifyIgnoreTransactions for the key
// that ReadIgnoreTransactions uses.
ORVEX_DS_VERIFY_OPTIONAL(VerifyIgnoreTransactions, "IgnoreTransactions")
ORVEX_DS_VERIFY_OPTIONAL(VerifyMaxCatalogNameLen, "MaxCatalogNameLen")
ORVEX_DS_VERIFY_OPTIONAL(VerifyMaxColumnNameLen, "MaxColumnNameLen")
ORVEX_DS_VERIFY_OPTIONAL(VerifyMaxSchemaNameLen, "MaxSchemaNameLen")
ORVEX_DS_VERIFY_OPTIONAL(VerifyMaxTableNameLen, "MaxTableNameLen")

#undef ORVEX_DS_VERIFY_OPTIONAL

} // namespace DriverSupport
} // namespace Orvex
