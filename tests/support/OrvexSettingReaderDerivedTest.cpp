// Settings derived from raw settings, the environment and the detected driver manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/ICUUtils.h"
#include "Support/OrvexSettingReader.h"
#include "Support/StartupInitException.h"

using namespace Orvex::Support;
using SettingsTest::ScopedEnv;
using SettingsTest::TraceCapture;

namespace {

// Checks the values that OrvexSettingReader derives: encodings, locale, paths and installer
// libraries. The tests store raw settings and call the getters again after each change, because a
// getter reflects the settings of the moment. Results that depend on the driver manager also need
// DMCharacteristicsSingleton, which is destroyed and made again after OverrideDM changes. Where
// two sources lead to the same value, TraceCapture shows which one was used.
typedef OrvexSettingReader R;

// The text of the start-up error that in_call raises, or "" when it raises none.
template <class F>
std::string StartupErrorText(F in_call)
{
    // Other exception types are not caught here, so they fail the test instead of passing for "no
    // error".
    try
    {
        in_call();
    }
    catch (const StartupInitException& e)
    {
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    return "";
}

class OrvexSettingReaderDerivedTest : public SettingsTest::SettingsFixture
{
protected:
    void TearDown() override
    {
        // The singleton is shared by the process; left alive, the manager forced by one test would
        // be seen by the next.
        DMCharacteristicsSingleton::DestroyInstance();
        SettingsFixture::TearDown();
    }

    // Null unsets the variable for the whole test, so a value from the developer's own environment
    // cannot override the settings under test.
    ScopedEnv m_appEncoding{ "ORVEX_APP_ANSI_ENCODING", nullptr };
};

} // namespace

TEST_F(OrvexSettingReaderDerivedTest, AppEncodingFromTheVariableBeforeTheSetting)
{
    TraceCapture trace;
    // ENC_INVALID means that no encoding was chosen; it is an ordinary result here and raises
    // nothing.
    EXPECT_EQ(ENC_INVALID, R::GetAppCharEncoding());
    EXPECT_TRUE(trace.Contains("Neither environment variable 'ORVEX_APP_ANSI_ENCODING' nor setting 'ANSIENCODING' was set"));

    // The names are matched without regard to case, and UTF-16 and UTF-32 mean their little-endian
    // forms.
    const struct
    {
        const char* m_name;
        EncodingType m_encoding;
    } cases[] = { { "utf-16", ENC_UTF16_LE }, { "UTF-32", ENC_UTF32_LE }, { "Utf-8", ENC_UTF8 } };
    for (const auto& c : cases)
    {
        R::SetSetting("ANSIENCODING", c.m_name, false);
        EXPECT_EQ(c.m_encoding, R::GetAppCharEncoding()) << c.m_name;
    }
    R::SetSetting("ANSIENCODING", "latin1", false);
    // Names outside the three above are resolved through ICU, so the expected value is asked from
    // ICUUtils as well.
    EXPECT_EQ(ICUUtils::GetEncodingEnum("latin1"), R::GetAppCharEncoding());

    // The variable wins; set but empty it gives the default without reading the (bad) setting.
    R::SetSetting("ANSIENCODING", "no-such-encoding", false);
    {
        // The setting still holds the bad name, which would raise a start-up error if it were
        // read.
        ScopedEnv variable("ORVEX_APP_ANSI_ENCODING", "utf-8");
        EXPECT_EQ(ENC_UTF8, R::GetAppCharEncoding());
    }
    {
        ScopedEnv variable("ORVEX_APP_ANSI_ENCODING", "");
        EXPECT_EQ(ENC_INVALID, R::GetAppCharEncoding());
    }
    EXPECT_TRUE(trace.Contains("OrvexSettingReader::GetAppCharEncoding(): Value of 'ORVEX_APP_ANSI_ENCODING' environment "
                               "variable is empty! Use default"));
    EXPECT_TRUE(trace.Contains("OrvexSettingReader::GetAppCharEncoding(): UTF-8"));
}

TEST_F(OrvexSettingReaderDerivedTest, AnUnknownAppEncodingIsAStartUpError)
{
    const std::string expected = "OrvexSettingReader::GetAppCharEncoding(): \"no-such-encoding\" is not a legal encoding.";
    R::SetSetting("ANSIENCODING", "no-such-encoding", false);
    EXPECT_EQ(expected, StartupErrorText([] { R::GetAppCharEncoding(); }));
    // The message is the same from either source: it gives the bad name but not where it came
    // from.
    ScopedEnv variable("ORVEX_APP_ANSI_ENCODING", "no-such-encoding");
    EXPECT_EQ(expected, StartupErrorText([] { R::GetAppCharEncoding(); }));
}

TEST_F(OrvexSettingReaderDerivedTest, TheWideStringsTakeTheirNarrowEncodingFromTheSettings)
{
    // The application encoding is static and shared by the process. The marker is reset before, so
    // that an earlier initialization does not count, and again after, so that ISO-8859-1 does not
    // leak into later tests.
    Impl::ResetAppCharEncodingMarker();
    R::SetSetting("ANSIENCODING", "ISO-8859-1", false);
    orvex_wstring::InitializeAppCharEncoding();
    EXPECT_EQ(ICUUtils::GetEncodingEnum("ISO-8859-1"), orvex_wstring::s_appCharEncoding);
    Impl::ResetAppCharEncodingMarker();
}

TEST_F(OrvexSettingReaderDerivedTest, DriverManagerEncoding)
{
    TraceCapture trace;
    EXPECT_EQ(ENC_UTF32_LE, R::GetDriverManagerEncoding());
    EXPECT_TRUE(trace.Contains("OrvexSettingReader::GetDriverManagerEncoding(): UTF-32LE"));

    // No manager is in this process: the description's default.
    DMCharacteristicsSingleton::GetInstance();
    // The value is the same as before the singleton existed, so the trace is what tells the two
    // paths apart.
    EXPECT_EQ(ENC_UTF32_LE, R::GetDriverManagerEncoding());
    EXPECT_TRUE(trace.Contains("DriverManagerEncoding setting not loaded. Driver Manager not detected. Use default "
                               "encoding for iODBC. (UTF-32LE)"));
    // The manager is settled when the instance is made, so OverrideDM has to be set between
    // destroying the old one and making the new one.
    DMCharacteristicsSingleton::DestroyInstance();
    R::SetSetting("OverrideDM", "UnixODBC", true);
    DMCharacteristicsSingleton::GetInstance();
    EXPECT_EQ(ENC_UTF16_LE, R::GetDriverManagerEncoding());
    EXPECT_TRUE(trace.Contains("Driver Manager detected. Use default encoding for unixODBC. (UTF-16LE)"));

    // unixODBC is still forced and would give UTF-16LE, so the UTF-8 and UTF-32 results show that
    // the setting beats the manager.
    const struct
    {
        const char* m_value;
        EncodingType m_encoding;
    } cases[] = { { "UTF-8", ENC_UTF8 }, { "UTF-16", ENC_UTF16_LE }, { "UTF-32", ENC_UTF32_LE } };
    for (const auto& c : cases)
    {
        R::SetSetting("DRIVERMANAGERENCODING", c.m_value, false);
        EXPECT_EQ(c.m_encoding, R::GetDriverManagerEncoding()) << c.m_value;
    }
    // Unlike the application encoding, this setting is case-sensitive: "UTF-16" was accepted above
    // and "utf-16" is an error.
    R::SetSetting("DRIVERMANAGERENCODING", "utf-16", false);
    EXPECT_EQ("OrvexSettingReader::GetDriverManagerEncoding(): \"utf-16\" is not a legal encoding.",
        StartupErrorText([] { R::GetDriverManagerEncoding(); }));
}

TEST_F(OrvexSettingReaderDerivedTest, LocaleAndPaths)
{
    EXPECT_EQ("en-US", R::GetDriverLocale());
    // The default locale replaces the built-in en-US, and a locale set explicitly then beats that
    // default.
    R::SetDriverDefaultLocale("ja-JP");
    EXPECT_EQ("ja-JP", R::GetDriverLocale());
    R::SetDriverLocale("de-DE");
    EXPECT_EQ("de-DE", R::GetDriverLocale());

    // A relative path is appended to the base and an absolute one replaces it; a closing slash is
    // added in both cases, so "msgs" under "/base/" gives "/base/msgs/".
    EXPECT_EQ("/base/", R::GetErrorMessagesPath("/base/"));
    R::SetErrorMessagesPath("msgs");
    EXPECT_EQ("/base/msgs/", R::GetErrorMessagesPath("/base/"));
    R::SetErrorMessagesPath("/abs/msgs");
    EXPECT_EQ("/abs/msgs/", R::GetErrorMessagesPath("/base/"));

    // SetErrorMessagesPath above does not feed this getter. With nothing set it yields a bare
    // slash, whereas the log path falls back to "./" and the swap path to "/tmp/".
    EXPECT_EQ("/", R::GetConfigErrorMessagesPath());
    EXPECT_EQ("./", R::GetLogPath());
    R::SetLogPath("/var/log/orvex");
    EXPECT_EQ("/var/log/orvex/", R::GetLogPath());
    EXPECT_EQ("/tmp/", R::GetSwapFilePath());
    R::SetSwapFilePath("/data");
    EXPECT_EQ("/data/", R::GetSwapFilePath());
}

TEST_F(OrvexSettingReaderDerivedTest, InstallerLibraries)
{
    // No manager detected (one linked into the program shows no symbols): every manager's
    // installer libraries, iODBC's first.
    const std::vector<std::string> every{ "libiodbcinst.so", "libiodbcinst.so.2", "libodbcinst.so", "libodbcinst.so.2" };
    EXPECT_EQ(every, R::GetODBCInstLibs());
    EXPECT_EQ("libiodbcinst.so", R::GetODBCInstLib());
    DMCharacteristicsSingleton::GetInstance();
    // A detection that ran and found no manager gives the same list as one that has not run.
    EXPECT_EQ(every, R::GetODBCInstLibs());
    DMCharacteristicsSingleton::DestroyInstance();
    // The name is in lower case here and was "UnixODBC" in the encoding test: case does not
    // matter.
    R::SetSetting("OverrideDM", "unixodbc", true);
    DMCharacteristicsSingleton::GetInstance();
    EXPECT_EQ(UNIXODBC_ODBCINSTLIB_VECTOR, R::GetODBCInstLibs());
    EXPECT_EQ("libodbcinst.so", R::GetODBCInstLib());
    // The setting ignores the manager.
    R::SetODBCInstLib("/opt/a/libinst.so:libother.so.1");
    // The setting is split at the colons, in order, and the single-library getter returns the
    // first entry.
    EXPECT_EQ((std::vector<std::string>{ "/opt/a/libinst.so", "libother.so.1" }), R::GetODBCInstLibs());
    EXPECT_EQ("/opt/a/libinst.so", R::GetODBCInstLib());
}
