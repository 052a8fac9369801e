/*
 * Implements a file interface over a list of equally sized memory blocks obtained from
 * MemoryManager. A byte position maps to a slot by division by the block size and to an offset by
 * the remainder. Write allocates blocks on demand, while Seek and Extend may raise the length
 * without allocating anything, so slots can be null or absent. The position never passes the
 * length, and Write and Seek assert this on entry. Read, Write, Seek and Extend run inside
 * Reported, which turns an ErrorException into -1 or lets it through, depending on the error mode.
 */
#include "DSI/MemoryFile.h"

#include "DSI/MemoryManager.h"
#include "DSIErrorSites.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

const std::int64_t POSITION_MAX = std::numeric_limits<std::int64_t>::max();

const orvex_wstring g_fakeFileName("MemoryFile");
const char* const MF_EK_MEM_ALLOC_ERROR = "DSIMemAllocErr";
const char* const MF_EK_READ_ERROR = "SwapReadError";

// Raises the length to the position when the operation ends, however it ends.
class FileLengthUpdater
{
public:
    FileLengthUpdater(const std::int64_t& in_position, std::int64_t& io_length) :
        m_position(in_position), m_length(io_length)
    {
    }

    // Both members are references, so this sees the position as it stands at scope exit. A write
    // that stops or throws halfway still has its finished pieces counted in the length.
    ~FileLengthUpdater() { m_length = std::max(m_length, m_position); }

    FileLengthUpdater(const FileLengthUpdater&) = delete;
    FileLengthUpdater& operator=(const FileLengthUpdater&) = delete;

private:
    const std::int64_t& m_position;
    std::int64_t& m_length;
};

[[noreturn]] void ThrowSeekError(std::int64_t in_offset, const char* in_direction, std::int64_t in_position)
{
    ORVEX_THROW(ProductException(LocalizableDiagnosticBuilder(SUPPORT_ERROR, orvex_wstring("MemFileSeekError"))
                                     .AddParameter(in_offset)
                                     .AddParameter(std::string(in_direction))
                                     .AddParameter(in_position)
                                     .Build()));
}

// The target of a move by in_offset backwards from in_from, false when none fits.
bool BackwardFrom(std::int64_t in_from, std::int64_t in_offset, std::int64_t& out_target)
{
    // Three cases have no target: one before the start, the minimum value, which cannot be
    // negated, and a negative offset that would pass the maximum. From 10, an offset of 4 gives 6,
    // -5 gives 15 and 11 fails. The last test adds instead of subtracting so that it cannot
    // overflow itself.
    if ((in_offset > in_from) || (std::numeric_limits<std::int64_t>::min() == in_offset) ||
        ((in_offset < 0) && (in_from > POSITION_MAX + in_offset)))
    {
        return false;
    }
    out_target = in_from - in_offset;
    return true;
}

} // namespace

MemoryFile::MemoryFile(unsigned int in_blockSize) :
    m_filePosition(0), m_fileLength(0), m_blockSize(in_blockSize), m_errorMode(ERRORMODE_NOTHROW)
{
    // A block size of 0 would divide by zero as soon as a position is turned into a slot.
    ORVEX_ASSERT_THROW(0 < in_blockSize);
}

MemoryFile::~MemoryFile()
{
    ReleaseBlocks(false);
}

const orvex_wstring& MemoryFile::GetName() const
{
    return g_fakeFileName;
}

// Runs one operation under the current error mode. Only ErrorException is turned into -1; other
// exception types leave in both modes. Changes the body made before throwing, such as an advanced
// position, are kept.
template <class TBody>
std::int64_t MemoryFile::Reported(TBody in_body)
{
    try
    {
        return in_body();
    }
    catch (const ErrorException&)
    {
        if (ERRORMODE_THROW == m_errorMode)
        {
            ORVEX_RETHROW;
        }
        return -1;
    }
}

void MemoryFile::ReleaseBlocks(bool in_lastFirst)
{
    // The manager is looked up only when there are blocks, so destroying an empty file does not
    // create the manager as a side effect. Null slots need no filter here, since the manager's
    // ReleaseBlock ignores null.
    MemoryManager* const manager = m_blocks.empty() ? nullptr : MemoryManager::GetInstance();
    if (in_lastFirst)
    {
        std::for_each(m_blocks.rbegin(), m_blocks.rend(), [manager](MemoryFileBlock* in_block) { manager->ReleaseBlock(in_block); });
    }
    else
    {
        std::for_each(m_blocks.begin(), m_blocks.end(), [manager](MemoryFileBlock* in_block) { manager->ReleaseBlock(in_block); });
    }
    m_blocks.clear();
}

std::int64_t MemoryFile::Read(ByteSpan in_readBuffer)
{
    return Reported([&]() -> std::int64_t {
        // The pointer is tested before the size, so a null buffer is an error even when it is
        // empty.
        if (!in_readBuffer.data())
        {
            ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
        }
        if ((0 == in_readBuffer.size()) || (m_filePosition >= m_fileLength))
        {
            return 0;
        }
        // Clamps the request to what lies before the end. With blocks of 100, length 250, position
        // 180 and a buffer of 200, count is 70: 20 bytes from slot 1 at offset 80, then 50 from
        // slot 2.
        const std::uint64_t count =
            std::min<std::uint64_t>(in_readBuffer.size(), static_cast<std::uint64_t>(m_fileLength - m_filePosition));
        std::uint64_t slot = static_cast<std::uint64_t>(m_filePosition) / m_blockSize;
        std::uint64_t offset = static_cast<std::uint64_t>(m_filePosition) % m_blockSize;
        std::uint64_t done = 0;
        while (done < count)
        {
            if ((slot >= m_blocks.size()) || !m_blocks[slot])
            {
                ORVEX_TRACE(1, "%s", "Trying to read non-existent data (should never happen in normal use)");
                // A gap raises an error only if nothing has been copied yet. Otherwise the caller
                // gets a short count, and the next read begins at the gap and raises.
                if (0 == done)
                {
                    ErrorSites::Raise(MF_EK_READ_ERROR);
                }
                break;
            }
            const std::uint64_t piece = std::min<std::uint64_t>(count - done, m_blockSize - offset);
            std::memcpy(in_readBuffer.data() + done, m_blocks[slot]->GetData() + offset, piece);
            done += piece;
            m_filePosition += static_cast<std::int64_t>(piece);
            ++slot;
            // Only the first piece can start inside a block; the following ones start at its
            // beginning.
            offset = 0;
        }
        return static_cast<std::int64_t>(done);
    });
}

std::int64_t MemoryFile::Write(ConstByteSpan in_writeBuffer)
{
    return Reported([&]() -> std::int64_t {
        if (!in_writeBuffer.data())
        {
            ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
        }
        if (0 == in_writeBuffer.size())
        {
            return 0;
        }
        ORVEX_ASSERT_THROW(m_filePosition <= m_fileLength);
        const std::uint64_t count = in_writeBuffer.size();
        // Compares against the room left instead of adding, as the sum itself could overflow.
        // After this check the additions to the position below stay in range.
        if (count > static_cast<std::uint64_t>(POSITION_MAX - m_filePosition))
        {
            ORVEX_TRACE(1, "%s", "Too much data, would cause overflow of file position.");
            ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
        }
        // Must be created before the copy loop so that every way out of it updates the length.
        FileLengthUpdater lengthUpdater(m_filePosition, m_fileLength);
        // This is the slot of the byte after the last one written. With blocks of 100, writing 120
        // bytes at 250 gives slot 3; writing 100 bytes at 0 gives slot 1, which stays null until
        // something is written there.
        const std::uint64_t lastSlot = (static_cast<std::uint64_t>(m_filePosition) + count) / m_blockSize;
        if (lastSlot >= m_blocks.size())
        {
            m_blocks.resize(static_cast<std::size_t>(lastSlot + 1), nullptr);
        }
        std::uint64_t slot = static_cast<std::uint64_t>(m_filePosition) / m_blockSize;
        std::uint64_t offset = static_cast<std::uint64_t>(m_filePosition) % m_blockSize;
        std::uint64_t done = 0;
        while (done < count)
        {
            // An existing block is reused, so overwriting data or filling the rest of a partly
            // used block allocates nothing.
            if (!m_blocks[slot])
            {
                m_blocks[slot] = MemoryManager::GetInstance()->AllocateMemoryFileBlock(m_blockSize);
                if (!m_blocks[slot])
                {
                    ORVEX_TRACE(1, "Failed to allocate %zu bytes", static_cast<std::size_t>(m_blockSize));
                    // In the no-throw mode a partial write is reported as a short count, and -1 is
                    // left for a write that stored nothing. In the throw mode the error is raised
                    // even after some pieces were stored, and those remain in the file.
                    if ((0 == done) || (ERRORMODE_THROW == m_errorMode))
                    {
                        ErrorSites::Raise(MF_EK_MEM_ALLOC_ERROR);
                    }
                    return static_cast<std::int64_t>(done);
                }
            }
            const std::uint64_t piece = std::min<std::uint64_t>(count - done, m_blockSize - offset);
            std::memcpy(m_blocks[slot]->GetData() + offset, in_writeBuffer.data() + done, piece);
            done += piece;
            m_filePosition += static_cast<std::int64_t>(piece);
            ++slot;
            offset = 0;
        }
        return static_cast<std::int64_t>(count);
    });
}

std::int64_t MemoryFile::Seek(std::int64_t in_position, SeekDirection in_direction)
{
    return Reported([&]() -> std::int64_t {
        ORVEX_ASSERT_THROW(m_filePosition <= m_fileLength);
        std::int64_t target = 0;
        switch (in_direction)
        {
            case DIRECTION_FORWARD:
                // Only a positive offset can overflow here. A negative one moves back, and the
                // check after the switch catches a target below zero.
                if ((0 < in_position) && (in_position > POSITION_MAX - m_filePosition))
                {
                    ThrowSeekError(in_position, "DIRECTION_FORWARD", m_filePosition);
                }
                target = m_filePosition + in_position;
                break;
            case DIRECTION_BACKWARD:
                if (!BackwardFrom(m_filePosition, in_position, target))
                {
                    ThrowSeekError(in_position, "DIRECTION_BACKWARD", m_filePosition);
                }
                break;
            case DIRECTION_FROM_START:
                target = in_position;
                break;
            case DIRECTION_FROM_END:
                // The offset counts back from the end: with length 100, an offset of 30 gives 70,
                // and -20 gives 120, which lengthens the file.
                if (!BackwardFrom(m_fileLength, in_position, target))
                {
                    ThrowSeekError(in_position, "DIRECTION_BACKWARD", m_filePosition);
                }
                break;
            default:
                ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_direction));
        }
        if (target < 0)
        {
            ORVEX_THROW_ASSERTION("%s", "m_filePosition >= 0");
        }
        m_filePosition = target;
        // Seeking past the end moves the end along, which keeps the position within the length. No
        // blocks are allocated, so the new range cannot be read until it is written.
        m_fileLength = std::max(m_fileLength, target);
        return target;
    });
}

std::int64_t MemoryFile::Extend(std::int64_t in_size)
{
    return Reported([&]() -> std::int64_t {
        if (in_size < 0)
        {
            ORVEX_THROW(ProductException(LocalizableDiagnosticBuilder(SUPPORT_ERROR, orvex_wstring("BinaryFileNegSize"))
                                             .AddParameter(std::string("Orvex::Support"))
                                             .AddParameter(std::string("BinaryFile"))
                                             .AddParameter(std::string("Extend"))
                                             .AddParameter(g_fakeFileName)
                                             .AddParameter(in_size)
                                             .Build()));
        }
        // The argument is the new total length, not an increment, and the file cannot shrink this
        // way. A size equal to the current length is accepted and changes nothing.
        if (in_size < m_fileLength)
        {
            ORVEX_THROW(ProductException(
                LocalizableDiagnosticBuilder(SUPPORT_ERROR, orvex_wstring("BinaryFileExtendTooSmall"))
                    .AddParameter(std::string("Orvex::DSI::MemoryFile"))
                    .AddParameter(in_size)
                    .AddParameter(g_fakeFileName)
                    .AddParameter(m_fileLength)
                    .Build()));
        }
        m_fileLength = in_size;
        return in_size;
    });
}

void MemoryFile::Clear()
{
    ReleaseBlocks(true);
    m_filePosition = 0;
    m_fileLength = 0;
}

bool MemoryFile::ReOpen(FileOpenMode in_mode)
{
    // Only the two modes that ask for a new file drop the contents. Every other mode leaves
    // blocks, length and position as they are.
    if ((OPENMODE_WRITE_NEW == in_mode) || (OPENMODE_READWRITE_NEW == in_mode))
    {
        Clear();
    }
    return true;
}

void MemoryFile::SetErrorMode(ErrorMode in_errorMode)
{
    // Runs outside Reported, so a bad mode raises even while the file is set not to throw.
    if (static_cast<std::int32_t>(in_errorMode) > ERRORMODE_THROW)
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    m_errorMode = in_errorMode;
}

} // namespace DSI
} // namespace Orvex
