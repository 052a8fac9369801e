/*
 * Translates between bytes and text, as Base64 and as hexadecimal behind a prefix. The hexadecimal
 * pair shares the prefix given to the constructor: one method adds it and the other strips it, so
 * both ends need the same prefix. The Base64 pair does not use it.
 */
#include "VAbstractCodec.h"

#include "DSI/DSITypeUtilities.h"

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <cctype>
#include <cstring>
#include <strings.h>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {

struct BioChain
{
    BIO* m_bio = nullptr;
    // Frees the whole chain on every way out of the decoder, including an exception from the
    // array.
    ~BioChain()
    {
        if (m_bio)
        {
            BIO_free_all(m_bio);
        }
    }
};

} // namespace

VAbstractCodec::VAbstractCodec(DSEncryptionType in_type, std::string in_prefix) :
    m_encryptionType(in_type), m_encryptedTextPrefix(std::move(in_prefix))
{
}

AutoArrayPtr<unsigned char> VAbstractCodec::Base64Decode(const std::string& in_text) const
{
    const std::size_t n = in_text.size();
    // An upper bound of three bytes per started group of four characters, less one for each
    // trailing '='. "TQ==" gives 3, then 2, then 1.
    std::size_t length = ((n + 3) / 4) * 3;
    if (n > 1 && in_text[n - 1] == '=')
    {
        --length;
    }
    if (n > 1 && in_text[n - 1] == '=' && in_text[n - 2] == '=')
    {
        --length;
    }
    AutoArrayPtr<unsigned char> out(static_cast<std::uint32_t>(length));
    if (0 == length)
    {
        return out;
    }
    BioChain chain;
    BIO* b64 = BIO_new(BIO_f_base64());
    BIO* source = BIO_new_mem_buf(in_text.data(), static_cast<int>(n));
    if (!b64 || !source)
    {
        // BIO_free accepts null, so whichever allocation succeeded is released. The chain is still
        // empty here and frees nothing a second time.
        BIO_free(b64);
        BIO_free(source);
        return AutoArrayPtr<unsigned char>();
    }
    // Without this flag the filter expects line breaks in the text and may decode nothing from one
    // long line.
    BIO_set_flags(b64, BIO_FLAGS_BASE64_NO_NL);
    chain.m_bio = BIO_push(b64, source);
    int produced = BIO_read(chain.m_bio, out.Get(), static_cast<int>(length));
    if (produced < 0)
    {
        produced = 0;
    }
    // The array reports the bytes the decoder produced, not the length computed from the text.
    out.Resize(static_cast<std::uint32_t>(produced), true);
    return out;
}

std::string VAbstractCodec::Base64Encode(const std::string& in_bytes) const
{
    if (in_bytes.empty())
    {
        return std::string();
    }
    // Four characters per started group of three bytes, plus room for the NUL that EVP_EncodeBlock
    // writes: 4 bytes need 8 + 1.
    std::string out(4 * ((in_bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(
        reinterpret_cast<unsigned char*>(&out[0]), reinterpret_cast<const unsigned char*>(in_bytes.data()),
        static_cast<int>(in_bytes.size()));
    // The returned count leaves out the NUL, so this cuts it off.
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

std::string VAbstractCodec::ConvertBinaryToPrefixedHex(const std::string& in_bytes) const
{
    std::string hex(in_bytes.size() * 2, '\0');
    if (!in_bytes.empty())
    {
        DSI::DSITypeUtilities::BinaryToHexString(
            reinterpret_cast<const unsigned char*>(in_bytes.data()), static_cast<std::uint32_t>(in_bytes.size()),
            &hex[0]);
    }
    return m_encryptedTextPrefix + hex;
}

// Strips the prefix, in any letter case, from the caller's own string; text without the prefix is
// read as bare digits.
std::string VAbstractCodec::ConvertPrefixedHexToBinary(std::string& io_text) const
{
    const std::string& prefix = m_encryptedTextPrefix;
    if (!prefix.empty() && io_text.size() >= prefix.size() &&
        0 == strncasecmp(io_text.c_str(), prefix.c_str(), prefix.size()))
    {
        io_text.erase(0, prefix.size());
    }
    std::string bytes(io_text.size() / 2, '\0');
    if (!io_text.empty())
    {
        std::string scratch(io_text.size() / 2 + 1, '\0');
        DSI::DSITypeUtilities::HexStringToBinary(
            io_text.data(), io_text.size(), reinterpret_cast<unsigned char*>(&scratch[0]));
        // Takes size / 2 bytes, so the spare byte of the scratch buffer stays out of the result.
        bytes.assign(scratch.data(), io_text.size() / 2);
    }
    return bytes;
}

} // namespace Vantu
} // namespace Orvex
