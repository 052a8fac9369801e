/*
 * Wraps OpenSSL calls for keyed and plain digests, Base64, password hashing, random bytes and
 * encryption. EncryptToHex and DecryptFromHex meet in Crypt, which derives key and IV, runs the
 * cipher and reports failures by throwing; the two methods add or undo the hexadecimal text and
 * its prefix. Both Base64 decoders compute the decoded length first, let Replace supply a zeroed
 * buffer of the right size and then fill it through DecodeInto. No state is kept here between
 * calls apart from OpenSSL's own error queue, which Crypt clears before its cipher calls.
 */
#include "DriverSupport/GeneralUtils/DSEncryptionUtils.h"

#include "DSI/DSITypeUtilities.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"
#include "Support/StringHelpers.h"

#include <openssl/bio.h>
#include <openssl/des.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Orvex {
namespace DriverSupport {

// Holds std::string members and so is built during static initialisation; initialisers of other
// static objects must not rely on it.
const DSEncryptionProperties DEFAULT_ENCRYPTION_PROPERTIES;

namespace {

const int DS_ERROR_COMPONENT = 110;

// Being noreturn, it lets callers such as Crypt go straight on after a failed check without a
// return of their own.
[[noreturn]] void Raise(const char* in_key, const std::vector<Support::orvex_wstring>& in_params = {})
{
    ORVEX_THROW(Support::ErrorException(
        Support::DIAG_GENERAL_ERROR, DS_ERROR_COMPONENT, Support::orvex_wstring(in_key), in_params));
}

// ERR_get_error takes the oldest entry of the queue. That is why Crypt clears the queue before the
// init, update and final calls: an older failure would otherwise be reported as theirs.
[[noreturn]] void RaiseOpenSSLError(const char* in_call)
{
    char text[256] = {0};
    ERR_error_string_n(ERR_get_error(), text, sizeof(text));
    Raise("DSOpenSSLError", {Support::orvex_wstring(in_call), Support::orvex_wstring(text)});
}

// Owns the cipher context so that it is also freed when Crypt throws. Must not be copied, since
// both copies would free the same pointer.
struct CipherContext
{
    CipherContext() : m_context(EVP_CIPHER_CTX_new()) {}
    ~CipherContext()
    {
        if (m_context)
        {
            EVP_CIPHER_CTX_free(m_context);
        }
    }
    EVP_CIPHER_CTX* Get() const { return m_context; }

    EVP_CIPHER_CTX* m_context;
};

// Texts naming the three cipher steps in error messages, one set per direction. They are only
// reported, never executed, and a failed key derivation is reported under m_init as well.
struct CallTexts
{
    const char* m_init;
    const char* m_update;
    const char* m_final;
};

const CallTexts ENCRYPT_CALLS = {
    "EVP_EncryptInit_ex2(out_eCtx, EVP_aes_256_ctr(), key, iv, NULL)",
    "EVP_EncryptUpdate( en.Get(), &encryptedText[0], &len, reinterpret_cast<const unsigned char*>(&in_plainText[0]), "
    "static_cast<int>(plainTextLen))",
    "EVP_EncryptFinal_ex(en.Get(), &encryptedText[0] + len, &f_len)"};

const CallTexts DECRYPT_CALLS = {
    "EVP_DecryptInit_ex2(out_dCtx, EVP_aes_256_ctr(), key, iv, NULL)",
    "EVP_DecryptUpdate( de.Get(), &decryptedText[0], &len, reinterpret_cast<const unsigned char*>("
    "&in_encryptedText[0]), static_cast<int>(encryptedTextLen))",
    "EVP_DecryptFinal_ex(de.Get(), &decryptedText[0] + len, &f_len)"};

// AES-256-CTR over the bytes, key and IV derived from the pass phrase and salt.
void Crypt(bool in_encrypt, const std::string& in_input, std::string& out_output,
           const DSEncryptionProperties& in_properties)
{
    // Comes before the key checks, so empty input succeeds even without a pass phrase or salt.
    if (in_input.empty())
    {
        out_output.clear();
        return;
    }
    if (!in_properties.m_key)
    {
        Raise(in_encrypt ? "DSOpenSSLEncryptKeyMissingErr" : "DSOpenSSLDecryptKeyMissingErr");
    }
    if (!in_properties.m_salt && in_properties.m_isSaltRequired)
    {
        Raise(in_encrypt ? "DSOpenSSLEncryptSaltMissingErr" : "DSOpenSSLDecryptSaltMissingErr");
    }
    const CallTexts& calls = in_encrypt ? ENCRYPT_CALLS : DECRYPT_CALLS;
    // Counter mode yields exactly as many bytes as it reads, so this leaves ample room: 1000 bytes
    // to encrypt get a buffer of 2016, of which 1000 are used.
    std::vector<unsigned char> work(in_encrypt ? 2 * in_input.size() + 16 : 2 * in_input.size());

    CipherContext context;
    if (!context.Get())
    {
        Raise("DSOpenSSLOutofMemory", {Support::orvex_wstring("EVP_CIPHER_CTX")});
    }
    unsigned char key[32];
    unsigned char iv[16];
    // A negative length counts as an empty pass phrase.
    const int keyLength = (in_properties.m_keyLength > 0) ? in_properties.m_keyLength : 0;
    // The return value is the key length, hence the test for 32. Key and IV depend on the digest,
    // the count of 5, the salt and the pass phrase alone, so decryption repeats the derivation
    // instead of reading an IV from the text. Changing any of these makes existing encrypted text
    // unreadable.
    if (32 != EVP_BytesToKey(EVP_aes_256_ctr(), EVP_sha256(), in_properties.m_salt, in_properties.m_key, keyLength,
                  5, key, iv))
    {
        RaiseOpenSSLError(calls.m_init);
    }
    EVP_CIPHER_CTX_reset(context.Get());
    ERR_clear_error();
    const int initialised = in_encrypt
        ? EVP_EncryptInit_ex2(context.Get(), EVP_aes_256_ctr(), key, iv, nullptr)
        : EVP_DecryptInit_ex2(context.Get(), EVP_aes_256_ctr(), key, iv, nullptr);
    // The context has taken over key and IV by now. Wiping comes before the result check so that
    // it also happens when initialisation failed.
    OPENSSL_cleanse(key, sizeof(key));
    OPENSSL_cleanse(iv, sizeof(iv));
    if (1 != initialised)
    {
        RaiseOpenSSLError(calls.m_init);
    }
    ERR_clear_error();
    int length = 0;
    const unsigned char* input = reinterpret_cast<const unsigned char*>(in_input.data());
    const int updated = in_encrypt
        ? EVP_EncryptUpdate(context.Get(), work.data(), &length, input, static_cast<int>(in_input.size()))
        : EVP_DecryptUpdate(context.Get(), work.data(), &length, input, static_cast<int>(in_input.size()));
    if (1 != updated)
    {
        RaiseOpenSSLError(calls.m_update);
    }
    ERR_clear_error();
    int finalLength = 0;
    // A stream mode has no last block to complete, so this step adds 0 bytes; the sum below still
    // holds for a cipher that does add some.
    const int finished = in_encrypt ? EVP_EncryptFinal_ex(context.Get(), work.data() + length, &finalLength)
                                    : EVP_DecryptFinal_ex(context.Get(), work.data() + length, &finalLength);
    if (1 != finished)
    {
        RaiseOpenSSLError(calls.m_final);
    }
    // The caller's string is assigned after all steps have succeeded, so a throw leaves it as it
    // was.
    out_output.assign(reinterpret_cast<const char*>(work.data()), static_cast<std::size_t>(length + finalLength));
}

// Decodes at most in_length bytes of the text into the zero-filled buffer.
void DecodeInto(const std::string& in_text, unsigned char* out_buffer, std::size_t in_length)
{
    if (0 == in_length)
    {
        return;
    }
    BIO* base64 = BIO_new(BIO_f_base64());
    // This BIO reads straight from in_text without copying, so the text must outlive the chain.
    BIO* memory = BIO_new_mem_buf(in_text.data(), static_cast<int>(in_text.size()));
    if (!base64 || !memory)
    {
        BIO_free(base64);
        BIO_free(memory);
        return;
    }
    // Without this flag the filter expects Base64 broken into lines and would not read one long
    // line.
    BIO_set_flags(base64, BIO_FLAGS_BASE64_NO_NL);
    BIO* chain = BIO_push(base64, memory);
    // Reading less than in_length leaves the zeros from Replace in the remaining bytes.
    BIO_read(chain, out_buffer, static_cast<int>(in_length));
    BIO_free_all(chain);
}

// Gives the array exactly in_length zero bytes. An array that already has that length is reused;
// otherwise a new one takes its place.
void Replace(Support::AutoArrayPtr<unsigned char>& io_bytes, std::size_t in_length)
{
    if (0 == io_bytes.GetLength() || io_bytes.GetLength() != in_length)
    {
        io_bytes = Support::AutoArrayPtr<unsigned char>(static_cast<std::uint32_t>(in_length));
    }
    if (in_length)
    {
        std::memset(io_bytes.Get(), 0, in_length);
    }
}

} // namespace

unsigned int DSEncryptionUtils::hmac(const Support::AutoArrayPtr<unsigned char>& in_key, const std::string& in_data,
                                     unsigned char* out_buffer, unsigned int in_bufferLength)
{
    if (in_bufferLength < 32)
    {
        ORVEX_THROW("Insufficient buffer size for HMAC result. Expected at least 32 bytes.");
    }
    unsigned int length = 0;
    HMAC(EVP_sha256(), in_key.Get(), static_cast<int>(in_key.GetLength()),
        reinterpret_cast<const unsigned char*>(in_data.data()), in_data.size(), out_buffer, &length);
    return length;
}

void DSEncryptionUtils::SHA2Hash(const unsigned char* in_data, std::size_t in_length, unsigned char* out_buffer)
{
    SHA256(in_data, in_length, out_buffer);
}

// The size of out_buffer is not passed, so the caller must provide for the named digest: 32 bytes
// for SHA256, 64 for SHA512.
bool DSEncryptionUtils::EVP_Q_digestHash(const char* in_digestName, const unsigned char* in_data,
                                         std::size_t in_length, unsigned char* out_buffer)
{
    return 1 == EVP_Q_digest(nullptr, in_digestName, nullptr, in_data, in_length, out_buffer, nullptr);
}

void DSEncryptionUtils::Base64Encode(const unsigned char* in_data, std::size_t in_length, std::string& out_text)
{
    BIO* base64 = BIO_new(BIO_f_base64());
    BIO* memory = BIO_new(BIO_s_mem());
    if (!base64 || !memory)
    {
        BIO_free(base64);
        BIO_free(memory);
        out_text.clear();
        return;
    }
    BIO_set_flags(base64, BIO_FLAGS_BASE64_NO_NL);
    BIO* chain = BIO_push(base64, memory);
    // The filter holds back an incomplete group of three bytes until the flush that follows;
    // without it the end of the text and its padding would be missing. The bytes of "ab" become
    // "YWI=".
    if (in_length)
    {
        BIO_write(chain, in_data, static_cast<int>(in_length));
    }
    (void)BIO_flush(chain);
    char* data = nullptr;
    // The data still belongs to the memory BIO, so it must be copied before the chain is freed.
    const long length = BIO_get_mem_data(memory, &data);
    out_text.assign(data ? data : "", (length > 0) ? static_cast<std::size_t>(length) : 0);
    BIO_free_all(chain);
}

void DSEncryptionUtils::Base64Decode(const std::string& in_text, Support::AutoArrayPtr<unsigned char>& out_bytes)
{
    const std::size_t n = in_text.size();
    // Four characters stand for three bytes, less one for each '=' at the end: "YWJj" gives 3,
    // "YWI=" gives 2 and "YQ==" gives 1.
    std::size_t length = ((n + 3) / 4) * 3;
    if (n > 1 && '=' == in_text[n - 1])
    {
        --length;
        if ('=' == in_text[n - 2])
        {
            --length;
        }
    }
    Replace(out_bytes, length);
    DecodeInto(in_text, out_bytes.Get(), length);
}

void DSEncryptionUtils::Base64PadAndDecode(const std::string& in_text, Support::AutoArrayPtr<unsigned char>& out_bytes)
{
    std::string padded(in_text);
    switch (padded.size() % 4)
    {
        case 3:
            padded += "=";
            break;
        case 2:
            padded += "==";
            break;
        // One character left over carries 6 bits, too few for a byte, so no padding can complete
        // it. The message gets the length of the original text.
        case 1:
            Raise("DSInvalidBase64EncodedStringLenError",
                {Support::orvex_wstring(std::to_string(in_text.size()).c_str())});
        default:
            break;
    }
    const std::size_t m = padded.size();
    std::size_t padding = 0;
    if (m > 0 && '=' == padded[m - 1])
    {
        padding = (m > 1 && '=' == padded[m - 2]) ? 2 : 1;
    }
    // For "YWI" the padded text is "YWI=", so m is 4, padding is 1 and decoded is 2. Empty text
    // gives 0.
    const std::size_t decoded = (m / 4) * 3 - padding;
    // DecodeInto is told to write at most decoded bytes, so the extra last byte keeps its zero and
    // the result can be read as a C string.
    Replace(out_bytes, decoded + 1);
    DecodeInto(padded, out_bytes.Get(), decoded);
}

void DSEncryptionUtils::DESEncrypt(const std::string& in_password, const std::string& in_salt, std::string& out_hash)
{
    // Room for the 13 characters of the hash and the terminator. DES_fcrypt writes into this
    // buffer, unlike DES_crypt, which returns a shared static one.
    char buffer[14] = {0};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    DES_fcrypt(in_password.c_str(), in_salt.c_str(), buffer);
#pragma GCC diagnostic pop
    out_hash = buffer;
}

void DSEncryptionUtils::GenerateRandomBytes(unsigned char* out_buffer, std::size_t in_length)
{
    RAND_bytes(out_buffer, static_cast<int>(in_length));
}

void DSEncryptionUtils::EncryptToHex(const std::string& in_plainText, std::string& out_hex,
                                     const DSEncryptionProperties& in_properties, bool in_unused)
{
    if (in_plainText.empty())
    {
        out_hex.clear();
        return;
    }
    std::string encrypted;
    Crypt(true, in_plainText, encrypted, in_properties);
    std::string hex(encrypted.size() * 2, '\0');
    DSI::DSITypeUtilities::BinaryToHexString(reinterpret_cast<const unsigned char*>(encrypted.data()),
        static_cast<std::uint32_t>(encrypted.size()), &hex[0]);
    // Both conditions must hold. DecryptFromHex tests m_usePrefix alone, so a round trip with
    // prefixes needs m_encryptionMode 0.
    if (in_properties.m_usePrefix && 0 == in_properties.m_encryptionMode)
    {
        hex.insert(0, in_properties.m_prefix);
    }
    // The swap comes last, so the caller's string is unchanged if Crypt throws.
    out_hex.swap(hex);
}

void DSEncryptionUtils::DecryptFromHex(const std::string& in_hex, std::string& out_plainText,
                                       const DSEncryptionProperties& in_properties)
{
    if (in_hex.empty())
    {
        out_plainText.clear();
        return;
    }
    std::string copy(in_hex);
    bool decrypt = true;
    // With prefixes in use, text that lacks one counts as not encrypted: its hexadecimal digits
    // are turned into bytes and returned without decryption, so no pass phrase is needed. Without
    // prefixes in use, the text is decrypted in any case.
    if (in_properties.m_usePrefix)
    {
        if (Support::DoesStringBeginWithCI(copy, in_properties.m_prefix))
        {
            copy.erase(0, in_properties.m_prefix.size());
        }
        else
        {
            decrypt = false;
        }
    }
    std::string bytes(copy.size() / 2, '\0');
    DSI::DSITypeUtilities::HexStringToBinary(copy.c_str(), copy.size(), reinterpret_cast<unsigned char*>(&bytes[0]));
    if (decrypt)
    {
        Crypt(false, bytes, out_plainText, in_properties);
    }
    else
    {
        out_plainText.swap(bytes);
    }
}

} // namespace DriverSupport
} // namespace Orvex
