/*
 * Exercises TextFile on real files: reading by lines, the write forms, error reporting and
 * locking. Most tests create a file in a temporary directory, act through a TextFile and then
 * check the content through a separate read, because buffered text may not have reached the file
 * yet. Failures are provoked by using a file against its open mode, and the raised key, its
 * parameters and the log lines are compared. Locks are judged from outside, by asking the kernel
 * through a second descriptor.
 */
#include "Support/TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "FileTestSupport.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::Raised;
using PlatformTest::RecordingLogger;
using PlatformTest::TempDir;
using PlatformTest::W;

namespace {

typedef std::vector<std::string> Texts;

// Asks the kernel whether a lock of in_type could be placed through in_fd, without placing it. The
// query overwrites l_type: F_UNLCK means nothing is in the way, otherwise it is the type of the
// blocking lock. These locks belong to the open file description, so in_fd must come from an
// open() of its own; through the locking file's own descriptor no conflict would show.
short ConflictingLock(int in_fd, short in_type)
{
    struct flock lock;
    // Zeros matter here: l_start and l_len of 0 cover the whole file, and the
    // open-file-description commands require l_pid to be 0.
    std::memset(&lock, 0, sizeof(lock));
    lock.l_type = in_type;
    lock.l_whence = SEEK_SET;
    EXPECT_EQ(0, fcntl(in_fd, F_OFD_GETLK, &lock));
    return lock.l_type;
}

Texts ReadAllLines(TextFile& io_file)
{
    Texts lines;
    std::string line;
    while (io_file.ReadLine(line))
    {
        lines.push_back(line);
    }
    // At the end the out parameter must be emptied, not left with the last line, and a further
    // call must again report the end.
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(io_file.ReadLine(line));
    return lines;
}

// Turns variable arguments into a va_list to reach the overload that takes one.
int WriteFormattedV(TextFile& io_file, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    const int written = io_file.WriteFormattedString(std::string(in_format), args);
    va_end(args);
    return written;
}

}

TEST(TextFileReadLine, LinesAcrossChunkBoundaries)
{
    TempDir dir;
    const std::string oneChunk(4094, 'a');   // with its line feed exactly one chunk
    const std::string fullChunk(4095, 'b');  // its line feed comes in the next chunk
    const std::string longLine(10000, 'c');
    // Only the line feed is removed, so a carriage return stays in the line. A last line without a
    // line feed still counts, and a final line feed does not add an empty line: "trailing\n\n"
    // gives two lines, an empty file none. The 10000 characters need three chunks of up to 4095:
    // 4095 + 4095 + 1810 and the line feed.
    const struct
    {
        std::string m_content;
        Texts m_lines;
    } cases[] = {
        { oneChunk + "\n" + fullChunk + "\n" + longLine + "\n", { oneChunk, fullChunk, longLine } },
        { "dos\r\n\nlast", { "dos\r", "", "last" } },
        { fullChunk + "\r\n", { fullChunk + "\r" } },
        { "trailing\n\n", { "trailing", "" } },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        const std::string path = dir / "lines.txt";
        PlatformTest::WriteAll(path, c.m_content);
        TextFile file(W(path), OPENMODE_READONLY, nullptr, true, false);
        EXPECT_EQ(c.m_lines, ReadAllLines(file)) << c.m_content.substr(0, 20);
    }

    // The chunk lines go to the logger at DEBUG.
    const std::string path = dir / "logged.txt";
    PlatformTest::WriteAll(path, "x");
    RecordingLogger logger(LOG_DEBUG);
    TextFile file(W(path), OPENMODE_READONLY, &logger, true, false);
    // Run for its log lines only: the single byte has no line feed, so the reader runs into the
    // end of the file.
    ReadAllLines(file);
    EXPECT_TRUE(logger.Has(LOG_DEBUG, "Read 1 bytes on \"" + path + "\", but no error."));
    EXPECT_TRUE(logger.Has(LOG_DEBUG, "Nothing was read on \"" + path + "\", but no error."));
    EXPECT_TRUE(logger.Has(LOG_DEBUG, "Read 0 bytes on \"" + path + "\", but no error."));
}

TEST(TextFileReadLine, ReadErrorThrows)
{
    TempDir dir;
    const std::string path = dir / "wo.txt";
    RecordingLogger logger;
    TextFile file(W(path), OPENMODE_WRITE_NEW, &logger, true, false);
    // The file is open for writing only, so reading fails with EBADF. The old text shows that the
    // line is cleared even when the call throws.
    std::string line = "stale";
    const Raised raised = Capture([&] { file.ReadLine(line); });
    EXPECT_EQ("IOErrorWContext", raised.m_key);
    EXPECT_EQ((Texts{ path, "fgets", std::strerror(EBADF) }), raised.m_parameters);
    EXPECT_TRUE(logger.Has(LOG_ERROR, "fgets() failed on \"" + path + "\": " + std::strerror(EBADF)));
    EXPECT_TRUE(line.empty());
}

TEST(TextFileWrite, AllFormsAndFormatted)
{
    TempDir dir;
    const std::string path = dir / "out.txt";
    // \xC3\xA9 is the UTF-8 form of one accented letter: wide text has to arrive in the file as
    // UTF-8.
    const char* const expected = "bytes|std|wide \xC3\xA9|nts\nline\nstd\nwide\nnts\n\nvalue=00042;xyz";
    {
        TextFile file(W(path), OPENMODE_WRITE_NEW, nullptr, true, false);
        // With an explicit length only that many bytes are written: "bytes" here, and "line"
        // below.
        file.WriteString("bytes-and-length", 5);
        file.WriteString(std::string("|std"));
        file.WriteString(W("|wide \xC3\xA9"));
        file.WriteString("|nts");
        file.WriteLine();
        file.WriteLine("line-and-length", 4);
        file.WriteLine(std::string("std"));
        file.WriteLine(W("wide"));
        file.WriteLine("nts");
        file.WriteLine("");
        // The result is the number of characters written: "value=00042;" has 12.
        EXPECT_EQ(12, file.WriteFormattedString("%s=%05d;", "value", 42));
        EXPECT_EQ(3, WriteFormattedV(file, "%c%c%c", 'x', 'y', 'z'));
        EXPECT_EQ(0, file.WriteFormattedString("%s", ""));
        // Extending a text file is refused with -1 and must leave no trace in the content compared
        // below.
        EXPECT_EQ(-1, file.Extend(100));
        // Pushes buffered text out first, so that the size covers all of it.
        file.Flush();
        EXPECT_EQ(static_cast<std::int64_t>(std::strlen(expected)), file.GetSize());
    }
    EXPECT_EQ(expected, PlatformTest::ReadAll(path));
}

TEST(TextFileWrite, FailuresThrowAndRestoreTheMode)
{
    TempDir dir;
    // A name that needs escaping in a quoted log line.
    const std::string path = dir / "odd\\name\"with\nbreak.txt";
    PlatformTest::WriteAll(path, "keep\n");
    RecordingLogger logger;
    TextFile file(W(path), OPENMODE_READONLY, &logger, true, false);

    const Raised shortWrite = Capture([&] { file.WriteString("abc"); });
    EXPECT_EQ("BinaryFileRWError", shortWrite.m_key);
    // The failed write threw although the file's mode is ERRORMODE_NOTHROW; that mode must be back
    // in force afterwards.
    EXPECT_EQ(IFile::ERRORMODE_NOTHROW, file.GetErrorMode());

    // Backslash, quote and line feed each become two characters. The formatted write reports this
    // escaped name, whereas the message from Extend further down carries the raw path.
    const std::string escapedName = dir.Path() + "/odd\\\\name\\\"with\\nbreak.txt";
    const Raised formatted = Capture([&] { file.WriteFormattedString("%d", 7); });
    EXPECT_EQ("VFPrintFError", formatted.m_key);
    EXPECT_EQ((Texts{ escapedName, std::strerror(EBADF) }), formatted.m_parameters);
    EXPECT_TRUE(logger.Has(LOG_ERROR, "vfprintf(\"" + escapedName + "\", \"%d\", in_varArgs) failed: " +
                                          std::strerror(EBADF)));
    EXPECT_EQ(-1, file.Extend(1));
    EXPECT_TRUE(logger.Has(LOG_ERROR, "Cannot simply extend text file \"" + path +
                                          "\" as it expects padding characters."));
    EXPECT_EQ("keep\n", PlatformTest::ReadAll(path));
}

TEST(TextFileLock, LockStateAndLockKinds)
{
    TempDir dir;
    const std::string path = dir / "locked.txt";
    RecordingLogger logger;
    TextFile file(W(path), OPENMODE_WRITE_NEW, &logger, true, false);
    const int other = open(path.c_str(), O_RDWR);
    ASSERT_GE(other, 0);

    file.LockFile();
    // An exclusive lock blocks even a reader, which is why asking for a read lock reveals it.
    EXPECT_EQ(F_WRLCK, ConflictingLock(other, F_RDLCK));
    // Locking twice raises at once instead of waiting for itself.
    const Raised twice = Capture([&] { file.LockFile(); });
    EXPECT_EQ("IOErrorWContext", twice.m_key);
    EXPECT_EQ((Texts{ path, "Orvex::Support::TextFile::LockFile", "Already locked!" }), twice.m_parameters);
    EXPECT_TRUE(logger.Has(LOG_ERROR, "\"" + path + "\" already locked!"));

    // Unlocking flushes what was written.
    file.WriteString("written");
    // The file is still open when its content is read back, so the text must have been flushed by
    // the unlock and not by closing.
    file.UnlockFile();
    EXPECT_EQ("written", PlatformTest::ReadAll(path));
    EXPECT_EQ(F_UNLCK, ConflictingLock(other, F_WRLCK));
    const Raised notLocked = Capture([&] { file.UnlockFile(); });
    EXPECT_EQ((Texts{ path, "Orvex::Support::TextFile::DoUnlockFile", "Not locked!" }), notLocked.m_parameters);

    // A read-only file takes a shared lock; a stream from outside is judged by its descriptor.
    {
        TextFile reader(W(path), OPENMODE_READONLY, nullptr, true, false);
        reader.LockFile();
        // A shared lock stands in the way of a writer but not of another reader.
        EXPECT_EQ(F_RDLCK, ConflictingLock(other, F_WRLCK));
        EXPECT_EQ(F_UNLCK, ConflictingLock(other, F_RDLCK));
    }
    // "r+" opens for reading and writing, so the wrapper is expected to take the exclusive lock.
    FILE* stream = std::fopen(path.c_str(), "r+");
    ASSERT_NE(nullptr, stream);
    {
        TextFile wrapped(W(path), stream, nullptr);
        wrapped.LockFile();
        EXPECT_EQ(F_WRLCK, ConflictingLock(other, F_RDLCK));
        // Closing the wrapper releases the lock but leaves the stream open; the caller still has
        // to fclose it.
        wrapped.Close();
        EXPECT_EQ(F_UNLCK, ConflictingLock(other, F_WRLCK));
    }
    std::fclose(stream);

    // Destroying a locked, written file flushes it and releases the lock.
    {
        TextFile last(W(path), OPENMODE_APPEND, nullptr, true, false);
        last.LockFile();
        last.WriteLine("+more");
    }
    EXPECT_EQ("written+more\n", PlatformTest::ReadAll(path));
    EXPECT_EQ(F_UNLCK, ConflictingLock(other, F_WRLCK));
    close(other);
}

TEST(TextFileLock, FullDiskAtCloseDoesNotEndTheProcess)
{
    if (0 != access("/dev/full", W_OK))
    {
        GTEST_SKIP() << "no /dev/full";
    }
    RecordingLogger logger;
    {
        // Writes to this device fail for lack of space. The short text first stays in the stream's
        // buffer, so WriteString succeeds and the failure shows up when the destructor flushes. An
        // exception escaping there would end the process, so the error may only be logged.
        TextFile full(W("/dev/full"), OPENMODE_WRITE_NEW, &logger, true, false);
        full.LockFile();
        full.WriteString("lost");
    }
    bool loggedFlush = false;
    for (const std::string& text : logger.Texts(LOG_ERROR))
    {
        // Matches the start of the message, as the system's error text follows it.
        loggedFlush = loggedFlush || (0 == text.find("fflush failed on \"/dev/full\": "));
    }
    EXPECT_TRUE(loggedFlush);
}
