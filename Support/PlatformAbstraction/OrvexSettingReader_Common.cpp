/*
 * Keeps a process-wide store of named text settings, filled from a configuration file on the first
 * read and changed through setters. The public functions take one lock, fetch the single instance
 * and hand the work to Internal_ functions, which rely on that lock being held. Typed getters and
 * setters are thin layers over ReadSetting and SetSetting. Listeners registered for a name are
 * told of a new value before it is stored. Settings, custom names and listeners sit in containers
 * ordered by the same key comparator, which decides whether two spellings name one setting.
 */
#include "Support/OrvexSettingReader.h"

#include <algorithm>
#include <stdexcept>

#include "OutsideText.h"
#include "Support/Variant.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/INotifiable.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/IWStreamConverterFactory.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace {

// Constant-initialised, so it is there even for a first use from another file's static initialiser.
const char* const s_optimizedEncoderSetting = "DisableOptimizedEncodingConverter";

// Only the 26 ASCII capitals change, whatever the C locale: 'Q' becomes 'q', while '_' and the
// bytes of a multi-byte UTF-8 character pass through.
char FoldAscii(char in_char)
{
    return ('A' <= in_char && in_char <= 'Z') ? static_cast<char>(in_char - 'A' + 'a') : in_char;
}

template <orvex_wstring::CaseInsensitiveBehaviour Behaviour>
bool OrvexWStringCompare(const std::string& in_a, const std::string& in_b)
{
    // Keys that compare equal yield false both ways round, as an ordered container requires. Both
    // keys are converted from UTF-8 for every comparison, so a lookup costs more than with
    // DefaultCompare.
    return Impl::FromUTF8(in_a).Compare(Impl::FromUTF8(in_b), Behaviour) < 0;
}

} // namespace

// Comparators -------------------------------------------------------------------------------------

bool OrvexSettingReader::KeyComparator::DefaultCompare(const std::string& in_a, const std::string& in_b)
{
    const std::size_t length = std::min(in_a.size(), in_b.size());
    for (std::size_t i = 0; i < length; ++i)
    {
        // The cast makes bytes from 0x80 up sort after ASCII whether or not plain char is signed.
        const unsigned char a = static_cast<unsigned char>(FoldAscii(in_a[i]));
        const unsigned char b = static_cast<unsigned char>(FoldAscii(in_b[i]));
        if (a != b)
        {
            return a < b;
        }
    }
    // One key is now a prefix of the other, so the shorter sorts first: "Log" comes before
    // "LogPath". "LOGPATH" and "logpath" have equal length, yield false both ways and so are the
    // same key.
    return in_a.size() < in_b.size();
}

OrvexSettingReader::KeyComparator OrvexSettingReader::KeyComparator::For(KeyComparatorType in_type)
{
    switch (in_type)
    {
        case KEY_COMPARATOR_ASCII:
            return KeyComparator(&DefaultCompare);
        case KEY_COMPARATOR_UNICODE:
            return KeyComparator(&OrvexWStringCompare<orvex_wstring::CASE_INSENSITIVE_DEFAULT>);
        case KEY_COMPARATOR_UNICODE_TURKISH:
            return KeyComparator(&OrvexWStringCompare<orvex_wstring::CASE_INSENSITIVE_TURKISH_I>);
    }
    // Reached only by a value outside the three cases, such as an integer cast to the enum type.
    ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_type));
}

// The built-in listener ---------------------------------------------------------------------------

void OrvexSettingReader::OrvexOptimizedEncoderListener::OnSettingChanged(
    const std::string&,
    const std::string&,
    const std::string& in_newValue)
{
    // The setting disables the converter, so its value is negated before it is passed on. While
    // there is no platform or converter factory yet, the change has no effect here, but the value
    // still goes into the store.
    Platform* platform = Platform::s_platform;
    if (platform && platform->GetWStreamConverterFactory())
    {
        platform->GetWStreamConverterFactory()->SetUseOvconv(!Variant::StringToBool(in_newValue));
    }
}

// The instance and its lock -----------------------------------------------------------------------

CriticalSection& OrvexSettingReader::GetCriticalSection()
{
    // Built by the first call, so the lock is usable even from another file's static initialiser.
    static CriticalSection s_criticalSection;
    return s_criticalSection;
}

OrvexSettingReader& OrvexSettingReader::GetInstance()
{
    // The lock is made first, so it outlives the instance.
    GetCriticalSection();
    static OrvexSettingReader s_instance;
    return s_instance;
}

namespace {
// Both exist from load on, as static initialisers would make them.
struct EagerConstruction
{
    // The call takes the lock and fetches the instance, which builds both; the returned name is
    // dropped.
    EagerConstruction() { OrvexSettingReader::GetConfigurationIniFile(); }
} s_eagerConstruction;
}

OrvexSettingReader::OrvexSettingReader() :
    m_keyComparatorType(KEY_COMPARATOR_ASCII),
    m_settings(KeyComparator()),
    m_customSettings(KeyComparator()),
    m_configurationListener(nullptr),
    m_listeners(KeyComparator()),
    m_isLoaded(false),
    m_fileFaultReported(false)
{
    // Clearing also gives the containers their ASCII ordering and registers the built-in listener,
    // so a new instance needs no set-up of its own.
    Internal_Clear();
}

OrvexSettingReader::~OrvexSettingReader()
{
    ListenerMap::iterator entry = m_listeners.find(s_optimizedEncoderSetting);
    if (m_listeners.end() != entry)
    {
        std::vector<Listener*>& listeners = entry->second;
        // Erase-remove does nothing when the listener is absent, whereas
        // Internal_UnregisterListener would throw, which a destructor must not do.
        listeners.erase(std::remove(listeners.begin(), listeners.end(), &m_optimizedEncoderListener), listeners.end());
    }
}

// Public functions: each holds the lock for its whole run ------------------------------------------

#define ORVEX_SETTING_READER_LOCKED CriticalSectionLock lock(GetCriticalSection()); OrvexSettingReader& instance = GetInstance()

// Sets all three under one hold of the lock, so no reader sees a new file name with an old
// section. Call it before the first ReadSetting: m_isLoaded is not reset here, so a store that
// counts as loaded does not read the newly named file.
void OrvexSettingReader::InitializeInstance(
    const orvex_wstring& in_branding,
    const orvex_wstring& in_configEnvVariable,
    const orvex_wstring& in_section)
{
    ORVEX_SETTING_READER_LOCKED;
    instance.Internal_SetConfigurationIniFile(in_branding);
    instance.Internal_SetUnixConfigEnvVariable(in_configEnvVariable);
    instance.m_section = in_section.IsNull() ? orvex_wstring::Empty() : in_section;
}

// Branding and .ini file name are one and the same value. No lock is taken here because the called
// function takes it.
void OrvexSettingReader::SetConfigurationBranding(const orvex_wstring& in_branding)
{
    SetConfigurationIniFile(in_branding);
}

void OrvexSettingReader::SetConfigurationIniFile(const orvex_wstring& in_iniFileName)
{
    ORVEX_SETTING_READER_LOCKED;
    instance.Internal_SetConfigurationIniFile(in_iniFileName);
}

orvex_wstring OrvexSettingReader::GetConfigurationIniFile()
{
    // The return value is built before the lock is released, so another thread cannot change the
    // name during the copy.
    ORVEX_SETTING_READER_LOCKED;
    return instance.m_iniFileName;
}

orvex_wstring OrvexSettingReader::GetConfigurationBranding()
{
    return GetConfigurationIniFile();
}

void OrvexSettingReader::SetUnixConfigEnvVariable(const orvex_wstring& in_configEnvVariable)
{
    ORVEX_SETTING_READER_LOCKED;
    instance.Internal_SetUnixConfigEnvVariable(in_configEnvVariable);
}

orvex_wstring OrvexSettingReader::GetUnixConfigEnvVariable()
{
    ORVEX_SETTING_READER_LOCKED;
    return instance.m_configEnvVariable;
}

// There is one such listener at a time: a second call replaces the first, and null turns
// notification off. Only the pointer is kept, so the object must live until it is replaced or
// Finalize is called.
void OrvexSettingReader::SetConfigurationListener(INotifiable* in_listener)
{
    ORVEX_SETTING_READER_LOCKED;
    instance.m_configurationListener = in_listener;
}

// Used by GetDriverLocale when the DriverLocale setting is empty.
void OrvexSettingReader::SetDriverDefaultLocale(const std::string& in_locale)
{
    ORVEX_SETTING_READER_LOCKED;
    instance.m_driverDefaultLocale = in_locale;
}

// Empties the instance but does not destroy it, so it can be initialised and used again. Outside
// listeners lose their registrations, and unregistering one afterwards throws.
void OrvexSettingReader::Finalize()
{
    ORVEX_SETTING_READER_LOCKED;
    instance.Internal_Clear();
}

// An unset key and a key set to an empty value both come back as an empty string.
std::string OrvexSettingReader::ReadSetting(const std::string& in_key)
{
    ORVEX_SETTING_READER_LOCKED;
    return instance.Internal_ReadSetting(in_key);
}

// A custom value is kept when the file is loaded later. If "LogPath" is set to "/a" before the
// first read and the file says "/b", the result is "/a" when in_isCustom is true and "/b" when it
// is false.
void OrvexSettingReader::SetSetting(const std::string& in_key, const std::string& in_value, bool in_isCustom)
{
    ORVEX_SETTING_READER_LOCKED;
    instance.Internal_SetSetting(in_key, in_value, in_isCustom);
}

// The listener hears of later changes only, not of the current value. Its address is stored, so it
// must be unregistered before it is destroyed.
void OrvexSettingReader::RegisterListener(Listener& in_listener, const std::string& in_key)
{
    ORVEX_SETTING_READER_LOCKED;
    instance.Internal_RegisterListener(in_listener, in_key);
}

void OrvexSettingReader::UnregisterListener(Listener& in_listener, const std::string& in_key)
{
    ORVEX_SETTING_READER_LOCKED;
    instance.Internal_UnregisterListener(in_listener, in_key);
}

void OrvexSettingReader::OverrideKeyComparator(KeyComparatorType in_type)
{
    ORVEX_SETTING_READER_LOCKED;
    instance.Internal_OverrideKeyComparator(in_type);
}

#undef ORVEX_SETTING_READER_LOCKED

// The store ---------------------------------------------------------------------------------------

void OrvexSettingReader::Internal_SetConfigurationIniFile(const orvex_wstring& in_iniFileName)
{
    // Null is turned into empty, so the load needs to test for an empty name only.
    m_iniFileName = in_iniFileName.IsNull() ? orvex_wstring::Empty() : in_iniFileName;
    ORVEX_TRACE(2, "m_iniFileName = '%s'", m_iniFileName.GetAsUTF8().c_str());
    // The listener runs with the lock held, and is notified even when the name is the same as
    // before.
    if (m_configurationListener)
    {
        m_configurationListener->Notify();
    }
}

void OrvexSettingReader::Internal_SetUnixConfigEnvVariable(const orvex_wstring& in_configEnvVariable)
{
    m_configEnvVariable = in_configEnvVariable.IsNull() ? orvex_wstring::Empty() : in_configEnvVariable;
    ORVEX_TRACE(2, "m_configEnvVariable = '%s'", m_configEnvVariable.GetAsUTF8().c_str());
}

std::string OrvexSettingReader::Internal_ReadSetting(const std::string& in_valueName)
{
    if (in_valueName.empty())
    {
        ORVEX_THROW_ASSERTION("%s", "!in_valueName.empty()");
    }
    // Normally true for the first read only, but a load that stopped for want of the application
    // encoding leaves the flag false, and the next read tries again.
    if (!m_isLoaded)
    {
        Internal_LoadConfiguration();
    }
    SettingsMap::const_iterator found = m_settings.find(in_valueName);
    if (m_settings.end() != found)
    {
        return found->second;
    }
    // A miss is remembered as an empty entry. No listener is told, since a new entry starts out
    // empty and its value therefore does not change.
    Internal_SetSetting(in_valueName, std::string(), false);
    return std::string();
}

void OrvexSettingReader::Internal_SetSetting(const std::string& in_name, const std::string& in_value, bool in_isCustom)
{
    if (in_name.empty())
    {
        ORVEX_THROW_ASSERTION("%s", "!in_name.empty()");
    }
    SettingsMap::iterator entry = m_settings.find(in_name);
    if (m_settings.end() == entry)
    {
        entry = m_settings.emplace(in_name, std::string()).first;
    }
    // Setting the same value again is silent. A new name starts as empty, so giving it "x" reports
    // a change from "" to "x", and giving it "" reports nothing.
    if (entry->second != in_value)
    {
        // Listeners run before the value is stored. If one throws, the old value stays and the
        // name is not marked as custom.
        ListenerMap::const_iterator listeners = m_listeners.find(in_name);
        if (m_listeners.end() != listeners)
        {
            // A copy: a listener may register or unregister while it is told.
            const std::vector<Listener*> toTell(listeners->second);
            // Copied because a listener may remove or move the entry while the others still have
            // to be told the old value.
            const std::string oldValue(entry->second);
            for (std::vector<Listener*>::const_iterator vecIt = toTell.begin(); vecIt != toTell.end(); ++vecIt)
            {
                if (!*vecIt)
                {
                    ORVEX_THROW_ASSERTION("%s", "*vecIt");
                }
                (*vecIt)->OnSettingChanged(in_name, oldValue, in_value);
            }
            // A listener may have changed the containers: find the entry again.
            entry = m_settings.find(in_name);
            if (m_settings.end() == entry)
            {
                entry = m_settings.emplace(in_name, std::string()).first;
            }
        }
        // Stored last, so this value wins even if a listener has set the same name in the
        // meantime.
        entry->second = in_value;
    }
    // The mark is added even when the value did not change, and a later call with in_isCustom
    // false does not take it away; only Internal_Clear does.
    if (in_isCustom)
    {
        m_customSettings.insert(in_name);
    }
}

// One listener may watch several keys, but each key only once. Keys are matched by the current
// comparator, so under the ASCII one "LogPath" and "LOGPATH" are the same key.
void OrvexSettingReader::Internal_RegisterListener(Listener& in_listener, const std::string& in_key)
{
    ListenerMap::iterator entry = m_listeners.find(in_key);
    if (m_listeners.end() != entry &&
        entry->second.end() != std::find(entry->second.begin(), entry->second.end(), &in_listener))
    {
        ORVEX_THROW_ASSERTION("%s", "Attempted to register same <Listener, Key> combination twice.");
    }
    if (m_listeners.end() == entry)
    {
        entry = m_listeners.emplace(in_key, std::vector<Listener*>()).first;
    }
    entry->second.push_back(&in_listener);
}

// The last pointer fills the gap, so the order of notification is not kept: removing A from A, B,
// C leaves C, B. The map entry remains even when its list becomes empty.
void OrvexSettingReader::Internal_UnregisterListener(Listener& in_listener, const std::string& in_key)
{
    ListenerMap::iterator entry = m_listeners.find(in_key);
    if (m_listeners.end() == entry)
    {
        ORVEX_THROW_ASSERTION("%s",
            "Attempted to unregister <Listener, Key> combination which wasn't registered. (No listeners on that key)");
    }
    std::vector<Listener*>& listeners = entry->second;
    std::vector<Listener*>::iterator found = std::find(listeners.begin(), listeners.end(), &in_listener);
    if (listeners.end() == found)
    {
        ORVEX_THROW_ASSERTION("%s", "Attempted to unregister <Listener, Key> combination which wasn't registered.");
    }
    *found = listeners.back();
    listeners.pop_back();
}

void OrvexSettingReader::Internal_OverrideKeyComparator(KeyComparatorType in_type)
{
    if (in_type == m_keyComparatorType)
    {
        return;
    }
    // The order of a filled container cannot be changed, so all three are rebuilt beside the old
    // ones. A throw before the swaps leaves the store as it was.
    const KeyComparator comparator = KeyComparator::For(in_type);
    // Range inserts keep the element met first among equal keys.
    SettingsMap settings(m_settings.begin(), m_settings.end(), comparator);
    // No size check is needed for this one: a custom name also has an entry in m_settings, so a
    // merge would show up there.
    CustomSettings customSettings(m_customSettings.begin(), m_customSettings.end(), comparator);
    ListenerMap listeners(m_listeners.begin(), m_listeners.end(), comparator);
    // Fewer elements means that two names became equal, for instance names differing only in the
    // case of a non-ASCII letter, and one value would be lost. Names that were merely read count
    // too, as a miss leaves an entry.
    if (settings.size() < m_settings.size())
    {
        ORVEX_THROW(std::runtime_error("Overriding key comparator merged existing settings!"));
    }
    // A merge here would drop the whole listener list of one key.
    if (listeners.size() < m_listeners.size())
    {
        ORVEX_THROW_ASSERTION("%s", "Should never happen.");
    }
    // Swapping exchanges the comparators along with the elements, so the new order applies from
    // here on.
    m_settings.swap(settings);
    m_customSettings.swap(customSettings);
    m_listeners.swap(listeners);
    m_keyComparatorType = in_type;
}

// Typed accessors ---------------------------------------------------------------------------------

#define ORVEX_SETTING_TEXT_GETTER(Name, Key) \
    std::string OrvexSettingReader::Get##Name() { return ReadSetting(Key); }
// Values set this way are not custom, so a load that happens afterwards may replace them.
#define ORVEX_SETTING_TEXT_SETTER(Name, Key) \
    void OrvexSettingReader::Set##Name(const std::string& in_value) { SetSetting(Key, in_value, false); }
#define ORVEX_SETTING_TEXT_BOTH(Name, Key) ORVEX_SETTING_TEXT_GETTER(Name, Key) ORVEX_SETTING_TEXT_SETTER(Name, Key)
// The key list receives the three macros as arguments and expands them into the accessor
// definitions.
ORVEX_SETTING_TEXT_KEYS(ORVEX_SETTING_TEXT_GETTER, ORVEX_SETTING_TEXT_SETTER, ORVEX_SETTING_TEXT_BOTH)
#undef ORVEX_SETTING_TEXT_GETTER
#undef ORVEX_SETTING_TEXT_SETTER
#undef ORVEX_SETTING_TEXT_BOTH

bool OrvexSettingReader::GetEnableFIPS()
{
    return Variant::StringToBool(ReadSetting("EnableFIPS"));
}

bool OrvexSettingReader::GetEnableODBCHandleValidation()
{
    return Variant::StringToBool(ReadSetting("EnableODBCHandleValidation"));
}

bool OrvexSettingReader::GetUseOrvexOptimizedConverter()
{
    return !Variant::StringToBool(ReadSetting(s_optimizedEncoderSetting));
}

// The argument is inverted for the stored key: true stores "false". The built-in listener then
// switches the converter itself, provided the stored text changed.
void OrvexSettingReader::SetUseOrvexOptimizedConverter(bool in_use)
{
    SetSetting(s_optimizedEncoderSetting, in_use ? "false" : "true", false);
}

// Only the exact text "1" turns this on; "true" does not.
bool OrvexSettingReader::GetTraceToStdErr()
{
    return "1" == ReadSetting("TRACETOSTDERR");
}

std::uint32_t OrvexSettingReader::GetRegexStackLimit()
{
    const std::string value = ReadSetting("ICURegexStackLimit");
    // Empty text is not passed to the converter; an unset limit is reported as 0.
    return value.empty() ? 0 : NumberConverter::ConvertStringToUInt32(value, true);
}

bool OrvexSettingReader::GetUseLogPrefix()
{
    orvex_wstring value = Impl::FromUTF8(ReadSetting("UseLogPrefix"));
    // Lowering the case lets "True", as written by SetUseLogPrefix, and "TRUE" match. Anything but
    // "true" or "1" counts as off, including an unset key.
    value.ToLower(orvex_wstring::LOCALE_DEFAULT);
    const std::string lowered = value.GetAsUTF8();
    return "true" == lowered || "1" == lowered;
}

void OrvexSettingReader::SetUseLogPrefix(bool in_use)
{
    SetSetting("UseLogPrefix", in_use ? "True" : "False", false);
}

}}
