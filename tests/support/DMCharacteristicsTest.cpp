#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SettingsTestSupport.h"
#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/OrvexSettingReader.h"

using namespace Orvex::Support;

namespace {

const std::string s_libDir = ORVEX_SUPPORT_TEST_LIB_DIR;

// The stand-in manager library, opened without global symbols so that only the stack walk can
// find it.
class FakeManager
{
public:
    typedef int (*Callback)(void*);
    typedef int (*Caller)(Callback, void*);

    // A failed load is recorded but does not stop the constructor, so the handle may be null and
    // the destructor checks for that.
    FakeManager() : m_handle(dlopen((s_libDir + "/libfakeodbc.so.1").c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        EXPECT_NE(nullptr, m_handle) << dlerror();
    }
    ~FakeManager()
    {
        if (m_handle)
        {
            dlclose(m_handle);
        }
    }
    // A copy would close the same library handle a second time.
    FakeManager(const FakeManager&) = delete;
    FakeManager& operator=(const FakeManager&) = delete;

    // Runs in_body from inside the manager function in_entry.
    template <class Body>
    void CallFrom(const char* in_entry, Body in_body)
    {
        Caller caller = reinterpret_cast<Caller>(dlsym(m_handle, in_entry));
        ASSERT_NE(nullptr, caller);
        // The library takes a plain function pointer, and only a lambda without captures converts
        // to one. The body therefore travels as the context pointer and is cast back to its own
        // type inside. Its address stays valid because the call runs it before returning, while
        // the library's frame is still on the stack.
        caller([](void* in_context) { (*static_cast<Body*>(in_context))(); return 0; }, &in_body);
    }

private:
    void* m_handle;
};

class DMCharacteristicsTest : public SettingsTest::SettingsFixture
{
protected:
    void TearDown() override
    {
        // The shared instance outlives a test unless it is destroyed here, and the next one would
        // then see an earlier detection. It must also accept being called with nothing left, as
        // the singleton test has already destroyed its instance.
        DMCharacteristicsSingleton::DestroyInstance();
        SettingsFixture::TearDown();
    }
};

} // namespace

TEST(DMCharacteristicsNamesTest, ManagerLibraryNames)
{
    const struct
    {
        const char* m_name;
        // The name has to end in an extension, optionally with a numeric version. "libodbc.so.2"
        // passes, while "libodbc.sox" and "libodbc.2x.so" fail. Directories do not count:
        // "/x/libodbc.sox/libodbc.so" is judged by its last part.
        bool m_matches;
    } cases[] = {
        { "libodbc.so.2", true },
        { "/usr/lib/x86_64-linux-gnu/libiodbc.so.2.1.20", true },
        { "libiodbc.2.dylib", true },
        { "libodbc.a", true },
        { "/opt/LIBODBC.SO", true },
        { "/x/libodbc.sox/libodbc.so", true },
        { "libodbcinst.so.2", false },
        { "libodbc.sox", false },
        { "libodbc.2x.so", false },
        { "libodbc.", false },
        { "odbc.", false },
        { "", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_matches, DMCharacteristics::MatchDMLib(c.m_name)) << c.m_name;
    }
    EXPECT_FALSE(DMCharacteristics::MatchDMLib(nullptr));
}

TEST(DMCharacteristicsNamesTest, DiagnosticsFunctionsOfTheManager)
{
    const struct
    {
        const char* m_symbol;
        // 1 stands for a diagnostics function, 0 for another SQL function and 2 for a name that
        // decides nothing. "GetDiagRec" gives 2 because it lacks the SQL prefix.
        int m_answer;
    } cases[] = {
        { "SQLGetDiagRecW", 1 }, { "SQLGetDiagField", 1 }, { "SQLError", 1 }, { "SQLErrorW", 1 },
        { "SQLExecDirect", 0 }, { "SQLFetch", 0 }, { "GetDiagRec", 2 }, { "uodbc_get_stats", 2 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_answer, DMCharacteristics::DoNeedsDiagMessageTruncWorkaround(c.m_symbol)) << c.m_symbol;
    }
}

TEST(DMCharacteristicsNamesTest, FamilyLookupsRefuseUnknownValues)
{
    // 7 lies outside the known families, so each lookup must throw instead of falling back to some
    // default.
    const DMCharacteristics::DMInfo bad = { static_cast<DMFamily>(7), VERSION_UNKNOWN.c_str() };
    try
    {
        DMCharacteristics::GetDMEncodingType(bad);
        FAIL() << "no assertion";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(nullptr, std::strstr(e.what(), "Invalid enum value 7"));
    }
    EXPECT_THROW(bad.GetFamilyStr(), std::runtime_error);
    EXPECT_THROW(DMCharacteristics::GetDmOdbcInstLib(bad), std::runtime_error);
}

TEST_F(DMCharacteristicsTest, OverrideNamesAManagerInAnyLetterCase)
{
    const struct
    {
        const char* m_value;
        // Pointers to the library's own constants, so the table follows them if their text
        // changes.
        const std::string* m_name;
        const std::string* m_version;
        EncodingType m_encoding;
    } cases[] = {
        { "iodbc", &IODBC_NAME, &VERSION_UNKNOWN, ENC_UTF32_LE },
        { "UnixODBC", &UNIXODBC_NAME, &UNIXODBC_VERSION_NEW, ENC_UTF16_LE },
        { "uNiXoDbC-oLd", &UNIXODBC_NAME, &UNIXODBC_VERSION_OLD, ENC_UTF16_LE },
        { "ORVEX", &ORVEXDM_NAME, &VERSION_UNKNOWN, ENC_UTF8 },
        { "dddm", &DDDM_NAME, &VERSION_UNKNOWN, ENC_UTF8 },
    };
    for (const auto& c : cases)
    {
        OrvexSettingReader::SetSetting("OverrideDM", c.m_value, true);
        // Built after the setting is written, because the constructor is what reads the override.
        // A new object is needed for each row.
        const DMCharacteristics manager;
        EXPECT_EQ(*c.m_name, manager.GetName()) << c.m_value;
        EXPECT_EQ(*c.m_version, manager.GetVersion()) << c.m_value;
        EXPECT_EQ(c.m_encoding, manager.GetEncoding()) << c.m_value;
    }
    OrvexSettingReader::SetSetting("OverrideDM", "UnixODBC-Old", true);
    EXPECT_EQ(UNIXODBC_ODBCINSTLIB_VECTOR, DMCharacteristics().GetODBCInstLibs());
}

TEST_F(DMCharacteristicsTest, WithoutAnyManagerTheFallbackIsUnknownWithUtf32)
{
    // Starts before the object is built so that the messages of its constructor are captured.
    SettingsTest::TraceCapture trace;
    // Not a value of the table: ignored, and detection runs.
    OrvexSettingReader::SetSetting("OverrideDM", "DataDirect Driver Manager", true);
    EXPECT_FALSE(DMCharacteristics::GetOverrideDM().has_value());
    const DMCharacteristics manager;
    EXPECT_EQ(DRIVERMANAGER_UNKNOWN, manager.GetName());
    EXPECT_EQ(VERSION_UNKNOWN, manager.GetVersion());
    // An unknown manager is treated like iODBC for the installer libraries and the encoding,
    // though its name stays unknown.
    EXPECT_EQ(IODBC_ODBCINSTLIB_VECTOR, manager.GetODBCInstLibs());
    EXPECT_EQ(ENC_UTF32_LE, manager.GetEncoding());
    EXPECT_TRUE(trace.Contains("Ignoring invalid value for OverrideDM: DataDirect Driver Manager."));
    EXPECT_TRUE(trace.Contains("Driver manager ODBCInstLibs: { libiodbcinst.so, libiodbcinst.so.2 }"));
    EXPECT_TRUE(trace.Contains("Warning: SQLDriverLoad not exported!"));
}

TEST_F(DMCharacteristicsTest, ProbesOfOneLibrary)
{
    // Both managers' symbols: iODBC's probe comes first.
    const auto both = DMCharacteristics::CheckLibrary((s_libDir + "/libfakeprobesboth.so").c_str(), RTLD_LAZY);
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(DM_IODBC, both->family);
    // The version is a C string, so its text has to be compared rather than its address.
    EXPECT_STREQ("03.52.0000.0000", both->version);

    const auto old = DMCharacteristics::CheckLibrary((s_libDir + "/libfakeprobesold.so").c_str(), RTLD_LAZY);
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(DM_UNIXODBC, old->family);
    EXPECT_EQ(UNIXODBC_VERSION_OLD, old->version);

    // A library without a manager's symbols and a path that cannot be loaded both give an empty
    // result, not an exception.
    EXPECT_FALSE(DMCharacteristics::CheckLibrary((s_libDir + "/liborvextranslate.so").c_str(), RTLD_LAZY).has_value());
    EXPECT_FALSE(DMCharacteristics::CheckLibrary((s_libDir + "/libnotthere.so").c_str(), RTLD_LAZY).has_value());
}

TEST_F(DMCharacteristicsTest, TheStackWalkFindsAManagerAmongTheCallers)
{
    EXPECT_FALSE(DMCharacteristics::DetectDriverManager().has_value());
    FakeManager fake;
    std::optional<DMCharacteristics::DMInfo> found;
    fake.CallFrom("fake_dm_dispatch", [&] { found = DMCharacteristics::DetectDriverManager(); });
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(DM_DDDM, found->family);
    EXPECT_STREQ("07.16.0001", found->version);
}

TEST_F(DMCharacteristicsTest, DiagnosticsWorkaroundFollowsTheNearestManagerFunction)
{
    FakeManager fake;
    // Each flag starts as the opposite of what is expected, so a callback that did not run would
    // fail the test too.
    bool fromDiagnostics = true;
    bool fromExecute = false;
    bool fromOther = false;
    fake.CallFrom("SQLGetDiagRecW", [&] { fromDiagnostics = DMCharacteristics::DMCallNeedsDiagMessageTruncWorkaround(); });
    fake.CallFrom("SQLExecDirect", [&] { fromExecute = DMCharacteristics::DMCallNeedsDiagMessageTruncWorkaround(); });
    fake.CallFrom("fake_dm_dispatch", [&] { fromOther = DMCharacteristics::DMCallNeedsDiagMessageTruncWorkaround(); });
    // The sense is reversed against the name lookup: "SQLGetDiagRecW", which answers 1 there,
    // means that no workaround is needed here.
    EXPECT_FALSE(fromDiagnostics);
    EXPECT_TRUE(fromExecute);
    // No decision: true, as without any manager frame.
    EXPECT_TRUE(fromOther);
    EXPECT_TRUE(DMCharacteristics::DMCallNeedsDiagMessageTruncWorkaround());
}

TEST_F(DMCharacteristicsTest, TheSingletonDetectsOnceAcrossThreads)
{
    EXPECT_FALSE(DMCharacteristicsSingleton::IsSet());
    // Each thread writes its own element and the vector is not resized meanwhile, so the slots
    // need no lock.
    std::vector<DMCharacteristics*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        threads.emplace_back([&seen, i] { seen[i] = DMCharacteristicsSingleton::GetInstance(); });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // The set drops equal pointers, so a size of 1 means that all eight threads were given the
    // same object. It is read only after the joins, when the slots are filled.
    EXPECT_EQ(1u, std::set<DMCharacteristics*>(seen.begin(), seen.end()).size());
    EXPECT_TRUE(DMCharacteristicsSingleton::IsSet());
    DMCharacteristicsSingleton::DestroyInstance();
    EXPECT_FALSE(DMCharacteristicsSingleton::IsSet());
}
