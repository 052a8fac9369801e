// Swap files: fresh private names gone at once, and the process-wide account of their bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "Support/SwapFile.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::W;

namespace {

// No limit and no swap file before and after each test.
class SwapFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SwapFile::SetSwapFileLimit(0);
        ASSERT_EQ(0u, SwapFile::GetUsedSwapDiskSize());
    }
    void TearDown() override
    {
        EXPECT_EQ(0u, SwapFile::GetUsedSwapDiskSize());
        SwapFile::SetSwapFileLimit(0);
    }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        DIR* folder = opendir(m_dir.Path().c_str());
        while (dirent* entry = folder ? readdir(folder) : nullptr)
        {
            if ('.' != entry->d_name[0])
            {
                names.push_back(entry->d_name);
            }
        }
        if (folder)
        {
            closedir(folder);
        }
        return names;
    }

    // The running number in a swap file's name.
    static unsigned Number(const SwapFile& in_file)
    {
        const std::string name = in_file.GetName().GetAsUTF8();
        return static_cast<unsigned>(std::stoul(name.substr(name.rfind('-') + 1)));
    }

    std::string NameOf(unsigned in_number) const
    {
        return m_dir / ("swp" + std::to_string(getpid()) + "-" + std::to_string(in_number) + ".tmp");
    }

    std::vector<unsigned char> Bytes(std::size_t in_count, unsigned char in_value = 0x5A)
    {
        return std::vector<unsigned char>(in_count, in_value);
    }

    PlatformTest::TempDir m_dir;
};

} // namespace

TEST_F(SwapFileTest, FreshPrivateNamesThatAreGoneAtOnce)
{
    SwapFile first(W(m_dir.Path()), nullptr);
    SwapFile second(W(m_dir.Path()), nullptr);
    const unsigned n = Number(first);
    EXPECT_EQ(NameOf(n), first.GetName().GetAsUTF8());
    EXPECT_EQ(n + 1, Number(second));
    EXPECT_TRUE(Entries().empty());
    struct stat status;
    ASSERT_EQ(0, fstat(first.GetFD(), &status));
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(0600u, status.st_mode & 07777);
    EXPECT_EQ(0u, status.st_nlink);
    EXPECT_NE(0, fcntl(first.GetFD(), F_GETFD) & FD_CLOEXEC);

    // Names that exist are never opened: the next free number is taken and the files stay.
    PlatformTest::WriteAll(NameOf(n + 2), "left behind");
    PlatformTest::WriteAll(NameOf(n + 3), "left behind");
    SwapFile third(W(m_dir.Path()), nullptr);
    EXPECT_EQ(n + 4, Number(third));
    EXPECT_EQ("left behind", PlatformTest::ReadAll(NameOf(n + 2)));
    EXPECT_EQ(2u, Entries().size());
}

TEST_F(SwapFileTest, CreationFailures)
{
    const std::string missing = m_dir / "missing";
    const auto noFolder = Capture([&] { SwapFile file(W(missing), nullptr); });
    EXPECT_EQ("CannotGenerateTempFileName", noFolder.m_key);
    EXPECT_EQ((std::vector<std::string>{ missing, std::strerror(ENOENT) }), noFolder.m_parameters);
    const auto empty = Capture([] { SwapFile file(W(""), nullptr); });
    EXPECT_NE(std::string::npos, empty.m_what.find("!directory.empty()"));

    unsigned next = 0;
    {
        SwapFile probe(W(m_dir.Path()), nullptr);
        next = Number(probe) + 1;
    }
    for (unsigned i = 0; i < 100; ++i)
    {
        PlatformTest::WriteAll(NameOf(next + i), "");
    }
    const auto taken = Capture([&] { SwapFile file(W(m_dir.Path()), nullptr); });
    EXPECT_EQ("CannotGenerateTempFileNoError", taken.m_key);
    EXPECT_EQ(std::vector<std::string>{ m_dir.Path() }, taken.m_parameters);
    SwapFile after(W(m_dir.Path()), nullptr);
    EXPECT_EQ(next + 100, Number(after));
}

TEST_F(SwapFileTest, EveryFileIsChargedToOneAccountUnderTheLimit)
{
    SwapFile::SetSwapFileLimit(1000);
    SwapFile a(W(m_dir.Path()), nullptr);
    SwapFile b(W(m_dir.Path()), nullptr);
    EXPECT_EQ(600, a.Write(Bytes(600).data(), 600));
    EXPECT_EQ(600u, SwapFile::GetUsedSwapDiskSize());

    b.SetErrorMode(IFile::ERRORMODE_THROW);
    EXPECT_EQ("SwapLimitErr", Capture([&] { b.Write(Bytes(500).data(), 500); }).m_key);
    b.SetErrorMode(IFile::ERRORMODE_NOTHROW);
    EXPECT_EQ(-1, b.Write(Bytes(500).data(), 500));
    EXPECT_EQ(600u, SwapFile::GetUsedSwapDiskSize());
    EXPECT_EQ(400, b.Write(Bytes(400).data(), 400));
    EXPECT_EQ(1000u, SwapFile::GetUsedSwapDiskSize());

    // Bytes written again after a seek back cost nothing.
    EXPECT_EQ(100, a.Seek(100, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(500, a.Write(Bytes(500, 0x11).data(), 500));
    EXPECT_EQ(600u, a.GetFileSize());

    // A read across the end of a full account fails as a write there would.
    EXPECT_EQ(550, a.Seek(550, IFile::DIRECTION_FROM_START));
    std::vector<unsigned char> buffer(100);
    a.SetErrorMode(IFile::ERRORMODE_THROW);
    EXPECT_EQ("SwapLimitErr", Capture([&] { a.Read(buffer.data(), 100); }).m_key);
    EXPECT_EQ(550, a.Seek(550, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(50, a.Read(buffer.data(), 50));
    EXPECT_EQ(std::vector<unsigned char>(50, 0x11), std::vector<unsigned char>(buffer.begin(), buffer.begin() + 50));
    EXPECT_EQ(1000u, SwapFile::GetUsedSwapDiskSize());

    const auto below = Capture([] { SwapFile::SetSwapFileLimit(999); });
    EXPECT_EQ("InvalidArgument", below.m_key);
    ASSERT_EQ(2u, below.m_parameters.size());
    EXPECT_EQ("PlatformAbstraction/SwapFile_Common", below.m_parameters[0]);
    EXPECT_EQ(1000u, SwapFile::GetSwapFileLimit());
    SwapFile::SetSwapFileLimit(1000);
    SwapFile::SetSwapFileLimit(0);

    // Clearing gives the share back; the file starts again from nothing.
    b.Clear();
    EXPECT_EQ(0, b.GetPosition());
    EXPECT_EQ(600u, SwapFile::GetUsedSwapDiskSize());
    EXPECT_EQ(10, b.Write(Bytes(10).data(), 10));
    EXPECT_EQ(10u, b.GetFileSize());
    b.Flush();
    EXPECT_EQ(10, b.GetSize());
    a.Close();
    EXPECT_EQ(10u, SwapFile::GetUsedSwapDiskSize());
    {
        SwapFile c(W(m_dir.Path()), nullptr);
        EXPECT_EQ(3, c.Write(Bytes(3).data(), 3));
        EXPECT_EQ(13u, SwapFile::GetUsedSwapDiskSize());
    }
    EXPECT_EQ(10u, SwapFile::GetUsedSwapDiskSize());
    b.Delete();
    EXPECT_FALSE(b.IsOpen());
}

TEST_F(SwapFileTest, ShortWriteKeepsOnlyWhatWasWritten)
{
    const auto body = [&] {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = { 5000, 5000 };
            setrlimit(RLIMIT_FSIZE, &limit);
            SwapFile file(W(m_dir.Path()), nullptr);
            std::vector<unsigned char> bytes(8192, 1);
            const std::int64_t written = file.Write(bytes.data(), 8192);
            const bool ok = (0 <= written) && (written < 8192) &&
                (static_cast<std::uint64_t>(written) == file.GetFileSize()) &&
                (static_cast<std::uint64_t>(written) == SwapFile::GetUsedSwapDiskSize()) &&
                (written == file.GetPosition());
            std::fprintf(stderr, "written %lld\n", static_cast<long long>(written));
            std::_Exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
}

TEST_F(SwapFileTest, ExtendGrowsOnlyAndReopenIsRefused)
{
    SwapFile file(W(m_dir.Path()), nullptr);
    EXPECT_EQ(0, file.Extend(0));
    EXPECT_EQ(100, file.Write(Bytes(100).data(), 100));
    EXPECT_EQ(100, file.Extend(100));
    EXPECT_EQ(100, file.GetPosition());
    EXPECT_EQ(4096, file.Extend(4096));
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_EQ(4096u, file.GetFileSize());
    EXPECT_EQ(4096u, SwapFile::GetUsedSwapDiskSize());
    EXPECT_EQ(4096, file.GetSize());
    EXPECT_EQ(-1, file.Extend(4095));
    EXPECT_EQ(-1, file.Extend(-1));
    EXPECT_FALSE(file.ReOpen(OPENMODE_READWRITE));

    file.SetErrorMode(IFile::ERRORMODE_THROW);
    const std::string name = file.GetName().GetAsUTF8();
    const auto small = Capture([&] { file.Extend(4095); });
    EXPECT_EQ("BinaryFileExtendTooSmall", small.m_key);
    EXPECT_EQ((std::vector<std::string>{ "Orvex::Support::SwapFile", "4095", name, "4096" }), small.m_parameters);
    const auto negative = Capture([&] { file.Extend(-5); });
    EXPECT_EQ("BinaryFileNegSize", negative.m_key);
    EXPECT_EQ((std::vector<std::string>{ "Orvex::Support", "SwapFile", "Extend", name, "-5" }), negative.m_parameters);
    const auto reopen = Capture([&] { file.ReOpen(OPENMODE_READWRITE); });
    EXPECT_EQ("CannotReopenSwapFile", reopen.m_key);
    EXPECT_EQ(std::vector<std::string>{ name }, reopen.m_parameters);

    SwapFile::SetSwapFileLimit(5000);
    const auto limit = Capture([&] { file.Extend(5001); });
    EXPECT_EQ("SwapLimitErr", limit.m_key);
    EXPECT_EQ(4096u, SwapFile::GetUsedSwapDiskSize());
}
