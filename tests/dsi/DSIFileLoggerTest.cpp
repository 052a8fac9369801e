/*
 * Writes log lines through DSIFileLogger and compares the resulting files with exact expected
 * text. Some tests give the logger a full path, level and namespace; others store settings with
 * Set and pass a bare file name, which is then placed in the LogPath folder. The expected lines
 * share one fixed time, so just the thread id varies. Files are read while the logger still
 * exists, so a line has to reach its file without waiting for the logger to close. The tests also
 * cover rotation, unwritable paths, the file name prefix and concurrent writers.
 */
#include "DSI/DSIDriverLogPrefix.h"
#include "DSI/DSIFileLogger.h"
#include "DSI/DSILogLineUtilities.h"

#include "DSILogTestSupport.h"
#include "Support/ErrorException.h"
#include "Support/Platform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <thread>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace DSILogHelpers;

namespace {

class DSIFileLoggerTest : public LogFixture
{
protected:
    // Builds a full path for the constructor that takes level and namespace directly; tests that
    // set LogPath pass a bare name instead.
    orvex_wstring PathOf(const std::string& in_name) const { return orvex_wstring(m_dir / in_name); }
};

} // namespace

TEST_F(DSIFileLoggerTest, ExactLineFormat)
{
    DSIFileLogger logger(PathOf("x.log"), LOG_TRACE, "");
    // The argument "t%1" must print as it is: text inserted by %s is not read as a format again.
    // The empty namespace given to the logger lets names of any namespace through.
    logger.LogInfo("Orvex::ODBC", "Statement", "SQLFetch", "fetched %d rows of %s", 3, "t%1");
    logger.LogFunctionEntrance("Orvex::ODBC", "Statement", "SQLFetch");
    // A '%' in the names prints literally; one in the format keeps its meaning.
    logger.LogWarning("N%d", "C%s", "F%", "%d%%", 7);
    const std::string tid = ThreadId();
    // Level names are padded to five characters, which is why INFO and WARN are followed by two
    // spaces and TRACE by one.
    EXPECT_EQ("Dec 14 22:19:03.045 INFO  " + tid + " Orvex::ODBC::Statement::SQLFetch: fetched 3 rows of t%1\n"
              "Dec 14 22:19:03.045 TRACE " + tid + " Orvex::ODBC::Statement::SQLFetch: +++++ enter +++++\n"
              "Dec 14 22:19:03.045 WARN  " + tid + " N%d::C%s::F%: 7%\n",
        ReadAll(m_dir / "x.log"));
}

TEST_F(DSIFileLoggerTest, TimeStampsCarryMilliseconds)
{
    // Nanoseconds are cut to milliseconds, not rounded: 5999999 gives .005 rather than .006, and
    // 999999999 gives .999 without moving to the next second. Small values keep their leading
    // zeros.
    const struct
    {
        long m_nanos;
        const char* m_text;
    } cases[] = {{0, "Dec 14 22:19:03.000"}, {5000000, "Dec 14 22:19:03.005"}, {5999999, "Dec 14 22:19:03.005"},
        {45000000, "Dec 14 22:19:03.045"}, {999999999, "Dec 14 22:19:03.999"}};
    for (const auto& c : cases)
    {
        struct timespec now;
        now.tv_sec = FIXED_SECONDS;
        now.tv_nsec = c.m_nanos;
        // Starts with a character to show that AppendTime adds to the text and does not replace
        // it.
        std::string text = "x";
        DSILogLineUtilities::AppendTime(text, now, true);
        EXPECT_EQ(std::string("x") + c.m_text, text);
    }
    struct timespec now = {FIXED_SECONDS, 45000000};
    std::string seconds;
    DSILogLineUtilities::AppendTime(seconds, now, false);
    EXPECT_EQ("Dec 14 22:19:03", seconds);
}

TEST_F(DSIFileLoggerTest, SettingsGiveLevelNamespaceAndFolder)
{
    Set("LogPath", m_dir.Path());
    Set("LogLevel", "WARNING");
    Set("LogNamespace", "Orvex::DSI");
    DSIFileLogger logger(orvex_wstring("driver.log"));
    // Each dropped line fails one filter alone: this one is severe enough but outside the
    // namespace, the next is inside it but below WARNING. The kept line shows that the namespace
    // matches as a prefix, since Orvex::DSI::Core passes for Orvex::DSI.
    logger.LogWarning("Orvex::ODBC", "C", "F", "dropped: other namespace");
    logger.LogInfo("Orvex::DSI", "C", "F", "dropped: level");
    logger.LogError("Orvex::DSI::Core", "C", "F", "kept");
    const std::vector<std::string> lines = Lines(ReadAll(m_dir / "driver.log"));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Dec 14 22:19:03.045 ERROR " + ThreadId() + " Orvex::DSI::Core::C::F: kept", lines[0]);
}

TEST_F(DSIFileLoggerTest, LimitSettings)
{
    // Empty or unreadable text falls back to 20971520 bytes (20 * 1024 * 1024) and 50 files. Units
    // count in 1024s, so "2 MB" is 2 * 1024 * 1024 = 2097152. Zero differs between the two: a size
    // of "0" is kept, but a count of "0" becomes 50.
    const struct
    {
        const char* m_size;
        std::uint32_t m_bytes;
        const char* m_count;
        std::uint32_t m_files;
    } cases[] = {{"", 20971520, "", 50}, {"1k", 1024, "0", 50}, {"0", 0, "3", 3}, {"2 MB", 2097152, "1", 1},
        {"junk", 20971520, "junk", 50}};
    for (const auto& c : cases)
    {
        Set("LogFileSize", c.m_size);
        Set("LogFileCount", c.m_count);
        EXPECT_EQ(c.m_bytes, DSIFileLogger::GetMaxFileSizeSetting()) << c.m_size;
        EXPECT_EQ(c.m_files, DSIFileLogger::GetMaxFileCountSetting()) << c.m_count;
    }
}

TEST_F(DSIFileLoggerTest, RotatesBySizeAndCount)
{
    Set("LogPath", m_dir.Path());
    Set("LogLevel", "TRACE");
    Set("LogFileSize", "1k");
    Set("LogFileCount", "3");
    DSIFileLogger logger(orvex_wstring("rot.log"));
    const std::string filler(40, 'a');
    // The lines have equal length. With a five-digit thread id each takes 87 bytes, so the twelfth
    // brings a file to 1044 and closes it; 60 lines then fill five files, and the oldest are
    // deleted.
    for (int i = 0; i < 60; ++i)
    {
        logger.LogInfo("N", "C", "F", "%04d %s", i, filler.c_str());
    }
    // The count of 3 includes the file being written, which leaves room for two rotated ones.
    EXPECT_EQ((std::set<std::string>{"rot.log", "rot.1.log", "rot.2.log"}), m_dir.Entries());
    // Adds one for the newline that Lines strips.
    const long lineLength = static_cast<long>(Lines(ReadAll(m_dir / "rot.1.log")).front().size() + 1);
    for (const char* rotated : {"rot.1.log", "rot.2.log"})
    {
        // A file is rotated once a line has brought it to the limit, so it ends at 1024 bytes or
        // more, but by less than one line.
        const long size = FileSize(m_dir / rotated);
        EXPECT_GE(size, 1024) << rotated;
        EXPECT_LT(size, 1024 + lineLength) << rotated;
    }
    // Oldest to newest, rot.2.log, rot.1.log and rot.log hold consecutive lines ending with the last
    // one. rot.log may be empty when the last line filled rot.1.log (the line length follows the
    // prefix, which differs between machines).
    std::vector<int> numbers;
    for (const char* name : {"rot.2.log", "rot.1.log", "rot.log"})
    {
        for (const std::string& line : Lines(ReadAll(m_dir / name)))
        {
            // The first ": " in a line ends the function name, since the colons in the time and in
            // "::" have no space after them. The four digits behind it are the line number.
            numbers.push_back(std::atoi(line.substr(line.find(": ") + 2, 4).c_str()));
        }
    }
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(59, numbers.back());
    // A gap or a repeat here would mean that a line was lost or written twice at a rotation.
    for (std::size_t i = 1; i < numbers.size(); ++i)
    {
        EXPECT_EQ(numbers[i - 1] + 1, numbers[i]) << i;
    }
}

TEST_F(DSIFileLoggerTest, SizeZeroNeverRotates)
{
    // A size of 0 switches rotation off even though a count of 2 is given. Each message is 100
    // digits wide, so the file grows past 10000 bytes.
    DSIFileLogger logger(PathOf("Y.log"), LOG_INFO, "", 0, 2);
    for (int i = 0; i < 100; ++i)
    {
        logger.LogInfo("N", "C", "F", "%0100d", i);
    }
    EXPECT_EQ((std::set<std::string>{"Y.log"}), m_dir.Entries());
    EXPECT_EQ(100u, Lines(ReadAll(m_dir / "Y.log")).size());
    // A count of 0 passed directly is an error, unlike the LogFileCount setting, where "0" falls
    // back to the default.
    EXPECT_THROW(DSIFileLogger(PathOf("Z.log"), LOG_INFO, "", 1024, 0), ErrorException);
}

TEST_F(DSIFileLoggerTest, MissingFoldersAreMadeAndAnUnwritablePathLogsNothingUntilItRecovers)
{
    // Missing folders are made, for their owner alone.
    {
        DSIFileLogger made(orvex_wstring(m_dir / "new/logs/d.log"), LOG_INFO, "");
        made.LogInfo("N", "C", "F", "made");
    }
    EXPECT_EQ(1u, Lines(ReadAll(m_dir / "new/logs/d.log")).size());
    struct stat status;
    ASSERT_EQ(0, stat((m_dir / "new/logs").c_str(), &status));
    // The mask removes the file type bits, leaving the permissions alone.
    EXPECT_EQ(0700u, status.st_mode & 0777u);

    // A regular file where the log folder should be: nothing can be created below it, nothing is
    // logged, and standard error is told so once.
    const std::string blocker = m_dir / "blocker";
    { std::ofstream(blocker) << "x"; }
    DSIFileLogger logger(orvex_wstring(blocker + "/logs/d.log"), LOG_INFO, "");
    // Capturing starts after construction, so the notice is expected from the first log call.
    // Building a logger on an impossible path does not throw.
    testing::internal::CaptureStderr();
    logger.LogInfo("N", "C", "F", "first %d", 1);
    logger.LogError("N", "C", "F", "second %s", "line");
    const std::string captured = testing::internal::GetCapturedStderr();
    EXPECT_EQ("[Orvex] The log file " + blocker + "/logs/d.log cannot be created or written: nothing is logged in it.\n",
        captured);

    // Once the path can be written, the next line goes to the file.
    ASSERT_EQ(0, unlink(blocker.c_str()));
    // Just the blocker becomes a folder; the logger has to make "logs" below it by itself. The two
    // earlier lines are dropped, not held back, so the file will contain the third alone.
    ASSERT_EQ(0, mkdir(blocker.c_str(), 0700));
    testing::internal::CaptureStderr();
    logger.LogInfo("N", "C", "F", "third");
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ("Dec 14 22:19:03.045 INFO  " + ThreadId() + " N::C::F: third\n", ReadAll(blocker + "/logs/d.log"));

    // SetFilename moves the next line to another file.
    logger.SetFilename(PathOf("moved.log"));
    logger.LogInfo("N", "C", "F", "fourth");
    EXPECT_EQ(1u, Lines(ReadAll(m_dir / "moved.log")).size());
}

TEST_F(DSIFileLoggerTest, DriverLogNameCarriesUserAndProcess)
{
    // The prefix contains the user name, which the test reads from the platform, so the platform
    // stays initialized until the end.
    Platform* platform = Platform::InitializePlatform(false, Platform::ODBC);
    ASSERT_NE(nullptr, platform);
    const std::string expectedPrefix =
        platform->GetCurrentUserName().GetAsUTF8() + "_" + std::to_string(static_cast<long long>(getpid())) + "_";
    Set("LogPath", m_dir.Path());
    Set("LogLevel", "INFO");

    // Unset, the setting is on.
    DSIDriverLogPrefix::SetDriverLogPrefix(orvex_wstring());
    // An empty prefix means it has not been built yet, so the next request builds it from user and
    // process: user "ann" in process 1234 gives "ann_1234_driver.log".
    EXPECT_TRUE(DSIDriverLogPrefix::IsLogPrefixOn());
    EXPECT_EQ(expectedPrefix + "driver.log", DSIDriverLogPrefix::GetDriverLogFileName().GetAsUTF8());
    {
        DSIFileLogger logger(DSIDriverLogPrefix::GetDriverLogFileName());
        logger.LogInfo("N", "C", "F", "hello");
    }
    EXPECT_EQ((std::set<std::string>{expectedPrefix + "driver.log"}), m_dir.Entries());

    // Kept once built; switched off, a cleared prefix stays empty.
    Set("UseLogPrefix", "false");
    // Switching the setting off does not discard a prefix that was already built; it takes effect
    // after the prefix is cleared.
    EXPECT_EQ(expectedPrefix, DSIDriverLogPrefix::GetDriverLogPrefix().GetAsUTF8());
    DSIDriverLogPrefix::SetDriverLogPrefix(orvex_wstring());
    EXPECT_FALSE(DSIDriverLogPrefix::IsLogPrefixOn());
    EXPECT_EQ("driver.log", DSIDriverLogPrefix::GetDriverLogFileName().GetAsUTF8());
    Set("UseLogPrefix", "TRUE");
    EXPECT_TRUE(DSIDriverLogPrefix::IsLogPrefixOn());
    DSIDriverLogPrefix::SetDriverLogPrefix(orvex_wstring("custom_"));
    EXPECT_EQ("custom_driver.log", DSIDriverLogPrefix::GetDriverLogFileName().GetAsUTF8());

    // The prefix is static and outlives this test, so it is cleared to keep "custom_" out of later
    // ones.
    DSIDriverLogPrefix::SetDriverLogPrefix(orvex_wstring());
    Platform::UninitializePlatform();
}

TEST_F(DSIFileLoggerTest, ConcurrentLinesStayWhole)
{
    DSIFileLogger logger(PathOf("mt.log"), LOG_INFO, "");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // t is captured by value because the loop changes it while the threads run. The logger is
        // captured by reference, which holds because the threads are joined before it is
        // destroyed.
        threads.emplace_back([&logger, t] {
            for (int i = 0; i < 50; ++i)
            {
                logger.LogInfo("N", "C", "F", "thread %d line %02d end", t, i);
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    const std::vector<std::string> lines = Lines(ReadAll(m_dir / "mt.log"));
    ASSERT_EQ(200u, lines.size());
    const std::string head = "Dec 14 22:19:03.045 INFO  ";
    std::set<std::pair<int, int>> seen;
    for (const std::string& line : lines)
    {
        // rfind with position 0 matches at the start of the line alone. The digits after the head
        // are skipped because each line carries the id of the thread that wrote it.
        ASSERT_EQ(0u, line.rfind(head, 0)) << line;
        std::size_t at = head.size();
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
        {
            ++at;
        }
        int thread = -1;
        int index = -1;
        int consumed = 0;
        // %n is not counted in the result, so 2 is expected. If " end" were missing, sscanf would
        // still return 2 but leave consumed at 0, and the length check below would fail; that
        // check also catches text left over from another line.
        ASSERT_EQ(2, std::sscanf(line.c_str() + at, " N::C::F: thread %d line %d end%n", &thread, &index, &consumed))
            << line;
        EXPECT_EQ(line.size() - at, static_cast<std::size_t>(consumed)) << line;
        // The set drops duplicates, so 200 entries from 200 lines mean that each thread and index
        // pair (4 * 50) appears exactly once.
        seen.insert(std::make_pair(thread, index));
    }
    EXPECT_EQ(200u, seen.size());
}
