/*
 * Encrypts text to prefixed hexadecimal and back with OpenSSL's EVP interface. Both directions
 * take the same path: check the key material, create a context, derive key and initialisation
 * vector, then run the cipher in one update and one final call. OpenSSL return codes go through
 * SecureOpenSslCall, which turns a failure into an ErrorException. Only the codec's key and salt
 * are shared between calls, since each call has its own context.
 */
#include "VOpenSslCodec.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {

// These are minimum lengths as well as the lengths used: further bytes of a longer key or salt do
// not affect the result.
const std::size_t KEY_TEXT_BYTES = 32;
const std::size_t SALT_TEXT_BYTES = 8;

[[noreturn]] void ThrowDs(const char* in_key)
{
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, DS_ERROR, orvex_wstring(in_key)));
}

// Owns the context, so that it is freed also when a later step throws.
struct CipherContext
{
    EVP_CIPHER_CTX* m_ctx;
    CipherContext() : m_ctx(EVP_CIPHER_CTX_new())
    {
        if (!m_ctx)
        {
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, DS_ERROR, orvex_wstring("DSOpenSSLOutofMemory"),
                std::vector<orvex_wstring>{orvex_wstring("EVP_CIPHER_CTX")}));
        }
    }
    ~CipherContext() { EVP_CIPHER_CTX_free(m_ctx); }
};

// The key is checked first, so if both are too short the key error is raised.
void CheckMaterial(const std::string& in_key, const std::string& in_salt, bool in_encrypt)
{
    // Key and salt are read at fixed lengths: shorter material is refused, never read beyond.
    if (in_key.size() < KEY_TEXT_BYTES)
    {
        ThrowDs(in_encrypt ? "DSOpenSSLEncryptKeyMissingErr" : "DSOpenSSLDecryptKeyMissingErr");
    }
    if (in_salt.size() < SALT_TEXT_BYTES)
    {
        ThrowDs(in_encrypt ? "DSOpenSSLEncryptSaltMissingErr" : "DSOpenSSLDecryptSaltMissingErr");
    }
}

void CipherInit(EVP_CIPHER_CTX* io_ctx, const std::string& in_key, const std::string& in_salt, bool in_encrypt)
{
    unsigned char key[32];
    unsigned char iv[16];
    // Five rounds of SHA-1 yield the key and the vector together. Both directions derive the same
    // vector, so it need not travel with the text. Changing digest, count or lengths makes
    // existing encrypted texts undecryptable.
    const int derived = EVP_BytesToKey(
        EVP_aes_256_cbc(), EVP_sha1(), reinterpret_cast<const unsigned char*>(in_salt.data()),
        reinterpret_cast<const unsigned char*>(in_key.data()), static_cast<int>(KEY_TEXT_BYTES), 5, key, iv);
    // EVP_BytesToKey returns the key length, not 1, so it is translated to the convention
    // SecureOpenSslCall expects.
    Internal::SecureOpenSslCall(derived == 32 ? 1 : 0);
    Internal::SecureOpenSslCall(EVP_CIPHER_CTX_reset(io_ctx));
    Internal::SecureOpenSslCall(EVP_CipherInit_ex(io_ctx, EVP_aes_256_cbc(), nullptr, key, iv, in_encrypt ? 1 : 0));
    // Null arguments keep the cipher, key and vector set above.
    Internal::SecureOpenSslCall(EVP_CipherInit_ex(io_ctx, nullptr, nullptr, nullptr, nullptr, in_encrypt ? 1 : 0));
    OPENSSL_cleanse(key, sizeof(key));
    OPENSSL_cleanse(iv, sizeof(iv));
}

std::string RunCipher(EVP_CIPHER_CTX* io_ctx, const std::string& in_input, std::size_t in_bufferPerByte)
{
    // CBC output exceeds its input by at most one block of 16 bytes. Five bytes to encrypt get 5 *
    // 32 + 32 = 192 bytes of room, of which 16 are used.
    std::vector<unsigned char> out(in_input.size() * in_bufferPerByte + 32);
    int first = 0;
    Internal::SecureOpenSslCall(EVP_CipherUpdate(
        io_ctx, out.data(), &first, reinterpret_cast<const unsigned char*>(in_input.data()),
        static_cast<int>(in_input.size())));
    int last = 0;
    // Writes behind the first part. When decrypting, wrong padding or an incomplete last block is
    // reported here.
    Internal::SecureOpenSslCall(EVP_CipherFinal_ex(io_ctx, out.data() + first, &last));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(first + last));
}

} // namespace

namespace Internal {

void SecureOpenSslCall(int in_returnCode)
{
    if (1 == in_returnCode)
    {
        return;
    }
    char text[256] = {0};
    ERR_error_string_n(ERR_get_error(), text, sizeof(text));
    // Drops the remaining queued errors, so that a later failure does not report them as its own.
    ERR_clear_error();
    ORVEX_THROW(ErrorException(
        DIAG_GENERAL_ERROR, DS_ERROR, orvex_wstring("DSOpenSSLError"),
        std::vector<orvex_wstring>{orvex_wstring(std::to_string(in_returnCode)), orvex_wstring(std::string(text))}));
}

} // namespace Internal

// Copies the settings, so one factory can build several codecs. Missing key material shows only
// when a non-empty text is converted.
std::shared_ptr<ICodec> VOpenSslCodec::Factory::Build() const
{
    return std::make_shared<VOpenSslCodec>(m_encryptionType, m_encryptedTextPrefix, m_key, m_salt);
}

VOpenSslCodec::VOpenSslCodec(DSEncryptionType in_type, std::string in_prefix, std::string in_key, std::string in_salt) :
    VAbstractCodec(in_type, std::move(in_prefix)), m_key(std::move(in_key)), m_salt(std::move(in_salt))
{
}

std::string VOpenSslCodec::Encrypt(const std::string& in_plainText) const
{
    if (in_plainText.empty())
    {
        return std::string();
    }
    CheckMaterial(m_key, m_salt, true);
    CipherContext ctx;
    CipherInit(ctx.m_ctx, m_key, m_salt, true);
    return ConvertBinaryToPrefixedHex(RunCipher(ctx.m_ctx, in_plainText, 32));
}

std::string VOpenSslCodec::Decrypt(const std::string& in_text) const
{
    if (in_text.empty())
    {
        return std::string();
    }
    // Checked before the hexadecimal is read, so missing material is reported ahead of a malformed
    // text.
    CheckMaterial(m_key, m_salt, false);
    std::string hex = in_text;
    const std::string bytes = ConvertPrefixedHexToBinary(hex);
    CipherContext ctx;
    CipherInit(ctx.m_ctx, m_key, m_salt, false);
    return RunCipher(ctx.m_ctx, bytes, 2);
}

} // namespace Vantu
} // namespace Orvex
