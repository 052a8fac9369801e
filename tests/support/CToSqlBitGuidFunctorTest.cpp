// C BIT and GUID parameters and the same-representation copies.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlBitGuidFunctor.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"

#include "CToSqlFunctorTestSupport.h"

using namespace Orvex::Support;
using namespace std::string_literals;
using CToSqlFunctorTest::Outcome;

namespace
{
    // Fixture for the BIT and GUID tests. It adds one helper to the shared base, so that most
    // checks fit in a single expression naming the C type, the SQL type and the source bytes.
    class CToSqlBitGuidFunctor : public CToSqlFunctorTest::Fixture
    {
    protected:
        // Builds fresh source and target metadata, then runs the functor chosen by the two
        // template arguments. The type codes passed at run time must name the same pair as the
        // template arguments, and in_isUnsigned must be true for the unsigned SQL types. The
        // target is local, so callers see only the returned Outcome; a test that needs the target
        // buffer has to build its own.
        template <TDWType C, TDWType SQL>
        Outcome Convert(std::int16_t in_cType, std::int16_t in_sqlType, const std::string& in_source,
            bool in_isUnsigned = false, std::uint64_t in_columnSize = 40, EncodingType in_encoding = ENC_INVALID)
        {
            AutoPtr<SqlCTypeMetadata> c = MakeC(in_cType);
            ConversionTest::SqlValue target = MakeSql(in_sqlType, in_isUnsigned);
            // Length and encoding go into the metadata before Run, because the functor takes its
            // limits from there.
            target.metadata->SetLength(in_columnSize);
            // ENC_INVALID stands for no choice and leaves the encoding that MakeSql gave the
            // target.
            if (ENC_INVALID != in_encoding)
            {
                target.metadata->SetEncoding(in_encoding);
            }
            return Run<CToSqlFunctor<C, SQL>>(in_source, target, *c);
        }
    };

    // Gives the object representation in host byte order, which is what the functors read and
    // write. Name T whenever a literal has another width: Bytes<std::int16_t>(1) is 2 bytes, while
    // Bytes(1) would have the size of an int.
    template <typename T>
    std::string Bytes(const T& in_value)
    {
        return std::string(reinterpret_cast<const char*>(&in_value), sizeof(T));
    }

    TEST_F(CToSqlBitGuidFunctor, BitToNumbers)
    {
        // A byte other than 0 or 1 shows that the numeric targets receive its value and do not
        // reduce it to 1.
        const std::string seven = "\x07";
        // The extra parentheses around Convert are needed: without them the preprocessor would
        // split the macro argument at the comma between the template arguments.
        EXPECT_EQ(Bytes<std::int32_t>(7), (Convert<TDW_C_BIT, TDW_SQL_SINTEGER>(SQL_C_BIT, SQL_INTEGER, seven).bytes));
        EXPECT_EQ(Bytes<std::uint64_t>(7), (Convert<TDW_C_BIT, TDW_SQL_UBIGINT>(SQL_C_BIT, SQL_BIGINT, seven, true).bytes));
        EXPECT_EQ(Bytes<std::int16_t>(1), (Convert<TDW_C_BIT, TDW_SQL_SSMALLINT>(SQL_C_BIT, SQL_SMALLINT, "\x01").bytes));
        EXPECT_EQ(Bytes<std::uint8_t>(7), (Convert<TDW_C_BIT, TDW_SQL_STINYINT>(SQL_C_BIT, SQL_TINYINT, seven).bytes));
        EXPECT_EQ(Bytes<double>(7.0), (Convert<TDW_C_BIT, TDW_SQL_DOUBLE>(SQL_C_BIT, SQL_DOUBLE, seven).bytes));
        EXPECT_EQ(Bytes<float>(1.0f), (Convert<TDW_C_BIT, TDW_SQL_REAL>(SQL_C_BIT, SQL_REAL, "\x01").bytes));
        // BIT to BIT keeps the byte.
        const Outcome bit = Convert<TDW_C_BIT, TDW_SQL_BIT>(SQL_C_BIT, SQL_BIT, seven);
        EXPECT_EQ(seven, bit.bytes);
        EXPECT_EQ("", bit.outcome);
        const Outcome decimal = Convert<TDW_C_BIT, TDW_SQL_DECIMAL>(SQL_C_BIT, SQL_DECIMAL, seven);
        // The length is the size of the whole numeric object, not the number of digits.
        EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWExactNumericType)), decimal.length);
        EXPECT_EQ(TDWExactNumericType(7), *reinterpret_cast<const TDWExactNumericType*>(decimal.bytes.data()));

        // The interval becomes positive whatever the target held before.
        AutoPtr<SqlCTypeMetadata> c = MakeC(SQL_C_BIT);
        // The target is built here and not through Convert, because its buffer has to hold old
        // contents first: 5 seconds, fraction 7, negative. All three fields must be overwritten,
        // giving 1, 0 and not negative.
        ConversionTest::SqlValue second = MakeSql(SQL_INTERVAL_SECOND);
        *reinterpret_cast<TDWSecondInterval*>(second.data->GetBuffer()) = TDWSecondInterval(5u, 7u, true);
        const Outcome out = Run<CToSqlFunctor<TDW_C_BIT, TDW_SQL_INTERVAL_SECOND>>("\x01", second, *c);
        const TDWSecondInterval& value = *reinterpret_cast<const TDWSecondInterval*>(second.data->GetBuffer());
        EXPECT_EQ(1u, value.m_second);
        EXPECT_EQ(0u, value.m_fraction);
        EXPECT_FALSE(value.m_isNegative);
        EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWSecondInterval)), out.length);
        ConversionTest::SqlValue month = MakeSql(SQL_INTERVAL_MONTH);
        Run<CToSqlFunctor<TDW_C_BIT, TDW_SQL_INTERVAL_MONTH>>("\x01", month, *c);
        EXPECT_EQ(1u, reinterpret_cast<const TDWSingleFieldInterval*>(month.data->GetBuffer())->m_value);
    }

    TEST_F(CToSqlBitGuidFunctor, BitToText)
    {
        EXPECT_EQ("1", (Convert<TDW_C_BIT, TDW_SQL_CHAR>(SQL_C_BIT, SQL_CHAR, "\x01").bytes));
        // The s suffix keeps the zero byte. As a plain literal it would become an empty string,
        // and the functor would get no source byte.
        EXPECT_EQ("0", (Convert<TDW_C_BIT, TDW_SQL_VARCHAR>(SQL_C_BIT, SQL_VARCHAR, "\x00"s).bytes));
        // Text differs from the numeric targets here: the byte 7 becomes "1", not "7".
        EXPECT_EQ("1", (Convert<TDW_C_BIT, TDW_SQL_LONGVARCHAR>(SQL_C_BIT, SQL_LONGVARCHAR, "\x07").bytes));
        Outcome out = Convert<TDW_C_BIT, TDW_SQL_WCHAR>(SQL_C_BIT, SQL_WCHAR, "\x01", false, 40, ENC_UTF16_LE);
        // One character is two bytes in UTF-16LE, low byte first, and the length counts bytes.
        EXPECT_EQ("1\0"s, out.bytes);
        EXPECT_EQ(2, out.length);
        out = Convert<TDW_C_BIT, TDW_SQL_WVARCHAR>(SQL_C_BIT, SQL_WVARCHAR, "\x01", false, 40, ENC_UTF32_BE);
        // The literal is split because "\0\0\01" would be read as an octal escape and lose the
        // digit. The suffix applies to the joined literal, so the three leading zero bytes stay.
        EXPECT_EQ("\0\0\0" "1"s, out.bytes);
        EXPECT_EQ(4, out.length);
    }

    TEST_F(CToSqlBitGuidFunctor, Guids)
    {
        // The first three fields are integers in host order and Data4 is a byte array. The text
        // shows the integers from their highest digit and the array in memory order, with a dash
        // after its second byte.
        SQLGUID guid = {0x12345678u, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
        const std::string source = Bytes(guid);
        const std::string text = "12345678-9ABC-DEF0-0123-456789ABCDEF";
        // 32 hexadecimal digits and 4 dashes make 36 characters, so this column is an exact fit.
        Outcome out = Convert<TDW_C_GUID, TDW_SQL_VARCHAR>(SQL_C_GUID, SQL_VARCHAR, source, false, 36);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ(text, out.bytes);
        EXPECT_EQ(36, out.length);
        // One character too few is an error, not a truncation, since a shortened GUID would be
        // useless.
        EXPECT_EQ("22003 INVALID", (Convert<TDW_C_GUID, TDW_SQL_VARCHAR>(SQL_C_GUID, SQL_VARCHAR, source, false, 35).outcome));
        // A column size of 0 is a real limit for GUID text, unlike in the same-encoding character
        // copy, where 0 means no limit.
        EXPECT_EQ("22003 INVALID", (Convert<TDW_C_GUID, TDW_SQL_CHAR>(SQL_C_GUID, SQL_CHAR, source, false, 0).outcome));
        out = Convert<TDW_C_GUID, TDW_SQL_WVARCHAR>(SQL_C_GUID, SQL_WVARCHAR, source, false, 36, ENC_UTF16_LE);
        // 36 characters of 2 bytes each. The column size of 36 is therefore counted in characters,
        // not in bytes.
        EXPECT_EQ(72, out.length);
        std::string wide;
        for (char ch : text)
        {
            wide += ch;
            wide += '\0';
        }
        EXPECT_EQ(wide, out.bytes);
        EXPECT_EQ("22003 INVALID",
            (Convert<TDW_C_GUID, TDW_SQL_WCHAR>(SQL_C_GUID, SQL_WCHAR, source, false, 35, ENC_UTF16_LE).outcome));
        out = Convert<TDW_C_GUID, TDW_SQL_GUID>(SQL_C_GUID, SQL_GUID, source);
        EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWGuid)), out.length);
        // ToString gives uppercase digits, so it can be compared with the same text as the
        // character targets.
        const TDWGuid value = *reinterpret_cast<const TDWGuid*>(out.bytes.data());
        EXPECT_TRUE(value.IsValid());
        EXPECT_EQ(text, value.ToString());
    }

    TEST_F(CToSqlBitGuidFunctor, SameRepresentation)
    {
        EXPECT_EQ(Bytes<std::int16_t>(-5),
            (Convert<TDW_C_SHORT, TDW_SQL_SSMALLINT>(SQL_C_SHORT, SQL_SMALLINT, Bytes<std::int16_t>(-5)).bytes));
        // The byte 0xFF is -1 when read as signed and 255 as unsigned. It passes unchanged,
        // without a range error, because the representation is copied as it is.
        const Outcome tiny = Convert<TDW_C_TINYINT, TDW_SQL_UTINYINT>(SQL_C_TINYINT, SQL_TINYINT, "\xFF", true);
        EXPECT_EQ("\xFF", tiny.bytes);
        EXPECT_EQ(1, tiny.length);
        // SQL FLOAT is paired with the C double and REAL with the C float, so the two lines cover
        // both widths.
        EXPECT_EQ(Bytes(1.5), (Convert<TDW_C_DOUBLE, TDW_SQL_FLOAT>(SQL_C_DOUBLE, SQL_FLOAT, Bytes(1.5)).bytes));
        EXPECT_EQ(Bytes(2.5f), (Convert<TDW_C_FLOAT, TDW_SQL_REAL>(SQL_C_FLOAT, SQL_REAL, Bytes(2.5f)).bytes));
        // All 64 bits set is the largest unsigned value, and it would change if the copy went
        // through a signed or floating type with a range check.
        EXPECT_EQ(Bytes<std::uint64_t>(~0ULL),
            (Convert<TDW_C_UBIGINT, TDW_SQL_UBIGINT>(SQL_C_UBIGINT, SQL_BIGINT, Bytes<std::uint64_t>(~0ULL), true).bytes));
        EXPECT_EQ(Bytes<std::int32_t>(-7),
            (Convert<TDW_C_LONG, TDW_SQL_SINTEGER>(SQL_C_LONG, SQL_INTEGER, Bytes<std::int32_t>(-7)).bytes));
    }
}
