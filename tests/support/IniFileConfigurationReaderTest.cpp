/*
 * Writes small INI files into temporary directories, loads them through the reader and compares
 * the resulting maps, errors and chosen paths with expected values. Two forms of loading are
 * exercised: one fills a single map from one section, the other fills a map of sections. They
 * differ after a bad line, since the first leaves its map untouched and the second keeps what was
 * read so far. Further tests open files by name to pin the search order of directory, home and
 * /etc. The encoding test changes state shared by the process and therefore resets it at both
 * ends.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>

#include "FileTestSupport.h"
#include "SettingsTestSupport.h"
#include "Support/ConfigurationReader.h"
#include "Support/IniFileConfigurationReader.h"
#include "Support/TextFile.h"
#include "Support/orvex_wstring.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::TempDir;
using PlatformTest::WriteAll;
using SettingsTest::ScopedCwd;
using SettingsTest::ScopedEnv;

namespace {

// Plain UTF-8 strings let the expected maps be written as brace lists.
typedef std::map<std::string, std::string> Pairs;

Pairs ToPairs(const IniFileConfigurationReader::ConfigurationMap& in_map)
{
    Pairs pairs;
    for (const auto& pair : in_map)
    {
        pairs[pair.first.GetAsUTF8()] = pair.second.GetAsUTF8();
    }
    return pairs;
}

// The "Driver" section of a file holding in_content.
Pairs ReadDriverSection(const TempDir& in_dir, const std::string& in_content, bool in_keepKeyCase = false)
{
    // The same file is written anew on each call, so many cases can share one directory.
    WriteAll(in_dir / "test.ini", in_content);
    IniFileConfigurationReader reader(in_keepKeyCase);
    IniFileConfigurationReader::ConfigurationMap map;
    const orvex_wstring section("Driver");
    // The load reports success even when the section is absent: the "[ Driver ]" case passes here
    // and yields an empty map. A fatal assertion would not compile in a function that returns a
    // value.
    EXPECT_TRUE(reader.LoadConfiguration(map, orvex_wstring(in_dir.Path()), orvex_wstring("test.ini"), &section, false));
    return ToPairs(map);
}

} // namespace

// The rows fix these rules: keys become upper case, section names match in any case but blanks
// inside the brackets count, a repeated key takes its last value, and the last line needs no
// newline. Paired quotes are removed, while a lone quote stays as the value.
TEST(IniFileConfigurationReaderTest, Grammar)
{
    const struct
    {
        const char* m_content;
        Pairs m_expected;
    } cases[] = {
        { "[Driver]\nLogLevel = 4 ; the level\n", { { "LOGLEVEL", "4" } } },
        { "[Driver]\na='x y'\nb=\"q\"\nc=\nd='\ne = ''\n", { { "A", "x y" }, { "B", "q" }, { "C", "" }, { "D", "'" }, { "E", "" } } },
        { "[driver]\nK=1\n", { { "K", "1" } } },
        { "[ Driver ]\nK=1\n", {} },
        { "K=0\n[Driver]\nJ=1\n[Other]\nL=2\n", { { "J", "1" } } },
        { "[Driver]\nK=1\nk=2\n", { { "K", "2" } } },
        { "[Driver]\r\nK=1\r\n", { { "K", "1" } } },
        { "# comment\n\n  \t \n[Driver]\n  K  =  v w  # comment\nlast=end", { { "K", "v w" }, { "LAST", "end" } } },
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_expected, ReadDriverSection(dir, c.m_content)) << c.m_content;
    }
}

TEST(IniFileConfigurationReaderTest, KeysKeepTheirCaseOnlyWhenAsked)
{
    TempDir dir;
    // The extra parentheses keep the commas of the brace list from being taken as macro argument
    // separators.
    EXPECT_EQ((Pairs{ { "LogLevel", "4" } }), ReadDriverSection(dir, "[Driver]\nLogLevel=4\n", true));
}

TEST(IniFileConfigurationReaderTest, ALineInErrorNamesTheFileAndItsLineCountedFromZero)
{
    const struct
    {
        const char* m_content;
        const char* m_line;
    } cases[] = {
        { "[Driver]\nK='a;b'\n", "1" },
        { "[Driver]\nK=\"a#b\"\n", "1" },
        { "[Driver]\nK='abc\n", "1" },
        { "[Driver]\nK='ab'c'\n", "1" },
        { "[Driver]\nJ=1\n=v\n", "2" },
        { "[Driver]\nno equals sign\n", "1" },
        { "lonely\n", "0" },
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        WriteAll(dir / "bad.ini", c.m_content);
        IniFileConfigurationReader::ConfigurationMap map;
        // An entry put in beforehand shows whether a failed load clears or changes the map.
        map[orvex_wstring("KEPT")] = orvex_wstring("yes");
        const orvex_wstring section("Driver");
        const auto raised = Capture([&] {
            IniFileConfigurationReader(false).LoadConfiguration(map, orvex_wstring(dir.Path()), orvex_wstring("bad.ini"), &section, false);
        });
        EXPECT_EQ("IniParseError", raised.m_key) << c.m_content;
        EXPECT_EQ((std::vector<std::string>{ dir.Path() + "/bad.ini", c.m_line }), raised.m_parameters) << c.m_content;
        // The one-section form leaves the map as it was.
        EXPECT_EQ((Pairs{ { "KEPT", "yes" } }), ToPairs(map));
    }
}

TEST(IniFileConfigurationReaderTest, PairsBeforeTheBadLineStayInTheSections)
{
    TempDir dir;
    WriteAll(dir / "bad.ini", "top=0\n[Driver]\nA=1\nbroken\nB=2\n");
    IniFileConfigurationReader::SectionMap sections;
    // A null filter loads every section, and the error surfaces only after the earlier pairs have
    // been stored.
    EXPECT_THROW(ConfigurationReader(false).LoadConfiguration(sections, orvex_wstring(dir.Path()), orvex_wstring("bad.ini"), nullptr),
        ErrorException);
    // The size must be checked before the lookups below, because operator[] would insert a missing
    // section. "B=2" follows the broken line and is not read.
    ASSERT_EQ(2u, sections.size());
    EXPECT_EQ((Pairs{ { "TOP", "0" } }), ToPairs(sections[orvex_wstring()]));
    EXPECT_EQ((Pairs{ { "A", "1" } }), ToPairs(sections[orvex_wstring("DRIVER")]));
}

TEST(IniFileConfigurationReaderTest, WithoutASectionNameThePairsBeforeTheFirstHeaderAreRead)
{
    TempDir dir;
    WriteAll(dir / "test.ini", "Top = 1\n[Driver]\nK=2\n");
    IniFileConfigurationReader::ConfigurationMap map;
    // With a null section name the single map receives only the pairs above the first header, so K
    // is left out.
    ASSERT_TRUE(IniFileConfigurationReader(false).LoadConfiguration(map, orvex_wstring(dir.Path()), orvex_wstring("test.ini"), nullptr, false));
    EXPECT_EQ((Pairs{ { "TOP", "1" } }), ToPairs(map));
}

TEST(IniFileConfigurationReaderTest, TextBeyondAsciiWaitsForTheApplicationEncoding)
{
    // An earlier test in the same process may have set the encoding, so the marker is reset before
    // the reader meets the two non-ASCII bytes.
    Impl::ResetAppCharEncodingMarker();
    TempDir dir;
    WriteAll(dir / "test.ini", "[Driver]\nA=1\nB=caf\xC3\xA9\n");
    IniFileConfigurationReader reader(false);
    IniFileConfigurationReader::SectionMap sections;
    const orvex_wstring filter("Driver");
    EXPECT_THROW(reader.LoadConfiguration(sections, orvex_wstring(dir.Path()), orvex_wstring("test.ini"), &filter), ErrorException);
    EXPECT_TRUE(reader.StoppedBeforeAppEncoding());

    // The variable has to be in place before the initialization that follows. The same reader then
    // succeeds, and its stopped flag goes back to false.
    ScopedEnv encoding("ORVEX_APP_ANSI_ENCODING", "UTF-8");
    orvex_wstring::InitializeAppCharEncoding();
    // A fresh map, so pairs left from the failed attempt cannot satisfy the check.
    IniFileConfigurationReader::SectionMap again;
    EXPECT_TRUE(reader.LoadConfiguration(again, orvex_wstring(dir.Path()), orvex_wstring("test.ini"), &filter));
    EXPECT_FALSE(reader.StoppedBeforeAppEncoding());
    EXPECT_EQ("caf\xC3\xA9", again[filter][orvex_wstring("B")].GetAsUTF8());
    Impl::ResetAppCharEncodingMarker();
}

TEST(IniFileConfigurationReaderTest, CandidatesInOrderDirectoryHomeEtc)
{
    TempDir cwd;
    TempDir home;
    TempDir elsewhere;
    ScopedCwd inCwd(cwd.Path());
    ScopedEnv homeEnv("HOME", home.Path().c_str());
    IniFileConfigurationReader reader(false);
    const orvex_wstring name("orvex-candidates-test.ini");

    // Files are added below from the lowest priority to the highest, so each new one must win over
    // those already present.
    EXPECT_FALSE(reader.OpenIniFile(orvex_wstring(), name));
    // The home candidate carries a leading dot. An empty file is enough, as it is only opened.
    WriteAll(home / ".orvex-candidates-test.ini", "");
    EXPECT_EQ(home.Path() + "/.orvex-candidates-test.ini", reader.OpenIniFile(orvex_wstring(), name)->GetName().GetAsUTF8());
    EXPECT_EQ(home.Path() + "/.orvex-candidates-test.ini", reader.OpenIniFile(orvex_wstring("$HOME"), name)->GetName().GetAsUTF8());
    WriteAll(cwd / "orvex-candidates-test.ini", "");
    EXPECT_EQ("./orvex-candidates-test.ini", reader.OpenIniFile(orvex_wstring(), name)->GetName().GetAsUTF8());
    WriteAll(elsewhere / "orvex-candidates-test.ini", "");
    // The directory is joined with a slash without tidying, so its own trailing slash gives "//".
    EXPECT_EQ(elsewhere.Path() + "//orvex-candidates-test.ini",
        reader.OpenIniFile(orvex_wstring(elsewhere.Path() + "/"), name)->GetName().GetAsUTF8());
    // A directory of that name is no file: the next candidate follows.
    mkdir((elsewhere / "dir.ini").c_str(), 0700);
    WriteAll(home / ".dir.ini", "");
    EXPECT_EQ(home.Path() + "/.dir.ini", reader.OpenIniFile(orvex_wstring(elsewhere.Path()), orvex_wstring("dir.ini"))->GetName().GetAsUTF8());
}

TEST(IniFileConfigurationReaderTest, WithoutHomeOnlyTheHomeCandidateIsSkipped)
{
    TempDir cwd;
    ScopedCwd inCwd(cwd.Path());
    // The cast gives both list elements the type const char*, without which the loop's list type
    // could not be deduced.
    for (const char* home : { static_cast<const char*>(nullptr), "" })
    {
        ScopedEnv homeEnv("HOME", home);
        IniFileConfigurationReader reader(false);
        EXPECT_FALSE(reader.OpenIniFile(orvex_wstring(), orvex_wstring("orvex-no-such-file.ini")));
        EXPECT_FALSE(reader.OpenIniFile(orvex_wstring("$HOME"), orvex_wstring("orvex-no-such-file.ini")));
        WriteAll(cwd / "here.ini", "[Driver]\nK=1\n");
        EXPECT_TRUE(reader.OpenIniFile(orvex_wstring(), orvex_wstring("here.ini")));

        // The search goes on to /etc (a file every system has, read as pairs before any header).
        if (!PlatformTest::Exists("/etc/os-release"))
        {
            continue;
        }
        IniFileConfigurationReader::ConfigurationMap map;
        // The working directory holds no such file, so finding it proves that a missing home does
        // not end the search.
        EXPECT_TRUE(reader.LoadConfiguration(map, orvex_wstring(), orvex_wstring("os-release"), nullptr, false));
        EXPECT_EQ(1u, map.count(orvex_wstring("ID")));
        EXPECT_TRUE(reader.OpenIniFile(orvex_wstring("$ETC"), orvex_wstring("os-release")));
    }
}
