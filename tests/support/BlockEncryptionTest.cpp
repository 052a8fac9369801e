// AES-256-GCM records of the swap files, held to python3-cryptography (aesgcm_oracle.py beside
// this file) through a library whose random source the test controls, and to their refusals
// through the system's library.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CryptoTestSupport.h"
#include "Support/BlockEncryptionFactory.h"
#include "Support/OpenSslAes256BlockEncryption.h"

using namespace Orvex::Support;
using PlatformTest::Capture;

namespace {

typedef std::vector<unsigned char> Bytes;

class BlockEncryptionTest : public CryptoTest::CryptoLibraryFixture
{
};

// Refusals carry the raising method as their first parameter, compared in full, so renaming one of
// these methods in its messages means changing these strings too.
const std::string ENCRYPT = "OpenSslAes256BlockEncryption::EncryptBlock";
const std::string DECRYPT = "OpenSslAes256BlockEncryption::DecryptBlock";
// Compared as a prefix only, through find() returning 0, so whatever follows the colon may differ
// between library builds.
const std::string AUTHENTICATION = "EVP_DecryptFinal_ex failed (authentication tag mismatch or corrupt data): ";

// A fixed seed gives the same bytes in each run, because the standard fixes the mt19937 sequence.
// The cast keeps the low 8 bits of each 32-bit number.
Bytes RandomBytes(std::size_t in_count, unsigned in_seed)
{
    std::mt19937 random(in_seed);
    Bytes bytes(in_count);
    for (unsigned char& b : bytes)
    {
        b = static_cast<unsigned char>(random());
    }
    return bytes;
}

// The bytes in_first, in_first + 1, ... that the controlled random source gives.
Bytes Counting(unsigned in_first, std::size_t in_count)
{
    Bytes bytes(in_count);
    for (std::size_t i = 0; i < in_count; ++i)
    {
        // The mask wraps the count after 255. The nonces asked for below start at 32, 44, 56, 68
        // and 80, so the last one ends at 91 and stays clear of the wrap.
        bytes[i] = static_cast<unsigned char>((in_first + i) & 0xFF);
    }
    return bytes;
}

std::string Hex(const Bytes& in_bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : in_bytes)
    {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    // An empty plaintext is written as "-", since an empty field would vanish from the
    // space-separated line that the script reads.
    return text.empty() ? "-" : text;
}

// Encrypts into a buffer of exactly the record's size, 28 bytes more than the plaintext: the
// 12-byte nonce in front and the 16-byte tag behind. An error is not captured here, so it fails
// the calling test.
Bytes Encrypt(IBlockEncryption& io_cipher, std::int64_t in_block, const Bytes& in_plain)
{
    Bytes record(in_plain.size() + 28);
    EXPECT_EQ(record.size(), io_cipher.EncryptBlock(in_block, in_plain.data(), in_plain.size(), record.data(), record.size()));
    return record;
}

// Decrypts into a buffer filled with 0xAA; gives the raised error, and the buffer in out_plain.
PlatformTest::Raised Decrypt(IBlockEncryption& io_cipher, std::int64_t in_block, const Bytes& in_record, Bytes& out_plain)
{
    // A record under 28 bytes gets an empty buffer; without the check the unsigned subtraction
    // would wrap to a huge size. The 0xAA filling lets AllZero tell a wiped buffer from an
    // untouched one.
    out_plain.assign(in_record.size() >= 28 ? in_record.size() - 28 : 0, 0xAA);
    return Capture([&] {
        // When DecryptBlock raises, this comparison is not reached, so the returned size is
        // checked for successful calls only.
        EXPECT_EQ(out_plain.size(),
            io_cipher.DecryptBlock(in_block, in_record.data(), in_record.size(), out_plain.data(), out_plain.size()));
    });
}

// True for an empty buffer as well, so it proves something only where the record has plaintext in
// it, as the 4096-byte ones below do.
bool AllZero(const Bytes& in_bytes)
{
    for (unsigned char b : in_bytes)
    {
        if (b)
        {
            return false;
        }
    }
    return true;
}

} // namespace

TEST_F(BlockEncryptionTest, RecordSizes)
{
    AutoPtr<IBlockEncryption> cipher = BlockEncryptionFactory::CreateDefaultBlockEncryption(nullptr);
    EXPECT_EQ(28u, cipher->ComputeEncryptedSize(0));
    EXPECT_EQ(4124u, cipher->ComputeEncryptedSize(4096));
    // The largest size whose record still fits 64 bits: adding 28 gives UINT64_MAX itself. One
    // byte more would wrap the sum to 0, so the next call has to be refused.
    EXPECT_EQ(UINT64_MAX, cipher->ComputeEncryptedSize(UINT64_MAX - 28));
    const auto tooLarge = Capture([&] { cipher->ComputeEncryptedSize(UINT64_MAX - 27); });
    EXPECT_EQ("SwapFileEncryptErr", tooLarge.m_key);
    EXPECT_EQ((std::vector<std::string>{ "OpenSslAes256BlockEncryption::ComputeEncryptedSize",
                  "Input size (18446744073709551588) too large" }),
        tooLarge.m_parameters);
}

TEST_F(BlockEncryptionTest, RecordsAreFreshAndRefusedUnlessUnchangedUnderTheirNumberAndKey)
{
    AutoPtr<IBlockEncryption> cipher = BlockEncryptionFactory::CreateDefaultBlockEncryption(nullptr);
    const Bytes plain = RandomBytes(4096, 1);
    const Bytes record = Encrypt(*cipher, 7, plain);
    const Bytes again = Encrypt(*cipher, 7, plain);
    // The first 12 bytes are the nonce. Two encryptions under one key must not share it, even for
    // the same block and the same plaintext, because GCM loses its protection when a nonce
    // repeats.
    EXPECT_NE(Bytes(record.begin(), record.begin() + 12), Bytes(again.begin(), again.begin() + 12));
    EXPECT_NE(record, again);
    Bytes out;
    EXPECT_FALSE(Decrypt(*cipher, 7, record, out).m_raised);
    EXPECT_EQ(plain, out);
    EXPECT_FALSE(Decrypt(*cipher, 7, again, out).m_raised);
    EXPECT_EQ(plain, out);

    // Another block number, any changed byte of nonce, ciphertext or tag, another instance: the
    // record is refused and nothing of the plaintext is left in the buffer.
    std::vector<std::pair<std::string, Bytes>> damaged;
    // The edges of each part of the record: 0 and 11 for the nonce, 12 and 4107 for the ciphertext
    // with 2000 inside it, 4108 (12 + 4096) and 4123 for the tag.
    for (std::size_t position : { 0u, 11u, 12u, 2000u, 4107u, 4108u, 4123u })
    {
        Bytes changed = record;
        changed[position] ^= 0x01;
        damaged.push_back({ "byte " + std::to_string(position), changed });
    }
    for (const auto& d : damaged)
    {
        SCOPED_TRACE(d.first);
        const auto refused = Decrypt(*cipher, 7, d.second, out);
        EXPECT_EQ("SwapFileEncryptErr", refused.m_key);
        // Fatal, because the lines after it index both parameters.
        ASSERT_EQ(2u, refused.m_parameters.size());
        EXPECT_EQ(DECRYPT, refused.m_parameters[0]);
        EXPECT_EQ(0u, refused.m_parameters[1].find(AUTHENTICATION)) << refused.m_parameters[1];
        // GCM can produce plaintext before the tag is verified, so a refusal has to clear the
        // output; zeros over the 0xAA filling show that it did.
        EXPECT_TRUE(AllZero(out));
    }
    // The record itself is unchanged here. It fails because the block number takes part in the
    // authentication, which keeps a record from being moved to another block.
    const auto otherBlock = Decrypt(*cipher, 8, record, out);
    ASSERT_EQ(2u, otherBlock.m_parameters.size());
    EXPECT_EQ(0u, otherBlock.m_parameters[1].find(AUTHENTICATION));
    EXPECT_TRUE(AllZero(out));
    // Each instance draws its own key, so a record can be read back only by the instance that
    // wrote it.
    AutoPtr<IBlockEncryption> other = BlockEncryptionFactory::CreateDefaultBlockEncryption(nullptr);
    EXPECT_TRUE(Decrypt(*other, 7, record, out).m_raised);
    EXPECT_TRUE(AllZero(out));
}

TEST_F(BlockEncryptionTest, BufferLimits)
{
    AutoPtr<IBlockEncryption> cipher = BlockEncryptionFactory::CreateDefaultBlockEncryption(nullptr);
    // data() of an empty vector may be null, so a null plaintext of length 0 has to be accepted.
    // The record is then nonce and tag alone.
    const Bytes empty = Encrypt(*cipher, 0, Bytes());
    EXPECT_EQ(28u, empty.size());
    EXPECT_EQ(0u, cipher->DecryptBlock(0, empty.data(), empty.size(), nullptr, 0));

    const Bytes plain = RandomBytes(100, 2);
    Bytes record(128);
    // 100 bytes of plaintext need 128, so 127 is the largest buffer that must be refused.
    const auto shortOutput = Capture([&] { cipher->EncryptBlock(0, plain.data(), 100, record.data(), 127); });
    EXPECT_EQ((std::vector<std::string>{ ENCRYPT, "Output buffer too short" }), shortOutput.m_parameters);
    record = Encrypt(*cipher, 3, plain);
    Bytes out(100);
    // The exact plaintext size is enough; the call with 99 below is the first that is too short.
    EXPECT_EQ(100u, cipher->DecryptBlock(3, record.data(), 128, out.data(), 100));
    EXPECT_EQ(plain, out);
    const auto shortPlain = Capture([&] { cipher->DecryptBlock(3, record.data(), 128, out.data(), 99); });
    EXPECT_EQ((std::vector<std::string>{ DECRYPT, "Output buffer too short" }), shortPlain.m_parameters);
    // One byte less than nonce and tag together. The output buffer is large enough, so the message
    // has to name the input.
    const auto shortRecord = Capture([&] { cipher->DecryptBlock(3, record.data(), 27, out.data(), 100); });
    EXPECT_EQ("SwapFileEncryptErr", shortRecord.m_key);
    EXPECT_EQ((std::vector<std::string>{ DECRYPT, "Invalid input buffer length: 27 bytes, need at least 28 (nonce + tag)" }),
        shortRecord.m_parameters);
}

TEST_F(BlockEncryptionTest, RecordsMatchAnIndependentImplementation)
{
    if (0 != std::system("/usr/bin/python3 -c 'import cryptography' 2>/dev/null"))
    {
        GTEST_SKIP() << "no python3-cryptography";
    }
    // The library and its random mode must be set before the cipher is constructed, because the
    // constructor already draws the key.
    UseFake("fakecrypto35");
    FakeRandom(1);
    // The key is the first 32 bytes of the controlled source, each nonce the next 12.
    OpenSslAes256BlockEncryption cipher(nullptr);
    const Bytes key = Counting(0, 32);

    struct Case
    {
        std::int64_t m_block;
        Bytes m_plain;
    };
    // The block numbers include a negative one and one with eight different bytes, so a wrong sign
    // or byte order would change the tag. The lengths 17, 1 and 0 are not filled 16-byte blocks.
    const std::vector<Case> cases = {
        { 0, RandomBytes(4096, 3) },
        { 1, RandomBytes(4096, 4) },
        { -2, RandomBytes(17, 5) },
        { 0x0102030405060708, RandomBytes(1, 6) },
        { 5, Bytes() },
    };
    // A refused encryption draws no nonce.
    Bytes unused(10);
    // Ten bytes of plaintext need 38, so this is refused. Had it drawn a nonce, each later one
    // would start 12 bytes further on and no record would match.
    EXPECT_TRUE(Capture([&] { cipher.EncryptBlock(0, unused.data(), 10, unused.data(), 10); }).m_raised);

    PlatformTest::TempDir dir;
    std::vector<Bytes> records;
    {
        std::FILE* in = std::fopen((dir / "gcm.in").c_str(), "w");
        ASSERT_NE(nullptr, in);
        // The key used up bytes 0 to 31 of the source, so the first nonce starts at 32. The cases
        // must be encrypted in the order in which they are written.
        unsigned next = 32;
        for (const Case& c : cases)
        {
            records.push_back(Encrypt(cipher, c.m_block, c.m_plain));
            std::fprintf(in, "%s %s %lld %s\n", Hex(key).c_str(), Hex(Counting(next, 12)).c_str(),
                static_cast<long long>(c.m_block), Hex(c.m_plain).c_str());
            next += 12;
        }
        // Records made only by the other side, with nonces of its own.
        for (const Case& c : cases)
        {
            std::fprintf(in, "%s %s %lld %s\n", Hex(key).c_str(), Hex(RandomBytes(12, 7)).c_str(),
                static_cast<long long>(c.m_block), Hex(c.m_plain).c_str());
        }
        // Closing flushes the file, which the script started below reads as its input.
        std::fclose(in);
    }
    const std::string script = std::string(ORVEX_SOURCE_DIR) + "/tests/support/aesgcm_oracle.py";
    ASSERT_EQ(0, std::system(("/usr/bin/python3 " + script + " < " + (dir / "gcm.in") + " > " + (dir / "gcm.out")).c_str()));
    std::istringstream expected(PlatformTest::ReadAll(dir / "gcm.out"));
    std::string line;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        ASSERT_TRUE(static_cast<bool>(std::getline(expected, line)));
        EXPECT_EQ(line, Hex(records[i]).substr(0, line.size())) << "case " << i;
        // Two digits per byte. The comparison above cuts our text to the length of the script's
        // line, so without this check a shortened line would pass.
        EXPECT_EQ(2 * records[i].size(), line.size());
    }
    // Goes on in the same stream: the second group of output lines belongs to the records made by
    // the script, in the same case order.
    for (const Case& c : cases)
    {
        ASSERT_TRUE(static_cast<bool>(std::getline(expected, line)));
        Bytes theirs(line.size() / 2);
        for (std::size_t j = 0; j < theirs.size(); ++j)
        {
            theirs[j] = static_cast<unsigned char>(std::stoul(line.substr(2 * j, 2), nullptr, 16));
        }
        Bytes out;
        EXPECT_FALSE(Decrypt(cipher, c.m_block, theirs, out).m_raised);
        EXPECT_EQ(c.m_plain, out);
    }
}

TEST_F(BlockEncryptionTest, RandomSourceFailures)
{
    UseFake("fakecrypto35");
    // Mode 2 makes the source fail, where mode 1 counts upwards. The key is drawn during creation,
    // so creation itself raises.
    FakeRandom(2);
    const auto key = Capture([] { BlockEncryptionFactory::CreateDefaultBlockEncryption(nullptr); });
    EXPECT_EQ("SwapFileEncryptErr", key.m_key);
    ASSERT_EQ(2u, key.m_parameters.size());
    EXPECT_EQ("RAND_bytes(m_value, sizeof(m_value))", key.m_parameters[0]);

    // Creation needs a working source; switching back to 2 afterwards moves the failure to the
    // nonce.
    FakeRandom(0);
    AutoPtr<IBlockEncryption> cipher = BlockEncryptionFactory::CreateDefaultBlockEncryption(nullptr);
    FakeRandom(2);
    Bytes plain(16);
    // 16 + 28 bytes, large enough that the call gets past the size check and reaches the random
    // source.
    Bytes record(44);
    const auto nonce = Capture([&] { cipher->EncryptBlock(0, plain.data(), 16, record.data(), 44); });
    ASSERT_EQ(2u, nonce.m_parameters.size());
    EXPECT_EQ("GcmNonce::RAND_bytes", nonce.m_parameters[0]);
}

TEST_F(BlockEncryptionTest, OlderLibraryTakesTheCipherItHas)
{
    UseFake("fakecrypto111");
    AutoPtr<IBlockEncryption> cipher = BlockEncryptionFactory::CreateDefaultBlockEncryption(nullptr);
    const Bytes plain = RandomBytes(4096, 8);
    const Bytes record = Encrypt(*cipher, 42, plain);
    Bytes out;
    // A round trip only: the record is not compared with values from elsewhere.
    EXPECT_FALSE(Decrypt(*cipher, 42, record, out).m_raised);
    EXPECT_EQ(plain, out);
}
