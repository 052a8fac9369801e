// Reading data-source sections through the installer library: unixODBC's libodbcinst over a
// private odbc.ini, and a stand-in library for the buffer-growth paths.

#include "SettingsTestSupport.h"

#include "Connection/ODBCIniReader.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/OrvexSettingReader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace Orvex::Support;
using Orvex::ODBC::ODBCIniReader;
using namespace SettingsTest;

namespace {

typedef Orvex::DSI::DSIConnSettingRequestMap Map;

class ODBCIniReaderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsurePlatform(); }

    void SetUp() override
    {
        // Drops a library that an earlier test may have left loaded; otherwise the name set by
        // this test would have no effect on its reads.
        ODBCIniReader::UnloadODBCInstLib();
        UseSharedOdbcIni();
    }

    void TearDown() override
    {
        ODBCIniReader::UnloadODBCInstLib();
        OrvexSettingReader::SetODBCInstLib("");
        unsetenv("FAKE_ODBCINST_FILE");
    }

    // The process already has an installer library when a driver manager is linked in.
    static bool ProcessHasInstaller() { return nullptr != dlsym(RTLD_DEFAULT, "SQLGetPrivateProfileString"); }

    static void UseUnixOdbc() { OrvexSettingReader::SetODBCInstLib("libodbcinst.so.2"); }

    static Map Read(const std::string& in_section)
    {
        Map settings;
        ODBCIniReader::GetKeyValuePairs(ODBCIniReader::ODBC_INI, W(in_section), settings, nullptr);
        return settings;
    }

    // A missing key gives "<absent>", so a failed comparison shows whether the key was lost or its
    // value was wrong.
    static std::string Value(const Map& in_map, const std::string& in_key)
    {
        auto found = in_map.find(W(in_key));
        return (found == in_map.end()) ? "<absent>" : found->second.GetWStringValue().GetAsUTF8();
    }

    MessageTest::TempDir m_dir;
};

TEST_F(ODBCIniReaderTest, ReadsASectionOfAPrivateOdbcIniThroughLibodbcinst)
{
    UseUnixOdbc();
    const Map alpha = Read("Delta");
    // Driver, Server and Port. The file writes "  Server  =  host.example " with blanks around
    // both parts, and the checks below expect them trimmed and the key found in any case.
    EXPECT_EQ(3u, alpha.size());
    EXPECT_EQ("host.example", Value(alpha, "server"));
    EXPECT_EQ("443", Value(alpha, "PORT"));
    EXPECT_EQ("No", Value(Read("ODBC"), "Trace"));
    // No such section: nothing, and no error.
    EXPECT_TRUE(Read("NoSuchSection").empty());
    // Loaded again after an unload.
    ODBCIniReader::UnloadODBCInstLib();
    EXPECT_EQ("443", Value(Read("Delta"), "Port"));
}

TEST_F(ODBCIniReaderTest, ReadsThePrivateOdbcIniThroughIODBCsInstaller)
{
    if (ProcessHasInstaller())
    {
        GTEST_SKIP() << "the test program already provides SQLGetPrivateProfileString";
    }
    void* iodbc = dlopen("libiodbcinst.so.2", RTLD_LAZY);
    if (nullptr == iodbc)
    {
        GTEST_SKIP() << "libiodbcinst.so.2 is not installed";
    }
    // The handle was only a probe for whether the library is installed; the reader opens it by
    // itself.
    dlclose(iodbc);
    OrvexSettingReader::SetODBCInstLib("libiodbcinst.so.2");
    const Map gamma = Read("Gamma");
    EXPECT_EQ("gamma.example", Value(gamma, "HOST"));
    EXPECT_EQ("444", Value(gamma, "port"));
}

// unixODBC cuts a key list that does not fit at a name's end and returns the shorter length,
// iODBC cuts inside a name and returns the full size: every key of the section is read with both.
TEST_F(ODBCIniReaderTest, KeyListsLongerThanTheFirstBufferAreReadWhole)
{
    for (const char* library : { "libodbcinst.so.2", "libiodbcinst.so.2" })
    {
        SCOPED_TRACE(library);
        void* handle = dlopen(library, RTLD_LAZY);
        if (nullptr == handle)
        {
            continue;
        }
        dlclose(handle);
        // If the process already has an installer function, only the unixODBC pass is kept, since
        // a read could not be credited to another library.
        if (ProcessHasInstaller() && 0 != std::string(library).compare("libodbcinst.so.2"))
        {
            continue;
        }
        // Each pass needs a fresh load, or the second library would never be tried.
        ODBCIniReader::UnloadODBCInstLib();
        OrvexSettingReader::SetODBCInstLib(library);
        const Map many = Read("Many");
        // 600 filler keys plus Last and Final. The last two stand at the end of the list, where a
        // cut would lose them first.
        EXPECT_EQ(602u, many.size());
        EXPECT_EQ("0", Value(many, "Filler_key_number_0000"));
        // Key names are padded to four digits, values are not.
        EXPECT_EQ("599", Value(many, "Filler_key_number_0599"));
        EXPECT_EQ("end", Value(many, "Last"));
        EXPECT_EQ("stop", Value(many, "Final"));
    }
}

TEST_F(ODBCIniReaderTest, TheFirstConfiguredLibraryWithTheFunctionIsUsed)
{
    // The names are separated by a colon and tried from the left: the first does not exist, so the
    // second has to answer.
    OrvexSettingReader::SetODBCInstLib("libnosuchinstaller.so:libodbcinst.so.2");
    EXPECT_EQ("444", Value(Read("Gamma"), "Port"));

    if (ProcessHasInstaller())
    {
        GTEST_SKIP() << "the test program already provides SQLGetPrivateProfileString";
    }
    ODBCIniReader::UnloadODBCInstLib();
    OrvexSettingReader::SetODBCInstLib("libnosuchinstaller.so");
    // The second attempt shows that a failed load is not remembered as a success: the same
    // exception comes again.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            Read("Gamma");
            FAIL() << "no installer library, yet the read succeeded";
        }
        catch (const Orvex::ODBC::ODBCInternalException& e)
        {
            EXPECT_EQ("NoSQLGetPrivateProfileString", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
        }
    }
}

#ifdef ORVEX_FAKE_ODBCINST

class FakeInstaller : public ODBCIniReaderTest
{
protected:
    // Each input line has the form section|key|value. The file lies in the fixture's own folder,
    // so tests do not share it.
    void Use(const std::string& in_lines)
    {
        setenv("FAKE_ODBCINST_FILE", m_dir.Write("fake.txt", in_lines).c_str(), 1);
        OrvexSettingReader::SetODBCInstLib(ORVEX_FAKE_ODBCINST);
        if (ProcessHasInstaller())
        {
            GTEST_SKIP() << "the test program already provides SQLGetPrivateProfileString";
        }
    }
};

TEST_F(FakeInstaller, LongKeyListsAndValuesGrowTheirBuffers)
{
    std::string lines;
    for (int i = 0; i < 600; ++i)
    {
        lines += "Big|Key" + std::to_string(i) + "|" + std::to_string(i) + "\n";
    }
    const std::string longValue(5000, 'v');
    lines += "Big|Long|" + longValue + "\n";
    // 4095 characters and a terminator make 4096, a size at which a value that just fits is easily
    // mistaken for one that was cut.
    lines += "Big|Exact|" + std::string(4095, 'e') + "\n";
    Use(lines);
    const Map big = Read("Big");
    // The 600 numbered keys plus Long and Exact.
    EXPECT_EQ(602u, big.size());
    EXPECT_EQ("599", Value(big, "Key599"));
    EXPECT_EQ(longValue, Value(big, "Long"));
    EXPECT_EQ(std::string(4095, 'e'), Value(big, "Exact"));
}

TEST_F(FakeInstaller, CaseDuplicatesMergeAndFailuresNameTheirKey)
{
    Use("Dup|Name|first\nDup|NAME|second\nDup| Padded |p\n");
    const Map dup = Read("Dup");
    // Name and NAME fall into one entry, in which the later value wins, and Padded loses its
    // blanks: three lines, two entries.
    EXPECT_EQ(2u, dup.size());
    EXPECT_EQ("second", Value(dup, "name"));
    EXPECT_EQ("p", Value(dup, "Padded"));
    try
    {
        Read("fail");
        FAIL() << "a failing key list was accepted";
    }
    catch (const Orvex::ODBC::ODBCInternalException& e)
    {
        EXPECT_EQ("SQLGetPrivateProfileStringGetKeysFailed", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
        EXPECT_EQ(2u, e.GetMessageParams().size());
    }
    // RTLD_NOLOAD gives a handle only if the library is already loaded, which proves that the
    // reader still holds it. The handle also keeps the library mapped through the unload below, so
    // that clears can still be called.
    void* fake = dlopen(ORVEX_FAKE_ODBCINST, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, fake);
    auto clears = reinterpret_cast<int (*)()>(dlsym(fake, "FakeOdbcInstClears"));
    const int before = clears();
    ODBCIniReader::UnloadODBCInstLib();
    // The unload calls the library's clearing function exactly once.
    EXPECT_EQ(before + 1, clears());
    dlclose(fake);
}

#else

TEST_F(ODBCIniReaderTest, BufferGrowth)
{
    GTEST_SKIP() << "the stand-in installer library is not built (ORVEX_FAKE_ODBCINST)";
}

#endif

} // namespace
