/*
 * Resolves connection settings by key and turns the found text into typed values. Public readers
 * go through ReadSetting, which calls ReadSettingInternal for the key and then for an optional
 * single alias; that step layers the identity default, the connection settings and the driver-wide
 * configuration, each of the last two searched with the alias table. Converters run after the
 * lookup, so a missing required key and a malformed value are separate failures. There is no state
 * kept between calls: the properties record passed in decides sources, precedence and error
 * handling, and a false result tells the caller to keep its own default.
 */
#include "DriverSupport/Core/DSConnectionUtils.h"

#include "DriverSupport/Core/DSEncryptedConfigProperties.h"
#include "DriverSupport/Core/DSLoggerFactory.h"
#include "DriverSupport/Core/DSODBCSemantics.h"
#include "DSI/DSIConnection.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DriverSupport/GeneralUtils/DSEncryptionUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"

namespace Orvex {
namespace DriverSupport {

using Support::orvex_wstring;
using Support::Variant;

namespace {

const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DSConnectionUtils";

std::string Utf8(const orvex_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

// Null and empty differ here: a non-null empty string still counts as an alias and is looked up.
bool HasAlias(const orvex_wstring& in_alias)
{
    return !in_alias.IsNull();
}

// The driver-wide switch: the record's flag, or the identity entry "UseDriverWideConfigurations"
// equal to "1".
bool IsUseDriverWideConfigurations(bool in_flag)
{
    // The flag is tested first, so the identity entry is read only when the record leaves the
    // switch off. The entry can therefore turn the driver-wide source on but cannot turn it off.
    return in_flag ||
           DSProductHelper::GetDriverIDValue(orvex_wstring("UseDriverWideConfigurations")) == orvex_wstring("1");
}

// GetDriverConfiguration is given the case behaviour as an int, hence the cast.
int DriverBehaviour()
{
    return static_cast<int>(DSODBCSemantics::GetCaseInsensitiveBehaviourForDriver());
}

// The English text of an error for a log line.
std::string EnglishText(const Support::ErrorException& in_exception)
{
    const orvex_wstring text = DSLoggerFactory::GetErrorMessageEnUS(in_exception);
    // Falls back to the exception's own text when no English message is found, so the log line
    // still has a detail.
    return text.IsNull() ? std::string(in_exception.what()) : text.GetAsUTF8();
}

// Looks the key up, then its aliases in order, logging each step against the named source.
template <class Lookup>
bool ReadWithAliases(
    const orvex_wstring& in_key,
    const DSAliasKeyMap& in_aliasKeys,
    Support::ILogger* in_log,
    const char* in_function,
    const char* in_source,
    Lookup in_lookup)
{
    const char* const FN = in_function;
    ENTRANCE_LOG(in_log, NS, CLS, FN);
    const std::string key = Utf8(in_key);
    // The key itself goes first, so an alias cannot override a value stored under the real key.
    if (in_lookup(in_key))
    {
        DEBUG_LOG(in_log, NS, CLS, FN, "Successfully read %s from %s.", key.c_str(), in_source);
        return true;
    }
    DEBUG_LOG(
        in_log, NS, CLS, FN, "%s not available from %s. Trying the aliases if any.", key.c_str(), in_source);
    // The table is searched with the exact spelling of the key, so a caller passing "host" does
    // not get the aliases registered for "Host".
    DSAliasKeyMap::const_iterator aliases = in_aliasKeys.find(in_key);
    if (aliases == in_aliasKeys.end())
    {
        DEBUG_LOG(in_log, NS, CLS, FN, "No alias available for %s.", key.c_str());
        return false;
    }
    // List order is priority: with aliases A and B both present, A supplies the value. Aliases are
    // followed one level deep; an alias that is itself a key of the table does not bring in its
    // own list.
    for (const orvex_wstring& alias : aliases->second)
    {
        const std::string aliasText = Utf8(alias);
        DEBUG_LOG(
            in_log, NS, CLS, FN, "Attempting to read alias %s of %s from %s.", aliasText.c_str(), key.c_str(),
            in_source);
        if (in_lookup(alias))
        {
            DEBUG_LOG(
                in_log, NS, CLS, FN, "Successfully read alias %s of %s from %s.", aliasText.c_str(), key.c_str(),
                in_source);
            return true;
        }
    }
    return false;
}

// Reads the text and converts it; conversion errors follow rule A (passed on only with
// m_throwOnInvalidValue, otherwise a warning and false).
template <class T, class Convert>
bool ReadTyped(
    const orvex_wstring& in_key,
    const DSConnectionUtils::Settings& in_settings,
    T& out_value,
    bool in_isRequired,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties,
    const orvex_wstring& in_alias,
    const char* in_function,
    Convert in_convert)
{
    ENTRANCE_LOG(in_log, NS, CLS, in_function);
    Variant value;
    // This call stays outside the try block, so the error for a missing required key reaches the
    // caller whatever m_throwOnInvalidValue says.
    if (!DSConnectionUtils::ReadSetting(in_key, in_settings, value, in_log, in_isRequired, in_properties, in_alias))
    {
        return false;
    }
    try
    {
        // If the conversion throws, the assignment does not happen and the caller's preset default
        // survives.
        out_value = in_convert(value.GetWStringValue());
        return true;
    }
    catch (const Support::ErrorException& e)
    {
        if (in_properties.m_throwOnInvalidValue)
        {
            throw;
        }
        WARNING_LOG(
            in_log, NS, CLS, in_function, "Error occurred while reading setting %s. Error: %s", Utf8(in_key).c_str(),
            EnglishText(e).c_str());
        // This applies to a required key too: one that is present but malformed yields false here,
        // not an error.
        return false;
    }
}

} // namespace

// Tries the key through all its sources before the single alias. An identity default for the key
// therefore counts as a hit and keeps the alias from being tried.
bool DSConnectionUtils::ReadSetting(
    const orvex_wstring& in_key,
    const Settings& in_settings,
    Variant& out_value,
    Support::ILogger* in_log,
    bool in_isRequired,
    const DSConnectionSettingProperties& in_properties,
    const orvex_wstring& in_alias)
{
    ENTRANCE_LOG(in_log, NS, CLS, "ReadSetting");
    const bool hasAlias = HasAlias(in_alias);
    // With an alias still to try, a miss on the key must not raise yet, so the required flag is
    // held back for this first pass.
    if (ReadSettingInternal(in_key, in_settings, out_value, in_log, in_isRequired && !hasAlias, in_properties))
    {
        return true;
    }
    if (!hasAlias)
    {
        return false;
    }
    if (ReadSettingInternal(in_alias, in_settings, out_value, in_log, false, in_properties))
    {
        return true;
    }
    if (in_isRequired)
    {
        // Read once more as required, so that the error names the key and not the alias.
        return ReadSettingInternal(in_key, in_settings, out_value, in_log, true, in_properties);
    }
    return false;
}

// Resolves one key over up to three sources, weakest first: the identity default is stored as a
// provisional result, then the preferred source and finally the other one may replace it. For
// example, with an identity default of 10, nothing in the connection settings and 20 in an enabled
// driver-wide configuration, the result is 20.
bool DSConnectionUtils::ReadSettingInternal(
    const orvex_wstring& in_key,
    const Settings& in_settings,
    Variant& out_value,
    Support::ILogger* in_log,
    bool in_isRequired,
    const DSConnectionSettingProperties& in_properties)
{
    static const char* const FN = "ReadSettingInternal";
    ENTRANCE_LOG(in_log, NS, CLS, FN);
    bool found = false;
    if (in_properties.m_useDriverIDDefaults)
    {
        const orvex_wstring& defaultValue = DSProductHelper::GetDriverIDValue(in_key);
        // An empty identity entry is treated as absent, so it neither becomes the value nor
        // satisfies a required key.
        if (!defaultValue.IsNull() && defaultValue.GetLength() > 0)
        {
            out_value = Variant(defaultValue);
            // No return here: the default only marks the key as found, and the sources below may
            // still overwrite it.
            found = true;
        }
    }

    // The precedence flag has no effect unless the driver-wide source is enabled; otherwise the
    // connection settings are read first.
    const bool driverWideFirst =
        IsUseDriverWideConfigurations(in_properties.m_useDriverWideConfigurations) &&
        in_properties.m_driverConfigTakePrecedence;
    const std::string key = Utf8(in_key);
    // The lookups fill this local, and out_value is replaced after a hit, which keeps the identity
    // default intact on a miss.
    Variant value;
    if (driverWideFirst)
    {
        DEBUG_LOG(in_log, NS, CLS, FN, "Reading %s from driver-wide configurations.", key.c_str());
        if (ReadDriverWideSetting(in_key, value, in_properties.m_aliasKeys, in_log))
        {
            out_value = value;
            return true;
        }
    }
    else
    {
        DEBUG_LOG(in_log, NS, CLS, FN, "Reading %s from connection string/DSN.", key.c_str());
        if (ReadConnectionSetting(in_key, in_settings, value, in_properties.m_aliasKeys, in_log))
        {
            out_value = value;
            return true;
        }
    }

    // Reached when the preferred source missed. With driver-wide configurations off there is no
    // second source, and the result rests on the identity default alone.
    if (IsUseDriverWideConfigurations(in_properties.m_useDriverWideConfigurations))
    {
        if (driverWideFirst)
        {
            DEBUG_LOG(
                in_log, NS, CLS, FN, "%s not available from driver-wide configurations. Reading it from connection string/DSN.",
                key.c_str());
            if (ReadConnectionSetting(in_key, in_settings, value, in_properties.m_aliasKeys, in_log))
            {
                out_value = value;
                found = true;
            }
        }
        else
        {
            DEBUG_LOG(
                in_log, NS, CLS, FN,
                "%s not available from connection string/DSN. Reading it from driver wide configurations.", key.c_str());
            if (ReadDriverWideSetting(in_key, value, in_properties.m_aliasKeys, in_log))
            {
                out_value = value;
                found = true;
            }
        }
    }

    // An identity default has already set found, so a required key with such a default raises
    // nothing.
    if (!found && in_isRequired)
    {
        DSI::DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(in_key);
    }
    return found;
}

bool DSConnectionUtils::ReadConnectionSetting(
    const orvex_wstring& in_key,
    const Settings& in_settings,
    Variant& out_value,
    Support::ILogger* in_log)
{
    ENTRANCE_LOG(in_log, NS, CLS, "ReadConnectionSetting");
    Settings::const_iterator found = in_settings.find(in_key);
    if (found == in_settings.end())
    {
        return false;
    }
    // Stores the value as wide text whatever the entry held, since the typed readers convert from
    // text.
    out_value = Variant(found->second.GetWStringValue());
    return true;
}

bool DSConnectionUtils::ReadConnectionSetting(
    const orvex_wstring& in_key,
    const Settings& in_settings,
    Variant& out_value,
    const DSAliasKeyMap& in_aliasKeys,
    Support::ILogger* in_log)
{
    // The lambda passes four arguments and so picks the plain overload above. Passing the alias
    // map there as well would make this method call itself.
    return ReadWithAliases(
        in_key, in_aliasKeys, in_log, "ReadConnectionSetting", "connection string/DSN",
        [&](const orvex_wstring& in_name) { return ReadConnectionSetting(in_name, in_settings, out_value, in_log); });
}

bool DSConnectionUtils::ReadDriverWideSetting(
    const orvex_wstring& in_key,
    Variant& out_value,
    const DSAliasKeyMap& in_aliasKeys,
    Support::ILogger* in_log)
{
    // Fetched once and captured, so the key and its aliases are compared under the same case rule.
    const int behaviour = DriverBehaviour();
    return ReadWithAliases(
        in_key, in_aliasKeys, in_log, "ReadDriverWideSetting", "driver-wide configurations",
        [&](const orvex_wstring& in_name) {
            const orvex_wstring value = DSProductHelper::GetDriverConfiguration(in_name, behaviour);
            // Only null means absent. An empty entry in the configuration is a hit: it ends the
            // alias search and becomes the value.
            if (value.IsNull())
            {
                return false;
            }
            out_value = Variant(value);
            return true;
        });
}

bool DSConnectionUtils::IsDriverConfigTakePrecedence(
    const Settings& in_settings,
    Support::ILogger* in_log,
    const DSAliasKeyMap& in_aliasKeys)
{
    ENTRANCE_LOG(in_log, NS, CLS, "IsDriverConfigTakePrecedence");
    DSConnectionSettingProperties properties;
    properties.m_aliasKeys = in_aliasKeys;
    // The driver-wide source is switched on while the precedence flag stays false, since
    // precedence is the very thing being determined. The connection settings are thus asked first:
    // "0" there beats "1" in the driver-wide configuration.
    properties.m_useDriverWideConfigurations = true;
    Variant value;
    // Here "true" does not count as on, unlike in ReadBooleanSetting.
    return ReadSetting(orvex_wstring("DriverConfigTakePrecedence"), in_settings, value, in_log, false, properties) &&
           value.GetWStringValue() == orvex_wstring("1");
}

bool DSConnectionUtils::IsDriverConfigTakePrecedence(
    Support::ILogger* in_log,
    const DSAliasKeyMap& in_aliasKeys,
    const Settings* in_settings)
{
    ENTRANCE_LOG(in_log, NS, CLS, "IsDriverConfigTakePrecedence");
    if (nullptr != in_settings)
    {
        return IsDriverConfigTakePrecedence(*in_settings, in_log, in_aliasKeys);
    }
    Variant value;
    // Reads the driver-wide configuration directly, without consulting the switch that enables it
    // for ordinary settings.
    return ReadDriverWideSetting(orvex_wstring("DriverConfigTakePrecedence"), value, in_aliasKeys, in_log) &&
           value.GetWStringValue() == orvex_wstring("1");
}

// The result tells whether the setting exists, and out_value what it says. "TRUE" gives true and
// "yes" gives false, but both return true; unrecognised text is not an error.
bool DSConnectionUtils::ReadBooleanSetting(
    const orvex_wstring& in_key,
    const Settings& in_settings,
    bool& out_value,
    bool in_isRequired,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties,
    const orvex_wstring& in_alias)
{
    ENTRANCE_LOG(in_log, NS, CLS, "ReadBooleanSetting");
    Variant value;
    if (!ReadSetting(in_key, in_settings, value, in_log, in_isRequired, in_properties, in_alias))
    {
        return false;
    }
    const orvex_wstring& text = value.GetWStringValue();
    out_value = !text.IsNull() && (text.IsEqual(orvex_wstring("1"), false) || text.IsEqual(orvex_wstring("true"), false));
    return true;
}

// Generates one public reader per numeric type, which differ in the output type and the
// NumberConverter function. The method name doubles as the function name in the log, and the error
// handling is that of ReadTyped, so a change there affects all the readers generated below.
#define ORVEX_DS_TYPED_READER(Name, Type, Converter)                                                          \
    bool DSConnectionUtils::Name(                                                                             \
        const orvex_wstring& in_key,                                                                          \
        const Settings& in_settings,                                                                          \
        Type& out_value,                                                                                      \
        bool in_isRequired,                                                                                   \
        Support::ILogger* in_log,                                                                             \
        const DSConnectionSettingProperties& in_properties,                                                   \
        const orvex_wstring& in_alias)                                                                        \
    {                                                                                                         \
        return ReadTyped(                                                                                     \
            in_key, in_settings, out_value, in_isRequired, in_log, in_properties, in_alias, #Name,             \
            [](const orvex_wstring& in_text) { return Support::NumberConverter::Converter(in_text, true); }); \
    }

// The type given here must match the one declared in the header, and the converter must fit it,
// because its result is assigned straight to out_value.
ORVEX_DS_TYPED_READER(ReadInt32Setting, std::int32_t, ConvertWStringToInt32)
ORVEX_DS_TYPED_READER(ReadInt64Setting, std::int64_t, ConvertWStringToInt64)
ORVEX_DS_TYPED_READER(ReadUInt16Setting, std::uint16_t, ConvertWStringToUInt16)
ORVEX_DS_TYPED_READER(ReadUInt32Setting, std::uint32_t, ConvertWStringToUInt32)
ORVEX_DS_TYPED_READER(ReadUInt64Setting, std::uint64_t, ConvertWStringToUInt64)
ORVEX_DS_TYPED_READER(ReadDouble64Setting, double, ConvertWStringToDouble)

#undef ORVEX_DS_TYPED_READER

bool DSConnectionUtils::ReadUnsignedNativeSetting(
    const orvex_wstring& in_key,
    const Settings& in_settings,
    Variant::UIntNative& out_value,
    bool in_isRequired,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties,
    const orvex_wstring& in_alias)
{
    // Handles its own conversion instead of using ReadTyped: m_throwOnInvalidValue is not
    // consulted, and exceptions of other types are caught as well. A missing required key still
    // raises, since the lookup is outside the try block.
    static const char* const FN = "ReadUnsignedNativeSetting";
    ENTRANCE_LOG(in_log, NS, CLS, FN);
    Variant value;
    if (!ReadSetting(in_key, in_settings, value, in_log, in_isRequired, in_properties, in_alias))
    {
        return false;
    }
    // Taken before the try block so that both handlers can name the offending text.
    const std::string text = value.GetStringValue();
    try
    {
        out_value = Support::NumberConverter::ConvertWStringToUIntNative(value.GetWStringValue(), true);
        return true;
    }
    catch (const Support::ErrorException& e)
    {
        DEBUG_LOG(
            in_log, NS, CLS, FN, "Error occurred while trying to convert %s to unsigned native. Error detail: %s",
            text.c_str(), EnglishText(e).c_str());
    }
    catch (...)
    {
        DEBUG_LOG(in_log, NS, CLS, FN, "Unknown error occurred while trying to convert %s to unsigned native.", text.c_str());
    }
    return false;
}

bool DSConnectionUtils::ReadUTF8StringSetting(
    const orvex_wstring& in_key,
    const Settings& in_settings,
    std::string& out_value,
    bool in_isRequired,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties,
    const orvex_wstring& in_alias)
{
    ENTRANCE_LOG(in_log, NS, CLS, "ReadUTF8StringSetting");
    Variant value;
    if (!ReadSetting(in_key, in_settings, value, in_log, in_isRequired, in_properties, in_alias))
    {
        return false;
    }
    // No conversion failure is handled here, so an empty value is returned as an empty string with
    // a true result.
    out_value = value.GetWStringValue().GetAsUTF8();
    return true;
}

// Works in three steps: find the text, learn whether a bad port should raise, then convert and
// check the range. There is no single-alias argument; other names for the port come from the alias
// table in the properties.
bool DSConnectionUtils::ReadPort(
    const Settings& in_settings,
    std::uint16_t& out_port,
    bool in_isRequired,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties,
    const orvex_wstring& in_portKey)
{
    static const char* const FN = "ReadPort";
    ENTRANCE_LOG(in_log, NS, CLS, FN);
    Variant value;
    if (!ReadSetting(in_portKey, in_settings, value, in_log, in_isRequired, in_properties))
    {
        return false;
    }
    const std::string key = Utf8(in_portKey);
    const std::string text = value.GetStringValue();
    DEBUG_LOG(in_log, NS, CLS, FN, "Port key name: %s. String value read: %s.", key.c_str(), text.c_str());

    // Raising is the default: ReadBooleanSetting leaves this variable alone when the setting is
    // absent.
    bool throwIfInvalid = true;
    ReadBooleanSetting(orvex_wstring("ThrowIfInvalidPort"), in_settings, throwIfInvalid, false, in_log, in_properties);
    DEBUG_LOG(in_log, NS, CLS, FN, "ThrowIfInvalidPort: %s", throwIfInvalid ? "true" : "false");

    bool valid = false;
    std::int64_t number = 0;
    try
    {
        // The wide type lets an out-of-range number be seen as such before narrowing: 70000
        // converts, fails the range test and leaves valid false, where a direct cast to 16 bits
        // would give 4464. Port 0 passes.
        number = Support::NumberConverter::ConvertWStringToInt64(value.GetWStringValue(), true);
        valid = number >= 0 && number <= 65535;
    }
    catch (const Support::ErrorException& e)
    {
        DEBUG_LOG(
            in_log, NS, CLS, FN, "Error occurred while trying to convert %s to int64. Error detail: %s", text.c_str(),
            EnglishText(e).c_str());
    }
    catch (...)
    {
        DEBUG_LOG(in_log, NS, CLS, FN, "Unknown error occurred while trying to convert %s to int64.", text.c_str());
    }
    if (valid)
    {
        // The range test above makes this cast lossless.
        out_port = static_cast<std::uint16_t>(number);
        return true;
    }
    if (throwIfInvalid)
    {
        // Thrown after the try block on purpose of control flow: inside it, the handlers above
        // would swallow the error.
        throw Support::ErrorException(
            Support::DIAG_GENERAL_ERROR, 110, orvex_wstring("DSInvalidPortError"),
            std::vector<orvex_wstring>{in_portKey});
    }
    DEBUG_LOG(in_log, NS, CLS, FN, "Invalid value specified for %s. Using default value instead.", key.c_str());
    // out_port has not been touched, so the default is whatever the caller stored there. This
    // holds even for a required port.
    return false;
}

// Decides whether a browse-connect must still ask for the key. A value obtainable from the
// driver-wide configuration or under another name makes the key optional; the checks run from
// cheap to broad and stop at the first hit. For example, if "Server" is a listed alias of "Host"
// and the settings hold "Server", "Host" is recorded as optional.
void DSConnectionUtils::VerifyRequiredSetting(
    const orvex_wstring& in_key,
    const Settings& in_settings,
    MissingSettings& io_missingSettings,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties,
    const orvex_wstring& in_alias)
{
    ENTRANCE_LOG(in_log, NS, CLS, "VerifyRequiredSetting");
    const bool driverWide = IsUseDriverWideConfigurations(in_properties.m_useDriverWideConfigurations);
    const int behaviour = DriverBehaviour();
    // A key present in in_settings is not checked here; the DSI helpers below receive the settings
    // along with the key.
    bool optional = driverWide && !DSProductHelper::GetDriverConfiguration(in_key, behaviour).IsNull();

    DSAliasKeyMap::const_iterator aliases = in_properties.m_aliasKeys.find(in_key);
    if (!optional && aliases != in_properties.m_aliasKeys.end())
    {
        for (const orvex_wstring& alias : aliases->second)
        {
            // The driver-wide part is evaluated only when the source is enabled, so a disabled
            // configuration cannot make the key optional.
            if (in_settings.find(alias) != in_settings.end() ||
                (driverWide && !DSProductHelper::GetDriverConfiguration(alias, behaviour).IsNull()))
            {
                optional = true;
                break;
            }
        }
    }
    if (!optional && HasAlias(in_alias))
    {
        Variant value;
        // Passed as not required, because a missing alias must lead to the required branch below
        // and not to an error. This lookup covers the alias's own table entries and identity
        // default too; the value itself is discarded.
        optional = ReadSettingInternal(in_alias, in_settings, value, in_log, false, in_properties);
    }

    if (optional)
    {
        DSI::DSIConnection::VerifyOptionalSetting(in_key, in_settings, io_missingSettings, true);
    }
    else
    {
        DSI::DSIConnection::VerifyRequiredSetting(in_key, in_settings, io_missingSettings, true);
    }
}

// Leaves the usable value in m_configValue, whichever key supplied it. False means that neither
// key was found and the plain one was not required.
bool DSConnectionUtils::ReadEncryptedConfigSetting(
    const Settings& in_settings,
    DSEncryptedConfigProperties& io_properties,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(in_log, NS, CLS, "ReadEncryptedConfigSetting");
    std::string encrypted;
    if (ReadUTF8StringSetting(io_properties.m_encryptedConfigKey, in_settings, encrypted, false, in_log, in_properties))
    {
        // The plain key is read as optional here because the encrypted value can stand in for it.
        // Decryption runs only when the plain key is absent, so its properties do not matter when
        // both are given.
        if (!ReadUTF8StringSetting(
                io_properties.m_configKey, in_settings, io_properties.m_configValue, false, in_log, in_properties))
        {
            DSEncryptionUtils::DecryptFromHex(encrypted, io_properties.m_configValue, io_properties.m_encryptionProperties);
        }
        return true;
    }
    // Without an encrypted value the plain key is the last chance, so this is where m_isRequired
    // takes effect; a resulting error names the plain key.
    return ReadUTF8StringSetting(
        io_properties.m_configKey, in_settings, io_properties.m_configValue, io_properties.m_isRequired, in_log,
        in_properties);
}

} // namespace DriverSupport
} // namespace Orvex
