/*
 * Exercises the static setting store behind OrvexSettingReader: reads and writes by key, change
 * listeners, key comparison modes, Finalize, the typed getters and the built-in listener that
 * switches the fast transcoder. The calls are static and share one store, so the order of writes,
 * comparator switches and Finalize calls within a test matters. RecordingListener reads the store
 * back during a notification, which is how a test sees that listeners run before the new value is
 * stored. AssertionText reduces a raised assertion to its bare text so that it can be compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "SettingsTestSupport.h"
#include "Support/INotifiable.h"
#include "Support/IWStreamConverter.h"
#include "Support/OrvexSettingReader.h"
#include "Support/OvconvStreamConverter.h"
#include "Support/Platform.h"
#include "Support/IWStreamConverterFactory.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using SettingsTest::SettingsFixture;

namespace {

typedef OrvexSettingReader R;

// Records each change and the value the reader holds while it is told.
class RecordingListener : public OrvexSettingReader::Listener
{
public:
    // Reads the setting back inside the callback, so "LogLevel:4->6 (read 4)" proves that the
    // store still held 4 at that moment. The key arrives in the spelling passed to SetSetting, not
    // the one registered.
    void OnSettingChanged(const std::string& in_key, const std::string& in_old, const std::string& in_new) override
    {
        m_changes.push_back(in_key + ":" + in_old + "->" + in_new + " (read " + R::ReadSetting(in_key) + ")");
        // The entry is recorded before the throw, so m_changes also counts refused changes.
        if (m_throw)
        {
            throw std::runtime_error("listener refused");
        }
    }
    std::vector<std::string> m_changes;
    bool m_throw = false;
};

class CountingNotifiable : public INotifiable
{
public:
    void Notify() override { ++m_count; }
    int m_count = 0;
};

// The text of the assertion that in_call raises.
template <class F>
std::string AssertionText(F in_call)
{
    try
    {
        in_call();
    }
    catch (const std::runtime_error& e)
    {
        // An assertion reads "Assertion Failed at ", a place, ": " and the condition; the text
        // after the first ": " is returned. The 20 is the length of that prefix. A message of
        // another form comes back whole, so an unrelated error shows up in the comparison.
        const char* marker = std::strstr(e.what(), ": ");
        return (0 == std::strncmp(e.what(), "Assertion Failed at ", 20) && marker) ? marker + 2 : e.what();
    }
    // A call that raises nothing yields this text, so the comparison fails with a readable reason.
    return "<nothing raised>";
}

class OrvexSettingReaderTest : public SettingsFixture
{
};

} // namespace

TEST_F(OrvexSettingReaderTest, EmptyKeysAreRefused)
{
    EXPECT_EQ("!in_valueName.empty()", AssertionText([] { R::ReadSetting(""); }));
    EXPECT_EQ("!in_name.empty()", AssertionText([] { R::SetSetting("", "x", false); }));
}

TEST_F(OrvexSettingReaderTest, ListenersAreToldOfRealChangesWhileTheOldValueIsStillStored)
{
    RecordingListener listener;
    EXPECT_EQ("", R::ReadSetting("LogLevel"));
    R::RegisterListener(listener, "LogLevel");
    // The read stored the empty value: storing it again is no change.
    R::SetSetting("LOGLEVEL", "", false);
    // Keys match without regard to case: this write reaches the listener registered for
    // "LogLevel".
    R::SetSetting("loglevel", "4", false);
    R::SetSetting("LogLevel", "4", false);
    R::SetSetting("LogLevel", "6", true);
    // Four writes give two entries: "" over "" and "4" over "4" are dropped.
    EXPECT_EQ((std::vector<std::string>{ "loglevel:->4 (read )", "LogLevel:4->6 (read 4)" }), listener.m_changes);
    EXPECT_EQ("6", R::GetLogLevel());
    // Another spelling still removes the registration, so the next write leaves the count at 2.
    R::UnregisterListener(listener, "LOGLEVEL");
    R::SetSetting("LogLevel", "1", false);
    EXPECT_EQ(2u, listener.m_changes.size());
}

TEST_F(OrvexSettingReaderTest, AListenerThatThrowsKeepsTheOldValue)
{
    RecordingListener listener;
    listener.m_throw = true;
    // Written before the registration, so that the listener cannot refuse this first value.
    R::SetSetting("LogType", "file", false);
    R::RegisterListener(listener, "LogType");
    // The exception leaves SetSetting before the value is stored and reaches the caller.
    EXPECT_THROW(R::SetSetting("LogType", "console", false), std::runtime_error);
    EXPECT_EQ("file", R::GetLogType());
}

TEST_F(OrvexSettingReaderTest, RegistrationMistakes)
{
    RecordingListener listener;
    R::RegisterListener(listener, "loglevel");
    // The duplicate is found although the key is spelled differently from the first registration.
    EXPECT_EQ("Attempted to register same <Listener, Key> combination twice.",
        AssertionText([&] { R::RegisterListener(listener, "LogLevel"); }));
    RecordingListener other;
    // "LogLevel" has a listener, though not this one; the key below has none at all, which gives
    // the longer message.
    EXPECT_EQ("Attempted to unregister <Listener, Key> combination which wasn't registered.",
        AssertionText([&] { R::UnregisterListener(other, "LogLevel"); }));
    EXPECT_EQ("Attempted to unregister <Listener, Key> combination which wasn't registered. (No listeners on that key)",
        AssertionText([&] { R::UnregisterListener(other, "NoListenersHere"); }));
}

TEST_F(OrvexSettingReaderTest, ComparatorsDecideWhichKeysAreOne)
{
    // Byte-wise with ASCII folding: the sharp s and "SS" differ.
    R::SetSetting("Stra\xC3\x9F" "e", "a", false);
    R::SetSetting("STRASSE", "b", false);
    // The literal is split before "e" because e is a hexadecimal digit and would otherwise extend
    // the \x9F escape.
    EXPECT_EQ("a", R::ReadSetting("stra\xC3\x9F" "e"));
    // Unicode folding would make them one key: the switch is refused and changes nothing.
    try
    {
        R::OverrideKeyComparator(R::KEY_COMPARATOR_UNICODE);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("Overriding key comparator merged existing settings!", e.what());
    }
    EXPECT_EQ("b", R::ReadSetting("strasse"));
    EXPECT_EQ("a", R::ReadSetting("Stra\xC3\x9F" "e"));

    // Drops the two colliding keys, so that the next comparator switch has nothing to merge.
    R::Finalize();
    R::SetSetting("D\xC4\xB0VER", "dotted", false);  // capital I with dot above
    R::OverrideKeyComparator(R::KEY_COMPARATOR_UNICODE);
    // Default Unicode folding turns the dotted capital into i plus a combining dot, so "diver" is
    // another key. This read also stores an empty "diver", which would collide with the dotted key
    // under the Turkish comparator; hence the Finalize that follows.
    EXPECT_EQ("", R::ReadSetting("diver"));
    R::Finalize();
    R::SetSetting("D\xC4\xB0VER", "dotted", false);
    R::OverrideKeyComparator(R::KEY_COMPARATOR_UNICODE_TURKISH);
    // Choosing the comparator already in use is accepted and keeps the stored setting.
    R::OverrideKeyComparator(R::KEY_COMPARATOR_UNICODE_TURKISH);
    EXPECT_EQ("dotted", R::ReadSetting("diver"));
    // With this comparator the plain I, the plain i and the dotted capital all lead to the same
    // key.
    EXPECT_EQ("dotted", R::ReadSetting("DIVER"));

    EXPECT_EQ("Invalid enum value 7",
        AssertionText([] { R::OverrideKeyComparator(static_cast<R::KeyComparatorType>(7)); }));
}

TEST_F(OrvexSettingReaderTest, FinalizeForgetsNamesValuesAndListeners)
{
    CountingNotifiable notifiable;
    R::SetConfigurationListener(&notifiable);
    R::InitializeInstance(orvex_wstring("orvex.ini"), orvex_wstring("ORVEXINI"), orvex_wstring("Driver"));
    // This notification comes from InitializeInstance. The count is checked again at the end,
    // after Finalize and a new ini file name, and must still be 1.
    EXPECT_EQ(1, notifiable.m_count);
    EXPECT_EQ("orvex.ini", R::GetConfigurationIniFile().GetAsUTF8());
    EXPECT_EQ("ORVEXINI", R::GetUnixConfigEnvVariable().GetAsUTF8());
    RecordingListener listener;
    R::RegisterListener(listener, "LogLevel");
    R::SetSetting("LogLevel", "3", true);
    R::SetDriverDefaultLocale("de-DE");

    R::Finalize();
    EXPECT_TRUE(R::GetConfigurationBranding().IsEmpty());
    // Finalize leaves an empty string, not a null one.
    EXPECT_FALSE(R::GetConfigurationBranding().IsNull());
    EXPECT_TRUE(R::GetUnixConfigEnvVariable().IsEmpty());
    EXPECT_EQ("", R::GetLogLevel());
    // With "de-DE" forgotten, the locale falls back to "en-US".
    EXPECT_EQ("en-US", R::GetDriverLocale());
    R::SetSetting("LogLevel", "5", false);
    // The single entry is the write of "3"; the write of "5" after Finalize did not reach the
    // listener.
    EXPECT_EQ(1u, listener.m_changes.size());
    // The registration is gone, so registering again is no duplicate.
    R::RegisterListener(listener, "LogLevel");
    R::SetConfigurationIniFile(orvex_wstring("other.ini"));
    EXPECT_EQ(1, notifiable.m_count);
}

TEST_F(OrvexSettingReaderTest, BooleanReadingsOfTheTypedGetters)
{
    const struct
    {
        // A row ties a key to its getter and the texts to try, because the getters read the same
        // text differently.
        const char* m_key;
        bool (*m_getter)();
        std::vector<std::pair<const char*, bool>> m_cases;
    } cases[] = {
        { "TRACETOSTDERR", &R::GetTraceToStdErr, { { "", false }, { "1", true }, { "true", false }, { "01", false } } },
        { "UseLogPrefix", &R::GetUseLogPrefix,
            { { "", false }, { "TRUE", true }, { "1", true }, { "True", true }, { "yes", false } } },
        { "DisableOptimizedEncodingConverter", &R::GetUseOrvexOptimizedConverter,
            { { "", true }, { "0", true }, { "no", true }, { "FALSE", true }, { "00", false }, { "on", false } } },
        { "EnableFIPS", &R::GetEnableFIPS, { { "", false }, { "n", false }, { "yes", true }, { "off", true } } },
        { "EnableODBCHandleValidation", &R::GetEnableODBCHandleValidation, { { "F", false }, { "1", true } } },
    };
    // The first two getters need a recognised yes, so "01" and "yes" read as false. The others
    // look for a recognised no: "off" is not one, so it turns EnableFIPS on, and "00" under the
    // Disable key turns the optimized converter off.
    for (const auto& c : cases)
    {
        for (const auto& value : c.m_cases)
        {
            R::SetSetting(c.m_key, value.first, false);
            EXPECT_EQ(value.second, c.m_getter()) << c.m_key << "=" << value.first;
        }
    }
    // The key is worded the opposite way to the setter, so false is stored as "true".
    R::SetUseOrvexOptimizedConverter(false);
    EXPECT_EQ("true", R::ReadSetting("DisableOptimizedEncodingConverter"));
    R::SetUseOrvexOptimizedConverter(true);
    EXPECT_EQ("false", R::ReadSetting("DisableOptimizedEncodingConverter"));
    R::SetUseLogPrefix(true);
    EXPECT_EQ("True", R::ReadSetting("UseLogPrefix"));
    R::SetUseLogPrefix(false);
    EXPECT_EQ("False", R::ReadSetting("UseLogPrefix"));
}

TEST_F(OrvexSettingReaderTest, TextGettersAndSettersUseTheirKeys)
{
    R::SetLogFileCount("3");
    R::SetLogFileSize("1024");
    R::SetLogNamespace("ns");
    R::SetDriverLocale("fr-CA");
    R::SetSwapFilePath("/swap");
    EXPECT_EQ("3", R::ReadSetting("LOGFILECOUNT"));
    EXPECT_EQ("1024", R::GetLogFileSize());
    EXPECT_EQ("ns", R::GetLogNamespace());
    EXPECT_EQ("fr-CA", R::GetDriverLocale());
    // The getter returns the path with a trailing slash that the stored value did not have.
    EXPECT_EQ("/swap/", R::GetSwapFilePath());
    R::SetSetting("MemoryManagerMemoryLimit", "2048", false);
    EXPECT_EQ("2048", R::GetMemoryLimit());
}

TEST_F(OrvexSettingReaderTest, RegexStackLimitIsAnUnsigned32BitNumber)
{
    EXPECT_EQ(0u, R::GetRegexStackLimit());
    R::SetSetting("ICURegexStackLimit", "4294967295", false);
    EXPECT_EQ(4294967295u, R::GetRegexStackLimit());
    // 4294967295 is the largest 32-bit value. One more must not wrap to 0, -1 must not turn into a
    // large number, and "12k" must not be cut to 12.
    for (const char* bad : { "4294967296", "-1", "12k" })
    {
        R::SetSetting("ICURegexStackLimit", bad, false);
        EXPECT_TRUE(Capture([] { R::GetRegexStackLimit(); }).m_isErrorException) << bad;
    }
}

TEST_F(OrvexSettingReaderTest, TheBuiltInListenerSwitchesTheFastTranscoderForNewConverters)
{
    // Without a platform object a change is only stored.
    R::SetSetting("DisableOptimizedEncodingConverter", "1", false);
    // Drops the stored "1", so the platform below starts with the fast transcoder on.
    R::Finalize();

    Platform::InitializePlatform(false, Platform::ODBC);
    IWStreamConverterFactory* factory = Platform::s_platform->GetWStreamConverterFactory();
    ASSERT_NE(nullptr, factory);
    // Makes a new converter on each call, because the switch acts on converters made later; the
    // concrete type tells which kind came out.
    const auto isFast = [factory] {
        AutoPtr<IWStreamConverter> converter = factory->MakeNewWStreamConverter(ENC_UTF8, ENC_UTF16_LE, false);
        return nullptr != dynamic_cast<OvconvStreamConverter*>(converter.Get());
    };
    EXPECT_TRUE(isFast());
    R::SetSetting("disableoptimizedencodingconverter", "true", false);
    EXPECT_FALSE(isFast());
    R::SetUseOrvexOptimizedConverter(true);
    EXPECT_TRUE(isFast());
    // Finalize keeps the built-in listener.
    R::Finalize();
    R::SetSetting("DisableOptimizedEncodingConverter", "yes", false);
    EXPECT_FALSE(isFast());
    Platform::UninitializePlatform();
}
