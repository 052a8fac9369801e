// The setting reader's configuration file: names, lookup order, merging, faults and secrets.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "FileTestSupport.h"
#include "SettingsTestSupport.h"
#include "Support/DirectoryUtil.h"
#include "Support/OrvexSettingReader.h"

using namespace Orvex::Support;
using PlatformTest::TempDir;
using PlatformTest::WriteAll;
using SettingsTest::ScopedCwd;
using SettingsTest::ScopedEnv;
using SettingsTest::TraceCapture;

namespace {

// Runs each test once per pair of file and variable names, with scratch folders in the roles of
// the driver, working and home directories. SetUp clears the reader, points it at the scratch
// driver directory and calls Name; the test then writes files, and its first getter call loads one
// of them. The file is loaded once per cycle, so a test that wants another load calls Finalize and
// Name again. Variables, working directory and driver directory belong to the process and are put
// back afterwards.
typedef OrvexSettingReader R;

struct Names
{
    const char* m_file;
    const char* m_variable;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Names;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const Names& in_names, std::ostream* out_stream)
{
    *out_stream << in_names.m_file << " / " << in_names.m_variable;
}

// The start-up defaults, and the product's names that replace them before the first read.
const Names s_startupNames = { "orvex.ini", "ORVEXINI" };
const Names s_productNames = { "orvex.yondarcorvantaodbc.ini", "ORVEXYONDARCORVANTAODBCINI" };

// Every place of the lookup in its own scratch folder: the driver's directory, the working
// directory and the home directory; the variables of both name pairs are unset.
class SettingsFileTest : public ::testing::TestWithParam<Names>
{
protected:
    SettingsFileTest() :
        m_cwd(m_cwdDir.Path()),
        m_home("HOME", m_homeDir.Path().c_str()),
        m_startupVariable(s_startupNames.m_variable, nullptr),
        m_productVariable(s_productNames.m_variable, nullptr)
    {
    }

    void SetUp() override
    {
        R::Finalize();
        // The directory is taken from the path of a library; the library file itself is not
        // created.
        DirectoryUtil::ExtractDriverLibDirPathAndLibFileName(orvex_wstring(m_driverDir / "libdriver.so"));
        Name(GetParam());
    }

    void TearDown() override
    {
        R::Finalize();
        // Returns to the real location of the loaded library, since the driver directory outlasts
        // the test.
        DirectoryUtil::ReadDriverLibDirPathAndLibFileName();
    }

    // As the process start-up names the file and, for the product names, as the product layer
    // renames it before the first read.
    static void Name(const Names& in_names)
    {
        R::InitializeInstance(orvex_wstring(s_startupNames.m_file), orvex_wstring(s_startupNames.m_variable), orvex_wstring("Driver"));
        // This compares pointers, not text. It works because copying a Names copies the pointer,
        // so a parameter still points at the literal of the constant it came from.
        if (in_names.m_file != s_startupNames.m_file)
        {
            R::SetConfigurationIniFile(orvex_wstring(in_names.m_file));
            R::SetUnixConfigEnvVariable(orvex_wstring(in_names.m_variable));
        }
    }

    std::string File() const { return GetParam().m_file; }
    const char* Variable() const { return GetParam().m_variable; }

    // The section has to match the "Driver" given to InitializeInstance in Name.
    static std::string Ini(const std::string& in_logLevel) { return "[Driver]\nLogLevel=" + in_logLevel + "\n"; }

    // Declaration order matters: the folders are built before the members that use their paths and
    // are destroyed after them, so the working directory is restored before its scratch folder
    // goes.
    TempDir m_driverDir;
    TempDir m_cwdDir;
    TempDir m_homeDir;
    TempDir m_otherDir;
    ScopedCwd m_cwd;
    ScopedEnv m_home;
    ScopedEnv m_startupVariable;
    ScopedEnv m_productVariable;
};

} // namespace

// The tests are named after the variable because GoogleTest does not allow the dots of the file
// names in a test name.
INSTANTIATE_TEST_SUITE_P(BothNames, SettingsFileTest, ::testing::Values(s_startupNames, s_productNames),
    [](const ::testing::TestParamInfo<Names>& in_info) { return std::string(in_info.param.m_variable); });

TEST_P(SettingsFileTest, OnlyTheNamesInForceAreRead)
{
    const Names& other = (GetParam().m_file == s_startupNames.m_file) ? s_productNames : s_startupNames;
    // The other pair gets both its file and its variable, so a reader that consulted the wrong
    // name would return 1.
    WriteAll(m_otherDir / other.m_file, Ini("1"));
    ScopedEnv otherVariable(other.m_variable, (m_otherDir / other.m_file).c_str());
    WriteAll(m_driverDir / File(), Ini("2"));
    EXPECT_EQ("2", R::GetLogLevel());
}

TEST_P(SettingsFileTest, TheVariableWinsAndTheDriverDirectoryIsThenNotSearched)
{
    WriteAll(m_driverDir / File(), Ini("driver"));
    WriteAll(m_otherDir / "named.ini", Ini("named"));
    {
        ScopedEnv variable(Variable(), (m_otherDir / "named.ini").c_str());
        // The file spells the key LogLevel: keys are found without regard to case.
        EXPECT_EQ("named", R::ReadSetting("loglevel"));
    }

    // A bare name: working directory, then home, then /etc; never the driver's directory.
    R::Finalize();
    Name(GetParam());
    ScopedEnv variable(Variable(), "bare.ini");
    WriteAll(m_driverDir / "bare.ini", Ini("driver"));
    // In the home directory the file name gets a leading dot: bare.ini is looked up as .bare.ini.
    WriteAll(m_homeDir / ".bare.ini", Ini("home"));
    EXPECT_EQ("home", R::GetLogLevel());
    R::Finalize();
    Name(GetParam());
    // The home file is still there, so the new value shows that the working directory comes first.
    WriteAll(m_cwdDir / "bare.ini", Ini("cwd"));
    EXPECT_EQ("cwd", R::GetLogLevel());
}

TEST_P(SettingsFileTest, ANamedPathThatIsMissingFallsBackToTheHiddenFileInHome)
{
    // Only the last part of the missing path is used for the fallback: gone.ini becomes .gone.ini
    // in the home directory. The copy beside the driver must stay unread.
    ScopedEnv variable(Variable(), (m_otherDir / "gone.ini").c_str());
    WriteAll(m_driverDir / "gone.ini", Ini("driver"));
    WriteAll(m_homeDir / ".gone.ini", Ini("home"));
    EXPECT_EQ("home", R::GetLogLevel());
}

TEST_P(SettingsFileTest, WithoutTheVariableBesideTheDriverThenWorkingDirectoryThenHome)
{
    // Files are added from the weakest place to the strongest and none is removed, so each new
    // result proves that the new place beats those before it.
    WriteAll(m_homeDir / ("." + File()), Ini("home"));
    EXPECT_EQ("home", R::GetLogLevel());
    R::Finalize();
    Name(GetParam());
    WriteAll(m_cwdDir / File(), Ini("cwd"));
    EXPECT_EQ("cwd", R::GetLogLevel());
    R::Finalize();
    Name(GetParam());
    WriteAll(m_driverDir / File(), Ini("driver"));
    EXPECT_EQ("driver", R::GetLogLevel());
}

TEST_P(SettingsFileTest, AMissingOrEmptyHomeSkipsOnlyTheHomeFile)
{
    // The cast gives both list entries the type const char*; a bare nullptr beside "" would leave
    // the list's type undeducible.
    for (const char* home : { static_cast<const char*>(nullptr), "" })
    {
        ScopedEnv noHome("HOME", home);
        R::Finalize();
        Name(GetParam());
        // Finding no file at all is not an error: the setting is simply empty, and values set by
        // the program still work.
        EXPECT_NO_THROW(EXPECT_EQ("", R::GetLogLevel()));
        R::SetLogLevel("5");
        EXPECT_EQ("5", R::GetLogLevel());

        R::Finalize();
        Name(GetParam());
        WriteAll(m_cwdDir / File(), Ini("cwd"));
        EXPECT_EQ("cwd", R::GetLogLevel());
        // The second round starts by expecting no file, so this one has to go.
        std::remove((m_cwdDir / File()).c_str());
    }
}

TEST_P(SettingsFileTest, AnUnreadableFileBesideTheDriverIsReportedAndPassedOver)
{
    // A path through a plain file: access fails with ENOTDIR even for a privileged user.
    WriteAll(m_driverDir / "notadir", "");
    // notadir is a plain file, so looking for a file beneath it gives ENOTDIR, which is 20 on
    // Linux. The search then goes on to the working directory.
    DirectoryUtil::ExtractDriverLibDirPathAndLibFileName(orvex_wstring(m_driverDir / "notadir/libdriver.so"));
    WriteAll(m_cwdDir / File(), Ini("cwd"));
    TraceCapture trace;
    EXPECT_EQ("cwd", R::GetLogLevel());
    EXPECT_TRUE(trace.Contains("access(\"" + m_driverDir.Path() + "/notadir/" + File() + "\", R_OK) failed: (20)"));
}

TEST_P(SettingsFileTest, CustomValuesSurviveTheFileOthersAreReplacedAndLaterValuesWin)
{
    WriteAll(m_driverDir / File(), "[Driver]\nLogLevel=4\nLogPath=/from/file\nLogType=file\n");
    // The last argument decides who wins when the file is loaded: with true the 6 outlasts the
    // file's 4, with false the path gives way to /from/file.
    R::SetSetting("loglevel", "6", true);
    R::SetSetting("LogPath", "/from/program", false);
    TraceCapture trace;
    EXPECT_EQ("6", R::GetLogLevel());
    EXPECT_EQ("/from/file/", R::GetLogPath());
    EXPECT_TRUE(trace.Contains("Already set (not to be overriden): k=\"LOGLEVEL\""));
    // Once the file has been loaded, a later call replaces its value.
    R::SetLogType("console");
    EXPECT_EQ("console", R::GetLogType());
}

TEST_P(SettingsFileTest, TheFileIsReadOncePerStartUpCycle)
{
    WriteAll(m_driverDir / File(), Ini("1"));
    EXPECT_EQ("1", R::GetLogLevel());
    WriteAll(m_driverDir / File(), Ini("2"));
    // Neither the new content nor the new name matters after the first read.
    R::SetConfigurationIniFile(orvex_wstring("renamed.ini"));
    EXPECT_EQ("1", R::GetLogLevel());
    R::Finalize();
    // Finalize drops the loaded values together with the names, so the file is not found again
    // until Name has run.
    EXPECT_EQ("", R::GetLogLevel());
    R::Finalize();
    Name(GetParam());
    EXPECT_EQ("2", R::GetLogLevel());
}

TEST_P(SettingsFileTest, ABadLineIsReportedOnceAndTheSettingsBeforeItStay)
{
    WriteAll(m_driverDir / File(), "[Driver]\nLogLevel=3\nLogType='unclosed\nLogPath=/after\n");
    TraceCapture trace;
    EXPECT_NO_THROW(EXPECT_EQ("3", R::GetLogLevel()));
    EXPECT_EQ("", R::GetLogType());
    EXPECT_EQ("./", R::GetLogPath());
    const std::string report = "line 2 of configuration file '" + m_driverDir.Path() + "//" + File() + "' is in error";
    const std::string text = trace.Text();
    const std::string::size_type first = text.find(report);
    EXPECT_NE(std::string::npos, first);
    // The search resumes just past the first match; a second hit would mean that one of the later
    // getters read the file again.
    EXPECT_EQ(std::string::npos, text.find(report, first + 1));
}

TEST_P(SettingsFileTest, SecretValuesNeverReachTheTrace)
{
    // The half-open line comes last because a bad line ends the loading; its own value must not
    // show up in the error report either.
    WriteAll(m_driverDir / File(),
        "[Driver]\nPWD=hunter2\nProxyPassword='pass phrase'\nAccessToken = tok-123\nClientSecret=cs-456\n"
        "PrivateKey=pk-789\nLogLevel=4\nSecretToo='half-open\n");
    WriteAll(m_otherDir / "late.ini", "[Driver]\nApiKey=s\xC3\xA9same\n");
    TraceCapture trace;
    EXPECT_EQ("4", R::GetLogLevel());
    EXPECT_EQ("hunter2", R::ReadSetting("pwd"));
    EXPECT_EQ("pass phrase", R::ReadSetting("ProxyPassword"));
    // Also when the value cannot be decoded yet.
    Impl::ResetAppCharEncodingMarker();
    R::Finalize();
    Name(GetParam());
    {
        ScopedEnv variable(Variable(), (m_otherDir / "late.ini").c_str());
        // With no application encoding known, the two bytes beyond ASCII cannot be decoded, so the
        // value reads as empty. The plain tail "same" is what the loop below looks for.
        EXPECT_EQ("", R::ReadSetting("ApiKey"));
    }
    const std::string text = trace.Text();
    for (const char* secret : { "hunter2", "pass phrase", "tok-123", "cs-456", "pk-789", "half-open", "same" })
    {
        EXPECT_EQ(std::string::npos, text.find(secret)) << secret;
    }
    // These two checks show that the settings were traced and PWD masked; without them an empty
    // trace would pass the loop above.
    EXPECT_NE(std::string::npos, text.find("k=\"PWD\" v=\"***\""));
    EXPECT_NE(std::string::npos, text.find("k=\"LOGLEVEL\" v=\"4\""));
}

TEST_P(SettingsFileTest, TextBeyondAsciiIsReadOnceTheApplicationEncodingIsKnown)
{
    Impl::ResetAppCharEncodingMarker();
    WriteAll(m_driverDir / File(), "[Driver]\nLogLevel=2\nLogPath=/caf\xC3\xA9\n");
    EXPECT_EQ("2", R::GetLogLevel());
    // The undecodable path gives the default for now, while the plain LogLevel from the same file
    // is already usable.
    EXPECT_EQ("./", R::GetLogPath());
    {
        ScopedEnv encoding("ORVEX_APP_ANSI_ENCODING", "UTF-8");
        // The variable has to be set only while the encoding is being initialized. There is no
        // Finalize before the next read, so the path becomes available within the same cycle.
        orvex_wstring::InitializeAppCharEncoding();
    }
    EXPECT_EQ("/caf\xC3\xA9/", R::GetLogPath());
    Impl::ResetAppCharEncodingMarker();
}

TEST_P(SettingsFileTest, ConcurrentFirstReadsLoadTheFileOnce)
{
    WriteAll(m_driverDir / File(), Ini("4"));
    struct CountingListener : OrvexSettingReader::Listener
    {
        void OnSettingChanged(const std::string&, const std::string&, const std::string&) override { ++m_count; }
        int m_count = 0;
    } listener;
    // Registered before the threads start, so that the first load is counted; a second load would
    // raise the count to 2.
    R::RegisterListener(listener, "LogLevel");
    // The vector has its full size before the threads start and each thread writes its own
    // element, so no lock is needed. The index is captured by value because i changes as the loop
    // goes on.
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        threads.emplace_back([&seen, i] { seen[i] = R::GetLogLevel(); });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // A thread that arrives while another is loading must wait for the values; returning early
    // would leave "" in its slot.
    EXPECT_EQ(std::vector<std::string>(8, "4"), seen);
    EXPECT_EQ(1, listener.m_count);
}
