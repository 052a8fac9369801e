// Digests, Base64, the DES password hash and AES-256-CTR hexadecimal encryption. Known answers
// come from published test vectors and from Python (glibc crypt, the cryptography package with
// the same key derivation).

#include "NetTestSupport.h"

#include "DriverSupport/GeneralUtils/DSEncryptionUtils.h"

namespace {

using Orvex::DriverSupport::DEFAULT_ENCRYPTION_PROPERTIES;
using Orvex::DriverSupport::DSEncryptionProperties;
using Orvex::DriverSupport::DSEncryptionUtils;
using Orvex::Support::AutoArrayPtr;

std::string Hex(const unsigned char* in_bytes, std::size_t in_length)
{
    static const char* const digits = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < in_length; ++i)
    {
        text += digits[in_bytes[i] >> 4];
        text += digits[in_bytes[i] & 15];
    }
    return text;
}

const unsigned char PASS_PHRASE[] = "0123456789abcdef0123456789abcdef";
const unsigned char SALT[] = "saltsalt";

DSEncryptionProperties TestProperties(bool in_usePrefix, std::int32_t in_mode)
{
    return DSEncryptionProperties("", "_", "ENC_", PASS_PHRASE, SALT, 32, in_mode, in_usePrefix, true);
}

TEST(EncryptionDigests, KnownAnswers)
{
    AutoArrayPtr<unsigned char> key(4);
    std::memcpy(key.Get(), "Jefe", 4);
    unsigned char out[64] = {0};
    EXPECT_EQ(32u, DSEncryptionUtils::hmac(key, "what do ya want for nothing?", out, sizeof(out)));
    EXPECT_EQ("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843", Hex(out, 32));

    unsigned char small[31] = {0};
    try
    {
        DSEncryptionUtils::hmac(key, "x", small, sizeof(small));
        ADD_FAILURE() << "no error for a short buffer";
    }
    catch (const char* text)
    {
        EXPECT_STREQ("Insufficient buffer size for HMAC result. Expected at least 32 bytes.", text);
    }
    EXPECT_EQ(std::string(31, '\0'), std::string(reinterpret_cast<char*>(small), 31));

    DSEncryptionUtils::SHA2Hash(reinterpret_cast<const unsigned char*>("abc"), 3, out);
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", Hex(out, 32));
    EXPECT_TRUE(DSEncryptionUtils::EVP_Q_digestHash("SHA1", reinterpret_cast<const unsigned char*>("abc"), 3, out));
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", Hex(out, 20));
    EXPECT_FALSE(DSEncryptionUtils::EVP_Q_digestHash("NO-SUCH-DIGEST", reinterpret_cast<const unsigned char*>("a"), 1, out));

    std::string hash;
    DSEncryptionUtils::DESEncrypt("password", "ab", hash);
    EXPECT_EQ("abJnggxhB/yWI", hash);

    unsigned char random[32] = {0};
    DSEncryptionUtils::GenerateRandomBytes(random, sizeof(random));
    EXPECT_NE(std::string(32, '\0'), std::string(reinterpret_cast<char*>(random), 32));
}

TEST(EncryptionBase64, EncodeAndDecodeLengths)
{
    std::string text;
    DSEncryptionUtils::Base64Encode(reinterpret_cast<const unsigned char*>("abc"), 3, text);
    EXPECT_EQ("YWJj", text);
    DSEncryptionUtils::Base64Encode(reinterpret_cast<const unsigned char*>("a"), 1, text);
    EXPECT_EQ("YQ==", text);

    struct Case
    {
        const char* m_text;
        std::string m_bytes;
    };
    const Case decodes[] = {{"YWJj", "abc"}, {"YQ==", "a"}, {"YWI=", "ab"}, {"", ""}};
    for (const Case& c : decodes)
    {
        AutoArrayPtr<unsigned char> bytes;
        DSEncryptionUtils::Base64Decode(c.m_text, bytes);
        EXPECT_EQ(c.m_bytes, std::string(reinterpret_cast<char*>(bytes.Get()), bytes.GetLength())) << c.m_text;
    }

    // Unpadded: the buffer is sized for a whole group; what the decoder does not fill stays zero.
    AutoArrayPtr<unsigned char> unpadded;
    DSEncryptionUtils::Base64Decode("YWI", unpadded);
    ASSERT_EQ(3u, unpadded.GetLength());
    EXPECT_EQ(0, unpadded.Get()[2]);

    const Case padded[] = {{"YWJj", std::string("abc\0", 4)}, {"YWI", std::string("ab\0", 3)},
        {"YQ", std::string("a\0", 2)}};
    for (const Case& c : padded)
    {
        AutoArrayPtr<unsigned char> bytes;
        DSEncryptionUtils::Base64PadAndDecode(c.m_text, bytes);
        EXPECT_EQ(c.m_bytes, std::string(reinterpret_cast<char*>(bytes.Get()), bytes.GetLength())) << c.m_text;
    }
    AutoArrayPtr<unsigned char> bytes;
    try
    {
        DSEncryptionUtils::Base64PadAndDecode("YWJjZ", bytes);
        ADD_FAILURE() << "five characters decoded";
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        EXPECT_EQ("DSInvalidBase64EncodedStringLenError", DsNetTest::Key(e));
        EXPECT_EQ(std::vector<std::string>{"5"}, DsNetTest::Params(e));
    }
}

TEST(EncryptionHex, KnownAnswersAndRoundTrips)
{
    // Known answers from the cryptography package: AES-256-CTR, the key and IV derived as
    // EVP_BytesToKey does (SHA-256, five rounds) from the pass phrase and the salt.
    std::string hex;
    DSEncryptionUtils::EncryptToHex("proxy password", hex, TestProperties(false, 1));
    EXPECT_EQ("43FCB6A6561B49A8D0AAFBCE8EF9", hex);
    DSEncryptionUtils::EncryptToHex(std::string("\0bin\xff", 5), hex, TestProperties(true, 0));
    EXPECT_EQ("ENC_33ECB0B0D0", hex);
    DSEncryptionUtils::EncryptToHex("x", hex, TestProperties(false, 0));
    EXPECT_EQ("4B", hex);
    std::string plain;
    DSEncryptionUtils::DecryptFromHex("enc_43fcb6a6561b49a8d0aafbce8ef9", plain, TestProperties(true, 0));
    EXPECT_EQ("proxy password", plain);

    for (const std::string& plain : {std::string("x"), std::string("proxy password"), std::string(1000, 'z'),
             std::string("\0bin\xff", 5)})
    {
        for (const bool prefixed : {false, true})
        {
            const DSEncryptionProperties properties = TestProperties(prefixed, 0);
            DSEncryptionUtils::EncryptToHex(plain, hex, properties);
            EXPECT_EQ(plain.size() * 2 + (prefixed ? 4 : 0), hex.size());
            std::string back;
            DSEncryptionUtils::DecryptFromHex(hex, back, properties);
            EXPECT_EQ(plain, back);
            // Lower-case digits and a prefix in another case are accepted.
            std::string lower(hex);
            for (char& c : lower)
            {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            DSEncryptionUtils::DecryptFromHex(lower, back, properties);
            EXPECT_EQ(plain, back);
        }
    }

    // Prefix wanted but mode 1: no prefix is written, so the text is not decrypted but only
    // converted from hexadecimal.
    const DSEncryptionProperties mode1 = TestProperties(true, 1);
    DSEncryptionUtils::EncryptToHex("proxy password", hex, mode1);
    EXPECT_EQ("43FCB6A6561B49A8D0AAFBCE8EF9", hex);
    std::string raw;
    DSEncryptionUtils::DecryptFromHex(hex, raw, mode1);
    EXPECT_EQ(std::string("\x43\xFC\xB6\xA6\x56\x1B\x49\xA8\xD0\xAA\xFB\xCE\x8E\xF9", 14), raw);
    EXPECT_ANY_THROW(DSEncryptionUtils::DecryptFromHex("ABC", raw, TestProperties(false, 0)));
    EXPECT_ANY_THROW(DSEncryptionUtils::DecryptFromHex("ZZ", raw, TestProperties(false, 0)));
}

TEST(EncryptionHex, MissingKeyOrSalt)
{
    struct Case
    {
        DSEncryptionProperties m_properties;
        const char* m_encryptKey;
        const char* m_decryptKey;
    };
    DSEncryptionProperties noSalt = TestProperties(false, 0);
    noSalt.m_salt = nullptr;
    const Case cases[] = {
        {DEFAULT_ENCRYPTION_PROPERTIES, "DSOpenSSLEncryptKeyMissingErr", "DSOpenSSLDecryptKeyMissingErr"},
        {noSalt, "DSOpenSSLEncryptSaltMissingErr", "DSOpenSSLDecryptSaltMissingErr"}};
    for (const Case& c : cases)
    {
        std::string out("kept");
        try
        {
            DSEncryptionUtils::EncryptToHex("secret", out, c.m_properties);
            ADD_FAILURE() << c.m_encryptKey;
        }
        catch (const Orvex::Support::ErrorException& e)
        {
            EXPECT_EQ(c.m_encryptKey, DsNetTest::Key(e));
        }
        try
        {
            DSEncryptionUtils::DecryptFromHex("AABB", out, c.m_properties);
            ADD_FAILURE() << c.m_decryptKey;
        }
        catch (const Orvex::Support::ErrorException& e)
        {
            EXPECT_EQ(c.m_decryptKey, DsNetTest::Key(e));
        }
        DSEncryptionUtils::EncryptToHex("", out, c.m_properties);
        EXPECT_EQ("", out);
        out = "kept";
        DSEncryptionUtils::DecryptFromHex("", out, c.m_properties);
        EXPECT_EQ("", out);
    }
    // Without a required salt, a null salt derives the key from the pass phrase alone.
    DSEncryptionProperties optionalSalt = noSalt;
    optionalSalt.m_isSaltRequired = false;
    std::string hex;
    std::string back;
    DSEncryptionUtils::EncryptToHex("abc", hex, optionalSalt);
    DSEncryptionUtils::DecryptFromHex(hex, back, optionalSalt);
    EXPECT_EQ("abc", back);
}

} // namespace
