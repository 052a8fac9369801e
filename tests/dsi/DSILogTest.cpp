#include "DSI/DSILog.h"

#include "DSILogTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace DSILogHelpers;

namespace {

class DSILogTest : public LogFixture
{
};

} // namespace

TEST_F(DSILogTest, StreamOpensAndClosesWithTheLevel)
{
    const std::string path = m_dir / "s.log";
    DSILog log(path, LOG_OFF, "");
    EXPECT_FALSE(log.IsStreamOpen());
    EXPECT_EQ(-1, FileSize(path));
    log.LogFatal("N", "C", "F", "dropped");

    log.SetLogLevel(LOG_INFO);
    EXPECT_TRUE(log.IsStreamOpen());
    EXPECT_FALSE(log.IsWritingToStdErr());
    log.LogInfo("Orvex::ODBC", "Statement", "SQLFetch", "rows %d, %s", 3, "100%");
    log.LogDebug("N", "C", "F", "dropped");
    log.Log(LOG_OFF, "N", "C", "F", "never");
    log.Log(LOG_WARNING, "N%", "C", "F", "w");
    log.LogFunctionEntrance("N", "C", "F");
    log.SetLogLevel(LOG_TRACE);
    log.LogFunctionEntrance("N", "C", "F");
    log.SetLogLevel(LOG_OFF);
    EXPECT_FALSE(log.IsStreamOpen());
    log.LogFatal("N", "C", "F", "dropped");

    const std::string tid = ThreadId();
    EXPECT_EQ("Dec 14 22:19:03 INFO  " + tid + " Orvex::ODBC::Statement::SQLFetch: rows 3, 100%\n"
              "Dec 14 22:19:03 WARN  " + tid + " N%::C::F: w\n"
              "Dec 14 22:19:03 TRACE " + tid + " N::C::F: +++++ enter +++++\n",
        ReadAll(path));
    struct stat status;
    ASSERT_EQ(0, stat(path.c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777u);
}

TEST_F(DSILogTest, NamespaceAndSettings)
{
    Set("LogPath", m_dir.Path());
    Set("LogLevel", "3");
    Set("LogNamespace", "Orvex::Vantu");
    DSILog log{orvex_wstring("set.log")};
    EXPECT_EQ(LOG_WARNING, log.GetLogLevel());
    EXPECT_TRUE(log.IsStreamOpen());
    log.LogError("Orvex::ODBC", "C", "F", "dropped");
    log.LogError("Orvex::Vantu::Core", "C", "F", "kept");
    log.SetLogNamespace("");
    log.LogError("Orvex::ODBC", "C", "F", "now kept");
    EXPECT_EQ(2u, Lines(ReadAll(m_dir / "set.log")).size());

    EXPECT_THROW(DSILog(std::string(), LOG_INFO, ""), std::runtime_error);
    EXPECT_THROW(DSILog(orvex_wstring("")), std::runtime_error);
}

TEST_F(DSILogTest, UnopenableFileUsesStdErrWithoutClosingIt)
{
    const std::string blocked = m_dir / "missing/dir/e.log";
    testing::internal::CaptureStderr();
    {
        DSILog log(blocked, LOG_ERROR, "");
        EXPECT_TRUE(log.IsWritingToStdErr());
        log.LogError("N", "C", "F", "to stderr %d", 1);
        log.SetLogLevel(LOG_OFF);
        EXPECT_FALSE(log.IsStreamOpen());
    }
    std::fputs("still open\n", stderr);
    std::fflush(stderr);
    EXPECT_EQ("Dec 14 22:19:03 ERROR " + ThreadId() + " N::C::F: to stderr 1\nstill open\n",
        testing::internal::GetCapturedStderr());

    // A link planted under the name is not followed.
    const std::string target = m_dir / "target";
    { std::ofstream(target) << "keep\n"; }
    ASSERT_EQ(0, symlink(target.c_str(), (m_dir / "link.log").c_str()));
    testing::internal::CaptureStderr();
    {
        DSILog log(m_dir / "link.log", LOG_INFO, "");
        EXPECT_TRUE(log.IsWritingToStdErr());
        log.LogInfo("N", "C", "F", "x");
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("keep\n", ReadAll(target));
}

TEST_F(DSILogTest, SetFilenameReopens)
{
    DSILog log(m_dir / "a.log", LOG_INFO, "");
    log.LogInfo("N", "C", "F", "one");
    log.SetFilename(orvex_wstring(m_dir / "b.log"));
    log.LogInfo("N", "C", "F", "two");
    EXPECT_EQ(1u, Lines(ReadAll(m_dir / "a.log")).size());
    EXPECT_EQ(1u, Lines(ReadAll(m_dir / "b.log")).size());
}
