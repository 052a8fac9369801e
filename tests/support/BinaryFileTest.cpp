/*
 * Tests BinaryFile, a wrapper around a stdio stream, against real files in a temporary directory
 * and with a logger that records what was reported. Failures are checked along two paths: without
 * throwing, an operation returns a value such as -1, 0 or false and logs a line, while in throwing
 * mode it raises an error whose key and parameters are compared. Some operations raise in either
 * mode, and the tests say which. The rest covers open modes and permissions, streams supplied from
 * outside, positions and sizes, reading and writing, reopening and deletion, and file locks.
 * Expected system messages come from strerror, so they follow the C library's wording.
 */
#include "Support/BinaryFile.h"
#include "Support/FileUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileTestSupport.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::Raised;
using PlatformTest::RecordingLogger;
using PlatformTest::TempDir;
using PlatformTest::W;

namespace {

// Lists with several elements need an extra pair of parentheses inside the test macros, because
// the preprocessor would otherwise split the braces at the commas.
typedef std::vector<std::string> Texts;

// The framework builds a new fixture for each test, so no files or log lines carry over. Files
// created in a test body are destroyed before the fixture members, so the logger outlives the
// files that write to it.
class BinaryFileTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& in_name) const { return m_dir / in_name; }

    // Passes on the count from Write unchanged; a caller can tell a full write from a refused one,
    // which gives 0 in non-throwing mode.
    std::int64_t WriteText(IFile& io_file, const std::string& in_text)
    {
        return io_file.Write(in_text.data(), static_cast<std::int64_t>(in_text.size()));
    }

    // Gives the bytes actually read: asking for 10 when 3 are left returns 3. A failed read
    // becomes "<failed>", which keeps it apart from the empty string that stands for the end of
    // the file.
    std::string ReadText(IFile& io_file, std::size_t in_size)
    {
        std::string buffer(in_size, '\0');
        const std::int64_t count = io_file.Read(&buffer[0], static_cast<std::int64_t>(in_size));
        return (count < 0) ? std::string("<failed>") : buffer.substr(0, static_cast<std::size_t>(count));
    }

    bool HasError(const std::string& in_text) const { return m_logger.Has(LOG_ERROR, in_text); }

    TempDir m_dir;
    RecordingLogger m_logger;
};

// The lock another open of the file would run into, for a lock of in_type.
short ConflictingLock(int in_fd, short in_type)
{
    struct flock lock;
    // Zeroed start and length fields mean the whole file, from the beginning to any later end. The
    // query also requires the process id field to be 0.
    std::memset(&lock, 0, sizeof(lock));
    lock.l_type = in_type;
    lock.l_whence = SEEK_SET;
    // Asks without taking a lock. The kernel overwrites the type with that of a conflicting lock,
    // or with F_UNLCK if there is none. The OFD form ties locks to the open file description, so
    // two opens within this one process can conflict, which classic record locks would not show.
    EXPECT_EQ(0, fcntl(in_fd, F_OFD_GETLK, &lock));
    return lock.l_type;
}

mode_t Permissions(int in_fd)
{
    struct stat status;
    EXPECT_EQ(0, fstat(in_fd, &status));
    // Drops the file type and keeps the nine permission bits, so the result compares directly with
    // values such as 0600.
    return status.st_mode & 0777;
}

}

// Open modes --------------------------------------------------------------------------------------

TEST(BinaryFileModes, ModeStringsFlagsAndWriteModes)
{
    // The flags are plain numbers, which ties the table to the platform's constants.
    // OPENMODE_READWRITE_NEW and OPENMODE_SWAP have the same string and flags here; what sets them
    // apart is tested further down, namely the missing name and the owner-only permissions.
    const struct
    {
        FileOpenMode m_mode;
        const char* m_string;
        int m_flags;
        bool m_forWrite;
    } modes[] = {
        { OPENMODE_READONLY, "rb", 0, false },
        { OPENMODE_WRITE_NEW, "wb", 577, true },
        { OPENMODE_APPEND, "ab", 1089, true },
        { OPENMODE_READWRITE, "r+b", 2, true },
        { OPENMODE_READWRITE_NEW, "w+b", 578, true },
        { OPENMODE_READAPPEND, "a+b", 1090, true },
        { OPENMODE_SWAP, "w+b", 578, true },
    };
    for (const auto& m : modes)
    {
        // Four bytes are just enough for "r+b" and its terminator. The filler shows that the
        // terminator is written by the call and was not there before.
        char modeString[4] = { 'x', 'x', 'x', 'x' };
        FileUtils::GetModeString(m.m_mode, modeString);
        EXPECT_STREQ(m.m_string, modeString);
        EXPECT_EQ(m.m_flags, GetOpenFlags(m.m_mode));
        EXPECT_EQ(m.m_forWrite, BinaryFile::IsOpenedForWrite(m.m_mode));
    }
    char modeString[4];
    EXPECT_EQ("UnrecognizedOpenMode", Capture([&] { FileUtils::GetModeString(static_cast<FileOpenMode>(8), modeString); }).m_key);
    EXPECT_EQ("UnrecognizedOpenMode", Capture([] { GetOpenFlags(static_cast<FileOpenMode>(0)); }).m_key);
    const Raised invalid = Capture([] { BinaryFile::IsOpenedForWrite(static_cast<FileOpenMode>(9)); });
    // This function reports a bad mode through a different message than the two above, so the text
    // is searched instead of the key.
    EXPECT_NE(std::string::npos, invalid.m_what.find("Invalid enum value 9")) << invalid.m_what;
}

TEST_F(BinaryFileTest, EachModeOnAnExistingFile)
{
    // Mode, whether it opens an existing file, the content after writing "NEW" at the start
    // position, and what a read from the start then gives.
    const struct
    {
        FileOpenMode m_mode;
        const char* m_afterWrite;
    } modes[] = {
        { OPENMODE_WRITE_NEW, "NEW" },
        { OPENMODE_APPEND, "old contentNEW" },
        { OPENMODE_READWRITE, "NEW content" },
        { OPENMODE_READWRITE_NEW, "NEW" },
        { OPENMODE_READAPPEND, "old contentNEW" },
    };
    for (const auto& m : modes)
    {
        const std::string path = Path("mode.bin");
        // Written again in every round, because the previous mode has changed or emptied the file.
        PlatformTest::WriteAll(path, "old content");
        {
            // With the first flag set a failed open throws; cleared, it leaves the object closed.
            // The second limits a newly created file to its owner. The inner scope closes the
            // file, so buffered bytes are on disk before the content is compared.
            BinaryFile file(W(path), m.m_mode, &m_logger, true, false);
            ASSERT_TRUE(file.IsOpen()) << m.m_mode;
            // The result has three states: 1 for writable, 0 for not writable, and 2 while it is
            // unknown, as for a stream that was opened elsewhere.
            EXPECT_EQ(1, file.GetOpenedForWrite());
            EXPECT_EQ(3, WriteText(file, "NEW"));
        }
        // OPENMODE_READWRITE replaces the first 3 of 11 bytes and keeps the rest, giving "NEW
        // content". The append modes start at the end, and the "new" modes empty the file first.
        EXPECT_EQ(m.m_afterWrite, PlatformTest::ReadAll(path)) << m.m_mode;
    }

    // Read-only: the old bytes, and a refused write.
    const std::string path = Path("mode.bin");
    PlatformTest::WriteAll(path, "old content");
    BinaryFile file(W(path), OPENMODE_READONLY, &m_logger, true, false);
    EXPECT_EQ(0, file.GetOpenedForWrite());
    EXPECT_EQ("old", ReadText(file, 3));
    file.Seek(0, IFile::DIRECTION_FROM_START);
    // In non-throwing mode a refused write reports 0 bytes written, whereas a failed read reports
    // -1.
    EXPECT_EQ(0, WriteText(file, "x"));
    EXPECT_EQ("old content", PlatformTest::ReadAll(path));
    EXPECT_TRUE(m_logger.Has(LOG_DEBUG, "opening file \"" + path + "\" with openmode=OPENMODE_READONLY"));
}

TEST_F(BinaryFileTest, CreatedFilesPermissionsAndMissingDirectory)
{
    // Without a mask the files show exactly the permissions asked for; a mask of 022 would turn
    // 0666 into 0644. The mask belongs to the whole process, so the old one is put back below.
    const mode_t oldMask = umask(0);
    {
        // The directory "made" does not exist yet, so opening for writing has to create it on the
        // way.
        BinaryFile plain(W(Path("made/plain.bin")), OPENMODE_WRITE_NEW, nullptr, true, false);
        BinaryFile owner(W(Path("owner.bin")), OPENMODE_READWRITE_NEW, nullptr, true, true);
        // The owner-only flag is off here, yet a swap file still has to come out as 0600.
        BinaryFile swap(W(Path("swap.bin")), OPENMODE_SWAP, nullptr, true, false);
        EXPECT_EQ(0666u, Permissions(plain.GetFD()));
        EXPECT_EQ(0600u, Permissions(owner.GetFD()));
        EXPECT_EQ(0600u, Permissions(swap.GetFD()));
    }
    umask(oldMask);

    // Missing files: the read modes fail, the creating ones do not.
    const FileOpenMode missingFails[] = { OPENMODE_READONLY, OPENMODE_READWRITE };
    for (FileOpenMode mode : missingFails)
    {
        BinaryFile file(W(Path("missing.bin")), mode, &m_logger, false, false);
        EXPECT_FALSE(file.IsOpen()) << mode;
    }
}

TEST_F(BinaryFileTest, SwapFileHasNoNameAndRefusesLinks)
{
    const std::string path = Path("swp1.tmp");
    BinaryFile swap(W(path), OPENMODE_SWAP, &m_logger, true, false);
    ASSERT_TRUE(swap.IsOpen());
    // The name is gone while the file is still open. The data stays reachable through the
    // descriptor, and the system frees it when that is closed.
    EXPECT_FALSE(PlatformTest::Exists(path));
    EXPECT_EQ(5, WriteText(swap, "swap!"));
    // A stdio stream needs a flush or a reposition between writing and reading, so this seek does
    // more than go back to the start.
    EXPECT_EQ(0, swap.Seek(0, IFile::DIRECTION_FROM_START));
    EXPECT_EQ("swap!", ReadText(swap, 5));

    // Reopening is refused in both modes; Delete leaves a new file of the same name alone.
    EXPECT_FALSE(swap.ReOpen(OPENMODE_READWRITE));
    EXPECT_TRUE(HasError("m_shouldDeleteOnClose on \"" + path + "\""));
    swap.SetErrorMode(IFile::ERRORMODE_THROW);
    const Raised reopen = Capture([&] { swap.ReOpen(OPENMODE_READWRITE); });
    EXPECT_EQ("BinaryFileReOpenSwapFile", reopen.m_key);
    EXPECT_EQ(Texts{ path }, reopen.m_parameters);
    // Puts an unrelated file where the swap file's name used to be. Delete may close the swap
    // file, but it must not unlink by path, or it would remove this one.
    PlatformTest::WriteAll(path, "someone else's");
    swap.Delete();
    EXPECT_FALSE(swap.IsOpen());
    EXPECT_EQ("someone else's", PlatformTest::ReadAll(path));

    // A planted link at a swap name is not followed; its target stays untouched.
    const std::string target = Path("target.txt");
    const std::string planted = Path("swp2.tmp");
    PlatformTest::WriteAll(target, "precious");
    ASSERT_EQ(0, symlink(target.c_str(), planted.c_str()));
    const Raised refused = Capture([&] { BinaryFile linked(W(planted), OPENMODE_SWAP, nullptr, true, false); });
    EXPECT_EQ("CannotOpenFile", refused.m_key);
    EXPECT_EQ((Texts{ planted, std::strerror(ELOOP) }), refused.m_parameters);
    // The mode string for swap files truncates, so following the link would have emptied the
    // target.
    EXPECT_EQ("precious", PlatformTest::ReadAll(target));
}

// Failures to open ----------------------------------------------------------------------------------

TEST_F(BinaryFileTest, OpenFailuresByThrowFlag)
{
    // An empty name always throws.
    EXPECT_EQ("InvalidFileName", Capture([&] { BinaryFile f(W(""), OPENMODE_READONLY, &m_logger, false, false); }).m_key);

    // Absolute name: one line; relative name: the working directory follows.
    const std::string absent = Path("absent.bin");
    {
        BinaryFile file(W(absent), OPENMODE_READONLY, &m_logger, false, false);
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ((Texts{ "Failed to open file \"" + absent + "\": " + std::strerror(ENOENT) }), m_logger.Texts(LOG_ERROR));
    // The next comparison covers the complete list of error lines, so those of the first case have
    // to go.
    m_logger.m_lines.clear();
    {
        BinaryFile file(W("no-such-dir-here/absent.bin"), OPENMODE_READONLY, &m_logger, false, false);
        EXPECT_FALSE(file.IsOpen());
    }
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof(cwd)));
    EXPECT_EQ((Texts{ std::string("Failed to open file \"no-such-dir-here/absent.bin\": ") + std::strerror(ENOENT),
                  std::string("Current working directory: ") + cwd }),
        m_logger.Texts(LOG_ERROR));

    const Raised raised = Capture([&] { BinaryFile f(W(absent), OPENMODE_READONLY, &m_logger, true, false); });
    EXPECT_EQ("CannotOpenFile", raised.m_key);
    EXPECT_EQ(SUPPORT_ERROR, raised.m_component);
    EXPECT_EQ((Texts{ absent, std::strerror(ENOENT) }), raised.m_parameters);

    // A directory: found after opening in read mode, refused by open in a write mode.
    const std::string dir = Path("adir");
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    // Linux lets a directory be opened for reading, so the open call itself reports nothing and a
    // separate check has to find it. That is why this case has its own key.
    const Raised isDir = Capture([&] { BinaryFile f(W(dir), OPENMODE_READONLY, nullptr, true, false); });
    EXPECT_EQ("CannotOpenFileIsDir", isDir.m_key);
    EXPECT_EQ(Texts{ dir }, isDir.m_parameters);
    m_logger.m_lines.clear();
    {
        BinaryFile file(W(dir), OPENMODE_READONLY, &m_logger, false, false);
        EXPECT_FALSE(file.IsOpen());
    }
    const Texts errors = m_logger.Texts(LOG_ERROR);
    ASSERT_EQ(1u, errors.size());
    // Finding the text at position 0 means that the line starts with it; the reason after the
    // colon is left open.
    EXPECT_EQ(0u, errors[0].find("Failed to open file \"" + dir + "\": ")) << errors[0];
    const Raised writeDir = Capture([&] { BinaryFile f(W(dir), OPENMODE_WRITE_NEW, nullptr, true, false); });
    // Opening a directory for writing is refused by the system itself, so the system's reason
    // appears as the second parameter.
    EXPECT_EQ((Texts{ dir, std::strerror(EISDIR) }), writeDir.m_parameters);

    // Open hands the stream over, or null.
    FILE* stream = BinaryFile::Open(W(Path("handed.bin")), OPENMODE_WRITE_NEW, nullptr, true, false);
    // The caller owns the returned stream and has to close it, as done below. With the throw flag
    // off, a failed open gives null instead.
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(2u, std::fwrite("ok", 1, 2, stream));
    std::fclose(stream);
    EXPECT_EQ("ok", PlatformTest::ReadAll(Path("handed.bin")));
    EXPECT_EQ(nullptr, BinaryFile::Open(W(absent), OPENMODE_READONLY, nullptr, false, false));
}

// Streams from outside ------------------------------------------------------------------------------

TEST_F(BinaryFileTest, HandleStaysTheCallers)
{
    EXPECT_EQ((Texts{ "x", "in_handle was NULL." }),
        Capture([] { BinaryFile f(W("x"), static_cast<FILE*>(nullptr), nullptr); }).m_parameters);
    FILE* dirStream = std::fopen(m_dir.Path().c_str(), "r");
    ASSERT_NE(nullptr, dirStream);
    EXPECT_EQ("CannotOpenFileIsDir", Capture([&] { BinaryFile f(W("d"), dirStream, nullptr); }).m_key);
    // The constructor threw, and the stream is still the caller's to close.
    std::fclose(dirStream);

    const std::string path = Path("handle.bin");
    FILE* stream = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, stream);
    {
        BinaryFile file(W(path), stream, &m_logger);
        // Nothing is known yet about how an outside stream was opened, hence the third state, 2.
        EXPECT_EQ(2, file.GetOpenedForWrite());
        EXPECT_EQ(3, WriteText(file, "abc"));
        // Closing ends the object's use of the stream but does not close the stream itself, so the
        // caller can still write "d" after it and the file ends up as "abcd".
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(1u, std::fwrite("d", 1, 1, stream));
    EXPECT_EQ(0, std::fclose(stream));
    EXPECT_EQ("abcd", PlatformTest::ReadAll(path));
    EXPECT_TRUE(m_logger.Has(LOG_DEBUG, "Opening file \"" + path + "\" (from handle)"));

    // The pair form owns its stream, and its name counts as already removed.
    FILE* owned = std::fopen(path.c_str(), "r");
    ASSERT_NE(nullptr, owned);
    {
        BinaryFile pair(std::make_pair(W(path), owned), nullptr);
        EXPECT_EQ("abcd", ReadText(pair, 10));
        pair.Delete();
    }
    EXPECT_TRUE(PlatformTest::Exists(path));
    EXPECT_EQ((Texts{ "p", "in_fileNameAndHandle.second was NULL." }),
        Capture([] { BinaryFile f(std::make_pair(W("p"), static_cast<FILE*>(nullptr)), nullptr); }).m_parameters);
}

TEST_F(BinaryFileTest, ReadOnlyStreamIsRecognisedByEBADF)
{
    const std::string path = Path("ro.bin");
    PlatformTest::WriteAll(path, "data");

    // A write on a read-only stream from outside.
    FILE* readOnly = std::fopen(path.c_str(), "r");
    ASSERT_NE(nullptr, readOnly);
    {
        BinaryFile file(W(path), readOnly, &m_logger);
        // The stream's mode was unknown, so the write is attempted. It fails with EBADF, returns
        // 0, and moves the state from 2 to 0.
        EXPECT_EQ(0, WriteText(file, "xyz"));
        EXPECT_EQ(0, file.GetOpenedForWrite());
        EXPECT_TRUE(m_logger.Has(LOG_WARNING, "Assume error was simply due to stream being read-only."));
        EXPECT_TRUE(HasError("fwrite(3) returned 0 on \"" + path + "\": " + std::strerror(EBADF)));
        // With the state at 0 this must not raise, although the last write on the stream failed.
        file.Flush();
        // The stream stays usable.
        EXPECT_EQ("data", ReadText(file, 4));
    }
    std::fclose(readOnly);

    // A flush whose descriptor turned out to be read-only.
    FILE* stream = std::fopen(Path("w.bin").c_str(), "w");
    ASSERT_NE(nullptr, stream);
    {
        // The name given here is that of the read-only file, while the stream belongs to "w.bin".
        // For an outside stream the name serves the messages, so the two need not match.
        BinaryFile file(W(path), stream, &m_logger);
        // Three bytes fit into the stdio buffer, so the write succeeds and nothing has reached the
        // descriptor yet.
        EXPECT_EQ(3, WriteText(file, "xyz"));
        const int readFd = open(path.c_str(), O_RDONLY);
        ASSERT_GE(readFd, 0);
        // Swaps a read-only descriptor in beneath the stream. The buffered bytes can then no
        // longer be written, and the next flush meets EBADF, which the stream's own mode would not
        // have predicted.
        ASSERT_GE(dup2(readFd, fileno(stream)), 0);
        close(readFd);
        file.Flush();
        EXPECT_EQ(0, file.GetOpenedForWrite());
        EXPECT_TRUE(m_logger.Has(LOG_WARNING, "fflush failed with EBADF on \"" + path +
                                                 "\", but assume error was simply due to stream being read-only."));
        // Now the object knows that the stream is read-only, so a second flush must also pass
        // without an error, even though the bytes are still buffered.
        file.Flush();
    }
    // The unwritable bytes are dropped; the stream closes without writing them.
    __fpurge(stream);
    std::fclose(stream);
}

// Positions, sizes and extension --------------------------------------------------------------------

TEST_F(BinaryFileTest, SeekInEveryDirection)
{
    const std::string path = Path("seek.bin");
    BinaryFile file(W(path), OPENMODE_READWRITE_NEW, &m_logger, true, false);
    ASSERT_EQ(10, WriteText(file, "0123456789"));
    // Seek returns the new absolute position, so seeking to the end yields the size, 10. The steps
    // below start from 3: forward 2 gives 5, back 4 gives 1, and -2 from the end gives 8.
    EXPECT_EQ(10, file.Seek(0, IFile::DIRECTION_FROM_END));
    EXPECT_EQ(10, file.GetSize());
    EXPECT_EQ(3, file.Seek(3, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(5, file.Seek(2, IFile::DIRECTION_FORWARD));
    EXPECT_EQ(1, file.Seek(4, IFile::DIRECTION_BACKWARD));
    EXPECT_EQ(8, file.Seek(-2, IFile::DIRECTION_FROM_END));
    // Moves the stream to the end rather than asking whether it is there: the position goes from 8
    // to 10.
    EXPECT_TRUE(file.PositionAtEndOfFile());
    EXPECT_EQ(10, file.GetPosition());
    file.Seek(1, IFile::DIRECTION_FROM_START);

    // The minimum cannot be negated: refused without touching the stream.
    EXPECT_EQ(-1, file.Seek(INT64_MIN, IFile::DIRECTION_BACKWARD));
    EXPECT_TRUE(HasError("BinaryFile::Seek( -9223372036854775808, DIRECTION_BACKWARD) (called on file \"" + path +
                         "\") is not supported, as the negation of -9223372036854775808 is not a valid orvex_int64"));
    EXPECT_EQ(1, file.GetPosition());

    // Before the start: the system refuses.
    EXPECT_EQ(-1, file.Seek(5, IFile::DIRECTION_BACKWARD));
    EXPECT_TRUE(HasError("fseeko(-5, SEEK_CUR) on \"" + path + "\" failed: " + std::strerror(EINVAL)));
    EXPECT_EQ(1, file.GetPosition());

    file.SetErrorMode(IFile::ERRORMODE_THROW);
    const Raised minimum = Capture([&] { file.Seek(INT64_MIN, IFile::DIRECTION_BACKWARD); });
    EXPECT_EQ("BinaryFileSeekCannotNegateINT64MIN", minimum.m_key);
    EXPECT_EQ((Texts{ "Orvex::Support::BinaryFile", "-9223372036854775808" }), minimum.m_parameters);
    // The parameters repeat the negated offset and the stdio origin, not the direction the caller
    // passed.
    const Raised before = Capture([&] { file.Seek(5, IFile::DIRECTION_BACKWARD); });
    EXPECT_EQ("BinaryFileSeekError", before.m_key);
    EXPECT_EQ((Texts{ "Seek", path, "-5", "SEEK_CUR", std::strerror(EINVAL) }), before.m_parameters);
    const Raised invalid = Capture([&] { file.Seek(0, static_cast<IFile::SeekDirection>(5)); });
    EXPECT_NE(std::string::npos, invalid.m_what.find("Invalid enum value 5")) << invalid.m_what;
}

TEST_F(BinaryFileTest, ExtendGrowsWithZerosOnly)
{
    const std::string path = Path("extend.bin");
    BinaryFile file(W(path), OPENMODE_READWRITE_NEW, &m_logger, true, false);
    ASSERT_EQ(4, WriteText(file, "abcd"));
    // Asking for the present size is allowed and changes nothing but the position, which is at 0
    // after either successful call.
    EXPECT_EQ(4, file.Extend(4));
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_EQ(10, file.Extend(10));
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_EQ(10, file.GetSize());
    // The explicit length 10 is needed because a plain literal would end at the first zero byte.
    // The read asks for 20 and gets the 10 bytes that exist.
    EXPECT_EQ(std::string("abcd\0\0\0\0\0\0", 10), ReadText(file, 20));

    // Extend does not shrink a file: a size below the current one is refused, and the file keeps
    // its 10 bytes.
    EXPECT_EQ(-1, file.Extend(3));
    EXPECT_TRUE(HasError("in_size(3) < size(10) for file \"" + path + "\""));
    EXPECT_EQ(-1, file.Extend(-1));
    EXPECT_TRUE(HasError("in_size = -1 < 0 on \"" + path + "\""));
    EXPECT_EQ(10, file.GetSize());

    file.SetErrorMode(IFile::ERRORMODE_THROW);
    const Raised small = Capture([&] { file.Extend(3); });
    EXPECT_EQ("BinaryFileExtendTooSmall", small.m_key);
    EXPECT_EQ((Texts{ "Orvex::Support::BinaryFile", "3", path, "10" }), small.m_parameters);
    const Raised negative = Capture([&] { file.Extend(-2); });
    EXPECT_EQ("BinaryFileNegSize", negative.m_key);
    EXPECT_EQ((Texts{ "Orvex::Support", "BinaryFile", "Extend", path, "-2" }), negative.m_parameters);

    // A read-only file cannot be cut.
    BinaryFile readOnly(W(path), OPENMODE_READONLY, nullptr, true, false);
    // Size 11 is above the current 10, so it passes the size check and the failure comes from the
    // system call on the read-only descriptor.
    const Raised grow = Capture([&] { readOnly.SetErrorMode(IFile::ERRORMODE_THROW); readOnly.Extend(11); });
    EXPECT_EQ("BinaryFileFTruncateError", grow.m_key);
    EXPECT_EQ(path, grow.m_parameters.at(0));
    EXPECT_EQ("11", grow.m_parameters.at(1));
    EXPECT_EQ("Extend", grow.m_parameters.at(2));
}

TEST_F(BinaryFileTest, ClearAndTruncate)
{
    const std::string path = Path("clear.bin");
    BinaryFile file(W(path), OPENMODE_READWRITE_NEW, nullptr, true, false);
    ASSERT_EQ(10, WriteText(file, "0123456789"));
    file.Seek(4, IFile::DIRECTION_FROM_START);
    // Cuts at the position set by the seek, so 4 of the 10 bytes remain.
    file.TruncateAtCurrent();
    EXPECT_EQ(4, file.GetSize());
    file.Clear();
    EXPECT_EQ(0, file.GetSize());
    EXPECT_EQ(0, file.GetPosition());
    // Clear has to leave the caller's error mode as it was; the failing case below checks the same
    // after an exception.
    EXPECT_EQ(IFile::ERRORMODE_NOTHROW, file.GetErrorMode());

    PlatformTest::WriteAll(path, "keep");
    BinaryFile readOnly(W(path), OPENMODE_READONLY, nullptr, true, false);
    // Raises even though the file is in non-throwing mode. Afterwards the position is 0 and the
    // content is untouched.
    const Raised raised = Capture([&] { readOnly.Clear(); });
    EXPECT_EQ("CannotClearFile", raised.m_key);
    EXPECT_EQ(0, readOnly.GetPosition());
    EXPECT_EQ(IFile::ERRORMODE_NOTHROW, readOnly.GetErrorMode());
    EXPECT_EQ("keep", PlatformTest::ReadAll(path));
}

// Reading and writing -------------------------------------------------------------------------------

TEST_F(BinaryFileTest, ReadAcrossTheEndAndAfterGrowth)
{
    const std::string path = Path("grow.bin");
    PlatformTest::WriteAll(path, "abc");
    BinaryFile file(W(path), OPENMODE_READONLY, &m_logger, true, false);
    EXPECT_EQ("abc", ReadText(file, 10));
    file.SetErrorMode(IFile::ERRORMODE_THROW);
    // Reaching the end is not an error, so even in throwing mode this gives an empty result.
    EXPECT_EQ("", ReadText(file, 10));
    FILE* appender = std::fopen(path.c_str(), "a");
    ASSERT_NE(nullptr, appender);
    std::fputs("def", appender);
    std::fclose(appender);
    // Once a stream has met the end, its end-of-file flag can keep later reads from returning
    // anything. This read finds the appended bytes, so the flag must not outlast the earlier one.
    EXPECT_EQ("def", ReadText(file, 10));
    EXPECT_TRUE(m_logger.Texts(LOG_ERROR).empty());
}

TEST_F(BinaryFileTest, ArgumentChecksInBothModes)
{
    const std::string path = Path("args.bin");
    BinaryFile file(W(path), OPENMODE_READWRITE_NEW, &m_logger, true, false);
    char byte = 'x';

    // Size 0: nothing moves, one error line, no failure.
    EXPECT_EQ(0, file.Write(&byte, 0));
    EXPECT_EQ(0, file.Read(&byte, 0));
    EXPECT_EQ((Texts{ "in_size(0) <= 0 on \"" + path + "\"", "in_size(0) <= 0 on \"" + path + "\"" }),
        m_logger.Texts(LOG_ERROR));

    // A null buffer fails whatever the size.
    EXPECT_EQ(-1, file.Read(nullptr, 0));
    EXPECT_TRUE(HasError("!in_buffer on \"" + path + "\""));

    // The routine lines name the buffer side and can be switched off.
    m_logger.m_lines.clear();
    // One write produces one trace line. After SuppressRoutineLogging a further write must succeed
    // and leave that count at 1.
    EXPECT_EQ(1, file.Write(&byte, 1));
    const Texts traced = m_logger.Texts(LOG_TRACE);
    ASSERT_EQ(1u, traced.size());
    EXPECT_EQ(0u, traced[0].find("in_buffer=")) << traced[0];
    file.SuppressRoutineLogging();
    EXPECT_EQ(1, file.Write(&byte, 1));
    EXPECT_EQ(1u, m_logger.Texts(LOG_TRACE).size());

    // A negative size reaches the checks only from a derived file's own forms.
    EXPECT_FALSE(file.DoRWParamChecks(&byte, -1, true, "Orvex::Support", "BinaryFile"));
    EXPECT_TRUE(HasError("in_size(-1) <= 0 on \"" + path + "\""));

    file.SetErrorMode(IFile::ERRORMODE_THROW);
    const Raised null = Capture([&] { file.Write(nullptr, 4); });
    EXPECT_EQ("BinaryFileRWNullBuffer", null.m_key);
    EXPECT_EQ((Texts{ "Orvex::Support", "BinaryFile", "Write", path }), null.m_parameters);
    const Raised negative = Capture([&] { file.DoRWParamChecks(&byte, -7, false, "Orvex::Support", "BinaryFile"); });
    EXPECT_EQ("BinaryFileNegSize", negative.m_key);
    EXPECT_EQ((Texts{ "Orvex::Support", "BinaryFile", "Write", path, "-7" }), negative.m_parameters);

    // The pointer forms refuse sizes outside the size type in either mode.
    EXPECT_EQ("NumberCastError", Capture([&] { file.Read(&byte, -1); }).m_key);
    file.SetErrorMode(IFile::ERRORMODE_NOTHROW);
    // The cast error is raised in non-throwing mode too, so callers cannot count on getting -1
    // back for a negative size.
    EXPECT_EQ("NumberCastError", Capture([&] { file.Write(&byte, -1); }).m_key);
    EXPECT_EQ("InvalidArgument", Capture([&] { file.SetErrorMode(static_cast<IFile::ErrorMode>(2)); }).m_key);
}

TEST_F(BinaryFileTest, ReadErrorIsNotTakenForTheEnd)
{
    const std::string path = Path("wo.bin");
    BinaryFile file(W(path), OPENMODE_WRITE_NEW, &m_logger, true, false);
    ASSERT_EQ(4, WriteText(file, "abcd"));
    // Writes out the buffered bytes and returns to the start, so there is data at the position
    // where the read fails.
    file.Seek(0, IFile::DIRECTION_FROM_START);
    // A zero count from fread can mean the end or an error. Here 4 bytes are present but the
    // stream was opened for writing, so the result has to be a failure, not an empty read.
    EXPECT_EQ("<failed>", ReadText(file, 4));
    EXPECT_TRUE(HasError("fread(4) returned 0 on \"" + path + "\": " + std::strerror(EBADF)));

    file.SetErrorMode(IFile::ERRORMODE_THROW);
    const Raised raised = Capture([&] { ReadText(file, 4); });
    EXPECT_EQ("BinaryFileRWError", raised.m_key);
    EXPECT_EQ((Texts{ "Read", "4", path, std::strerror(EBADF) }), raised.m_parameters);

    // The stream stays usable for writing.
    file.SetErrorMode(IFile::ERRORMODE_NOTHROW);
    EXPECT_EQ(2, WriteText(file, "ef"));
}

TEST_F(BinaryFileTest, ReadFullyAndExceptionEnabler)
{
    const std::string path = Path("full.bin");
    PlatformTest::WriteAll(path, "12345");
    BinaryFile file(W(path), OPENMODE_READONLY, nullptr, true, false);
    char buffer[8];
    file.ReadFully(buffer, 2);
    EXPECT_EQ(0, std::memcmp(buffer, "12", 2));

    // One byte missing at the end.
    const Raised raised = Capture([&] { file.ReadFully(buffer, 4); });
    EXPECT_EQ("ReadFullyEOF", raised.m_key);
    EXPECT_EQ((Texts{ "4", path, "2", "3" }), raised.m_parameters);
    // The short read raised although the file is in non-throwing mode, and that mode has to be
    // back in place after the exception.
    EXPECT_EQ(IFile::ERRORMODE_NOTHROW, file.GetErrorMode());

    file.Seek(0, IFile::DIRECTION_FROM_START);
    unsigned char spanBuffer[6];
    EXPECT_EQ("ReadFullyEOF", Capture([&] { file.ReadFully(IFile::ByteSpan(spanBuffer, 6)); }).m_key);
    // The previous call met the end of the file, but a request for nothing is still complete, so
    // it must not raise.
    file.ReadFully(IFile::ByteSpan(spanBuffer, 0));

    // Starting from the throwing mode shows that the enabler puts back the earlier mode; one that
    // simply switched throwing off at the end would fail here.
    file.SetErrorMode(IFile::ERRORMODE_THROW);
    {
        IFile::ExceptionEnabler enabler(file);
        EXPECT_EQ(IFile::ERRORMODE_THROW, file.GetErrorMode());
    }
    EXPECT_EQ(IFile::ERRORMODE_THROW, file.GetErrorMode());
}

TEST_F(BinaryFileTest, ClosedFileInBothModes)
{
    const std::string path = Path("closed.bin");
    BinaryFile file(W(path), OPENMODE_READWRITE_NEW, &m_logger, true, false);
    file.Close();
    // A second close has no effect and logs no error; the count of error lines below would reveal
    // one.
    file.Close();
    char byte = 0;
    EXPECT_EQ(-1, file.Seek(0, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(-1, file.GetPosition());
    EXPECT_EQ(-1, file.Extend(1));
    EXPECT_FALSE(file.ReOpen(OPENMODE_READONLY));
    EXPECT_EQ(-1, file.Read(&byte, 1));
    // Size 0 is dealt with before the open check, so it returns 0 and logs the size line. The
    // total is therefore six lines, five about the closed file and this one.
    EXPECT_EQ(0, file.Read(&byte, 0));
    const Texts errors = m_logger.Texts(LOG_ERROR);
    ASSERT_EQ(6u, errors.size());
    EXPECT_EQ(Texts(5, "File \"" + path + "\" is not open!"), Texts(errors.begin(), errors.begin() + 5));
    EXPECT_EQ("in_size(0) <= 0 on \"" + path + "\"", errors[5]);

    // Flush and the descriptor operations throw in either mode.
    for (const char* operation : { "Flush", "GetFD", "GetSize" })
    {
        const Raised raised = Capture([&] {
            if (0 == std::strcmp(operation, "Flush")) file.Flush();
            else if (0 == std::strcmp(operation, "GetFD")) file.GetFD();
            else file.GetSize();
        });
        EXPECT_EQ("BinaryFileNotOpen", raised.m_key) << operation;
        EXPECT_EQ((Texts{ "Orvex::Support", "BinaryFile", operation, path }), raised.m_parameters);
    }

    file.SetErrorMode(IFile::ERRORMODE_THROW);
    const struct
    {
        const char* m_operation;
        std::function<void()> m_call;
    } calls[] = {
        { "Seek", [&] { file.Seek(0, IFile::DIRECTION_FROM_START); } },
        { "GetPosition", [&] { file.GetPosition(); } },
        { "Extend", [&] { file.Extend(1); } },
        { "ReOpen", [&] { file.ReOpen(OPENMODE_READONLY); } },
        { "Write", [&] { file.Write(&byte, 1); } },
    };
    for (const auto& call : calls)
    {
        const Raised raised = Capture(call.m_call);
        EXPECT_EQ("BinaryFileNotOpen", raised.m_key) << call.m_operation;
        EXPECT_EQ((Texts{ "Orvex::Support", "BinaryFile", call.m_operation, path }), raised.m_parameters);
    }
}

TEST_F(BinaryFileTest, ReOpenAndDelete)
{
    const std::string path = Path("reopen.bin");
    PlatformTest::WriteAll(path, "abc");
    BinaryFile file(W(path), OPENMODE_READONLY, nullptr, true, false);
    EXPECT_EQ(0, file.GetOpenedForWrite());
    ASSERT_TRUE(file.ReOpen(OPENMODE_READAPPEND));
    EXPECT_EQ(1, file.GetOpenedForWrite());
    // The flag closes the descriptor when the process executes another program, so a child does
    // not inherit the file. It has to be set again on reopening, since that yields a new
    // descriptor.
    EXPECT_NE(0, fcntl(file.GetFD(), F_GETFD) & FD_CLOEXEC);
    EXPECT_EQ(1, WriteText(file, "d"));
    // The file stays open, so without the flush the "d" could still sit in the buffer when the
    // content is read through the path.
    file.Flush();
    EXPECT_EQ("abcd", PlatformTest::ReadAll(path));
    file.Delete();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(PlatformTest::Exists(path));

    // Delete needs only the name.
    RecordingLogger logger;
    // The throw flag is off, so the object exists without an open stream. Deleting then logs the
    // failed unlink instead of raising.
    BinaryFile missing(W(path), OPENMODE_READONLY, &logger, false, false);
    missing.Delete();
    EXPECT_TRUE(logger.Has(LOG_ERROR, "unlink(\"" + path + "\") failed: " + std::strerror(ENOENT)));
}

// Locks -------------------------------------------------------------------------------------------

TEST_F(BinaryFileTest, WholeFileLocksBetweenOpens)
{
    const std::string path = Path("lock.bin");
    // Two separate opens of one file: the first takes the locks and the second asks what it would
    // run into.
    BinaryFile first(W(path), OPENMODE_READWRITE_NEW, nullptr, true, false);
    BinaryFile second(W(path), OPENMODE_READWRITE, nullptr, true, false);

    first.Lock(true);
    // An exclusive lock already stands in the way of a read lock, the weaker of the two requests.
    EXPECT_EQ(F_WRLCK, ConflictingLock(second.GetFD(), F_RDLCK));
    first.Unlock(false);
    EXPECT_EQ(F_UNLCK, ConflictingLock(second.GetFD(), F_WRLCK));

    first.Lock(false);
    // A shared lock lets other readers in and blocks a writer, so the same lock gives two
    // different answers.
    EXPECT_EQ(F_UNLCK, ConflictingLock(second.GetFD(), F_RDLCK));
    EXPECT_EQ(F_RDLCK, ConflictingLock(second.GetFD(), F_WRLCK));
    first.Unlock(false);

    // An exclusive lock needs a descriptor open for writing.
    BinaryFile readOnly(W(path), OPENMODE_READONLY, nullptr, true, false);
    const Raised raised = Capture([&] { readOnly.Lock(true); });
    EXPECT_EQ("IOErrorWContext", raised.m_key);
    ASSERT_EQ(3u, raised.m_parameters.size());
    EXPECT_EQ(path, raised.m_parameters[0]);
    EXPECT_EQ("Orvex::LockEntireFile", raised.m_parameters[1]);
    // The third parameter is searched for the symbolic error name, because the rest of its wording
    // is left open.
    EXPECT_NE(std::string::npos, raised.m_parameters[2].find("EBADF")) << raised.m_parameters[2];

    // The static form works on a bare descriptor and uses the name for the message. With the
    // second argument false, a failure raises an ordinary error.
    const Raised unlock = Capture([] { BinaryFile::Unlock(-1, false, W("nofile")); });
    EXPECT_EQ("IOErrorWContext", unlock.m_key);
    EXPECT_EQ("Orvex::UnlockEntireFile", unlock.m_parameters.at(1));
}

// Passing true says that the call comes from a destructor, where a thrown exception could end the
// program without an explanation. The failure is therefore printed and the process ends. The
// framework runs the statement in a child process, so the remaining tests go on.
TEST(BinaryFileDeathTest, UnlockFailureInDestructorAborts)
{
    EXPECT_DEATH(BinaryFile::Unlock(-1, true, W("nofile")),
        "Orvex::Support::BinaryFile::UnlockEntireFile\\(\\) on \"nofile\" failed in the context of a destructor");
}
