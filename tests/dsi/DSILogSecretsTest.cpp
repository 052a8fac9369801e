/*
 * Sends the same nine log calls through five loggers of three kinds while password settings are
 * loaded, then searches their files and standard error for the password. The loggers are driven
 * through the ILogger interface alone, so one helper serves those that can write and those whose
 * path is blocked. They live in an inner block and are destroyed before any output is read back.
 */
#include "DSI/DSIFileLogger.h"
#include "DSI/DSILog.h"
#include "DSI/SharedFileLogger.h"

#include "DSILogTestSupport.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace DSILogHelpers;

namespace {

const char SECRET[] = "hunter2-Secret-Value";

// Every operation of the interface, with messages that carry no setting value.
void Exercise(ILogger& io_logger)
{
    io_logger.LogFatal("N", "C", "F", "%s", "fatal");
    io_logger.LogError("N", "C", "F", "%s", "error");
    io_logger.LogWarning("N", "C", "F", "%s", "warning");
    io_logger.LogInfo("N", "C", "F", "%s", "info");
    io_logger.LogDebug("N", "C", "F", "%s", "debug");
    io_logger.LogTrace("N", "C", "F", "%s", "trace");
    io_logger.LogFunctionEntrance("N", "C", "F");
    io_logger.Log(LOG_INFO, "N", "C", "F", "%s", "log");
    io_logger.LogError("N", "C", "F", ErrorException(DIAG_GENERAL_ERROR, DSI_ERROR, orvex_wstring("GenErr1")));
}

class DSILogSecretsTest : public LogFixture
{
};

} // namespace

TEST_F(DSILogSecretsTest, LoggersWriteNoSettingValue)
{
    Set("LogPath", m_dir.Path());
    // TRACE lets all nine calls of Exercise through; at a higher threshold the line counts below
    // would fall short.
    Set("LogLevel", "TRACE");
    Set("PWD", SECRET);
    Set("ProxyPwd", SECRET);
    { std::ofstream(m_dir / "blocker") << "x"; }
    // Capture starts before the loggers are constructed, so a message written by a constructor is
    // caught too.
    testing::internal::CaptureStderr();
    {
        DSIFileLogger file(orvex_wstring("file.log"));
        SharedFileLogger shared(orvex_wstring("shared.log"), "ctx", "|");
        DSILog stream(orvex_wstring("stream.log"));
        // One more of each whose file cannot be made (a regular file stands where its folder
        // would), which says so on stderr.
        DSIFileLogger blockedFile(orvex_wstring(m_dir / "blocker/x.log"), LOG_TRACE, "");
        DSILog blockedStream(m_dir / "blocker/y.log", LOG_TRACE, "");
        for (ILogger* logger : std::initializer_list<ILogger*>{&file, &shared, &stream, &blockedFile, &blockedStream})
        {
            Exercise(*logger);
        }
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("blocker/x.log cannot be created or written"));
    EXPECT_NE(std::string::npos, errors.find("blocker/y.log cannot be created or written"));
    EXPECT_EQ(std::string::npos, errors.find(SECRET));
    for (const char* name : {"file.log", "shared.log", "stream.log"})
    {
        const std::string text = ReadAll(m_dir / name);
        // Eight formatted calls plus the exception make nine, so the exception has to come out as
        // exactly one line.
        EXPECT_EQ(9u, Lines(text).size()) << name;
        EXPECT_EQ(std::string::npos, text.find(SECRET)) << name;
    }
}
