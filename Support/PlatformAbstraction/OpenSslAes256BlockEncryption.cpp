/*
 * Encrypts and decrypts numbered blocks with AES-256-GCM, calling the library through the function
 * table of OpenSslWrapper. An encrypted block is the nonce, then the ciphertext, then the
 * authentication tag, so it is GCM_OVERHEAD bytes longer than its plaintext. The key is drawn at
 * random when the object is built and wiped when it is destroyed, so a block has to be decrypted
 * by the object that encrypted it. The block number is authenticated but not stored, and the
 * caller must supply the same one again. Failed steps leave as exceptions carrying the step and a
 * detail text.
 */
#include "Support/OpenSslAes256BlockEncryption.h"

#include <cstring>
#include <string>
#include <vector>

#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/StringHelpers.h"
#include "Support/SupportException.h"

#include "OutsideText.h"

namespace Orvex { namespace Support {

namespace {

const std::uint64_t GCM_OVERHEAD = OpenSslAes256BlockEncryption::GCM_NONCE_SIZE + OpenSslAes256BlockEncryption::GCM_TAG_SIZE;
// Control codes for EVP_CIPHER_CTX_ctrl: the first reads the tag once encryption is final, the
// second sets the expected tag before decryption is final.
const int GCM_GET_TAG = 0x10;
const int GCM_SET_TAG = 0x11;

const char* const s_encryptBlock = "OpenSslAes256BlockEncryption::EncryptBlock";
const char* const s_decryptBlock = "OpenSslAes256BlockEncryption::DecryptBlock";

// Serves both directions as well as the size checks, so the error code is the same for all of them
// and only the two texts tell the cases apart.
[[noreturn]] void ThrowEncryptError(const std::string& in_step, const std::string& in_detail)
{
    ORVEX_THROW(SupportException(SupportError(OV_ERR_SWAP_ENCRYPT),
        std::vector<orvex_wstring>{ Impl::FromUTF8(in_step), Impl::FromUTF8(in_detail) }));
}

// Raises the step's failure with the library's error text unless the call answered 1.
void CheckStep(const OpenSslWrapper& in_wrapper, int in_result, const char* in_step)
{
    // Comparing with 1 catches 0 as well as negative results, both of which OpenSSL functions use
    // for failure.
    if (1 != in_result)
    {
        ThrowEncryptError(in_step, in_wrapper.GetErrorText());
    }
}

// A fresh nonce from the library's random source.
class GcmNonce
{
public:
    explicit GcmNonce(const OpenSslWrapper& in_wrapper)
    {
        // The error queue belongs to the thread and may hold entries from earlier work. Emptying
        // it before a call makes GetErrorText report this call's error; the same pairing is
        // repeated before the library calls below.
        in_wrapper.ERR_clear_error();
        CheckStep(in_wrapper, in_wrapper.RAND_bytes(m_value, sizeof(m_value)), "GcmNonce::RAND_bytes");
    }
    const unsigned char* Get() const { return m_value; }

private:
    unsigned char m_value[OpenSslAes256BlockEncryption::GCM_NONCE_SIZE];
};

// The cipher context of one call, freed on every way out.
class AutoEVP_CIPHER_CTX
{
public:
    // If this constructor throws, the destructor does not run, which is fine because there is no
    // context to free then.
    explicit AutoEVP_CIPHER_CTX(const OpenSslWrapper& in_wrapper) : m_wrapper(in_wrapper)
    {
        m_wrapper.ERR_clear_error();
        m_context = m_wrapper.EVP_CIPHER_CTX_new();
        if (!m_context)
        {
            ThrowEncryptError("EVP_CIPHER_CTX_new", m_wrapper.GetErrorText());
        }
    }
    ~AutoEVP_CIPHER_CTX() { m_wrapper.EVP_CIPHER_CTX_free(m_context); }
    OpenSslWrapper::CipherContext* Get() const { return m_context; }

    // A copy would free the same context a second time.
    AutoEVP_CIPHER_CTX(const AutoEVP_CIPHER_CTX&) = delete;
    AutoEVP_CIPHER_CTX& operator=(const AutoEVP_CIPHER_CTX&) = delete;

private:
    const OpenSslWrapper& m_wrapper;
    OpenSslWrapper::CipherContext* m_context;
};

// Takes a reference because the returned pointer aims at the caller's own variable and is valid
// only as long as that lives. The bytes are in the machine's order, and encryption and decryption
// must both use this form.
const unsigned char* BlockNumberBytes(const std::int64_t& in_blockNumber)
{
    return reinterpret_cast<const unsigned char*>(&in_blockNumber);
}

} // namespace

OpenSslAes256BlockEncryption::Aes256Key::Aes256Key(const OpenSslWrapper& in_wrapper) :
    m_wrapper(in_wrapper)
{
    m_wrapper.ERR_clear_error();
    CheckStep(m_wrapper, m_wrapper.RAND_bytes(m_value, sizeof(m_value)), "RAND_bytes(m_value, sizeof(m_value))");
}

// OPENSSL_cleanse is used because a plain memset on memory about to die may be optimized away.
OpenSslAes256BlockEncryption::Aes256Key::~Aes256Key()
{
    m_wrapper.OPENSSL_cleanse(m_value, sizeof(m_value));
}

// The header must declare m_wrapper before m_key: the key needs the wrapper to draw its random
// bytes, and members are destroyed in reverse order, so the wrapper is still there when the key is
// wiped.
OpenSslAes256BlockEncryption::OpenSslAes256BlockEncryption(ILogger* in_logger) :
    m_wrapper(OpenSslWrapper::GetInstance(in_logger)),
    m_key(*m_wrapper)
{
}

OpenSslAes256BlockEncryption::~OpenSslAes256BlockEncryption() {}

std::uint64_t OpenSslAes256BlockEncryption::ComputeEncryptedSize(std::uint64_t in_length)
{
    // Compares against the remaining room instead of adding first, since the unsigned sum would
    // wrap to a small number and pass later size checks.
    if (in_length > UINT64_MAX - GCM_OVERHEAD)
    {
        ThrowEncryptError("OpenSslAes256BlockEncryption::ComputeEncryptedSize",
            FormatString("Input size (%llu) too large", static_cast<unsigned long long>(in_length)));
    }
    return in_length + GCM_OVERHEAD;
}

// Encrypts one block in a single pass and returns the bytes written, which equals
// ComputeEncryptedSize of the input length. The tag can be fetched only after EVP_EncryptFinal_ex,
// so the order of the steps is fixed.
std::uint64_t OpenSslAes256BlockEncryption::EncryptBlock(std::int64_t in_blockNumber, const void* in_input,
    std::uint64_t in_inputLength, void* out_output, std::uint64_t in_outputLength)
{
    const OpenSslWrapper& wrapper = *m_wrapper;
    if (in_outputLength < ComputeEncryptedSize(in_inputLength))
    {
        ThrowEncryptError(s_encryptBlock, "Output buffer too short");
    }
    // GCM loses its protection if a nonce repeats under one key, so each call draws a new one,
    // even for a block number that was encrypted before.
    const GcmNonce nonce(wrapper);
    const AutoEVP_CIPHER_CTX context(wrapper);
    unsigned char* const output = static_cast<unsigned char*>(out_output);
    // The nonce is not secret, and DecryptBlock reads it back from the front of the block.
    std::memcpy(output, nonce.Get(), GCM_NONCE_SIZE);

    wrapper.ERR_clear_error();
    // No nonce length is set on the context, so GCM_NONCE_SIZE has to match the cipher's default.
    CheckStep(wrapper, wrapper.EVP_EncryptInit_ex(context.Get(), wrapper.GetCipher(), nullptr, m_key.Get(), nonce.Get()),
        "EVP_EncryptInit_ex( context.Get(), &cipher, __null, m_key.Get(), nonce.Get())");

    // A null output pointer tells OpenSSL that the input is additional data, to be authenticated
    // and not encrypted. This ties the block to its number: one encrypted as 7 and decrypted as 8
    // fails the tag check.
    int aadProcessedLength = 0;
    wrapper.ERR_clear_error();
    CheckStep(wrapper,
        wrapper.EVP_EncryptUpdate(context.Get(), nullptr, &aadProcessedLength, BlockNumberBytes(in_blockNumber),
            sizeof(in_blockNumber)),
        "EVP_EncryptUpdate( context.Get(), __null, &aadProcessedLength, reinterpret_cast<const "
        "orvex_byte*>(&in_blockNumber), sizeof(in_blockNumber))");

    // OpenSSL takes lengths as int, so a block larger than that throws here.
    const int inputLength = orvex_number_cast_throw<int>(in_inputLength, __func__, __FILE__, __LINE__);
    int ciphertextLength = 0;
    wrapper.ERR_clear_error();
    CheckStep(wrapper,
        wrapper.EVP_EncryptUpdate(context.Get(), output + GCM_NONCE_SIZE, &ciphertextLength,
            static_cast<const unsigned char*>(in_input), inputLength),
        "EVP_EncryptUpdate( context.Get(), outputPtr, &ciphertextLength, static_cast<const "
        "orvex_byte*>(in_input), orvex_number_cast_throw<int>(in_inputLength, __FUNCTION__, "
        "\"PlatformAbstraction/OpenSslAes256BlockEncryption\", 235))");
    // GCM works like a stream cipher and adds no padding, so the ciphertext must be as long as the
    // input.
    if ((ciphertextLength < 0) || (ciphertextLength != inputLength))
    {
        ThrowEncryptError(s_encryptBlock, "Unexpected ciphertext length");
    }

    // The final step yields no bytes in GCM, so the same position then receives the tag.
    unsigned char* const outputPtr = output + GCM_NONCE_SIZE + ciphertextLength;
    int finalLength = 0;
    wrapper.ERR_clear_error();
    CheckStep(wrapper, wrapper.EVP_EncryptFinal_ex(context.Get(), outputPtr, &finalLength),
        "EVP_EncryptFinal_ex(context.Get(), outputPtr, &finalLength)");
    if (0 != finalLength)
    {
        ORVEX_THROW_ASSERTION("AES-GCM EVP_EncryptFinal_ex produced %d bytes, expected 0", finalLength);
    }

    const std::uint64_t remainingOutput = in_outputLength - GCM_NONCE_SIZE - static_cast<std::uint64_t>(ciphertextLength);
    if (remainingOutput < GCM_TAG_SIZE)
    {
        ThrowEncryptError(s_encryptBlock,
            FormatString("Insufficient space for authentication tag: %llu bytes remaining, need %zu",
                static_cast<unsigned long long>(remainingOutput), GCM_TAG_SIZE));
    }
    wrapper.ERR_clear_error();
    CheckStep(wrapper, wrapper.EVP_CIPHER_CTX_ctrl(context.Get(), GCM_GET_TAG, GCM_TAG_SIZE, outputPtr),
        "EVP_CIPHER_CTX_ctrl( context.Get(), 0x10, GCM_TAG_SIZE, outputPtr)");
    return static_cast<std::uint64_t>(finalLength) + static_cast<std::uint64_t>(ciphertextLength) + GCM_OVERHEAD;
}

// Undoes EncryptBlock and returns the plaintext length. The output must not be used unless the
// call returns normally, because plaintext is written before the tag has been checked.
std::uint64_t OpenSslAes256BlockEncryption::DecryptBlock(std::int64_t in_blockNumber, const void* in_input,
    std::uint64_t in_inputLength, void* out_output, std::uint64_t in_outputLength)
{
    const OpenSslWrapper& wrapper = *m_wrapper;
    // Has to come before the subtraction below, which would wrap for a shorter input. An input of
    // exactly GCM_OVERHEAD bytes is valid and stands for an empty plaintext.
    if (in_inputLength < GCM_OVERHEAD)
    {
        ThrowEncryptError(s_decryptBlock,
            FormatString("Invalid input buffer length: %llu bytes, need at least %zu (nonce + tag)",
                static_cast<unsigned long long>(in_inputLength), static_cast<std::size_t>(GCM_OVERHEAD)));
    }
    const std::uint64_t ciphertextLength = in_inputLength - GCM_OVERHEAD;
    if (in_outputLength < ciphertextLength)
    {
        ThrowEncryptError(s_decryptBlock, "Output buffer too short");
    }
    const unsigned char* const input = static_cast<const unsigned char*>(in_input);
    unsigned char nonce[GCM_NONCE_SIZE];
    unsigned char tag[GCM_TAG_SIZE];
    std::memcpy(nonce, input, GCM_NONCE_SIZE);
    std::memcpy(tag, input + GCM_NONCE_SIZE + ciphertextLength, GCM_TAG_SIZE);

    const AutoEVP_CIPHER_CTX context(wrapper);
    wrapper.ERR_clear_error();
    CheckStep(wrapper, wrapper.EVP_DecryptInit_ex(context.Get(), wrapper.GetCipher(), nullptr, m_key.Get(), nonce),
        "EVP_DecryptInit_ex( context.Get(), &cipher, __null, m_key.Get(), nonce)");
    wrapper.ERR_clear_error();
    // The expected tag must be in place before EVP_DecryptFinal_ex, which compares it with the one
    // computed.
    CheckStep(wrapper, wrapper.EVP_CIPHER_CTX_ctrl(context.Get(), GCM_SET_TAG, GCM_TAG_SIZE, tag),
        "EVP_CIPHER_CTX_ctrl( context.Get(), 0x11, GCM_TAG_SIZE, tag)");
    int aadProcessedLength = 0;
    wrapper.ERR_clear_error();
    CheckStep(wrapper,
        wrapper.EVP_DecryptUpdate(context.Get(), nullptr, &aadProcessedLength, BlockNumberBytes(in_blockNumber),
            sizeof(in_blockNumber)),
        "EVP_DecryptUpdate( context.Get(), __null, &aadProcessedLength, reinterpret_cast<const "
        "orvex_byte*>(&in_blockNumber), sizeof(in_blockNumber))");

    const int length = orvex_number_cast_throw<int>(ciphertextLength, __func__, __FILE__, __LINE__);
    unsigned char* const output = static_cast<unsigned char*>(out_output);
    const std::size_t outputSize = static_cast<std::size_t>(in_outputLength);
    int plainLength = 0;
    wrapper.ERR_clear_error();
    // A failure wipes the whole output buffer, all in_outputLength bytes and not just the part
    // written, so no partial plaintext remains. The error text is taken first.
    if (1 != wrapper.EVP_DecryptUpdate(context.Get(), output, &plainLength, input + GCM_NONCE_SIZE, length))
    {
        const std::string error = wrapper.GetErrorText();
        wrapper.OPENSSL_cleanse(output, outputSize);
        ThrowEncryptError(s_decryptBlock, FormatString("EVP_DecryptUpdate failed: %s", error.c_str()));
    }
    int finalLength = 0;
    wrapper.ERR_clear_error();
    // This is where a changed nonce, ciphertext or tag, another key or another block number shows
    // up.
    if (1 != wrapper.EVP_DecryptFinal_ex(context.Get(), output + plainLength, &finalLength))
    {
        const std::string error = wrapper.GetErrorText();
        wrapper.OPENSSL_cleanse(output, outputSize);
        ThrowEncryptError(s_decryptBlock,
            "EVP_DecryptFinal_ex failed (authentication tag mismatch or corrupt data): " + error);
    }
    // Both int lengths are widened before adding, so the sum cannot overflow.
    const std::int64_t produced = static_cast<std::int64_t>(plainLength) + static_cast<std::int64_t>(finalLength);
    if ((produced < 0) || (static_cast<std::uint64_t>(produced) > in_outputLength))
    {
        ThrowEncryptError(s_decryptBlock, "Decrypted data overflow");
    }
    return static_cast<std::uint64_t>(produced);
}

}}
