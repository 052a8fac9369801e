// The process-wide store of driver settings: key to text value, filled once per start-up cycle from
// one section of the driver configuration file, changed by the program at run time, with change
// listeners per key. Every public function holds one recursive lock for its whole run, also while
// the configuration file is read and while listeners run.
#ifndef ORVEX_SUPPORT_ORVEXSETTINGREADER_H
#define ORVEX_SUPPORT_ORVEXSETTINGREADER_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class CriticalSection;
class INotifiable;

class OrvexSettingReader
{
public:
    // How keys are compared.
    enum KeyComparatorType : std::int32_t
    {
        // Byte-wise, ASCII letters folded.
        KEY_COMPARATOR_ASCII = 0,
        // Unicode case folding of the UTF-8 keys.
        KEY_COMPARATOR_UNICODE = 1,
        // As 1, with the Turkish and Azeri folding of dotted and dotless i.
        KEY_COMPARATOR_UNICODE_TURKISH = 2
    };

    // Told when a key's value changes, before the new value is stored.
    class Listener
    {
    public:
        virtual ~Listener() {}
        virtual void OnSettingChanged(
            const std::string& in_key,
            const std::string& in_oldValue,
            const std::string& in_newValue) = 0;
    };

    // Applies "DisableOptimizedEncodingConverter" to the platform's stream-converter factory.
    class OrvexOptimizedEncoderListener : public Listener
    {
    public:
        void OnSettingChanged(
            const std::string& in_key,
            const std::string& in_oldValue,
            const std::string& in_newValue) override;
    };

    // A less-than test on two keys, chosen by KeyComparatorType.
    class KeyComparator
    {
    public:
        typedef bool (*CompareFunction)(const std::string&, const std::string&);

        explicit KeyComparator(CompareFunction in_function = &DefaultCompare) : m_function(in_function) {}
        bool operator()(const std::string& in_a, const std::string& in_b) const { return m_function(in_a, in_b); }

        static bool DefaultCompare(const std::string& in_a, const std::string& in_b);
        static KeyComparator For(KeyComparatorType in_type);

    private:
        CompareFunction m_function;
    };

    // Life cycle and naming of the configuration file ------------------------------------------

    // File name (the branding), environment variable naming the file, section read.
    static void InitializeInstance(
        const orvex_wstring& in_branding,
        const orvex_wstring& in_configEnvVariable,
        const orvex_wstring& in_section);
    static void SetConfigurationBranding(const orvex_wstring& in_branding);
    static void SetConfigurationIniFile(const orvex_wstring& in_iniFileName);
    // Copies, so that a concurrent rename cannot pull the text from under the caller.
    static orvex_wstring GetConfigurationIniFile();
    static orvex_wstring GetConfigurationBranding();
    static void SetUnixConfigEnvVariable(const orvex_wstring& in_configEnvVariable);
    static orvex_wstring GetUnixConfigEnvVariable();
    // Told when the file name changes; not owned, null removes it.
    static void SetConfigurationListener(INotifiable* in_listener);
    static void SetDriverDefaultLocale(const std::string& in_locale);
    // Back to the unnamed, unloaded state with only the built-in listener.
    static void Finalize();

    // Values and listeners ----------------------------------------------------------------------

    // The value, empty when unset. The first read of a start-up cycle loads the configuration file.
    static std::string ReadSetting(const std::string& in_key);
    // A true custom flag also protects the key against the configuration file.
    static void SetSetting(const std::string& in_key, const std::string& in_value, bool in_isCustom);
    static void RegisterListener(Listener& in_listener, const std::string& in_key);
    static void UnregisterListener(Listener& in_listener, const std::string& in_key);
    static void OverrideKeyComparator(KeyComparatorType in_type);

    // Typed accessors of fixed keys --------------------------------------------------------------

#define ORVEX_SETTING_TEXT_GETTER(Name, Key) static std::string Get##Name();
#define ORVEX_SETTING_TEXT_SETTER(Name, Key) static void Set##Name(const std::string& in_value);
#define ORVEX_SETTING_TEXT_BOTH(Name, Key) ORVEX_SETTING_TEXT_GETTER(Name, Key) ORVEX_SETTING_TEXT_SETTER(Name, Key)
#define ORVEX_SETTING_TEXT_KEYS(GETTER, SETTER, BOTH) \
    GETTER(OverrideDM, "OverrideDM") \
    GETTER(EncryptSwapFile, "EncryptSwapFile") \
    GETTER(MemoryStrategy, "MemoryManagerStrategy") \
    GETTER(MemoryLimit, "MemoryManagerMemoryLimit") \
    GETTER(MemoryThresholdPercent, "MemoryManagerThresholdPercent") \
    GETTER(SwapDiskLimit, "MemoryManagerSwapDiskLimit") \
    BOTH(LogFileCount, "LogFileCount") \
    BOTH(LogFileSize, "LogFileSize") \
    BOTH(LogLevel, "LogLevel") \
    BOTH(LogNamespace, "LogNamespace") \
    BOTH(LogType, "LogType") \
    SETTER(LogPath, "LogPath") \
    SETTER(DriverLocale, "DriverLocale") \
    SETTER(ErrorMessagesPath, "ERRORMESSAGESPATH") \
    SETTER(ODBCInstLib, "ODBCInstLib") \
    SETTER(SwapFilePath, "SWAPFILEPATH")
    ORVEX_SETTING_TEXT_KEYS(ORVEX_SETTING_TEXT_GETTER, ORVEX_SETTING_TEXT_SETTER, ORVEX_SETTING_TEXT_BOTH)
#undef ORVEX_SETTING_TEXT_GETTER
#undef ORVEX_SETTING_TEXT_SETTER
#undef ORVEX_SETTING_TEXT_BOTH

    // "EnableFIPS" read as a boolean text; unset is false.
    static bool GetEnableFIPS();
    // "EnableODBCHandleValidation" read as a boolean text; unset is false.
    static bool GetEnableODBCHandleValidation();
    // Not "DisableOptimizedEncodingConverter"; unset is true.
    static bool GetUseOrvexOptimizedConverter();
    static void SetUseOrvexOptimizedConverter(bool in_use);
    // "TRACETOSTDERR" is exactly "1".
    static bool GetTraceToStdErr();
    // "ICURegexStackLimit": 0 when unset; a text that is not an unsigned 32-bit number raises the
    // number-conversion error.
    static std::uint32_t GetRegexStackLimit();
    // "UseLogPrefix" lower-cased is "true" or "1"; the setter stores "True" or "False".
    static bool GetUseLogPrefix();
    static void SetUseLogPrefix(bool in_use);

    // Derived settings ---------------------------------------------------------------------------

    // The application's narrow encoding: the environment variable ORVEX_APP_ANSI_ENCODING, else
    // the setting "ANSIENCODING"; ENC_INVALID when neither names one. An unknown name raises
    // StartupInitException.
    static EncodingType GetAppCharEncoding();
    // "DRIVERMANAGERENCODING" ("UTF-8", "UTF-16", "UTF-32", exact), else the detected driver
    // manager's encoding, else UTF-32LE. Another value raises StartupInitException.
    static EncodingType GetDriverManagerEncoding();
    // "DriverLocale", else the stored default, else "en-US".
    static std::string GetDriverLocale();
    // "ERRORMESSAGESPATH" (relative to in_baseDirectory unless absolute) and "/", or the base.
    static std::string GetErrorMessagesPath(const std::string& in_baseDirectory);
    static std::string GetConfigErrorMessagesPath();
    // "ODBCInstLib" split at ":", else the detected driver manager's installer libraries, else
    // (no manager detected) iODBC's and then unixODBC's.
    static std::vector<std::string> GetODBCInstLibs();
    static std::string GetODBCInstLib();
    // "LogPath" or "." and "/".
    static std::string GetLogPath();
    // "SWAPFILEPATH" and "/", or "/tmp/".
    static std::string GetSwapFilePath();

    OrvexSettingReader(const OrvexSettingReader&) = delete;
    OrvexSettingReader& operator=(const OrvexSettingReader&) = delete;

private:
    typedef std::map<std::string, std::string, KeyComparator> SettingsMap;
    typedef std::set<std::string, KeyComparator> CustomSettings;
    typedef std::map<std::string, std::vector<Listener*>, KeyComparator> ListenerMap;

    OrvexSettingReader();
    ~OrvexSettingReader();

    static CriticalSection& GetCriticalSection();
    static OrvexSettingReader& GetInstance();

    void Internal_SetConfigurationIniFile(const orvex_wstring& in_iniFileName);
    void Internal_SetUnixConfigEnvVariable(const orvex_wstring& in_configEnvVariable);
    std::string Internal_ReadSetting(const std::string& in_valueName);
    void Internal_SetSetting(const std::string& in_name, const std::string& in_value, bool in_isCustom);
    void Internal_RegisterListener(Listener& in_listener, const std::string& in_key);
    void Internal_UnregisterListener(Listener& in_listener, const std::string& in_key);
    void Internal_OverrideKeyComparator(KeyComparatorType in_type);
    void Internal_Clear();

    // Finds and reads the configuration file into the store (the Unix half).
    void Internal_LoadConfiguration();

    KeyComparatorType m_keyComparatorType;
    SettingsMap m_settings;
    CustomSettings m_customSettings;
    orvex_wstring m_iniFileName;
    orvex_wstring m_configEnvVariable;
    orvex_wstring m_section;
    INotifiable* m_configurationListener;
    ListenerMap m_listeners;
    bool m_isLoaded;
    std::string m_driverDefaultLocale;
    OrvexOptimizedEncoderListener m_optimizedEncoderListener;
    // A fault of the configuration file has been reported in this start-up cycle.
    bool m_fileFaultReported;
};

}}

#endif
