// Fixed-size plaintext blocks kept as encrypted records in a file.
#ifndef ORVEX_SUPPORT_IENCRYPTEDBLOCKINPUTOUTPUT_H
#define ORVEX_SUPPORT_IENCRYPTEDBLOCKINPUTOUTPUT_H

#include <cstdint>

namespace Orvex { namespace Support {

class IEncryptedBlockInputOutput
{
public:
    virtual ~IEncryptedBlockInputOutput() {}

    // The plaintext bytes of one block.
    virtual std::int64_t GetBlockSize() = 0;

    // Stores one whole block, through the cache when in_cache is set or the block is cached.
    virtual void WriteBlock(std::int64_t in_blockNumber, const unsigned char* in_data, bool in_cache) = 0;

    // Changes in_count bytes at in_offset of a block that exists already, through the cache.
    virtual void UpdateBlock(
        std::int64_t in_blockNumber, const unsigned char* in_data, std::int64_t in_offset, std::int64_t in_count) = 0;

    // The newest content of a block, into a block-sized buffer.
    virtual void ReadBlock(std::int64_t in_blockNumber, unsigned char* out_data) = 0;

    // Writes a changed cached block, then flushes the file.
    virtual void Flush() = 0;

    // Drops the cache unwritten and empties the file.
    virtual void Clear() = 0;
};

}}

#endif
