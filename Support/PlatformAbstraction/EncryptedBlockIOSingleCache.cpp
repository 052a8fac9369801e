/*
 * Stores fixed-size blocks as encrypted records in a file and keeps one decrypted block in memory.
 * Block n lies at n times the record size, so the record size must not vary between blocks.
 * Changes to the cached block reach the file when another block needs the buffer, when a higher
 * block is written past the cache, or on Flush. Reads and writes share one record buffer, so two
 * operations must not overlap.
 */
#include "Support/EncryptedBlockIOSingleCache.h"

#include <cstring>
#include <string>
#include <vector>

#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/StringHelpers.h"
#include "Support/SupportException.h"

namespace Orvex { namespace Support {

namespace {

[[noreturn]] void ThrowBlockError(const char* in_function, const std::string& in_detail)
{
    ORVEX_THROW(SupportException(SupportError(OV_ERR_SWAP_ENCRYPT),
        std::vector<orvex_wstring>{ orvex_wstring(in_function), orvex_wstring(in_detail) }));
}

// Negative numbers have to be stopped before the cache lookup: -1 marks an empty cache and would
// otherwise match it as if it were a cached block.
void CheckBlockNumber(std::int64_t in_blockNumber, const char* in_function)
{
    if (in_blockNumber < 0)
    {
        ThrowBlockError(in_function, "Invalid negative block index");
    }
}

} // namespace

EncryptedBlockIOSingleCache::SingleBufferCache::SingleBufferCache(std::int64_t in_blockSize) :
    m_blockSize(in_blockSize),
    m_blockIndex(-1),
    m_modified(false)
{
    if (m_blockSize < 0)
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= m_blockSize");
    }
    m_buffer.Attach(new unsigned char[m_blockSize], static_cast<std::uint32_t>(m_blockSize));
}

// The encrypted size of a full block is asked for once and becomes the record size for the life of
// the object. The cast throws if it does not fit the 32-bit buffer length.
EncryptedBlockIOSingleCache::EncryptedBlockIOSingleCache(IFile& io_file, IBlockEncryption& io_encryption) :
    m_file(io_file),
    m_encryption(io_encryption),
    m_cache(BLOCK_SIZE)
{
    const std::uint64_t recordSize = m_encryption.ComputeEncryptedSize(BLOCK_SIZE);
    const std::uint32_t length = orvex_number_cast_throw<std::uint32_t>(recordSize, __func__, __FILE__, __LINE__);
    m_record.Attach(new unsigned char[length], length);
    if (recordSize < static_cast<std::uint64_t>(BLOCK_SIZE))
    {
        ORVEX_THROW_ASSERTION("ComputeEncryptedSize(%llu) = %llu is smaller than the block size",
            static_cast<unsigned long long>(BLOCK_SIZE), static_cast<unsigned long long>(recordSize));
    }
}

EncryptedBlockIOSingleCache::~EncryptedBlockIOSingleCache() {}

// Comparing with the quotient rejects a product that would overflow before it is computed. The
// constructor ensures that a record is at least as large as a block, so the divisor is not zero.
// With records of 100 bytes, block 3 starts at 300.
std::int64_t EncryptedBlockIOSingleCache::RecordOffset(std::int64_t in_blockNumber, const char* in_function) const
{
    const std::int64_t recordSize = orvex_number_cast_throw<std::int64_t>(m_record.GetLength(), __func__, __FILE__, __LINE__);
    if ((in_blockNumber < 0) || (in_blockNumber > INT64_MAX / recordSize))
    {
        ThrowBlockError(in_function, "Block index too large");
    }
    return in_blockNumber * recordSize;
}

void EncryptedBlockIOSingleCache::DoWriteBlock(std::int64_t in_blockNumber, const unsigned char* in_data)
{
    const char* const function = "EncryptedBlockIOSingleCache::DoWriteBlock";
    const std::int64_t offset = RecordOffset(in_blockNumber, function);
    const std::int64_t recordSize = m_record.GetLength();
    const std::uint64_t encrypted =
        m_encryption.EncryptBlock(in_blockNumber, in_data, BLOCK_SIZE, m_record.Get(), m_record.GetLength());
    // A record of another size would overlap the next one or leave stale bytes behind, so nothing
    // is written in that case.
    if (encrypted != static_cast<std::uint64_t>(recordSize))
    {
        ThrowBlockError(function,
            FormatString("Unexpected encrypted size: got %lld, expected %lld", static_cast<long long>(encrypted),
                static_cast<long long>(recordSize)));
    }
    IFile::ExceptionEnabler enabler(m_file);
    m_file.Seek(offset, IFile::DIRECTION_FROM_START);
    const std::int64_t written = m_file.Write(m_record.Get(), recordSize);
    if (written != recordSize)
    {
        ThrowBlockError(function,
            FormatString("Short write: wrote %lld bytes, expected %lld", static_cast<long long>(written),
                static_cast<long long>(recordSize)));
    }
}

// The block number given to DecryptBlock is the one the record was encrypted with. On failure
// out_data may already have been changed.
void EncryptedBlockIOSingleCache::DoReadBlock(std::int64_t in_blockNumber, unsigned char* out_data)
{
    const char* const function = "EncryptedBlockIOSingleCache::DoReadBlock";
    const std::int64_t offset = RecordOffset(in_blockNumber, function);
    {
        IFile::ExceptionEnabler enabler(m_file);
        m_file.Seek(offset, IFile::DIRECTION_FROM_START);
        m_file.ReadFully(m_record.Get(), m_record.GetLength());
    }
    const std::uint64_t decrypted =
        m_encryption.DecryptBlock(in_blockNumber, m_record.Get(), m_record.GetLength(), out_data, BLOCK_SIZE);
    if (decrypted != static_cast<std::uint64_t>(BLOCK_SIZE))
    {
        ThrowBlockError(function,
            FormatString("Unexpected decrypted size: got %zu, expected %zu", static_cast<std::size_t>(decrypted),
                static_cast<std::size_t>(BLOCK_SIZE)));
    }
}

void EncryptedBlockIOSingleCache::WriteCachedBlock()
{
    if (!m_cache.IsModified())
    {
        return;
    }
    if (!((0 <= m_cache.GetBlockIndex()) && (nullptr != m_cache.Get())))
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= m_cache.GetBlockIndex() && (NULL != m_cache.Get())");
    }
    DoWriteBlock(m_cache.GetBlockIndex(), m_cache.Get());
    // Cleared after the write has succeeded: if DoWriteBlock throws, the block stays marked as
    // modified and a later call tries again.
    m_cache.m_modified = false;
}

void EncryptedBlockIOSingleCache::WriteBlock(std::int64_t in_blockNumber, const unsigned char* in_data, bool in_cache)
{
    CheckBlockNumber(in_blockNumber, "EncryptedBlockIOSingleCache::WriteBlock");
    // A cached block is replaced in memory even when in_cache is false. Writing it straight to the
    // file would leave an older copy in the cache, to be returned by reads or written back over
    // the new data.
    if (in_blockNumber == m_cache.GetBlockIndex())
    {
        std::memcpy(m_cache.Get(), in_data, BLOCK_SIZE);
        m_cache.m_modified = true;
        return;
    }
    if (!in_cache)
    {
        // A cached block below this one may have no record yet: it is written first, so that no
        // record ever lies past the end of the file.
        if (m_cache.GetBlockIndex() < in_blockNumber)
        {
            WriteCachedBlock();
        }
        DoWriteBlock(in_blockNumber, in_data);
        return;
    }
    // The old block must be saved before the buffer is overwritten. If that fails, the cache still
    // holds it unchanged.
    WriteCachedBlock();
    std::memcpy(m_cache.Get(), in_data, BLOCK_SIZE);
    m_cache.m_blockIndex = in_blockNumber;
    m_cache.m_modified = true;
}

// Changes part of a block, loading it into the cache first if it is not there. The block must
// already have a record or be the cached one.
void EncryptedBlockIOSingleCache::UpdateBlock(
    std::int64_t in_blockNumber, const unsigned char* in_data, std::int64_t in_offset, std::int64_t in_count)
{
    const char* const function = "EncryptedBlockIOSingleCache::UpdateBlock";
    CheckBlockNumber(in_blockNumber, function);
    // Subtracting the count instead of adding it to the offset avoids overflow: a huge count makes
    // the right side negative, and the range is refused. A count of 0 at the very end of the block
    // is accepted.
    if ((in_offset < 0) || (in_count < 0) || (in_offset > BLOCK_SIZE - in_count))
    {
        ThrowBlockError(function, "Invalid offset or size or trying to update past a block boundaries");
    }
    if (in_blockNumber != m_cache.GetBlockIndex())
    {
        WriteCachedBlock();
        // While the buffer is being filled it belongs to no block. If the read throws, the cache
        // is left empty instead of passing off partial data as a block.
        m_cache.m_blockIndex = -1;
        DoReadBlock(in_blockNumber, m_cache.Get());
        m_cache.m_blockIndex = in_blockNumber;
    }
    std::memcpy(m_cache.Get() + in_offset, in_data, static_cast<std::size_t>(in_count));
    m_cache.m_modified = true;
}

// The cached copy comes first because it may be newer than the record. A miss does not load the
// cache, so reading elsewhere does not push out a modified block.
void EncryptedBlockIOSingleCache::ReadBlock(std::int64_t in_blockNumber, unsigned char* out_data)
{
    CheckBlockNumber(in_blockNumber, "EncryptedBlockIOSingleCache::ReadBlock");
    if (in_blockNumber == m_cache.GetBlockIndex())
    {
        std::memcpy(out_data, m_cache.Get(), BLOCK_SIZE);
        return;
    }
    DoReadBlock(in_blockNumber, out_data);
}

void EncryptedBlockIOSingleCache::Flush()
{
    WriteCachedBlock();
    m_file.Flush();
}

// Drops the cached block without saving it, as its record goes away with the file's contents.
void EncryptedBlockIOSingleCache::Clear()
{
    m_cache.m_blockIndex = -1;
    m_cache.m_modified = false;
    if (!((0 > m_cache.GetBlockIndex()) && !m_cache.IsModified()))
    {
        ORVEX_THROW_ASSERTION("%s", "(0 > m_cache.GetBlockIndex()) && !m_cache.IsModified()");
    }
    m_file.Clear();
}

}}
