// The byte-wise collation: its identity, its collator, hashers (against an independent
// MurmurHash3), the hasher factory and the byte-wise sort keys.
#include "CollationTestSupport.h"

#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIBinaryCollationSortKeyGetter.h"
#include "DSI/DSIBinaryCollator.h"
#include "DSI/DSIBinaryHasher.h"
#include "DSI/DSIBinaryHasherWithRightTrimmer.h"
#include "DSI/DSIBinarySortKeyGetter.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIExtCollationTypeTable.h"
#include "DSI/DSIHasherFactory.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/IntegerTypeHasher.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "testdatastore/ScriptedResults.h"

#include <gtest/gtest.h>
#include <murmurhash.h>

#include <random>
#include <sql.h>
#include <sqlext.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace CollationTest;

namespace {

std::uint64_t ReferenceHash(const std::string& in_bytes, std::uint32_t in_seed)
{
    std::uint64_t out[2] = { 0, 0 };
    lmmh_x64_128(in_bytes.data(), static_cast<unsigned int>(in_bytes.size()), in_seed, out);
    return out[0];
}

int Sign(int in_value)
{
    return (in_value > 0) - (in_value < 0);
}

} // namespace

TEST(BinaryCollation, IdentityNameAndKeywords)
{
    SharedPtr<ICollation> first(new DSIBinaryCollation());
    SharedPtr<ICollation> second(new DSIBinaryCollation());
    EXPECT_EQ("BINARY", first->GetCollationName().GetAsUTF8());
    EXPECT_TRUE(first->IsEqual(*second));
    EXPECT_TRUE(first->GetTypeID() == TDWGuid("2AD49772-9E07-4671-8B5E-957A00EA36C7", true));
    EXPECT_TRUE(DSIColumnMetadata::GetDefaultCollation()->IsEqual(*first));
    EXPECT_EQ("search", DSIExtCollationTypeTable::GetValue(DSI_COLLATION_SEARCH));
    EXPECT_EQ("standard", DSIExtCollationTypeTable::GetValue(DSI_COLLATION_STANDARD));
    EXPECT_EQ("zhuyin", DSIExtCollationTypeTable::GetValue(DSI_COLLATION_ZHUYIN));
    EXPECT_TRUE(ICollation::COLNAME.IsEmpty());
}

TEST(BinaryCollation, ComparesBytesWithTrailingBlanksIgnored)
{
    struct Case
    {
        std::u32string m_left;
        std::u32string m_right;
        int m_sign;
    };
    const Case cases[] = {
        { U"abc", U"abc  ", 0 }, { U"abc", U"abc\t", 0 }, { U"", U"   ", 0 }, { U"ab", U"abc", -1 },
        { U"b", U"ab", 1 }, { U" abc", U"abc", -1 }, { U"a b", U"a  b", 1 }, { U"abc", U"ABC", 1 },
    };
    for (const EncodingType encoding : { ENC_UTF8, ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE, ENC_UTF32_BE })
    {
        AutoPtr<ICollator> collator = DSIBinaryCollation().CreateCollator(encoding);
        for (const Case& c : cases)
        {
            const std::string left = Encode(c.m_left, encoding);
            const std::string right = Encode(c.m_right, encoding);
            EXPECT_EQ(c.m_sign, Sign(collator->Compare(Bytes(left), Length(left), Bytes(right), Length(right))))
                << encoding << " " << Encode(c.m_left, ENC_UTF8) << " / " << Encode(c.m_right, ENC_UTF8);
        }
    }
    // A prefix gives exactly -1 and 1; other differences the memcmp result as it is.
    EXPECT_EQ(-1, DSIBinaryCollator::DoCompare(Bytes("ab"), 2, Bytes("abc"), 3));
    EXPECT_EQ(1, DSIBinaryCollator::DoCompare(Bytes("abc"), 3, Bytes("ab"), 2));
    // UTF-16LE orders by bytes: U+0100 (00 01) before U+0001 (01 00).
    const std::string high = Encode(U"\u0100", ENC_UTF16_LE);
    const std::string low = Encode(U"\u0001", ENC_UTF16_LE);
    AutoPtr<ICollator> wide = DSIBinaryCollation().CreateCollator(ENC_UTF16_LE);
    EXPECT_LT(wide->Compare(Bytes(high), 2, Bytes(low), 2), 0);
    EXPECT_THROW(wide->Compare(nullptr, 0, Bytes(low), 2), std::runtime_error);
    EXPECT_THROW(wide->Compare(Bytes(low), 2, nullptr, 0), std::runtime_error);
}

TEST(BinaryHashers, EqualTheReferenceMurmurHash)
{
    std::mt19937 random(7);
    DSIBinaryHasher hasher;
    for (std::size_t length : { 0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 1000 })
    {
        std::string bytes(length, '\0');
        for (char& b : bytes)
        {
            b = static_cast<char>(random());
        }
        for (std::uint32_t seed : { 0u, 1u, 0x9747b28cu, 0xFFFFFFFFu })
        {
            hasher.Seed(seed);
            EXPECT_EQ(ReferenceHash(bytes, seed), hasher.Hash(Bytes(bytes), Length(bytes))) << length << " " << seed;
        }
    }
    hasher.Seed(0);
    EXPECT_EQ(0u, hasher.Hash(Bytes(""), 0));
    hasher.Seed(7);
    EXPECT_EQ(7u, hasher.Hash(nullptr, 5));
}

TEST(BinaryHashers, TrimmingHasherMatchesTheCollator)
{
    for (const EncodingType encoding : { ENC_UTF8, ENC_UTF16_LE, ENC_UTF32_BE })
    {
        AutoPtr<IHasher> trimming = DSIBinaryCollation().CreateHasher(encoding);
        trimming->Seed(11);
        const std::string abc = Encode(U"abc", encoding);
        const std::string blanks = Encode(U"abc \t ", encoding);
        const std::string leading = Encode(U" abc", encoding);
        EXPECT_EQ(trimming->Hash(Bytes(abc), Length(abc)), trimming->Hash(Bytes(blanks), Length(blanks)));
        EXPECT_NE(trimming->Hash(Bytes(abc), Length(abc)), trimming->Hash(Bytes(leading), Length(leading)));
        EXPECT_EQ(ReferenceHash(abc, 11), trimming->Hash(Bytes(blanks), Length(blanks)));
        EXPECT_EQ(11u, trimming->Hash(nullptr, 3));
    }
    DSIBinaryHasher plain;
    EXPECT_NE(plain.Hash(Bytes("abc"), 3), plain.Hash(Bytes("abc "), 4));
    EXPECT_THROW(DSIBinaryHasherWithRightTrimmer hasher(ENC_INVALID), std::runtime_error);

    IntegerTypeHasher<4> integer;
    integer.Seed(3);
    const std::int32_t one = 1;
    const std::int64_t wide = 1;
    EXPECT_EQ(ReferenceHash(std::string("\x01\0\0\0", 4), 3), integer.Hash(reinterpret_cast<const unsigned char*>(&one), 4));
    EXPECT_THROW(integer.Hash(reinterpret_cast<const unsigned char*>(&wide), 8), std::runtime_error);
    EXPECT_EQ(3u, integer.Hash(nullptr, 8));
}

TEST(BinaryHashers, FactoryChoosesByTypeAndSeeds)
{
    SqlDataTypeUtilities utilities;
    SqlTypeMetadataFactory types(&utilities);
    auto column = [&types](std::int16_t in_sqlType, bool in_unsigned, std::uint16_t in_userType) {
        AutoPtr<SqlTypeMetadata> metadata = types.CreateNewSqlTypeMetadata(in_sqlType, in_unsigned);
        metadata->SetUserDataType(in_userType);
        return AutoPtr<IColumn>(new DSIResultSetColumn(std::move(metadata), AutoPtr<DSIColumnMetadata>(new DSIColumnMetadata())));
    };
    for (const std::int16_t none : { SQL_DOUBLE, SQL_REAL, SQL_FLOAT })
    {
        EXPECT_TRUE(DSIHasherFactory::CreateHasher(*column(none, false, 0), 5).IsNull()) << none;
    }
    EXPECT_TRUE(DSIHasherFactory::CreateHasher(*column(SQL_INTEGER, false, 1), 5).IsNull());

    AutoPtr<IHasher> signedInt = DSIHasherFactory::CreateHasher(*column(SQL_INTEGER, false, 0), 5);
    AutoPtr<IHasher> unsignedInt = DSIHasherFactory::CreateHasher(*column(SQL_INTEGER, true, 0), 5);
    AutoPtr<IHasher> smallInt = DSIHasherFactory::CreateHasher(*column(SQL_SMALLINT, false, 0), 5);
    const std::int32_t one = 1;
    const std::int16_t shortOne = 1;
    const unsigned char* oneBytes = reinterpret_cast<const unsigned char*>(&one);
    EXPECT_EQ(signedInt->Hash(oneBytes, 4), unsignedInt->Hash(oneBytes, 4));
    EXPECT_NE(signedInt->Hash(oneBytes, 4), smallInt->Hash(reinterpret_cast<const unsigned char*>(&shortOne), 2));
    EXPECT_EQ(5u, signedInt->Hash(nullptr, 4));

    // Character data hashes by the column's collation, trailing blanks aside; binary data does not.
    AutoPtr<IHasher> text = DSIHasherFactory::CreateHasher(*column(SQL_VARCHAR, false, 0), 5);
    AutoPtr<IHasher> binary = DSIHasherFactory::CreateHasher(*column(SQL_VARBINARY, false, 0), 5);
    EXPECT_EQ(text->Hash(Bytes("ab"), 2), text->Hash(Bytes("ab  "), 4));
    EXPECT_NE(binary->Hash(Bytes("ab"), 2), binary->Hash(Bytes("ab  "), 4));
    EXPECT_EQ(ReferenceHash("ab", 5), binary->Hash(Bytes("ab"), 2));

    AutoPtr<IHasher> guid = DSIHasherFactory::CreateHasher(*column(SQL_GUID, false, 0), 5);
    const TDWGuid value("2AD49772-9E07-4671-8B5E-957A00EA36C7", true);
    EXPECT_EQ(value.Hash(reinterpret_cast<const unsigned char*>(&value), 5),
        guid->Hash(reinterpret_cast<const unsigned char*>(&value), sizeof(value)));
    EXPECT_THROW(guid->Hash(reinterpret_cast<const unsigned char*>(&value), 16), std::runtime_error);
    EXPECT_FALSE(DSIHasherFactory::CreateHasher(*column(SQL_TYPE_DATE, false, 0), 5).IsNull());
}

TEST(BinarySortKeys, KeysOrderAsTheBytesAndComeBack)
{
    DSIBinarySortKeyGetter getter;
    unsigned char key[32] = {};
    ASSERT_EQ(3u, getter.GetSortKey("a", 1, key, sizeof(key)));
    EXPECT_EQ(std::string("\xB0\xC0\x00", 3), std::string(reinterpret_cast<char*>(key), 3));
    ASSERT_EQ(4u, getter.GetSortKey("a\0", 2, key, sizeof(key)));
    EXPECT_EQ(std::string("\xB0\xC0\x80\x00", 4), std::string(reinterpret_cast<char*>(key), 4));
    EXPECT_EQ(1u, getter.GetSortKey("", 0, key, sizeof(key)));
    EXPECT_EQ(0, key[0]);
    EXPECT_EQ(1u, getter.GetSortKeyLength("", 0));
    EXPECT_EQ(9u, getter.GetSortKeyLength("1234567", 7));
    EXPECT_EQ(11u, getter.GetSortKeyLength("12345678", 8));

    // Random values: keys compared as unsigned bytes order as the values, and hold no zero byte.
    std::mt19937 random(3);
    std::vector<std::string> values;
    for (int i = 0; i < 200; ++i)
    {
        std::string value(random() % 12, '\0');
        for (char& b : value)
        {
            b = static_cast<char>(random() % 4);
        }
        values.push_back(value);
    }
    for (const std::string& left : values)
    {
        std::vector<unsigned char> leftKey(getter.GetSortKeyLength(left.data(), Length(left)));
        getter.GetSortKey(left.data(), Length(left), leftKey.data(), static_cast<std::uint32_t>(leftKey.size()));
        ASSERT_EQ(std::string::npos, std::string(leftKey.begin(), leftKey.end() - 1).find('\0'));
        const std::string& right = values[random() % values.size()];
        std::vector<unsigned char> rightKey(getter.GetSortKeyLength(right.data(), Length(right)));
        getter.GetSortKey(right.data(), Length(right), rightKey.data(), static_cast<std::uint32_t>(rightKey.size()));
        const int byValues = Sign(left.compare(right));
        const int byKeys = Sign(std::string(leftKey.begin(), leftKey.end()).compare(std::string(rightKey.begin(), rightKey.end())));
        ASSERT_EQ(byValues, byKeys);
    }

    OrvexTest::TypeFactory types;
    AutoPtr<SqlTypeMetadata> binaryType = types.Make(SQL_VARBINARY);
    SqlVarLengthOwnedType target(*binaryType);
    const std::uint32_t length = getter.GetSortKey("abc", 3, key, sizeof(key));
    EXPECT_FALSE(getter.RetrieveData(key, length, &target, 1, -1));
    EXPECT_EQ("bc", std::string(reinterpret_cast<char*>(target.GetBuffer()), target.GetLength()));
    EXPECT_TRUE(getter.RetrieveData(key, length, &target, 0, 2));
    EXPECT_EQ("ab", std::string(reinterpret_cast<char*>(target.GetBuffer()), target.GetLength()));
    EXPECT_FALSE(target.IsNull());

    EXPECT_TRUE(getter.GetSortKeyProperty(SORT_KEY_PROPERTY_RETRIEVABLE));
    EXPECT_FALSE(getter.GetSortKeyProperty(SORT_KEY_PROPERTY_0));
    EXPECT_THROW(getter.GetSortKeyProperty(static_cast<SortKeyProperties>(2)), std::runtime_error);

    // The trimming getter keys a value as the collator compares it; the plain one keeps blanks.
    DSIBinaryCollationSortKeyGetter trimming(ENC_UTF8);
    unsigned char trimmedKey[32] = {};
    const std::uint32_t plainLength = getter.GetSortKey("abc  ", 5, key, sizeof(key));
    const std::uint32_t trimmedLength = trimming.GetSortKey("abc  ", 5, trimmedKey, sizeof(trimmedKey));
    EXPECT_EQ(length, trimmedLength);
    EXPECT_NE(length, plainLength);
    EXPECT_EQ(trimmedLength, trimming.GetSortKeyLength("abc \t", 5));
    EXPECT_TRUE(trimming.GetSortKeyProperty(SORT_KEY_PROPERTY_RETRIEVABLE));
}
