/*
 * Drives a log file writer against real files in temporary folders and checks what is left on
 * disk. A test typically seeds a ScratchDir with WriteAll, sends lines through WriteLine and reads
 * the numbered files back with ReadAll. The plain name is the current file and a higher number
 * means older text; a rotation follows directly on the line that brings the file to its limit, so
 * the current file is often empty afterwards. Tests that change process state, such as the working
 * directory or the file-size limit, run as death tests in a child process. The last two tests
 * cover the parsing of settings.
 */
#include "LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/FileHandler.h"
#include "Support/InvalidArgumentException.h"
#include "Support/Platform.h"

using namespace Orvex::Support;

namespace {

// A fresh folder under ORVEX_TEST_TMP, removed with its contents at the end.
class ScratchDir
{
public:
    ScratchDir()
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        const std::string base = (root && *root) ? root : "/tmp";
        mkdir(base.c_str(), 0700);
        std::string pattern = base + "/filehandler.XXXXXX";
        // mkdtemp writes the chosen name over the six X in place, so the string is passed as a
        // writable buffer and becomes the path afterwards.
        if (!mkdtemp(&pattern[0]))
        {
            ADD_FAILURE() << "mkdtemp failed under " << base;
        }
        m_path = pattern;
    }
    ~ScratchDir()
    {
        // FTW_DEPTH visits the contents before their folder, which must be empty to be removed.
        // FTW_PHYS keeps the walk from following links, so a planted link is deleted itself and
        // its target is left alone.
        nftw(m_path.c_str(),
            [](const char* in_path, const struct stat*, int, struct FTW*) { return std::remove(in_path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string operator/(const std::string& in_name) const { return m_path + "/" + in_name; }

private:
    std::string m_path;
};

// A file that does not exist reads as empty text, just like an empty one. The thread test relies
// on this when it walks over numbers that were never reached; tests that need the difference ask
// Exists.
std::string ReadAll(const std::string& in_path)
{
    std::ifstream in(in_path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const std::string& in_path, const std::string& in_content)
{
    std::ofstream(in_path, std::ios::binary | std::ios::trunc) << in_content;
}

bool Exists(const std::string& in_path)
{
    struct stat status;
    return 0 == lstat(in_path.c_str(), &status);
}

bool WriteLine(FileHandler& io_handler, const char* in_format, ...) ORVEX_PRINTF_LIKE(2, 3);
bool WriteLine(FileHandler& io_handler, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    const bool written = io_handler.WriteFormattedLine(in_format, args, false);
    va_end(args);
    return written;
}

orvex_wstring Wide(const std::string& in_path)
{
    return orvex_wstring(in_path);
}

} // namespace

TEST(FileHandler, AppendsLazilyAndNeverRotatesWithoutALimit)
{
    ScratchDir dir;
    WriteAll(dir / "drv.log", "old\n");
    FileHandler handler(Wide(dir / "drv.log"), 0, 3);
    EXPECT_FALSE(handler.IsOpen());
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(WriteLine(handler, "line %d", i));
    }
    EXPECT_TRUE(handler.IsOpen());
    const std::string content = ReadAll(dir / "drv.log");
    EXPECT_EQ(0u, content.find("old\nline 0\nline 1\n"));
    EXPECT_EQ(content.size() - 9, content.find("line 199\n"));
    EXPECT_FALSE(Exists(dir / "drv.1.log"));
}

TEST(FileHandler, CreatesPrivateFilesAndRefusesLinksAndSpecialFiles)
{
    ScratchDir dir;
    {
        // The folder sub does not exist yet, so the handler has to create it along with the file.
        FileHandler handler(Wide(dir / "sub/drv.log"), 0, 1);
        ASSERT_TRUE(handler.CanWrite());
        struct stat status;
        ASSERT_EQ(0, stat((dir / "sub/drv.log").c_str(), &status));
        EXPECT_EQ(0600u, status.st_mode & 0777u);
    }

    // A link planted under the name is not followed, and the file it points to stays untouched.
    WriteAll(dir / "victim", "keep\n");
    ASSERT_EQ(0, symlink((dir / "victim").c_str(), (dir / "link.log").c_str()));
    FileHandler linked(Wide(dir / "link.log"), 0, 1);
    EXPECT_FALSE(linked.CanWrite());
    EXPECT_FALSE(WriteLine(linked, "x"));
    EXPECT_EQ("keep\n", ReadAll(dir / "victim"));

    // A FIFO is refused without blocking on it.
    ASSERT_EQ(0, mkfifo((dir / "fifo.log").c_str(), 0600));
    FileHandler fifo(Wide(dir / "fifo.log"), 0, 1);
    EXPECT_FALSE(fifo.CanWrite());

    // With exceptions asked for, the failed open raises.
    FileHandler throwing(Wide(dir / "link.log"), 0, 1);
    EXPECT_THROW(throwing.OpenFile(OPENMODE_APPEND, true), ErrorException);
    EXPECT_THROW(throwing.OpenFile(OPENMODE_READONLY, false), std::runtime_error);
}

TEST(FileHandler, RotatesBySizeAndKeepsTheCount)
{
    ScratchDir dir;
    // Three files in all: the current one and the numbers 1 and 2. At 10 bytes a line, ten lines
    // reach the limit exactly, so the thousandth line causes the hundredth rotation and leaves the
    // current file empty.
    FileHandler handler(Wide(dir / "drv.log"), 100, 3);
    std::string all;
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_TRUE(WriteLine(handler, "line %04d", i));
        all += FormatString("line %04d\n", i);
    }
    EXPECT_FALSE(Exists(dir / "drv.3.log"));
    const std::string oldest = ReadAll(dir / "drv.2.log");
    const std::string older = ReadAll(dir / "drv.1.log");
    const std::string current = ReadAll(dir / "drv.log");
    // Each rotated file holds lines up to the limit; together they are the last lines written.
    EXPECT_EQ(100u, oldest.size());
    EXPECT_EQ(100u, older.size());
    EXPECT_EQ(0u, current.size());
    const std::string kept = oldest + older + current;
    EXPECT_EQ(all.substr(all.size() - kept.size()), kept);
}

TEST(FileHandler, CountOfOneRestartsTheFile)
{
    ScratchDir dir;
    FileHandler handler(Wide(dir / "drv.log"), 50, 1);
    for (int i = 0; i < 30; ++i)
    {
        ASSERT_TRUE(WriteLine(handler, "entry %02d", i));
    }
    EXPECT_FALSE(Exists(dir / "drv.1.log"));
    // 9 bytes a line: the sixth line of each round reaches the limit and empties the file.
    EXPECT_EQ("", ReadAll(dir / "drv.log"));
    ASSERT_TRUE(WriteLine(handler, "after"));
    EXPECT_EQ("after\n", ReadAll(dir / "drv.log"));
}

TEST(FileHandler, MissingNumberedFilesAreSkipped)
{
    ScratchDir dir;
    WriteAll(dir / "drv.log", "zero\n");
    WriteAll(dir / "drv.1.log", "one\n");
    WriteAll(dir / "drv.7.log", "seven\n");
    // A count of 5 covers the current file and the numbers 1 to 4, so drv.7 lies outside the chain
    // and is left where it is.
    FileHandler handler(Wide(dir / "drv.log"), 10, 5);

    // The scan finds 7 and takes 4; drv.4, drv.3 and drv.2 do not exist and are passed over.
    ASSERT_TRUE(WriteLine(handler, "first"));
    EXPECT_TRUE(handler.IsOpen());
    EXPECT_EQ("", ReadAll(dir / "drv.log"));
    EXPECT_EQ("zero\nfirst\n", ReadAll(dir / "drv.1.log"));
    EXPECT_EQ("one\n", ReadAll(dir / "drv.2.log"));
    EXPECT_FALSE(Exists(dir / "drv.3.log"));
    EXPECT_EQ("seven\n", ReadAll(dir / "drv.7.log"));

    // Logging goes on, and the next rotation shifts the chain again.
    ASSERT_TRUE(WriteLine(handler, "second...."));
    EXPECT_EQ("", ReadAll(dir / "drv.log"));
    EXPECT_EQ("second....\n", ReadAll(dir / "drv.1.log"));
    EXPECT_EQ("zero\nfirst\n", ReadAll(dir / "drv.2.log"));
    EXPECT_EQ("one\n", ReadAll(dir / "drv.3.log"));
    EXPECT_FALSE(Exists(dir / "drv.4.log"));
}

TEST(FileHandler, ExtensionlessPathsReadBackTheirOwnNumbers)
{
    ScratchDir dir;
    WriteAll(dir / "drv", "current\n");
    WriteAll(dir / "drv.1", "earlier\n");
    {
        // A later handler sees drv.1 and moves it up instead of overwriting it.
        FileHandler handler(Wide(dir / "drv"), 10, 3);
        ASSERT_TRUE(WriteLine(handler, "a"));
        EXPECT_EQ("current\na\n", ReadAll(dir / "drv.1"));
        EXPECT_EQ("earlier\n", ReadAll(dir / "drv.2"));
    }
    // The next handler finds index 2 and prunes the oldest.
    FileHandler handler(Wide(dir / "drv"), 2, 3);
    ASSERT_TRUE(WriteLine(handler, "b"));
    EXPECT_EQ("b\n", ReadAll(dir / "drv.1"));
    EXPECT_EQ("current\na\n", ReadAll(dir / "drv.2"));
    EXPECT_FALSE(Exists(dir / "drv.3"));
}

// The number stands between the base name and the extension, or last where the path has no
// extension, and only the last dot starts an extension. Digits are read up to the first other
// character, so 2x gives 2. A result of 0 means no index: different letter case, no digits, or a
// number too large.
TEST(FileHandler, ReadsIndexesWithTheNamingRule)
{
    const struct
    {
        const char* m_path;
        const char* m_entry;
        std::int64_t m_index;
    } cases[] = {
        { "/logs/drv.log", "drv.12.log", 12 },
        { "/logs/drv.log", "drv.2x.log", 2 },
        { "/logs/drv.log", "drv.x.log", 0 },
        { "/logs/drv.log", "DRV.1.log", 0 },
        { "/logs/drv.log", "drv.1.LOG", 0 },
        { "/logs/drv.log", "drv.log", 0 },
        { "/logs/drv.log", "drv.99999999999.log", 0 },
        { "/logs/my.app.log", "my.app.3.log", 3 },
        { "/logs/drv", "drv.4", 4 },
        { "/logs/drv", "drv", 0 },
        { "drv", "drv.5", 5 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_index, FileHandler::GetFileIndex(Wide(c.m_path), c.m_entry)) << c.m_path << " " << c.m_entry;
    }
}

TEST(FileHandlerDeathTest, FailedRotationKeepsLoggingWithOneWarning)
{
    EXPECT_EXIT(LoggingTest::TraceAndRun(nullptr,
                    [] {
                        Platform::SetLogToStdErr(true);
                        ScratchDir dir;
                        // A directory where the current file must move: the rotation cannot finish.
                        LOGGING_CHILD_CHECK(0 == mkdir((dir / "drv.1.log").c_str(), 0700));
                        WriteAll(dir / "drv.1.log/inside", "x");
                        FileHandler handler(Wide(dir / "drv.log"), 10, 3);
                        // 11 bytes with the line end, so the rotation is tried here and fails, yet
                        // the line is kept and the call succeeds.
                        LOGGING_CHILD_CHECK(WriteLine(handler, "0123456789"));
                        LOGGING_CHILD_CHECK(handler.IsOpen());
                        // Not retried on every line: the file grows by another limit first.
                        LOGGING_CHILD_CHECK(WriteLine(handler, "abc"));
                        LOGGING_CHILD_CHECK("0123456789\nabc\n" == ReadAll(dir / "drv.log"));
                        // The expected output ends with this mark, which proves that the warning
                        // came once, before it, and that nothing followed.
                        std::fprintf(stderr, "END\n");
                        // Once the obstacle is gone the next rotation goes through.
                        std::remove((dir / "drv.1.log/inside").c_str());
                        rmdir((dir / "drv.1.log").c_str());
                        LOGGING_CHILD_CHECK(WriteLine(handler, "defghij"));
                        LOGGING_CHILD_CHECK("" == ReadAll(dir / "drv.log"));
                        LOGGING_CHILD_CHECK("0123456789\nabc\ndefghij\n" == ReadAll(dir / "drv.1.log"));
                    }),
        ::testing::ExitedWithCode(0),
        "^Log file rotation of \"[^\"]*/drv.log\" failed \\([^\n]*\\); logging continues in the current file\\.\n"
        "END\n$");
}

TEST(FileHandlerDeathTest, PathWithoutDirectoryRotatesInTheWorkingDirectory)
{
    EXPECT_EXIT(LoggingTest::TraceAndRun(nullptr,
                    [] {
                        ScratchDir dir;
                        LOGGING_CHILD_CHECK(0 == chdir((dir / "").c_str()));
                        FileHandler handler(Wide("drv.log"), 4, 3);
                        LOGGING_CHILD_CHECK(WriteLine(handler, "abcd"));
                        LOGGING_CHILD_CHECK(WriteLine(handler, "efgh"));
                        LOGGING_CHILD_CHECK("efgh\n" == ReadAll("drv.1.log"));
                        LOGGING_CHILD_CHECK("abcd\n" == ReadAll("drv.2.log"));
                        LOGGING_CHILD_CHECK("" == ReadAll("drv.log"));
                    }),
        ::testing::ExitedWithCode(0), "^$");
}

// A write cut short (the disk full, here the file-size limit of the process) leaves no part of
// its line behind: once room is back, the next line starts a line of its own. Both kinds of
// stream: the appending one of a first open and the one a rotation restarts.
TEST(FileHandlerDeathTest, LineCutShortIsTakenBackWhole)
{
    for (const bool afterRotation : { false, true })
    {
        SCOPED_TRACE(afterRotation ? "after a rotation" : "appending");
        EXPECT_EXIT(LoggingTest::TraceAndRun(nullptr,
                        [afterRotation] {
                            ScratchDir dir;
                            FileHandler handler(Wide(dir / "drv.log"), 1000, 2);
                            if (afterRotation)
                            {
                                // 1001 bytes with the line end pass the limit at once, so the
                                // lines below go to the stream that the rotation restarted.
                                LOGGING_CHILD_CHECK(WriteLine(handler, "%s", std::string(1000, 'r').c_str()));
                                LOGGING_CHILD_CHECK(Exists(dir / "drv.1.log"));
                            }
                            else
                            {
                                // The handler has not opened anything yet, so the text written
                                // here is already in place when its first line is appended.
                                WriteAll(dir / "drv.log", "old line 0123456789\n");
                            }
                            // By default SIGXFSZ ends the process when a write passes the limit;
                            // ignored, it lets the write fail with an error instead.
                            signal(SIGXFSZ, SIG_IGN);
                            struct rlimit limit;
                            LOGGING_CHILD_CHECK(0 == getrlimit(RLIMIT_FSIZE, &limit));
                            // Only the soft limit changes, so the process may later raise it back
                            // to this value without special rights.
                            const rlim_t unlimited = limit.rlim_cur;
                            // Room for two lines of 20 bytes and half of a third.
                            limit.rlim_cur = 50;
                            LOGGING_CHILD_CHECK(0 == setrlimit(RLIMIT_FSIZE, &limit));
                            int failed = 0;
                            // After a rotation two lines of 19 bytes fit and the third is cut at
                            // 12. Behind the old line of 20 bytes only one fits and the second is
                            // cut at 11. A failed write raises, which is what the count picks up.
                            for (int i = 0; i < 4; ++i)
                            {
                                try
                                {
                                    WriteLine(handler, "line %02d 0123456789", i);
                                }
                                catch (...)
                                {
                                    ++failed;
                                }
                            }
                            LOGGING_CHILD_CHECK(failed > 0);
                            limit.rlim_cur = unlimited;
                            LOGGING_CHILD_CHECK(0 == setrlimit(RLIMIT_FSIZE, &limit));
                            LOGGING_CHILD_CHECK(WriteLine(handler, "after"));
                            const std::string expected = afterRotation
                                ? "line 00 0123456789\nline 01 0123456789\nafter\n"
                                : "old line 0123456789\nline 00 0123456789\nafter\n";
                            const std::string content = ReadAll(dir / "drv.log");
                            if (expected != content)
                            {
                                std::fprintf(stderr, "content: [%s]\n", content.c_str());
                            }
                            LOGGING_CHILD_CHECK(expected == content);
                        }),
            ::testing::ExitedWithCode(0), "^$");
    }
}

TEST(FileHandler, NewPathIsScannedAfresh)
{
    ScratchDir dir;
    ASSERT_EQ(0, mkdir((dir / "b").c_str(), 0700));
    WriteAll(dir / "b/drv.log", "b0\n");
    WriteAll(dir / "b/drv.1.log", "b1\n");
    WriteAll(dir / "b/drv.2.log", "b2\n");
    // a0 is 3 bytes with its line end, so the first line rotates and the handler has learnt the
    // numbers of its first folder.
    FileHandler handler(Wide(dir / "app.log"), 3, 5);
    ASSERT_TRUE(WriteLine(handler, "a0"));
    ASSERT_TRUE(Exists(dir / "app.1.log"));

    // Here the numbers go up to 2. Had the handler kept the 1 from the old path, moving drv.1 up
    // would overwrite drv.2 and lose b2.
    handler.SetFilepath(Wide(dir / "b/drv.log"));
    ASSERT_TRUE(WriteLine(handler, "x"));
    EXPECT_EQ("b0\nx\n", ReadAll(dir / "b/drv.1.log"));
    EXPECT_EQ("b1\n", ReadAll(dir / "b/drv.2.log"));
    EXPECT_EQ("b2\n", ReadAll(dir / "b/drv.3.log"));
}

TEST(FileHandler, ThreadsSharingAHandlerLoseNoLine)
{
    ScratchDir dir;
    // At 18 bytes a line, a file takes 56 lines before it reaches 1000, so the 1200 lines need 22
    // files. The count of 100 leaves nothing to be pruned.
    FileHandler handler(Wide(dir / "drv.log"), 1000, 100);
    const int threads = 4;
    const int lines = 300;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back([&handler, t] {
            for (int i = 0; i < lines; ++i)
            {
                WriteLine(handler, "thread %d line %03d", t, i);
            }
        });
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    std::vector<int> next(threads, 0);
    for (int index = 99; index >= 0; --index)
    {
        const std::string name = index ? "drv." + std::to_string(index) + ".log" : "drv.log";
        std::istringstream in(ReadAll(dir / name));
        std::string line;
        while (std::getline(in, line))
        {
            int t = -1;
            int i = -1;
            ASSERT_EQ(2, std::sscanf(line.c_str(), "thread %d line %d", &t, &i)) << line;
            ASSERT_TRUE(t >= 0 && t < threads) << line;
            // Lines of different threads may mix freely, but those of one thread have to come in
            // order. Continuing from the number just read keeps one gap from failing again on the
            // lines after it.
            EXPECT_EQ(next[t], i) << line;
            next[t] = i + 1;
        }
    }
    // Catches lines missing at the end of a thread, which the loop above cannot notice.
    EXPECT_EQ(std::vector<int>(threads, lines), next);
}

TEST(FileHandler, RefusesACountOfZero)
{
    EXPECT_THROW(FileHandler(Wide("/tmp/never.log"), 10, 0), InvalidArgumentException);
}

// Texts without a usable number fall back to the default, a negative one included, while 0 is
// taken as it stands, since it means no limit. Units are powers of 1024, in either letter case and
// with or without a blank: 1.5m is 1.5 * 1048576 = 1572864. Too large a value stops at the 32-bit
// maximum, as 4096m does, being exactly 4294967296.
TEST(FileHandlerSettings, SizeTexts)
{
    const std::uint32_t d = FileHandler::DEFAULT_MAX_FILE_SIZE;
    const struct
    {
        const char* m_text;
        std::uint32_t m_size;
    } cases[] = {
        { "", d }, { " \t", d }, { "B", d }, { "K", d }, { "kb", d }, { "-5", d }, { "abc", d }, { "nan", d },
        { "10", 10 }, { " 12 ", 12 }, { "20 b", 20 }, { "0", 0 },
        { "1.5m", 1572864 }, { "20 mb", 20971520 }, { "20MB", 20971520 }, { "7 kb", 7168 }, { "7 KB", 7168 },
        { "3g", 3221225472u }, { "3G", 3221225472u }, { "3.5g", 4294967295u }, { "4096m", 4294967295u },
        { "4294967295", 4294967295u }, { "4294967296", 4294967295u }, { "infinity", 4294967295u },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_size, FileHandler::ConvertStringToMaxFileSize(c.m_text, d)) << '"' << c.m_text << '"';
    }
}

// Stricter than sizes: trailing text such as 12x and a number past 32 bits give the default, not a
// shortened or capped value. 0 does as well, because the constructor refuses a count of zero.
TEST(FileHandlerSettings, CountTexts)
{
    const std::uint32_t d = FileHandler::DEFAULT_MAX_FILE_COUNT;
    const struct
    {
        const char* m_text;
        std::uint32_t m_count;
    } cases[] = {
        { "", d }, { "0", d }, { "x", d }, { "-1", d }, { "12x", d }, { "4294967296", d },
        { "12", 12 }, { "+7", 7 }, { "4294967295", 4294967295u },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_count, FileHandler::ConvertStringToMaxFileCount(c.m_text, d)) << '"' << c.m_text << '"';
    }
}
