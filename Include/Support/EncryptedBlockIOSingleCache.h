// Blocks of 4096 plaintext bytes as records of a block cipher: block i is the record at i times
// the record size of the file, which holds nothing else. One block is cached, so that a run of
// small writes into it costs one encryption. The file is always worked in ERRORMODE_THROW.
#ifndef ORVEX_SUPPORT_ENCRYPTEDBLOCKIOSINGLECACHE_H
#define ORVEX_SUPPORT_ENCRYPTEDBLOCKIOSINGLECACHE_H

#include "Support/AutoArrayPtr.h"
#include "Support/IBlockEncryption.h"
#include "Support/IEncryptedBlockInputOutput.h"
#include "Support/IFile.h"

namespace Orvex { namespace Support {

class EncryptedBlockIOSingleCache : public IEncryptedBlockInputOutput
{
public:
    static const std::int64_t BLOCK_SIZE = 4096;

    // Neither the file nor the cipher is owned.
    EncryptedBlockIOSingleCache(IFile& io_file, IBlockEncryption& io_encryption);

    // A changed cached block is not written.
    ~EncryptedBlockIOSingleCache() override;

    std::int64_t GetBlockSize() override { return m_cache.m_blockSize; }
    void WriteBlock(std::int64_t in_blockNumber, const unsigned char* in_data, bool in_cache) override;
    void UpdateBlock(std::int64_t in_blockNumber, const unsigned char* in_data, std::int64_t in_offset,
        std::int64_t in_count) override;
    void ReadBlock(std::int64_t in_blockNumber, unsigned char* out_data) override;
    void Flush() override;
    void Clear() override;

    EncryptedBlockIOSingleCache(const EncryptedBlockIOSingleCache&) = delete;
    EncryptedBlockIOSingleCache& operator=(const EncryptedBlockIOSingleCache&) = delete;

private:
    // The one cached block: its number (-1 for none), whether it is newer than its record, and
    // its bytes.
    struct SingleBufferCache
    {
        explicit SingleBufferCache(std::int64_t in_blockSize);

        std::int64_t GetBlockIndex() const { return m_blockIndex; }
        bool IsModified() const { return m_modified; }
        unsigned char* Get() const { return m_buffer.Get(); }

        std::int64_t m_blockSize;
        std::int64_t m_blockIndex;
        bool m_modified;
        AutoArrayPtr<unsigned char> m_buffer;
    };

    void DoWriteBlock(std::int64_t in_blockNumber, const unsigned char* in_data);
    void DoReadBlock(std::int64_t in_blockNumber, unsigned char* out_data);
    // Writes the cached block when it is newer than its record; it stays cached.
    void WriteCachedBlock();
    // The record's offset in the file, or the "Block index too large" error naming in_function.
    std::int64_t RecordOffset(std::int64_t in_blockNumber, const char* in_function) const;

    IFile& m_file;
    IBlockEncryption& m_encryption;
    SingleBufferCache m_cache;
    AutoArrayPtr<unsigned char> m_record;
};

}}

#endif
