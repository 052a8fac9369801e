// The encrypted random-access file over a real swap file: record placement, the one cached block,
// refusal of altered records, and plain bytes equal to a model after any mix of operations.
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "CryptoTestSupport.h"
#include "Support/EncryptedRandomAccessFile.h"
#include "Support/SwapFile.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::W;

namespace {

typedef std::vector<unsigned char> Bytes;

// Size of one record in the inner file. A record holds a block of 4096 plain bytes, so it is 28
// bytes longer than its block, and block n starts at n * 4124.
const std::int64_t RECORD = 4124;

// Each test gets a fresh encrypted file over a swap file in its own temporary folder. m_file owns
// the swap file; m_inner is a borrowed pointer to it, for looking beneath the encryption, and
// dangles once m_file is reset.
class EncryptedFileTest : public CryptoTest::CryptoLibraryFixture
{
protected:
    void SetUp() override
    {
        CryptoLibraryFixture::SetUp();
        SwapFile::SetSwapFileLimit(0);
        m_inner = new SwapFile(W(m_dir.Path()), nullptr);
        m_file.reset(new EncryptedRandomAccessFile(AutoPtr<IFile>(m_inner), nullptr));
    }
    void TearDown() override
    {
        // Destroying the file must come first: it releases the swap file, and only then can the
        // used disk size be back at 0.
        m_file.reset();
        EXPECT_EQ(0u, SwapFile::GetUsedSwapDiskSize());
        CryptoLibraryFixture::TearDown();
    }

    // The same count and seed give the same bytes on every run, since the output of mt19937 is
    // fixed by the standard. Each byte is the low byte of one draw.
    static Bytes Pattern(std::size_t in_count, unsigned in_seed)
    {
        std::mt19937 random(in_seed);
        Bytes bytes(in_count);
        for (unsigned char& b : bytes)
        {
            b = static_cast<unsigned char>(random());
        }
        return bytes;
    }

    // Moves the file's position as well as reading. The result is cut to the count read, and a
    // negative count also gives an empty vector, so an empty result alone does not tell a refusal
    // from the end of the file.
    Bytes ReadAt(std::int64_t in_position, std::size_t in_count)
    {
        EXPECT_EQ(in_position, m_file->Seek(in_position, IFile::DIRECTION_FROM_START));
        Bytes bytes(in_count);
        const std::int64_t count = m_file->Read(bytes.data(), static_cast<std::int64_t>(in_count));
        bytes.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
        return bytes;
    }

    // Reads through the descriptor with pread, which leaves the descriptor's offset alone and goes
    // round the cached block. A change still waiting in the cache is therefore not seen here.
    Bytes InnerRecord(std::int64_t in_block)
    {
        Bytes record(RECORD);
        EXPECT_EQ(RECORD, pread(m_inner->GetFD(), record.data(), RECORD, in_block * RECORD));
        return record;
    }

    PlatformTest::TempDir m_dir;
    SwapFile* m_inner = nullptr;
    std::unique_ptr<EncryptedRandomAccessFile> m_file;
};

} // namespace

TEST_F(EncryptedFileTest, WholeBlocksGoStraightToTheirRecordsAndTheLastWaitsInTheCache)
{
    const Bytes data = Pattern(10000, 1);
    EXPECT_EQ(10000, m_file->Write(data.data(), 10000));
    EXPECT_EQ(10000, m_file->GetLogicalSize());
    EXPECT_EQ(10000, m_file->GetPosition());
    // 10000 bytes are two whole blocks and 1808 bytes more. Only the two whole ones have records
    // yet, 8248 bytes; the flush below adds the third, a full-sized record even for a partly
    // filled block.
    EXPECT_EQ(2u * RECORD, m_inner->GetFileSize());

    m_file->Flush();
    EXPECT_EQ(3u * RECORD, m_inner->GetFileSize());
    // Reading stops at the end.
    EXPECT_EQ(Bytes(data.begin() + 9950, data.end()), ReadAt(9950, 100));
    // Crosses a block boundary: all 4096 bytes of block 0 and the first 904 of block 1.
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 5000), ReadAt(0, 5000));

    // A part of a block on file is read into the cache, changed and written back at the flush.
    const Bytes before = InnerRecord(0);
    EXPECT_EQ(2000, m_file->Seek(2000, IFile::DIRECTION_FROM_START));
    const Bytes ten(10, 0xEE);
    EXPECT_EQ(10, m_file->Write(ten.data(), 10));
    // The write has so far changed only the cached block, so the record on file must still be the
    // old one.
    EXPECT_EQ(before, InnerRecord(0));
    m_file->Flush();
    EXPECT_NE(before, InnerRecord(0));
    Bytes expected = data;
    std::copy(ten.begin(), ten.end(), expected.begin() + 2000);
    // Asks for more than there is and gets the 10000 bytes that exist, with the ten changed ones
    // at 2000 to 2009.
    EXPECT_EQ(expected, ReadAt(0, 20000));
    EXPECT_EQ(3u * RECORD, m_inner->GetFileSize());

    // Nothing to read or write: 0 without touching the inner file.
    EXPECT_EQ(0, m_file->Write(data.data(), 0));
    EXPECT_TRUE(ReadAt(10000, 10).empty());
    // Seeking past the end is allowed and does not make the file longer.
    EXPECT_TRUE(ReadAt(20000, 10).empty());
}

TEST_F(EncryptedFileTest, AppendedRunsOfAnyLength)
{
    // A whole block written past a cached one that has no record yet.
    Bytes model;
    unsigned seed = 2;
    // The first run leaves 1000 bytes in block 0. The second fills the remaining 3096, covers
    // block 1 whole and puts 2808 bytes into block 2, so block 1 is complete while its neighbours
    // are partial.
    for (std::size_t length : { 1000u, 10000u, 3u, 4096u, 8192u, 5000u })
    {
        const Bytes run = Pattern(length, seed++);
        EXPECT_EQ(static_cast<std::int64_t>(length), m_file->Write(run.data(), static_cast<std::int64_t>(length)));
        model.insert(model.end(), run.begin(), run.end());
    }
    EXPECT_EQ(model, ReadAt(0, model.size()));
    m_file->Flush();
    // The runs add up to 28291 bytes, which round up to 7 blocks, so 7 * 4124 = 28868 bytes on
    // file.
    EXPECT_EQ(static_cast<std::uint64_t>((model.size() + 4095) / 4096 * RECORD), m_inner->GetFileSize());
}

TEST_F(EncryptedFileTest, SeekExtendClearAndClose)
{
    const Bytes data = Pattern(1000, 3);
    EXPECT_EQ(1000, m_file->Write(data.data(), 1000));
    // The offset from the end counts backwards: 1000 - 100 = 900. An offset of 2000 would land
    // before the start, so it is refused below and the position stays where it was.
    EXPECT_EQ(900, m_file->Seek(100, IFile::DIRECTION_FROM_END));
    EXPECT_EQ(950, m_file->Seek(50, IFile::DIRECTION_FORWARD));
    EXPECT_EQ(-1, m_file->Seek(2000, IFile::DIRECTION_FROM_END));
    EXPECT_EQ(950, m_file->GetPosition());

    // Extending to the present size succeeds and changes nothing; a smaller or negative size gives
    // -1. A successful extension also moves the position to the new end.
    EXPECT_EQ(1000, m_file->Extend(1000));
    EXPECT_EQ(-1, m_file->Extend(999));
    EXPECT_EQ(-1, m_file->Extend(-1));
    EXPECT_EQ(10000, m_file->Extend(10000));
    EXPECT_EQ(10000, m_file->GetPosition());
    // What the extension added, in the same block and in blocks it skipped, reads as zeros.
    Bytes expected = data;
    expected.resize(10000, 0);
    EXPECT_EQ(expected, ReadAt(0, 10000));
    m_file->Flush();
    EXPECT_EQ(3u * RECORD, m_inner->GetFileSize());
    // So does a gap left by a write past the end.
    EXPECT_EQ(20000, m_file->Seek(20000, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(3, m_file->Write(data.data(), 3));
    expected.resize(20000, 0);
    expected.insert(expected.end(), data.begin(), data.begin() + 3);
    EXPECT_EQ(expected, ReadAt(0, 30000));

    m_file->SetErrorMode(IFile::ERRORMODE_THROW);
    // In throwing mode the same refusals arrive as exceptions. The last parameter is the current
    // size, 20003: the 20000 bytes up to the gap's end and the three written after it.
    const auto small = Capture([&] { m_file->Extend(5); });
    EXPECT_EQ("BinaryFileExtendTooSmall", small.m_key);
    EXPECT_EQ((std::vector<std::string>{ "Orvex::Support::EncryptedRandomAccessFile", "5",
                  m_inner->GetName().GetAsUTF8(), "20003" }),
        small.m_parameters);
    EXPECT_EQ("BinaryFileNegSize", Capture([&] { m_file->Extend(-2); }).m_key);
    m_file->SetErrorMode(IFile::ERRORMODE_NOTHROW);

    // Clearing drops the cached block unwritten.
    m_file->Clear();
    EXPECT_EQ(0, m_file->GetLogicalSize());
    EXPECT_EQ(0, m_file->GetPosition());
    EXPECT_EQ(10, m_file->Write(data.data(), 10));
    m_file->Clear();
    EXPECT_EQ(0u, m_inner->GetFileSize());
    // The ten bytes were only in the cache when the file was cleared. If clearing left the block
    // marked as changed, this flush would bring it back as a record.
    m_file->Flush();
    EXPECT_EQ(0u, m_inner->GetFileSize());

    EXPECT_EQ(10, m_file->Write(data.data(), 10));
    // Reopening is refused, yet the cached block is written out first, as the inner size shows.
    EXPECT_FALSE(m_file->ReOpen(OPENMODE_READWRITE));
    EXPECT_EQ(RECORD, static_cast<std::int64_t>(m_inner->GetFileSize()));
    EXPECT_EQ(10, m_file->Write(data.data(), 10));
    m_file->Close();
    EXPECT_EQ(0, m_file->GetPosition());
    // Two writes of ten bytes leave a size of 10, not 20, so the second began at position 0 again
    // after the reopen call.
    EXPECT_EQ(10, m_file->GetLogicalSize());
    EXPECT_FALSE(m_file->IsOpen());
}

TEST_F(EncryptedFileTest, AlteredRecordIsRefusedNotReturned)
{
    const Bytes data = Pattern(8192, 4);
    EXPECT_EQ(8192, m_file->Write(data.data(), 8192));
    m_file->Flush();
    Bytes record = InnerRecord(1);
    // One flipped bit is enough for the record to be refused.
    record[100] ^= 0x40;
    ASSERT_EQ(RECORD, pwrite(m_inner->GetFD(), record.data(), RECORD, RECORD));

    EXPECT_EQ(Bytes(data.begin(), data.begin() + 4096), ReadAt(0, 4096));
    EXPECT_TRUE(ReadAt(4096, 4096).empty());
    // A refused read must not advance the position.
    EXPECT_EQ(4096, m_file->GetPosition());
    m_file->SetErrorMode(IFile::ERRORMODE_THROW);
    // Filled with 0xAA so that the zeros expected below prove the buffer was wiped, and that no
    // bytes from the altered record reached the caller.
    Bytes out(4096, 0xAA);
    const auto refused = Capture([&] { m_file->Read(out.data(), 4096); });
    EXPECT_EQ("SwapFileEncryptErr", refused.m_key);
    ASSERT_EQ(2u, refused.m_parameters.size());
    EXPECT_EQ("OpenSslAes256BlockEncryption::DecryptBlock", refused.m_parameters[0]);
    EXPECT_EQ(0u, refused.m_parameters[1].find("EVP_DecryptFinal_ex failed"));
    EXPECT_EQ(Bytes(4096, 0), out);
    // Nor is a partial write into it taken on top of the altered record.
    EXPECT_EQ("SwapFileEncryptErr", Capture([&] { m_file->Write(data.data(), 10); }).m_key);
}

TEST_F(EncryptedFileTest, WithoutAnInnerFileASwapFileIsMadeInTheCurrentFolder)
{
    // Declared before the file, so the folder is changed back only after the file is gone; the
    // swap file's name is relative to it.
    SettingsTest::ScopedCwd cwd(m_dir.Path());
    EncryptedRandomAccessFile file(AutoPtr<IFile>(), nullptr);
    EXPECT_EQ(0u, file.GetName().GetAsUTF8().find("./swp"));
    const Bytes data = Pattern(5000, 5);
    EXPECT_EQ(5000, file.Write(data.data(), 5000));
    EXPECT_EQ(0, file.Seek(0, IFile::DIRECTION_FROM_START));
    Bytes out(5000);
    EXPECT_EQ(5000, file.Read(out.data(), 5000));
    EXPECT_EQ(data, out);
}

TEST_F(EncryptedFileTest, AnyMixOfOperationsReadsLikeAPlainFile)
{
    // The fixed seed makes a failing step repeat exactly.
    std::mt19937 random(6);
    Bytes model;
    std::int64_t position = 0;
    for (int step = 0; step < 400; ++step)
    {
        // Of eight kinds, 0 to 3 write (0 up to 8999 bytes, the others up to 299), 4 and 5 seek, 6
        // reads and 7 flushes.
        const unsigned kind = random() % 8;
        if (kind < 4)
        {
            const std::size_t length = random() % ((kind == 0) ? 9000 : 300);
            const Bytes run = Pattern(length, random());
            ASSERT_EQ(static_cast<std::int64_t>(length), m_file->Write(run.data(), static_cast<std::int64_t>(length)));
            if (model.size() < position + length)
            {
                model.resize(position + length, 0);
            }
            std::copy(run.begin(), run.end(), model.begin() + position);
            position += length;
        }
        else if (kind < 6)
        {
            // May land up to 5999 bytes past the end, so that later writes leave gaps, which the
            // model fills with zeros.
            position = random() % (model.size() + 6000);
            ASSERT_EQ(position, m_file->Seek(position, IFile::DIRECTION_FROM_START));
        }
        else if (kind == 6)
        {
            const std::size_t length = random() % 10000;
            Bytes out(length);
            const std::int64_t count = m_file->Read(out.data(), static_cast<std::int64_t>(length));
            // Past the end the unsigned difference wraps and turns negative as a signed number:
            // size 1000 at position 1500 gives -500, which is raised to 0.
            const std::int64_t expected =
                std::max<std::int64_t>(0, std::min<std::int64_t>(length, model.size() - position));
            ASSERT_EQ(expected, count) << "step " << step;
            ASSERT_TRUE(std::equal(out.begin(), out.begin() + count, model.begin() + position)) << "step " << step;
            position += count;
        }
        else
        {
            m_file->Flush();
        }
        ASSERT_EQ(static_cast<std::int64_t>(model.size()), m_file->GetLogicalSize());
    }
    // One byte more than the model holds, so a file that is too long would show.
    EXPECT_EQ(model, ReadAt(0, model.size() + 1));
}
