// The in-memory file: blocks taken only as bytes are written, holes, seeks in every direction,
// extends, and its failures in both error modes.
#include "CollationTestSupport.h"

#include "DSI/MemoryFile.h"
#include "DSI/MemoryManager.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

const std::int64_t INT64MAX = std::numeric_limits<std::int64_t>::max();
const std::int64_t INT64MIN = std::numeric_limits<std::int64_t>::min();
const unsigned int BLOCK = 16384;

// Blocks come from a budget of the test's own, with room for ten of them.
class MemoryFileTest : public ::testing::Test
{
protected:
    // At 100 percent the threshold equals the limit of 164000 bytes, so blocks are granted until
    // ten are out. The locals of a test body, files included, are destroyed before TearDown takes
    // this manager away.
    void SetUp() override { MemoryManager::SetInstance(new MemoryManager(10 * (BLOCK + 16), 100)); }
    void TearDown() override { MemoryManager::SetInstance(nullptr); }

    static std::uint64_t Available() { return MemoryManager::GetInstance()->AvailableMemory(); }

    // The component and message key of what the call raises.
    template <class TCall>
    static std::string Failure(TCall in_call)
    {
        const DSICoreTest::RaisedError raised = DSICoreTest::CatchError(in_call);
        return std::to_string(raised.m_component) + " " + raised.m_key;
    }
};

std::vector<unsigned char> Bytes(std::size_t in_count, unsigned char in_value)
{
    // In calls such as Write(Bytes(10, 'a').data(), 10) the vector is a temporary; it lives until
    // the full expression ends, so its pointer must not be kept beyond the call.
    return std::vector<unsigned char>(in_count, in_value);
}

} // namespace

TEST_F(MemoryFileTest, BlocksAreTakenOnlyForWrittenBytes)
{
    {
        MemoryFile file(BLOCK);
        EXPECT_EQ("MemoryFile", file.GetName().GetAsUTF8());
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(10, file.Write(Bytes(10, 'a').data(), 10));
        EXPECT_EQ(10, file.GetPosition());
        EXPECT_EQ(9u * (BLOCK + 16), Available());
        std::vector<unsigned char> buffer(100);
        EXPECT_EQ(0, file.Seek(0, IFile::DIRECTION_FROM_START));
        // A read near the end is cut to the 10 bytes that exist; the next one, at the end, returns
        // 0, which is not an error.
        EXPECT_EQ(10, file.Read(buffer.data(), 100));
        EXPECT_EQ(0, file.Read(buffer.data(), 100));

        // Four bytes end the first block, six begin the second.
        EXPECT_EQ(16380, file.Seek(16380, IFile::DIRECTION_FROM_START));
        EXPECT_EQ(10, file.Write(Bytes(10, 'b').data(), 10));
        EXPECT_EQ(8u * (BLOCK + 16), Available());
        EXPECT_EQ(16390, file.Seek(0, IFile::DIRECTION_FROM_END));
        EXPECT_EQ(16376, file.Seek(14, IFile::DIRECTION_BACKWARD));
        // Bytes 16376 to 16379 lie in the first block but were never written, so they read as
        // zeros; the ten written bytes follow across the block boundary.
        EXPECT_EQ(14, file.Read(buffer.data(), 100));
        EXPECT_EQ(std::vector<unsigned char>({ 0, 0, 0, 0, 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b' }),
            std::vector<unsigned char>(buffer.begin(), buffer.begin() + 14));

        // Emptied: every block goes back, and so it does for a file opened anew.
        EXPECT_TRUE(file.ReOpen(OPENMODE_READWRITE));
        EXPECT_EQ(16390, file.Seek(0, IFile::DIRECTION_FROM_END));
        EXPECT_TRUE(file.ReOpen(OPENMODE_WRITE_NEW));
        EXPECT_EQ(0, file.GetPosition());
        EXPECT_EQ(0, file.Seek(0, IFile::DIRECTION_FROM_END));
        EXPECT_EQ(10u * (BLOCK + 16), Available());
        // Takes a block again, so that the check after the scope proves the destructor gives it
        // back.
        EXPECT_EQ(3, file.Write(Bytes(3, 'c').data(), 3));
    }
    EXPECT_EQ(10u * (BLOCK + 16), Available());
}

TEST_F(MemoryFileTest, HolesLeftBySeekingHaveNoBlocks)
{
    MemoryFile file(BLOCK);
    std::vector<unsigned char> buffer(BLOCK * 2);
    // The seek past the end makes the file 20000 bytes long without taking a block. Reading there
    // meets the end and returns 0, while reading at 0 meets a slot without a block and fails with
    // -1.
    EXPECT_EQ(20000, file.Seek(20000, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(10u * (BLOCK + 16), Available());
    EXPECT_EQ(0, file.Read(buffer.data(), 10));
    EXPECT_EQ(0, file.Seek(0, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(-1, file.Read(buffer.data(), 10));
    file.SetErrorMode(IFile::ERRORMODE_THROW);
    EXPECT_EQ("2 SwapReadError", Failure([&] { file.Read(buffer.data(), 10); }));
    file.SetErrorMode(IFile::ERRORMODE_NOTHROW);

    // Five bytes at 20000 fill the second slot only.
    EXPECT_EQ(20000, file.Seek(20000, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(5, file.Write(Bytes(5, 'x').data(), 5));
    EXPECT_EQ(9u * (BLOCK + 16), Available());
    EXPECT_EQ(16384, file.Seek(16384, IFile::DIRECTION_FROM_START));
    // 20000 - 16384 = 3616, so the slot holds 3616 unwritten bytes, read as zeros, and then the
    // five written ones: 3621 in all.
    EXPECT_EQ(3621, file.Read(buffer.data(), 3621));
    EXPECT_EQ(Bytes(3616, 0), std::vector<unsigned char>(buffer.begin(), buffer.begin() + 3616));
    EXPECT_EQ(Bytes(5, 'x'), std::vector<unsigned char>(buffer.begin() + 3616, buffer.begin() + 3621));

    // A read that runs from a block into an empty slot ends with the block.
    MemoryFile holes(BLOCK);
    EXPECT_EQ(4, holes.Write(Bytes(4, 'y').data(), 4));
    EXPECT_EQ(3 * BLOCK, holes.Extend(3 * BLOCK));
    EXPECT_EQ(0, holes.Seek(0, IFile::DIRECTION_FROM_START));
    // 32768 bytes are asked for, but the second slot is empty. Since 16384 were already read, the
    // short count is returned instead of the error that a read starting in a hole gives.
    EXPECT_EQ(BLOCK, holes.Read(buffer.data(), 2 * BLOCK));
    EXPECT_EQ(BLOCK, holes.GetPosition());
    // Extending costs nothing and only grows.
    EXPECT_EQ(8u * (BLOCK + 16), Available());
    EXPECT_EQ(3 * BLOCK, holes.Extend(3 * BLOCK));
    EXPECT_EQ(-1, holes.Extend(BLOCK));
    EXPECT_EQ(-1, holes.Extend(-1));
    holes.SetErrorMode(IFile::ERRORMODE_THROW);
    EXPECT_EQ("3 BinaryFileExtendTooSmall", Failure([&] { holes.Extend(BLOCK); }));
    EXPECT_EQ("3 BinaryFileNegSize", Failure([&] { holes.Extend(-1); }));
}

TEST_F(MemoryFileTest, SeeksInEveryDirection)
{
    MemoryFile file(BLOCK);
    EXPECT_EQ(100, file.Seek(100, IFile::DIRECTION_FROM_START));
    // A backward seek subtracts its offset, so -10 moves ahead from 100 to 110 and lengthens the
    // file. From the end the offset is subtracted too: 110 - (-10) = 120.
    EXPECT_EQ(110, file.Seek(-10, IFile::DIRECTION_BACKWARD));
    EXPECT_EQ(105, file.Seek(-5, IFile::DIRECTION_FORWARD));
    EXPECT_EQ(110, file.Seek(0, IFile::DIRECTION_FROM_END));
    EXPECT_EQ(120, file.Seek(-10, IFile::DIRECTION_FROM_END));
    EXPECT_EQ(120, file.Seek(0, IFile::DIRECTION_FROM_END));

    struct Failing
    {
        std::int64_t m_offset;
        IFile::SeekDirection m_direction;
        const char* m_name;
    };
    // Each row starts with position and length both at 120. 120 - 121 is negative, and 120 -
    // INT64MIN or 120 + INT64MAX leaves the 64-bit range. A failing seek from the end is reported
    // under the backward name.
    const Failing failing[] = {
        { 121, IFile::DIRECTION_BACKWARD, "DIRECTION_BACKWARD" },
        { INT64MIN, IFile::DIRECTION_BACKWARD, "DIRECTION_BACKWARD" },
        { INT64MIN, IFile::DIRECTION_FROM_END, "DIRECTION_BACKWARD" },
        { 121, IFile::DIRECTION_FROM_END, "DIRECTION_BACKWARD" },
        { INT64MAX, IFile::DIRECTION_FORWARD, "DIRECTION_FORWARD" },
    };
    for (const Failing& f : failing)
    {
        file.SetErrorMode(IFile::ERRORMODE_NOTHROW);
        EXPECT_EQ(-1, file.Seek(f.m_offset, f.m_direction)) << f.m_offset;
        file.SetErrorMode(IFile::ERRORMODE_THROW);
        try
        {
            file.Seek(f.m_offset, f.m_direction);
            ADD_FAILURE() << f.m_offset;
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("MemFileSeekError", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ(SUPPORT_ERROR, e.GetComponentId());
            ASSERT_EQ(3u, e.GetMessageParams().size());
            EXPECT_EQ(std::to_string(f.m_offset), e.GetMessageParams()[0].GetAsUTF8());
            EXPECT_EQ(f.m_name, e.GetMessageParams()[1].GetAsUTF8());
            EXPECT_EQ("120", e.GetMessageParams()[2].GetAsUTF8());
        }
        EXPECT_EQ(120, file.GetPosition());
    }
    // A forward seek by the largest offset from position 1 overflows too.
    file.SetErrorMode(IFile::ERRORMODE_NOTHROW);
    EXPECT_EQ(1, file.Seek(1, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(-1, file.Seek(INT64MAX, IFile::DIRECTION_FORWARD));
    // A negative target from the start or by a forward seek, here -5 and 1 - 5 = -4, throws even
    // in the mode that otherwise returns -1, as does an unknown direction. The position stays at
    // 1.
    EXPECT_THROW(file.Seek(-5, IFile::DIRECTION_FROM_START), std::runtime_error);
    EXPECT_THROW(file.Seek(-5, IFile::DIRECTION_FORWARD), std::runtime_error);
    EXPECT_THROW(file.Seek(0, static_cast<IFile::SeekDirection>(5)), std::runtime_error);
    EXPECT_EQ(1, file.GetPosition());
    EXPECT_THROW(file.SetErrorMode(static_cast<IFile::ErrorMode>(2)), ErrorException);
    EXPECT_EQ(IFile::ERRORMODE_NOTHROW, file.GetErrorMode());
}

TEST_F(MemoryFileTest, ARefusedBlockFailsTheWrite)
{
    // Replaces the fixture's manager before any file exists; this one has room for a single block.
    MemoryManager::SetInstance(new MemoryManager(BLOCK + 16, 100));
    std::vector<unsigned char> data(20000, 'z');
    {
        MemoryFile file(BLOCK);
        // The second block is refused: mode 0 returns what was written, and it stays.
        EXPECT_EQ(BLOCK, file.Write(data.data(), 20000));
        EXPECT_EQ(BLOCK, file.GetPosition());
        EXPECT_EQ(BLOCK, file.Seek(0, IFile::DIRECTION_FROM_END));
        file.SetErrorMode(IFile::ERRORMODE_THROW);
        // The position 16384 is the start of the second slot, so not one byte can be stored: this
        // write fails outright, where the one before could return a partial count.
        EXPECT_EQ("2 DSIMemAllocErr", Failure([&] { file.Write(data.data(), 10); }));
        EXPECT_EQ(BLOCK, file.GetPosition());
        file.SetErrorMode(IFile::ERRORMODE_NOTHROW);
        EXPECT_EQ(-1, file.Write(data.data(), 10));
        // A null buffer fails even for zero bytes, but a valid buffer with zero bytes succeeds
        // with 0.
        EXPECT_EQ(-1, file.Write(nullptr, 0));
        EXPECT_EQ(-1, file.Read(nullptr, 0));
        EXPECT_EQ(0, file.Write(data.data(), 0));
        EXPECT_EQ(INT64MAX, file.Seek(INT64MAX, IFile::DIRECTION_FROM_START));
        EXPECT_EQ(-1, file.Write(data.data(), 1));
        // Clear returns the block and sets the position to 0; the same object can then be written
        // again.
        file.Clear();
        EXPECT_EQ(0, file.GetPosition());
        EXPECT_EQ(BLOCK + 16, MemoryManager::GetInstance()->AvailableMemory());
        EXPECT_EQ(10, file.Write(data.data(), 10));
    }
    EXPECT_EQ(BLOCK + 16, MemoryManager::GetInstance()->AvailableMemory());
    EXPECT_THROW(MemoryFile(0), std::runtime_error);
}
