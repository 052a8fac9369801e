/*
 * Holds the Unix side of the settings store: resetting it, finding and reading the configuration
 * file, and deriving encodings, locale, paths and library names from raw settings. The load takes
 * the file's path from an environment variable if one is configured and set, otherwise looks
 * beside the driver first, and passes the pairs of the chosen section to Internal_SetSetting. It
 * may run before the application encoding is known; it then keeps what it could read, leaves
 * m_isLoaded false and runs again at the next read. The derived getters use ReadSetting, so
 * calling one can trigger that load.
 */
#include "Support/OrvexSettingReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <strings.h>

#include "OutsideText.h"
#include "SecureEnvironment.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/DirectoryUtil.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/FileSystemUtils.h"
#include "Support/ICUUtils.h"
#include "Support/IniFileConfigurationReader.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/ProductException.h"
#include "Support/SensitiveSettings.h"
#include "Support/StartupInitException.h"
#include "Support/StringHelpers.h"
#include "orvextools/strutil.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace {

// GetAppCharEncoding tries the variable first and turns to the setting only when the variable does
// not exist.
const char* const s_appEncodingVariable = "ORVEX_APP_ANSI_ENCODING";
const char* const s_appEncodingSetting = "ANSIENCODING";

// The message of the exception being handled, as UTF-8. Never throws.
std::string CurrentExceptionText()
{
    bool failed = false;
    const char* text = orvex_getCurrentExceptionMessageNoFail(&failed);
    const std::string result(text ? text : "");
    // The text is released only when the call succeeded, and only after it has been copied into
    // the result.
    if (!failed)
    {
        std::free(const_cast<char*>(text));
    }
    return result;
}

// Logs before throwing, so the message reaches stderr even if a caller swallows the exception.
// Being noreturn, it lets callers end a branch without a return value.
[[noreturn]] void ThrowStartupError(const std::string& in_message)
{
    Platform::LogToStdErr(in_message);
    ORVEX_THROW(StartupInitException(LocalizableDiagnostic(Impl::FromUTF8(in_message), 0)));
}

} // namespace

// Clearing ----------------------------------------------------------------------------------------

void OrvexSettingReader::Internal_Clear()
{
    ORVEX_TRACE(3, "%s", "Clearing...");
    // Made before any member changes, so a failure here leaves the store untouched.
    const KeyComparator comparator = KeyComparator::For(KEY_COMPARATOR_ASCII);
    // The type must always match the comparator inside the containers, because
    // Internal_OverrideKeyComparator returns early when the type is already the requested one.
    m_keyComparatorType = KEY_COMPARATOR_ASCII;
    m_configurationListener = nullptr;
    m_isLoaded = false;
    m_fileFaultReported = false;
    m_driverDefaultLocale.clear();
    // Swapping with a new container replaces the comparator too. clear() would keep the old one,
    // for example the Turkish ordering.
    SettingsMap(comparator).swap(m_settings);
    CustomSettings(comparator).swap(m_customSettings);
    m_iniFileName = orvex_wstring::Empty();
    m_section = orvex_wstring::Empty();
    m_configEnvVariable = orvex_wstring::Empty();

    // Entries stay, their registrations go; only the built-in listener comes back.
    ListenerMap listeners(comparator);
    for (const ListenerMap::value_type& entry : m_listeners)
    {
        listeners.emplace(entry.first, std::vector<Listener*>());
    }
    // The index operator creates the entry when it is missing, as on first construction. The text
    // must equal s_optimizedEncoderSetting in the common file, or the destructor would not find
    // the listener.
    listeners["DisableOptimizedEncodingConverter"].push_back(&m_optimizedEncoderListener);
    m_listeners.swap(listeners);
}

// Finding and reading the configuration file ------------------------------------------------------

void OrvexSettingReader::Internal_LoadConfiguration()
{
    if (m_iniFileName.IsEmpty())
    {
        ORVEX_TRACE(1, "%s", "No configuration file is named; no settings are read from a file");
        // Counts as loaded, so a file name given after this point is not read until the store has
        // been cleared.
        m_isLoaded = true;
        return;
    }

    orvex_wstring fileName = m_iniFileName;
    orvex_wstring directory = orvex_wstring::Empty();
    bool stoppedBeforeAppEncoding = false;
    // The section lookup follows the Turkish case rule only when the store does; the ASCII
    // comparator is paired with the default Unicode rule here.
    IniFileConfigurationReader::SectionMap sections(orvex_wstring::CaseInsensitiveComparator(
        (KEY_COMPARATOR_UNICODE_TURKISH == m_keyComparatorType) ? orvex_wstring::CASE_INSENSITIVE_TURKISH_I
                                                                : orvex_wstring::CASE_INSENSITIVE_DEFAULT));
    // An upper-case copy serves both as the reader's filter and as the lookup key below; m_section
    // itself stays as given.
    orvex_wstring filter = m_section;
    filter.ToUpper(orvex_wstring::LOCALE_DEFAULT);
    try
    {
        bool named = false;
        if (!m_configEnvVariable.IsEmpty())
        {
            const std::string variable = m_configEnvVariable.GetAsAnsiString(orvex_wstring::s_appCharEncoding);
            // A false result below can mean either an unset variable or a failure, and only errno
            // tells them apart, so it must start at 0. Still 0 means unset, ENOMEM becomes
            // bad_alloc and anything else is an assertion.
            errno = 0;
            std::string path;
            if (Impl::ReadSecureEnvironment(variable.c_str(), path))
            {
                ORVEX_TRACE(1, "Read environment variable '%s' to find name of .ini file: '%s'", variable.c_str(), path.c_str());
                // The directory keeps its trailing slash: "/etc/app/x.ini" gives "/etc/app/" and
                // "x.ini". A bare "x.ini" leaves the directory empty.
                const std::string::size_type slash = path.rfind('/');
                if (std::string::npos == slash)
                {
                    fileName = orvex_wstring(path);
                }
                else
                {
                    directory = orvex_wstring(path.substr(0, slash + 1));
                    fileName = orvex_wstring(path.substr(slash + 1));
                }
                // A path from the variable is final: the place beside the driver is not tried,
                // even if the named file turns out to be unreadable.
                named = true;
            }
            else if (ENOMEM == errno)
            {
                // bad_alloc is not a runtime_error, so it passes the handler at the end of this
                // function.
                ORVEX_THROW(std::bad_alloc());
            }
            else if (0 != errno)
            {
                ORVEX_THROW_ASSERTION("%s", "!errno");
            }
            else
            {
                ORVEX_TRACE(1, "Failed to read configured environment variable '%s':", variable.c_str());
            }
        }

        if (!named)
        {
            const orvex_wstring& driverDirectory = DirectoryUtil::GetDirectoryPath();
            if (driverDirectory.IsEmpty())
            {
                ORVEX_TRACE(1, "%s", "DirectoryUtil::GetDirectoryPath() returned an empty string?");
            }
            else
            {
                // The parts are joined without a separator, so the driver directory has to end in
                // a slash.
                const orvex_wstring candidate = driverDirectory + fileName;
                const std::string candidateText = candidate.GetAsAnsiString(orvex_wstring::s_appCharEncoding);
                ORVEX_TRACE(2, "Possible configuration file path alongside driver: '%s'", candidate.GetAsUTF8().c_str());
                // Only a readable file fixes the directory. In the other cases it stays empty and
                // the reader receives the bare file name.
                if (0 == access(candidateText.c_str(), R_OK))
                {
                    ORVEX_TRACE(1, "Readable ini file found at '%s'", candidate.GetAsUTF8().c_str());
                    FileSystemUtils::SplitPath(candidate, directory, fileName);
                }
                else if (ENOENT != errno)
                {
                    // An unreadable file beside the driver must not disable every setting: report
                    // it once and go on with the other places.
                    const int error = errno;
                    // The load can run many times while the application encoding is unknown, so
                    // the flag limits the message to one until the store is cleared. errno is
                    // saved first because the calls that build the message may change it.
                    if (!m_fileFaultReported)
                    {
                        m_fileFaultReported = true;
                        Platform::LogToStdErr(FormatString(
                            "OrvexSettingReader::Internal_ReadSetting(): access(\"%s\", R_OK) failed: (%d) %s",
                            candidate.GetAsUTF8().c_str(), error, orvex_strerror(error).c_str()));
                    }
                }
            }
        }

        IniFileConfigurationReader reader(false);
        try
        {
            // The pairs go straight into sections, which is declared outside the try block, so
            // those read before an exception are still there afterwards.
            reader.LoadConfiguration(sections, directory, fileName, &filter);
        }
        catch (const ProductException& e)
        {
            // Only a parse error is tolerated here. Other product errors are rethrown, so a file
            // that fails in another way is not taken for an empty one.
            if (orvex_wstring("IniParseError") != e.GetLocalizableDiagnostic().GetMessageKey())
            {
                ORVEX_RETHROW;
            }
            // The pairs before the bad line are kept. A file that fails only because its text
            // cannot be decoded before the application encoding is known is read again later.
            stoppedBeforeAppEncoding = reader.StoppedBeforeAppEncoding();
            // The first parameter is the file and the second the line. Either may be missing, in
            // which case the message shows an empty text instead of reading past the end.
            const std::vector<orvex_wstring>& where = e.GetMessageParams();
            const std::string file = where.empty() ? std::string() : where[0].GetAsUTF8();
            const std::string line = (where.size() < 2) ? std::string() : where[1].GetAsUTF8();
            if (stoppedBeforeAppEncoding)
            {
                ORVEX_TRACE(1, "Line %s of configuration file '%s' cannot be read before the application encoding is set; "
                               "the file is read again once it is", line.c_str(), file.c_str());
            }
            else
            {
                // Reported once: the store counts as loaded from here on.
                Platform::LogToStdErr(FormatString("OrvexSettingReader: line %s of configuration file '%s' is in error; "
                                                   "it and the lines after it are ignored.", line.c_str(), file.c_str()));
            }
        }
    }
    catch (const std::runtime_error& e)
    {
        // A non-ASCII path read before the application encoding is known.
        if (!Impl::IsAppEncodingNotReady(e))
        {
            // Other runtime errors go on to the caller of the read, and the store stays marked as
            // not loaded.
            ORVEX_RETHROW;
        }
        ORVEX_TRACE(1, "%s", "The configuration file cannot be located before the application encoding is set");
        // Nothing could be read, but the function carries on as for a partial load, so the next
        // read tries again.
        stoppedBeforeAppEncoding = true;
    }

    // A missing or empty section is not an error: the store simply gains no values from the file.
    IniFileConfigurationReader::SectionMap::const_iterator section = sections.find(filter);
    if (sections.end() == section || section->second.empty())
    {
        ORVEX_TRACE(2, "%s", "configMap was empty.");
    }
    else
    {
        for (const IniFileConfigurationReader::ConfigurationMap::value_type& pair : section->second)
        {
            const std::string key = pair.first.GetAsUTF8();
            const std::string value = pair.second.GetAsUTF8();
            ORVEX_TRACE(2, "k=\"%s\" v=\"%s\"", key.c_str(), SensitiveSettings::ForDisplay(key, value).c_str());
            // Internal_SetSetting throws on an empty name, so one such line would end the load.
            // The value is masked entirely because there is no key to judge its sensitivity by.
            if (key.empty())
            {
                ORVEX_TRACE(1, "Config setting with empty name returned from INI file, with value \"%s\"",
                    SensitiveSettings::MASK);
                continue;
            }
            // Values set as custom take precedence over the file, on the first load and on any
            // repeat.
            if (m_customSettings.end() != m_customSettings.find(key))
            {
                ORVEX_TRACE(2, "Already set (not to be overriden): k=\"%s\"", key.c_str());
                continue;
            }
            // Not marked as custom, so a repeated load may update the value. Listeners are told of
            // each value that differs from the stored one, and a repeat with equal values is
            // silent.
            Internal_SetSetting(key, value, false);
        }
    }
    // Set only at the end, so an exception on the way leaves the flag false. Internal_SetSetting
    // does not look at the flag, so the loop above cannot start another load.
    m_isLoaded = !stoppedBeforeAppEncoding;
}

// Derived settings --------------------------------------------------------------------------------

EncodingType OrvexSettingReader::GetAppCharEncoding()
{
    // ENC_INVALID tells the caller to use its default. It is returned when nothing is configured
    // or the setting cannot be read, while a name that is given but unknown throws.
    std::string name;
    // The returned text belongs to this function, hence the copy and the free.
    char* value = orvex_getenv(s_appEncodingVariable);
    if (value)
    {
        name.assign(value);
        std::free(value);
        ORVEX_TRACE(2, "ENV{'%s'} => '%s'", s_appEncodingVariable, name.c_str());
        // An empty variable still counts as present: the default applies and the setting is not
        // consulted.
        if (name.empty())
        {
            Platform::LogToStdErr(FormatString(
                "OrvexSettingReader::GetAppCharEncoding(): Value of '%s' environment variable is empty! Use default",
                s_appEncodingVariable));
            return ENC_INVALID;
        }
    }
    else
    {
        try
        {
            name = ReadSetting(s_appEncodingSetting);
        }
        catch (...)
        {
            Platform::LogToStdErr("OrvexSettingReader::GetAppCharEncoding(): Failed to read setting: " + CurrentExceptionText());
            return ENC_INVALID;
        }
        if (name.empty())
        {
            ORVEX_TRACE(2, "Neither environment variable '%s' nor setting '%s' was set, use default", s_appEncodingVariable,
                s_appEncodingSetting);
            return ENC_INVALID;
        }
        ORVEX_TRACE(2, "'%s' => '%s'", s_appEncodingSetting, name.c_str());
    }

    // These names are resolved here and never reach ICU, which ties the names without a byte order
    // to little-endian: "utf-16" gives ENC_UTF16_LE.
    static const struct
    {
        const char* m_name;
        EncodingType m_encoding;
    } s_unicode[] = { { "UTF-8", ENC_UTF8 }, { "UTF-16", ENC_UTF16_LE }, { "UTF-32", ENC_UTF32_LE } };
    EncodingType encoding = ENC_INVALID;
    for (const auto& entry : s_unicode)
    {
        if (0 == strcasecmp(entry.m_name, name.c_str()))
        {
            encoding = entry.m_encoding;
        }
    }
    // Any other name is left to ICU. A name it rejects stops the start-up, since falling back
    // silently would garble text.
    if (ENC_INVALID == encoding)
    {
        try
        {
            encoding = ICUUtils::GetEncodingEnum(name);
        }
        catch (const ErrorException&)
        {
            ThrowStartupError(FormatString("OrvexSettingReader::GetAppCharEncoding(): \"%s\" is not a legal encoding.", name.c_str()));
        }
    }
    Platform::LogToStdErr(std::string("OrvexSettingReader::GetAppCharEncoding(): ") + EncodingInfo::GetEncodingName(encoding));
    return encoding;
}

// The sources are tried in order: the setting, the detected driver manager, then UTF-32LE. A
// failed read of the setting is traced and treated as unset, but an illegal value throws.
EncodingType OrvexSettingReader::GetDriverManagerEncoding()
{
    std::string value;
    try
    {
        value = ReadSetting("DRIVERMANAGERENCODING");
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", CurrentExceptionText().c_str());
    }
    if (!value.empty())
    {
        static const struct
        {
            const char* m_name;
            EncodingType m_encoding;
            const char* m_shown;
        } s_names[] = { { "UTF-8", ENC_UTF8, "UTF-8" }, { "UTF-16", ENC_UTF16_LE, "UTF-16LE" }, { "UTF-32", ENC_UTF32_LE, "UTF-32LE" } };
        for (const auto& entry : s_names)
        {
            // The match is exact, unlike in GetAppCharEncoding: "UTF-8" is accepted, while "utf-8"
            // ends in the start-up error below.
            if (value == entry.m_name)
            {
                Platform::LogToStdErr(std::string("OrvexSettingReader::GetDriverManagerEncoding(): ") + entry.m_shown);
                return entry.m_encoding;
            }
        }
        ThrowStartupError(FormatString("OrvexSettingReader::GetDriverManagerEncoding(): \"%s\" is not a legal encoding.", value.c_str()));
    }
    if (DMCharacteristicsSingleton::IsSet())
    {
        const DMCharacteristics* manager = DMCharacteristicsSingleton::GetInstance();
        const EncodingType encoding = manager->GetEncoding();
        std::string message = "DriverManagerEncoding setting not loaded. ";
        if (DRIVERMANAGER_UNKNOWN == manager->GetName())
        {
            message += "Driver Manager not detected. Use default encoding for iODBC.";
        }
        else
        {
            message += "Driver Manager detected. Use default encoding for " + manager->GetName() + ".";
        }
        // The range is checked first so that the name lookup for the message is not given a value
        // outside the enum.
        const bool known = 0 <= encoding && encoding <= ENC_MAX;
        message += FormatString(" (%s)", known ? EncodingInfo::GetEncodingName(encoding) : "<invalid>");
        Platform::LogToStdErr(message);
        return encoding;
    }
    Platform::LogToStdErr("OrvexSettingReader::GetDriverManagerEncoding(): UTF-32LE");
    return ENC_UTF32_LE;
}

// The setting comes first, then the default given to SetDriverDefaultLocale, then "en-US". A
// failed read counts as unset, so a locale is returned even without a usable file.
std::string OrvexSettingReader::GetDriverLocale()
{
    std::string value;
    try
    {
        value = ReadSetting("DriverLocale");
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", CurrentExceptionText().c_str());
    }
    if (!value.empty())
    {
        return value;
    }
    // ReadSetting has released its own lock by now. The reference below points into the instance,
    // so the lock must be held until the return value has been copied from it.
    CriticalSectionLock lock(GetCriticalSection());
    const std::string& fallback = GetInstance().m_driverDefaultLocale;
    return fallback.empty() ? std::string("en-US") : fallback;
}

// An absolute value stands alone and a relative one is appended to the base: with base "/opt/x/",
// "msgs" gives "/opt/x/msgs/" and "/var/msgs" gives "/var/msgs/". An unset value returns the base
// unchanged, with no slash added, so the base should already end in one.
std::string OrvexSettingReader::GetErrorMessagesPath(const std::string& in_baseDirectory)
{
    const std::string value = ReadSetting("ERRORMESSAGESPATH");
    if (value.empty())
    {
        return in_baseDirectory;
    }
    return (('/' == value[0]) ? value : in_baseDirectory + value) + "/";
}

std::string OrvexSettingReader::GetConfigErrorMessagesPath()
{
    return ReadSetting("CONFIGERRORMESSAGESPATH") + "/";
}

std::string OrvexSettingReader::GetLogPath()
{
    const std::string value = ReadSetting("LogPath");
    // The result ends in a slash so that a file name can be appended: unset gives "./" and
    // "/var/log" gives "/var/log/".
    return (value.empty() ? std::string(".") : value) + "/";
}

std::string OrvexSettingReader::GetSwapFilePath()
{
    const std::string value = ReadSetting("SWAPFILEPATH");
    // The default already carries its slash; "/data" becomes "/data/".
    return value.empty() ? std::string("/tmp/") : value + "/";
}

// Returns candidates in the order to try them. A configured value replaces detection altogether,
// and the installer lists are used only when neither yields a library.
std::vector<std::string> OrvexSettingReader::GetODBCInstLibs()
{
    std::vector<std::string> libraries;
    const std::string value = ReadSetting("ODBCInstLib");
    if (value.empty())
    {
        if (DMCharacteristicsSingleton::IsSet())
        {
            ORVEX_TRACE(4, "%s", "Singleton is set and name not loaded.");
            const DMCharacteristics* manager = DMCharacteristicsSingleton::GetInstance();
            // Both names stand for no usable manager, so the list stays empty and the fallback
            // below fills it.
            if (DRIVERMANAGER_UNKNOWN != manager->GetName() && DRIVERMANAGER_NONE != manager->GetName())
            {
                ORVEX_TRACE(4, "%s", "dmInfo is valid and name is set.");
                libraries = manager->GetODBCInstLibs();
            }
        }
        // Also true when a manager was detected but lists no libraries of its own.
        if (libraries.empty())
        {
            // No manager was detected (one linked into the program shows no symbols): each
            // manager's installer libraries in turn, iODBC's first: the manager guessed then.
            ORVEX_TRACE(4, "%s", "No driver manager detected: trying every installer library.");
            libraries = IODBC_ODBCINSTLIB_VECTOR;
            libraries.insert(libraries.end(), UNIXODBC_ODBCINSTLIB_VECTOR.begin(), UNIXODBC_ODBCINSTLIB_VECTOR.end());
        }
    }
    else
    {
        ORVEX_TRACE(4, "Library name from connection string not empty: %s.", value.c_str());
        const orvex_wstring list = Impl::FromUTF8(value);
        const orvex_wstring separator(":");
        // Tokenize moves position forward and sets it to -1 at the end of the list; a null token
        // ends the loop as well. "liba.so:libb.so" gives two entries in that order.
        for (int position = 0; -1 != position;)
        {
            const orvex_wstring token = list.Tokenize(position, separator);
            if (token.IsNull())
            {
                break;
            }
            libraries.push_back(token.GetAsUTF8());
        }
    }
    for (std::size_t i = 0; i < libraries.size(); ++i)
    {
        ORVEX_TRACE(4, "Library %d: %s", static_cast<int>(i), libraries[i].c_str());
    }
    return libraries;
}

// Takes the first candidate only. Without a setting or a detected manager, that is the first iODBC
// library.
std::string OrvexSettingReader::GetODBCInstLib()
{
    const std::vector<std::string> libraries = GetODBCInstLibs();
    return libraries.empty() ? std::string() : libraries.front();
}

}}
