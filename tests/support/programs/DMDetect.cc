// Driver-manager detection inside a program linked with a real driver manager: unixODBC
// (ORVEX_EXPECT_UNIXODBC) or iODBC (ORVEX_EXPECT_IODBC).
#include <gtest/gtest.h>

#include <sql.h>

#include <string>
#include <vector>

#include "../SettingsTestSupport.h"
#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/OrvexSettingReader.h"

using namespace Orvex::Support;

namespace {

// Keeps the manager a dependency of the program, whatever the linker's defaults.
SQLRETURN (*volatile g_keepManager)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*) = &SQLAllocHandle;

#if defined(ORVEX_EXPECT_UNIXODBC)
#define DM_SUITE(name) DMDetectUnixODBC##name
const std::string& s_expectedName = UNIXODBC_NAME;
const EncodingType s_expectedEncoding = ENC_UTF16_LE;
const std::vector<std::string>& s_expectedLibs = UNIXODBC_ODBCINSTLIB_VECTOR;
#elif defined(ORVEX_EXPECT_IODBC)
#define DM_SUITE(name) DMDetectIODBC##name
const std::string& s_expectedName = IODBC_NAME;
const EncodingType s_expectedEncoding = ENC_UTF32_LE;
const std::vector<std::string>& s_expectedLibs = IODBC_ODBCINSTLIB_VECTOR;
#else
#error "Name the driver manager this program is linked with"
#endif

class DM_SUITE(Test) : public SettingsTest::SettingsFixture
{
protected:
    void TearDown() override
    {
        DMCharacteristicsSingleton::DestroyInstance();
        SettingsFixture::TearDown();
    }
};

} // namespace

TEST_F(DM_SUITE(Test), ProbesFindTheManagerAndItsEncoding)
{
    ASSERT_TRUE(nullptr != g_keepManager);
    SettingsTest::TraceCapture trace;
    const DMCharacteristics manager;
    EXPECT_EQ(s_expectedName, manager.GetName());
    EXPECT_EQ(s_expectedEncoding, manager.GetEncoding());
    EXPECT_EQ(s_expectedLibs, manager.GetODBCInstLibs());
#if defined(ORVEX_EXPECT_UNIXODBC)
    EXPECT_EQ(UNIXODBC_VERSION_NEW, manager.GetVersion());
    EXPECT_TRUE(trace.Contains("Driver manager ODBCInstLibs: { libodbcinst.so, libodbcinst.so.2 }"));
    EXPECT_TRUE(trace.Contains("DM was resolved as UnixODBC, but SQLDriverLoad was not called (Not exported!)"));
#else
    // The manager's own version text.
    EXPECT_FALSE(manager.GetVersion().empty());
    EXPECT_NE(VERSION_UNKNOWN, manager.GetVersion());
    EXPECT_TRUE(trace.Contains("iodbc_version is present."));
#endif
}

TEST_F(DM_SUITE(Test), DerivedSettingsFollowTheDetectedManager)
{
    DMCharacteristicsSingleton::GetInstance();
    EXPECT_EQ(s_expectedEncoding, OrvexSettingReader::GetDriverManagerEncoding());
    EXPECT_EQ(s_expectedLibs, OrvexSettingReader::GetODBCInstLibs());
    // The setting still wins over the manager.
    OrvexSettingReader::SetSetting("DRIVERMANAGERENCODING", "UTF-8", true);
    EXPECT_EQ(ENC_UTF8, OrvexSettingReader::GetDriverManagerEncoding());
}

TEST_F(DM_SUITE(Test), OverrideWinsOverTheManagerInTheProcess)
{
#if defined(ORVEX_EXPECT_UNIXODBC)
    OrvexSettingReader::SetSetting("OverrideDM", "iodbc", true);
    const DMCharacteristics manager;
    EXPECT_EQ(IODBC_NAME, manager.GetName());
    EXPECT_EQ(ENC_UTF32_LE, manager.GetEncoding());
#else
    OrvexSettingReader::SetSetting("OverrideDM", "UNIXODBC-old", true);
    const DMCharacteristics manager;
    EXPECT_EQ(UNIXODBC_NAME, manager.GetName());
    EXPECT_EQ(UNIXODBC_VERSION_OLD, manager.GetVersion());
    EXPECT_EQ(ENC_UTF16_LE, manager.GetEncoding());
#endif
}
