// A block cipher that turns a plaintext block into one authenticated record and back, binding the
// block's number into the record so that a record read under another number is refused.
#ifndef ORVEX_SUPPORT_IBLOCKENCRYPTION_H
#define ORVEX_SUPPORT_IBLOCKENCRYPTION_H

#include <cstdint>

namespace Orvex { namespace Support {

class IBlockEncryption
{
public:
    virtual ~IBlockEncryption() {}

    // The length of the record of a plaintext of in_length bytes.
    virtual std::uint64_t ComputeEncryptedSize(std::uint64_t in_length) = 0;

    // Encrypts in_inputLength bytes into one record in out_output (of in_outputLength bytes);
    // returns the record's length.
    virtual std::uint64_t EncryptBlock(std::int64_t in_blockNumber, const void* in_input, std::uint64_t in_inputLength,
        void* out_output, std::uint64_t in_outputLength) = 0;

    // Verifies and decrypts one record into out_output (of in_outputLength bytes); returns the
    // plaintext's length. A record that fails its check is refused and out_output is zeroed.
    virtual std::uint64_t DecryptBlock(std::int64_t in_blockNumber, const void* in_input, std::uint64_t in_inputLength,
        void* out_output, std::uint64_t in_outputLength) = 0;
};

}}

#endif
