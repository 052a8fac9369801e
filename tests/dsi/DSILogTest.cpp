/*
 * Checks the stream logger against real files: when its stream is open, what each line looks like,
 * and what happens to paths that cannot be used. The fixture fixes the clock and the time zone, so
 * whole lines can be compared as text, with the thread ID the one part looked up at run time. Most
 * tests follow the same path: build a logger on a scratch file, change its level, name or
 * namespace, log, then read the file back.
 */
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
    // A size of -1 means that there is no file at all: a logger that is off does not even create
    // an empty one.
    EXPECT_EQ(-1, FileSize(path));
    log.LogFatal("N", "C", "F", "dropped");

    log.SetLogLevel(LOG_INFO);
    EXPECT_TRUE(log.IsStreamOpen());
    log.LogInfo("Orvex::ODBC", "Statement", "SQLFetch", "rows %d, %s", 3, "100%");
    log.LogDebug("N", "C", "F", "dropped");
    // LOG_OFF is a threshold and not a level to log at, so a call that passes it is dropped even
    // while the stream is open.
    log.Log(LOG_OFF, "N", "C", "F", "never");
    // The percent sign in the namespace must reach the file unchanged, which shows that the prefix
    // is not treated as part of the format.
    log.Log(LOG_WARNING, "N%", "C", "F", "w");
    // Function entrance counts as TRACE, so it is dropped at LOG_INFO here and written once the
    // level is raised below.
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
    // Levels may be given as numbers; 3 stands for LOG_WARNING, as the check below confirms.
    Set("LogLevel", "3");
    Set("LogNamespace", "Orvex::Vantu");
    DSILog log{orvex_wstring("set.log")};
    EXPECT_EQ(LOG_WARNING, log.GetLogLevel());
    EXPECT_TRUE(log.IsStreamOpen());
    log.LogError("Orvex::ODBC", "C", "F", "dropped");
    log.LogError("Orvex::Vantu::Core", "C", "F", "kept");
    // An empty namespace switches the filter off, so the file ends with two lines: the one kept by
    // its prefix and the one logged after this call.
    log.SetLogNamespace("");
    log.LogError("Orvex::ODBC", "C", "F", "now kept");
    EXPECT_EQ(2u, Lines(ReadAll(m_dir / "set.log")).size());

    EXPECT_THROW(DSILog(std::string(), LOG_INFO, ""), std::runtime_error);
    EXPECT_THROW(DSILog(orvex_wstring("")), std::runtime_error);
}

TEST_F(DSILogTest, MissingFoldersAreMadeAndAnUnopenableFileLogsNothing)
{
    // The folders of the path are made, for their owner alone.
    const std::string deep = m_dir / "missing/dir/e.log";
    {
        DSILog log(deep, LOG_ERROR, "");
        EXPECT_TRUE(log.IsStreamOpen());
        log.LogError("N", "C", "F", "kept %d", 1);
    }
    EXPECT_EQ("Dec 14 22:19:03 ERROR " + ThreadId() + " N::C::F: kept 1\n", ReadAll(deep));
    for (const char* folder : {"missing", "missing/dir"})
    {
        struct stat status;
        ASSERT_EQ(0, stat((m_dir / folder).c_str(), &status));
        EXPECT_EQ(0700u, status.st_mode & 0777u) << folder;
    }

    // A regular file where a folder should be: nothing is logged, and standard error is told so
    // once, however often the stream is tried, and is not closed.
    const std::string blocked = m_dir / "blocker/sub/e.log";
    { std::ofstream(m_dir / "blocker") << "x"; }
    testing::internal::CaptureStderr();
    {
        DSILog log(blocked, LOG_ERROR, "");
        EXPECT_FALSE(log.IsStreamOpen());
        log.LogError("N", "C", "F", "dropped %d", 1);
        log.SetLogLevel(LOG_OFF);
        log.SetLogLevel(LOG_INFO);
        log.LogError("N", "C", "F", "dropped %d", 2);
    }
    std::fputs("still open\n", stderr);
    std::fflush(stderr);
    EXPECT_EQ("[Orvex] The log file " + blocked + " cannot be created or written: nothing is logged in it.\n"
              "still open\n",
        testing::internal::GetCapturedStderr());

    // A link planted under the name is not followed.
    const std::string target = m_dir / "target";
    { std::ofstream(target) << "keep\n"; }
    // The link leads to a file that could be written, so only a refusal to follow it explains the
    // closed stream and the unchanged target.
    ASSERT_EQ(0, symlink(target.c_str(), (m_dir / "link.log").c_str()));
    testing::internal::CaptureStderr();
    {
        DSILog log(m_dir / "link.log", LOG_INFO, "");
        EXPECT_FALSE(log.IsStreamOpen());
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
