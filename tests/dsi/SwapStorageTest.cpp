// Swapped rows on real scratch files: the kind of file for each strategy and encryption switch,
// rows read back equal over strategies, compression and encryption, private files that never
// show in the swap folder, refused altered blocks and the swap-disk limit.
#include "TemporaryTableTestSupport.h"
#include "TestSwapAssistant.h"

#include "DSI/MemoryFile.h"
#include "DSI/TemporaryTable/FileFactory.h"
#include "DSI/TemporaryTable/RowBlock.h"
#include "DSI/TemporaryTable/SwapManager.h"
#include "Support/EncryptedRandomAccessFile.h"
#include "Support/SwapFile.h"

#include <sql.h>
#include <sqlext.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using OrvexTest::TestSwapAssistant;
using TemporaryTableTest::ColumnDef;

namespace {

// The longest text is 29 bytes, 6 for "value ", up to 7 digits and up to 16 times x, so it fits
// the 40 of the column.
const std::vector<ColumnDef> STORED_COLUMNS = {{SQL_BIGINT}, {SQL_VARCHAR, 40}};

// The text follows from the row number alone, so a reader can rebuild it without keeping what was
// written. Row 0 gives "value 0"; row 1 leaves the remainder 427799 and one x, so "value 427799x".
std::string StoredText(std::uint64_t in_row)
{
    return "value " + std::to_string(in_row * 2654435761u % 1000003) + std::string(in_row % 17, 'x');
}

// The entries of a folder.
std::vector<std::string> Entries(const std::string& in_folder)
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(in_folder.c_str()))
    {
        while (dirent* entry = readdir(folder))
        {
            // Drops "." and "..", which an empty folder has too, and with them hidden names. A
            // folder that can't be opened also gives an empty list.
            if ('.' != entry->d_name[0])
            {
                names.push_back(entry->d_name);
            }
        }
        closedir(folder);
    }
    return names;
}

// The descriptors of this process open on files of the folder.
std::vector<int> OpenFilesIn(const std::string& in_folder)
{
    // Goes by the links in /proc/self/fd and not by the folder, because Linux still shows the
    // former path there, with " (deleted)" added, once a file has lost its name.
    std::vector<int> found;
    if (DIR* fds = opendir("/proc/self/fd"))
    {
        while (dirent* entry = readdir(fds))
        {
            char target[4096];
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
            // readlink writes no terminating zero, so the returned length bounds the string; "."
            // and ".." are no links and give -1. The added "/" keeps the folder /tmp/a from
            // matching /tmp/ab/file.
            if ((length > 0) && (0 == std::string(target, static_cast<std::size_t>(length)).find(in_folder + "/")))
            {
                found.push_back(std::atoi(entry->d_name));
            }
        }
        closedir(fds);
    }
    return found;
}

// A data store started with the swap folder and the encryption switch of the test, and a budget
// of the test's strategy.
class SwapStorageTest : public DSICoreTest::DataStoreFixture
{
protected:
    // The manager goes first because it works on the store and the budget that Stop takes away.
    // The limit is static and would carry over into the next test, so it is put back to 0 before
    // the counters and the folder are checked.
    void TearDown() override
    {
        m_manager.reset();
        Stop();
        SwapFile::SetSwapFileLimit(0);
        EXPECT_EQ(0u, SwapFile::GetUsedSwapDiskSize());
        EXPECT_TRUE(Entries(m_folder.Path()).empty());
        DSICoreTest::DataStoreFixture::TearDown();
    }

    // Stops a former store first, so a test can call this in a loop. The settings are written
    // before the store is started, and the budget is installed after it. The fixture does not
    // delete the budget once it is handed to MemoryManager.
    void Start(std::uint16_t in_strategy, const char* in_encrypt)
    {
        Stop();
        m_configuration.Write({{"SWAPFILEPATH", m_folder.Path()}, {"EncryptSwapFile", in_encrypt}});
        m_started.reset(new DSICoreTest::StartedDataStore());
        m_budget = new TemporaryTableTest::TestBudget(64 * 1024 * 1024, in_strategy);
        MemoryManager::SetInstance(m_budget);
    }

    // Does nothing when no store runs, so Start and TearDown can both call it. The budget is
    // withdrawn while the store still exists.
    void Stop()
    {
        if (m_started)
        {
            MemoryManager::SetInstance(nullptr);
            m_started.reset();
        }
    }

    // A manager of 4 KiB blocks that keeps three of them in memory.
    SwapManager& MakeManager(bool in_compressed)
    {
        // The manager gets a bare pointer to these columns, so the member keeps them. A second
        // call replaces them before the old manager goes, which is why the looping tests reset
        // m_manager at the end of a round.
        m_columns = m_types.Columns(STORED_COLUMNS);
        m_manager.reset(new SwapManager(m_context, 4096, m_columns.Get(), nullptr, 256, 2, new TestSwapAssistant(3),
            in_compressed));
        return *m_manager;
    }

    void Append(std::uint64_t in_count)
    {
        for (std::uint64_t i = 0; i < in_count; ++i)
        {
            // Read before AppendRow, so that row 0 is written with number 0. Its value is 0 * 31 -
            // 7, which wraps as unsigned and becomes -7 in the cast; row 2 gets 55.
            const std::uint64_t row = m_manager->GetRowCount();
            RowBlock* block = m_manager->AppendRow();
            const std::int64_t value = static_cast<std::int64_t>(row * 31 - 7);
            const std::string text = StoredText(row);
            block->WriteData(0, &value, 8);
            block->WriteData(1, text.data(), static_cast<std::uint32_t>(text.size()));
        }
    }

    // True when the row reads back as written.
    bool RowIsIntact(RowBlock*& io_block, std::uint64_t in_row)
    {
        // io_block is passed by reference and goes from call to call, so a read starts from the
        // block the last one left; the tests begin with null. Errors from the move or the reads
        // pass through to the caller.
        m_manager->MoveToRow(io_block, in_row, true);
        io_block->RetrieveData(in_row, 0, m_bigint.Get(), 0, -1);
        io_block->RetrieveData(in_row, 1, m_text.Get(), 0, -1);
        std::int64_t value = 0;
        std::memcpy(&value, m_bigint->GetBuffer(), 8);
        return (static_cast<std::int64_t>(in_row * 31 - 7) == value) && (StoredText(in_row) == *TemporaryTableTest::HeldBytes(*m_text));
    }

    DSILogHelpers::TempDir m_folder;
    // Declared before m_bigint and m_text, whose initializers use it. Members are destroyed in
    // reverse order, so m_manager also goes before the columns, the store and the context.
    TemporaryTableTest::Types m_types;
    TemporaryTableTest::TestContext m_context;
    TemporaryTableTest::TestBudget* m_budget = nullptr;
    std::unique_ptr<DSICoreTest::StartedDataStore> m_started;
    AutoPtr<DSIResultSetColumns> m_columns;
    std::unique_ptr<SwapManager> m_manager;
    AutoPtr<SqlData> m_bigint = m_types.Holder({SQL_BIGINT});
    AutoPtr<SqlData> m_text = m_types.Holder({SQL_VARCHAR, 40});
};

} // namespace

TEST_F(SwapStorageTest, FileKindFollowsStrategyAndEncryptionSwitch)
{
    struct Case
    {
        std::uint16_t m_strategy;
        const char* m_encrypt;
        const char* m_kind;
    };
    // Strategy 1 gives a memory file whatever the switch says. Strategies 2 and 3 give a disk
    // file, encrypted for "1" only: "true", "0" and an empty setting all leave it plain.
    const Case cases[] = {
        {1, "1", "memory"}, {1, "", "memory"}, {2, "1", "encrypted"}, {3, "1", "encrypted"},
        {2, "true", "swap"}, {3, "", "swap"}, {2, "0", "swap"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_strategy) + " " + c.m_encrypt);
        Start(c.m_strategy, c.m_encrypt);
        // The second form passes a name and a read-only mode. Both forms must give the same kind
        // of file, and the name check below shows that "ignored" is not used.
        for (int form = 0; form < 2; ++form)
        {
            AutoPtr<IFile> file = (0 == form) ? FileFactory::Create(nullptr)
                                              : FileFactory::Create(orvex_wstring("ignored"), OPENMODE_READONLY, nullptr);
            ASSERT_FALSE(file.IsNull());
            EXPECT_TRUE(file->IsOpen());
            EXPECT_EQ(IFile::ERRORMODE_NOTHROW, file->GetErrorMode());
            const std::string kind = dynamic_cast<MemoryFile*>(file.Get()) ? "memory"
                : dynamic_cast<EncryptedRandomAccessFile*>(file.Get())      ? "encrypted"
                : dynamic_cast<SwapFile*>(file.Get())                       ? "swap"
                                                                            : "other";
            EXPECT_EQ(c.m_kind, kind);
            if (kind != "memory")
            {
                // The swap folder as the setting gives it, "/" appended: a doubled separator.
                EXPECT_EQ(0u, file->GetName().GetAsUTF8().find(m_folder.Path() + "//swp" + std::to_string(getpid()) + "-"));
                // The file of the first form is closed when its pointer leaves the loop body, so
                // the second form also finds one descriptor.
                EXPECT_EQ(1u, OpenFilesIn(m_folder.Path()).size());
            }
            EXPECT_TRUE(Entries(m_folder.Path()).empty());
        }
    }
    Start(2, "");
    // The store is started with a valid strategy and only then gets a budget with 4, so the
    // assertion comes from choosing the file.
    m_budget = new TemporaryTableTest::TestBudget(1024, 4);
    MemoryManager::SetInstance(m_budget);
    EXPECT_NE(std::string::npos, DSICoreTest::CatchAssertion([] { FileFactory::Create(nullptr); }).find("Invalid enum value 4"));
}

// The parameters are strategy, compression and encryption, in that order.
class SwapStorageMatrix : public SwapStorageTest, public ::testing::WithParamInterface<std::tuple<std::uint16_t, bool, bool>>
{
};

TEST_P(SwapStorageMatrix, RowsComeBackEqualFromPrivateFiles)
{
    Start(std::get<0>(GetParam()), std::get<2>(GetParam()) ? "1" : "");
    MakeManager(std::get<1>(GetParam()));
    // The eight-byte values alone take 24000 bytes, while three blocks of 4096 hold 12288, so
    // blocks have to leave memory.
    Append(3000);
    ASSERT_TRUE(m_manager->HasSwapDevice());
    // The device's file is open, owner-only and without a name in the folder.
    const std::vector<int> open = OpenFilesIn(m_folder.Path());
    ASSERT_EQ(1u, open.size());
    struct stat status;
    // The status is taken through the descriptor, since there is no name to ask for. A link count
    // of 0 means the file lives only as long as it is held open.
    ASSERT_EQ(0, fstat(open[0], &status));
    EXPECT_EQ(0600u, status.st_mode & 07777);
    EXPECT_EQ(0u, status.st_nlink);
    EXPECT_TRUE(Entries(m_folder.Path()).empty());
    EXPECT_GT(SwapFile::GetUsedSwapDiskSize(), 0u);

    RowBlock* block = nullptr;
    std::mt19937 random(11);
    // The test comes before the decrement, so the unsigned counter runs from 2999 down to 0 and
    // the body never sees it wrapped.
    for (std::uint64_t row = m_manager->GetRowCount(); row-- > 0;)
    {
        ASSERT_TRUE(RowIsIntact(block, row)) << row;
    }
    for (int i = 0; i < 3000; ++i)
    {
        const std::uint64_t row = random() % m_manager->GetRowCount();
        ASSERT_TRUE(RowIsIntact(block, row)) << row;
    }
    m_manager.reset();
    EXPECT_TRUE(OpenFilesIn(m_folder.Path()).empty());
    EXPECT_EQ(0u, SwapFile::GetUsedSwapDiskSize());
}

INSTANTIATE_TEST_SUITE_P(StrategyCompressionEncryption, SwapStorageMatrix,
    ::testing::Combine(::testing::Values(std::uint16_t(2), std::uint16_t(3)), ::testing::Bool(), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<std::uint16_t, bool, bool>>& in_info) {
        return "Strategy" + std::to_string(std::get<0>(in_info.param)) + (std::get<1>(in_info.param) ? "Compressed" : "Plain") +
            (std::get<2>(in_info.param) ? "Encrypted" : "Clear");
    });

TEST_F(SwapStorageTest, AlteredEncryptedBlockIsRefusedNotReturned)
{
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        Start(2, "1");
        MakeManager(compressed);
        Append(3000);
        const std::vector<int> open = OpenFilesIn(m_folder.Path());
        ASSERT_EQ(1u, open.size());
        // One byte of the first record, which holds the start of the first block swapped out.
        unsigned char byte = 0;
        // pread and pwrite leave the file position alone, so the device's own reads and writes are
        // not shifted. The XOR flips one bit, which makes the byte differ whatever it was.
        ASSERT_EQ(1, pread(open[0], &byte, 1, 100));
        byte ^= 0x08;
        ASSERT_EQ(1, pwrite(open[0], &byte, 1, 100));

        RowBlock* block = nullptr;
        DSICoreTest::RaisedError refused;
        std::uint64_t handedOut = 0;
        std::uint64_t intact = 0;
        // Reading from the end starts with blocks still in memory and reaches the altered first
        // block late, so there are good rows to count before the refusal.
        for (std::uint64_t row = m_manager->GetRowCount(); row-- > 0 && !refused.m_raised;)
        {
            // An error leaves the lambda before the counters move, so the refused row is not
            // counted as handed out.
            refused = DSICoreTest::CatchError([&] {
                const bool equal = RowIsIntact(block, row);
                ++handedOut;
                intact += equal ? 1 : 0;
            });
        }
        EXPECT_TRUE(refused.m_raised);
        EXPECT_EQ("SwapFileErr", refused.m_key);
        ASSERT_EQ(3u, refused.m_parameters.size());
        EXPECT_EQ("Orvex::DSI::DiskSwapDevice::ReadBlock", refused.m_parameters[1]);
        EXPECT_NE(std::string::npos, refused.m_parameters[2].find("EVP_DecryptFinal_ex")) << refused.m_parameters[2];
        // Every row handed out before the refusal was the one written.
        EXPECT_GT(handedOut, 0u);
        EXPECT_EQ(handedOut, intact);
        m_manager.reset();
    }
}

TEST_F(SwapStorageTest, SwapDiskLimitIsAnErrorNotACrash)
{
    for (const char* encrypt : {"", "1"})
    {
        SCOPED_TRACE(encrypt);
        Start(2, encrypt);
        SwapFile::SetSwapFileLimit(256 * 1024);
        MakeManager(false);
        // 100000 rows hold 800000 bytes in the first column alone, against a limit of 262144, so
        // the append must fail. Compression is off and can't shrink the rows below the limit.
        const DSICoreTest::RaisedError full = DSICoreTest::CatchError([&] { Append(100000); });
        EXPECT_EQ("SwapFileErr", full.m_key);
        ASSERT_EQ(3u, full.m_parameters.size());
        EXPECT_EQ("Orvex::DSI::DiskSwapDevice::DoFlushBlock", full.m_parameters[1]);
        EXPECT_LE(SwapFile::GetUsedSwapDiskSize(), 256u * 1024);
        // A row written before the limit reads back as written, or is refused when reading it
        // needs room on the full disk; it is never read wrong.
        RowBlock* block = nullptr;
        const std::uint64_t rows = m_manager->GetRowCount();
        EXPECT_GT(rows, 1000u);
        for (std::uint64_t row = 0; row < rows; row += 97)
        {
            bool intact = false;
            // intact is set only when the read ends without an error, so it is judged only in the
            // other branch.
            const DSICoreTest::RaisedError again = DSICoreTest::CatchError([&] { intact = RowIsIntact(block, row); });
            if (again.m_raised)
            {
                EXPECT_TRUE(("SwapFileErr" == again.m_key) || ("DSIMemAllocErr" == again.m_key)) << again.m_key;
            }
            else
            {
                EXPECT_TRUE(intact) << row;
            }
        }
        m_manager.reset();
        SwapFile::SetSwapFileLimit(0);
    }
}

TEST_F(SwapStorageTest, NothingIsLeftBehindByAProcessThatDies)
{
    Start(2, "1");
    const std::string folder = m_folder.Path();
    EXPECT_DEATH(
        {
            MakeManager(true);
            Append(3000);
            if (OpenFilesIn(folder).size() == 1 && Entries(folder).empty())
            {
                // EXPECT_DEATH runs this in a child process. It aborts only if the file is open
                // and nameless; otherwise the block ends normally and the test fails. abort runs
                // no destructors, so the file's removal can't depend on them.
                std::abort();
            }
        },
        "");
    EXPECT_TRUE(Entries(folder).empty());
}
