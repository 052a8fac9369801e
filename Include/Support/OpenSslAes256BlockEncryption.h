// AES-256 in GCM mode through the run-time cryptography library. Every instance draws its own
// key, which lives only in its memory and is wiped with it. A record is a fresh 12-byte nonce,
// the ciphertext and a 16-byte tag; the tag also covers the 8 bytes of the block number, which
// is not stored. One instance may serve several threads at once.
#ifndef ORVEX_SUPPORT_OPENSSLAES256BLOCKENCRYPTION_H
#define ORVEX_SUPPORT_OPENSSLAES256BLOCKENCRYPTION_H

#include "Support/IBlockEncryption.h"
#include "Support/OpenSslWrapper.h"
#include "Support/SharedPtr.h"

namespace Orvex { namespace Support {

class ILogger;

class OpenSslAes256BlockEncryption : public IBlockEncryption
{
public:
    static const std::size_t GCM_NONCE_SIZE = 12;
    static const std::size_t GCM_TAG_SIZE = 16;

    // Takes a reference to the process's library wrapper (made on first use) and draws the key.
    explicit OpenSslAes256BlockEncryption(ILogger* in_logger);

    // Wipes the key, then drops the wrapper reference.
    ~OpenSslAes256BlockEncryption() override;

    std::uint64_t ComputeEncryptedSize(std::uint64_t in_length) override;
    std::uint64_t EncryptBlock(std::int64_t in_blockNumber, const void* in_input, std::uint64_t in_inputLength,
        void* out_output, std::uint64_t in_outputLength) override;
    std::uint64_t DecryptBlock(std::int64_t in_blockNumber, const void* in_input, std::uint64_t in_inputLength,
        void* out_output, std::uint64_t in_outputLength) override;

    OpenSslAes256BlockEncryption(const OpenSslAes256BlockEncryption&) = delete;
    OpenSslAes256BlockEncryption& operator=(const OpenSslAes256BlockEncryption&) = delete;

private:
    // 32 random bytes from the library's random source, wiped through the library at the end.
    class Aes256Key
    {
    public:
        explicit Aes256Key(const OpenSslWrapper& in_wrapper);
        ~Aes256Key();
        const unsigned char* Get() const { return m_value; }

        Aes256Key(const Aes256Key&) = delete;
        Aes256Key& operator=(const Aes256Key&) = delete;

    private:
        const OpenSslWrapper& m_wrapper;
        unsigned char m_value[32];
    };

    SharedPtr<const OpenSslWrapper> m_wrapper;
    Aes256Key m_key;
};

}}

#endif
