/*
 * Checks that several loggers can write to one file, each with its own context and level, and that
 * a file that cannot be opened does no more than print one notice. The first logger opens the file
 * from the settings, and the second is built from the first and joins it. Settings therefore have
 * to be in place before the first logger is constructed.
 */
#include "DSI/SharedFileLogger.h"

#include "DSILogTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace DSILogHelpers;

namespace {

class SharedFileLoggerTest : public LogFixture
{
};

} // namespace

TEST_F(SharedFileLoggerTest, LoggersShareOneFileWithTheirContexts)
{
    Set("LogPath", m_dir.Path());
    Set("LogFileSize", "1k");
    Set("LogFileCount", "2");
    SharedFileLogger a(orvex_wstring("shared.log"), "A", LOG_TRACE, "", "|");
    // No separator is passed here, yet the lines of B expected below use the bar given to A.
    SharedFileLogger b(a, "B", LOG_INFO, "");
    EXPECT_EQ("A", a.GetLoggerContext());
    EXPECT_EQ("B", b.GetLoggerContext());

    a.LogInfo("Orvex::ODBC", "Statement", "SQLFetch", "rows %d", 3);
    b.LogWarning("Orvex::ODBC", "C%", "F", "w%s", "!");
    // Debug is more detailed than the INFO level of B, so the line is absent from the expected
    // text although A, on the same file, would accept it.
    b.LogDebug("N", "C", "F", "dropped");
    const std::string tid = ThreadId();
    EXPECT_EQ("A|Dec 14 22:19:03|INFO |" + tid + "|Statement::SQLFetch|rows 3\n"
              "B|Dec 14 22:19:03|WARN |" + tid + "|C%::F|w!\n",
        ReadAll(m_dir / "shared.log"));

    // Rotation counts the lines of both loggers.
    const std::string filler(60, 'x');
    // Each line takes 91 bytes plus the thread id, so twelve exceed 1k, while the six of one
    // logger alone stay well below it. Rotation thus shows a shared count.
    for (int i = 0; i < 12; ++i)
    {
        ((i % 2) ? a : b).LogInfo("N", "C", "F", "%s", filler.c_str());
    }
    EXPECT_EQ((std::set<std::string>{"shared.log", "shared.1.log"}), m_dir.Entries());
    const std::string rotated = ReadAll(m_dir / "shared.1.log");
    EXPECT_NE(std::string::npos, rotated.find("\nA|"));
    EXPECT_NE(std::string::npos, rotated.find("\nB|"));
}

TEST_F(SharedFileLoggerTest, UnwritableFileLogsNothingAndSaysSoOnce)
{
    // A regular file stands where a directory is needed, so nothing can be created below it,
    // whatever rights the user has.
    const std::string blocker = m_dir / "blocker";
    { std::ofstream(blocker) << "x"; }
    Set("LogPath", blocker + "/sub");
    Set("LogLevel", "ERROR");
    SharedFileLogger logger(orvex_wstring("s.log"), "ctx", ";");
    testing::internal::CaptureStderr();
    logger.LogError("N", "C", "F", "e%d", 1);
    // The captured text must equal a single notice, so this second failure has to stay silent.
    logger.LogError("N", "C", "F", "e%d", 2);
    EXPECT_EQ("[Orvex] The log file " + blocker + "/sub/s.log cannot be created or written: nothing is logged in it.\n",
        testing::internal::GetCapturedStderr());
}
