// The driver and connection loggers: reconfiguration from the connection's logging keys, file
// names, rotation and the line filter.
#include "CoreTestSupport.h"

#include "DriverSupport/Core/DSLogger.h"
#include "DriverSupport/Core/DSLoggerFactory.h"
#include "Support/ErrorException.h"
#include "Support/Platform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <thread>

using namespace Orvex::DriverSupport;
using DsCoreTest::Settings;
using DsCoreTest::W;
using Orvex::Support::LogLevel;
using Orvex::Support::orvex_wstring;

namespace {

const char* const NS = "Orvex::DriverSupport";

// A file that can't be opened gives an empty string, not an error. A check that some text is
// absent would then pass by itself, so pair it with one for text that must be there.
std::string Slurp(const std::filesystem::path& in_path)
{
    std::ifstream in(in_path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts the regular files directly in the folder and doesn't descend into subfolders. A missing
// folder makes directory_iterator throw.
std::size_t FileCount(const std::filesystem::path& in_dir)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(in_dir))
    {
        count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
}

// Calls LogLine directly, without the level check that the logging macros make first, so a test
// can hand over levels the macros would not let through.
void WriteLine(DSLogger& io_logger, LogLevel in_level, const char* in_namespace, const char* in_format, ...)
{
    va_list args;
    // LogLine takes an already started argument list, so va_start and va_end have to frame the
    // call within this function.
    va_start(args, in_format);
    io_logger.LogLine(in_level, in_namespace, "LoggerTest", "WriteLine", in_format, args);
    va_end(args);
}

// Names match in any case and with or without the "LOG_" prefix. Numbers outside the range are
// clamped, 9 to LOG_TRACE and -3 to LOG_OFF, while unknown or empty text turns logging off.
TEST(DSLoggerTest, LevelsFromTheConnectionSettings)
{
    const std::pair<const char*, LogLevel> cases[] = {
        {"log_debug", Orvex::Support::LOG_DEBUG}, {"DEBUG", Orvex::Support::LOG_DEBUG}, {"5", Orvex::Support::LOG_DEBUG},
        {"LOG_TRACE", Orvex::Support::LOG_TRACE}, {"warning", Orvex::Support::LOG_WARNING}, {"lots", Orvex::Support::LOG_OFF},
        {"9", Orvex::Support::LOG_TRACE},        {"-3", Orvex::Support::LOG_OFF},           {"", Orvex::Support::LOG_OFF},
    };
    const std::filesystem::path dir = DsCoreTest::ScratchDir("levels");
    for (const auto& c : cases)
    {
        // A new logger for each case keeps the level of the previous case from hiding a setting
        // that had no effect.
        DSLogger logger(W("levels.log"));
        logger.UpdateLoggingConfigs(Settings({{"LogLevel", c.first}, {"LogPath", dir.string()}}));
        EXPECT_EQ(c.second, logger.GetLogLevel()) << c.first;
    }
}

// LogLevel acts as the switch for the whole update: without it the path and file count are ignored
// too, and the logger keeps its earlier state.
TEST(DSLoggerTest, NothingChangesWithoutLogLevel)
{
    const std::filesystem::path dir = DsCoreTest::ScratchDir("nolevel");
    DSLogger logger(W("conn.log"));
    const orvex_wstring before = logger.GetLogFilePath();
    const LogLevel level = logger.GetLogLevel();
    logger.UpdateLoggingConfigs(Settings({{"LogPath", dir.string()}, {"LogFileCount", "3"}}));
    EXPECT_EQ(before, logger.GetLogFilePath());
    EXPECT_EQ(level, logger.GetLogLevel());
}

TEST(DSLoggerTest, FolderAndPrefix)
{
    Orvex::Support::Platform* platform = Orvex::Support::Platform::InitializePlatform(false, Orvex::Support::Platform::ODBC);
    // The expected prefix is the user name and process id, each followed by an underscore. It is
    // read from the platform object, so the test fits whichever account and process run it.
    const std::string prefix =
        platform->GetCurrentUserName().GetAsUTF8() + "_" + platform->GetDriverProcessId().GetAsUTF8() + "_";
    const std::filesystem::path dir = DsCoreTest::ScratchDir("folder");
    DSLogger logger(W("conn_7.log"));

    logger.UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", dir.string()}}));
    EXPECT_EQ(W(dir.string() + "/conn_7.log"), logger.GetLogFilePath());
    // A folder that already ends in a slash must not get a second one.
    logger.UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", dir.string() + "/"}}));
    EXPECT_EQ(W(dir.string() + "/conn_7.log"), logger.GetLogFilePath());
    // An empty folder means the current directory, written as "./" in front of the file name.
    logger.UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", ""}}));
    EXPECT_EQ(W("./conn_7.log"), logger.GetLogFilePath());

    // "yes" and "1" both switch the prefix on and "n" switches it off. The same logger is reused,
    // so the last step also shows that a prefix set earlier is removed again.
    logger.UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", dir.string()}, {"UseLogPrefix", "yes"}}));
    EXPECT_EQ(W(dir.string() + "/" + prefix + "conn_7.log"), logger.GetLogFilePath());
    logger.UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", dir.string()}, {"UseLogPrefix", "1"}}));
    EXPECT_EQ(W(dir.string() + "/" + prefix + "conn_7.log"), logger.GetLogFilePath());
    logger.UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", dir.string()}, {"UseLogPrefix", "n"}}));
    EXPECT_EQ(W(dir.string() + "/conn_7.log"), logger.GetLogFilePath());
    // Pairs with InitializePlatform at the start of the test, and comes after the last use of the
    // platform object.
    Orvex::Support::Platform::UninitializePlatform();
}

TEST(DSLoggerTest, NewFileGetsTheProductLinesAndOwnerOnlyMode)
{
    const std::filesystem::path dir = DsCoreTest::ScratchDir("product");
    DSLogger logger(W("prod.log"));
    logger.UpdateLoggingConfigs(Settings({{"LogLevel", "debug"}, {"LogPath", dir.string()}}));
    INFO_LOG(&logger, NS, "LoggerTest", "Test", "after %d", 1);
    // The logger is still open here, so its lines must have reached the file by the time the
    // logging call returns.
    const std::string text = Slurp(dir / "prod.log");
    EXPECT_NE(std::string::npos, text.find("Vendor name: ")) << text;
    EXPECT_NE(std::string::npos, text.find("Driver is read-only")) << text;
    EXPECT_NE(std::string::npos, text.find("after 1")) << text;
    struct stat info;
    ASSERT_EQ(0, stat((dir / "prod.log").c_str(), &info));
    // The mask removes the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for group and others.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
}

// LogLine itself checks only that the level is in range: 0 and 7 are dropped, while 6 is written
// although the logger is set to info. The comparison with the configured level happens before
// LogLine, which is why the DEBUG_LOG line is missing.
TEST(DSLoggerTest, LineFilter)
{
    const std::filesystem::path dir = DsCoreTest::ScratchDir("filter");
    DSLogger logger(W("filter.log"));
    logger.UpdateLoggingConfigs(Settings({{"LogLevel", "info"}, {"LogPath", dir.string()}}));
    WriteLine(logger, Orvex::Support::LOG_OFF, NS, "level zero");
    WriteLine(logger, static_cast<LogLevel>(7), NS, "level seven");
    WriteLine(logger, Orvex::Support::LOG_TRACE, NS, "level six %s", "kept");
    DEBUG_LOG(&logger, NS, "LoggerTest", "Test", "below the level");
    const std::string text = Slurp(dir / "filter.log");
    EXPECT_EQ(std::string::npos, text.find("level zero"));
    EXPECT_EQ(std::string::npos, text.find("level seven"));
    EXPECT_EQ(std::string::npos, text.find("below the level"));
    EXPECT_NE(std::string::npos, text.find("level six kept"));
}

TEST(DSLoggerTest, RotationBySizeAndCount)
{
    // The count and size are the raw setting texts; m_files is the expected number of files, the
    // current one included.
    struct Case
    {
        const char* m_count;
        const char* m_size;
        std::size_t m_files;
    };
    // 60 KiB of lines: with 1 KiB files the count decides how many files remain.
    const Case cases[] = {
        {"3", "1K", 3}, {"0", "1K", 50}, {"", "1 kb", 50}, {"many", "1024", 50}, {"2", "-1", 1},
    };
    // Each line has at least 125 characters, so 512 lines make 64000 bytes or more, enough for
    // over 60 files of 1 KiB. The counts "0", "" and "many" fall back to 50 and that limit is
    // reached. A size of "-1" turns rotation off, leaving one file despite a count of 2.
    for (const Case& c : cases)
    {
        // The count text differs between the cases, so each one gets a folder of its own and no
        // files of another case are counted.
        const std::filesystem::path dir = DsCoreTest::ScratchDir(std::string("rotation") + c.m_count);
        {
            // The inner block destroys the logger before the files are counted and read.
            DSLogger logger(W("rot.log"));
            logger.UpdateLoggingConfigs(Settings({{"LogLevel", "info"}, {"LogPath", dir.string()},
                                                  {"LogFileCount", c.m_count}, {"LogFileSize", c.m_size}}));
            const std::string payload(120, 'x');
            for (int i = 0; i < 512; ++i)
            {
                INFO_LOG(&logger, NS, "LoggerTest", "Rotation", "%04d %s", i, payload.c_str());
            }
        }
        EXPECT_EQ(c.m_files, FileCount(dir)) << c.m_count << " / " << c.m_size;
        EXPECT_TRUE(std::filesystem::exists(dir / "rot.log"));
        if (c.m_files > 1)
        {
            // Older files carry a number before the extension, while the newest lines stay in the
            // plain "rot.log". The last index, 511, is printed as "0511" by the "%04d" format.
            EXPECT_TRUE(std::filesystem::exists(dir / "rot.1.log"));
            EXPECT_NE(std::string::npos, Slurp(dir / "rot.log").find("0511 "));
        }
    }
}

TEST(DSLoggerTest, ReconfiguringWhileOtherThreadsLog)
{
    const std::filesystem::path dir = DsCoreTest::ScratchDir("threads");
    DSLogger logger(W("threads.log"));
    // The subfolders "a" and "b" are not created by the test, so the logger has to make them
    // itself.
    logger.UpdateLoggingConfigs(Settings({{"LogLevel", "info"}, {"LogPath", (dir / "a").string()}}));
    std::atomic<bool> stop(false);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
    {
        // t is captured by value because the loop changes it while the thread runs. The logger and
        // the stop flag are captured by reference and must outlive the threads, which the joins
        // below ensure.
        writers.emplace_back([&, t] {
            int i = 0;
            while (!stop.load())
            {
                INFO_LOG(&logger, NS, "LoggerTest", "Thread", "writer %d line %d", t, i++);
            }
        });
    }
    for (int round = 0; round < 20; ++round)
    {
        // Even rounds use "b" and odd ones "a". The last round is 19, so the logger ends up in
        // "a", where the final check looks.
        const char* folder = (round % 2) ? "a" : "b";
        logger.UpdateLoggingConfigs(Settings({{"LogLevel", "info"}, {"LogPath", (dir / folder).string()}}));
    }
    // Must come before the joins, as the writers loop until they see the flag and join() would
    // otherwise never return.
    stop = true;
    for (std::thread& writer : writers)
    {
        writer.join();
    }
    // Written after all writers have ended, so it goes to the final folder without competing
    // lines.
    INFO_LOG(&logger, NS, "LoggerTest", "Thread", "last line");
    EXPECT_NE(std::string::npos, Slurp(dir / "a" / "threads.log").find("last line"));
}

TEST(DSLoggerFactoryTest, LoggersAndErrorTexts)
{
    Orvex::Support::AutoPtr<DSLogger> logger = DSLoggerFactory::CreateLogger(W("made.log"));
    ASSERT_FALSE(logger.IsNull());
    // The id is set once through the factory and once on the logger itself. No result is checked;
    // the test only requires that both calls go through.
    DSLoggerFactory::SetActivityId(W("id"), logger.Get());
    logger->SetActivityId(W("id"));
    // Without a data-store driver there is no message source: a null text.
    const Orvex::Support::ErrorException error(Orvex::Support::DIAG_GENERAL_ERROR, 110, W("DSInvalidPortError"),
                                               std::vector<orvex_wstring>{W("Port")});
    EXPECT_TRUE(DSLoggerFactory::GetErrorMessageEnUS(error).IsNull());
}

} // namespace
