#include "Support/BadPrecisionException.h"
#include "Support/BadScaleException.h"
#include "Support/InvalidOperationException.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "TypedDataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace Orvex::Support;
using TypedDataTest::Flags;
using TypedDataTest::Raises;
using TypedDataTest::Utf8;

namespace
{
    struct DefaultsRow
    {
        std::int16_t code;
        bool askedUnsigned;
        TDWType type;
        const char* typeName;
        const char* localTypeName;
        std::int16_t precision;
        std::uint64_t length;
        std::int64_t columnSize;
        std::int64_t displaySize;
        std::int64_t octetLength;
        std::int32_t radix;
        const char* prefix;
        const char* suffix;
        bool isUnsigned;
        const char* flags;
        bool callerOwnership;
        std::int32_t leadingPrecision;
        std::int16_t verboseType;
        std::int16_t intervalCode;
    };

    // Character descriptions in UTF-8, wide ones in UTF-16LE.
    const std::vector<DefaultsRow> s_defaults = {
        {0, false, TDW_SQL_NOTYPE, "", "", 1, 1, 0, 0, 0, 0, "", "", true, "", false, 0, 0, 0},
        {1, false, TDW_SQL_CHAR, "CHAR", "CHAR", 0, 1, 1, 1, 1, 0, "'", "'", true, "C", true, 0, 1, 0},
        {12, false, TDW_SQL_VARCHAR, "VARCHAR", "VARCHAR", 0, 1, 1, 1, 1, 0, "'", "'", true, "C", true, 0, 12, 0},
        {-1, false, TDW_SQL_LONGVARCHAR, "LONGVARCHAR", "LONGVARCHAR", 0, 1, 1, 1, 1, 0, "'", "'", true, "CL", true,
         0, -1, 0},
        {-8, false, TDW_SQL_WCHAR, "WCHAR", "WCHAR", 0, 1, 1, 1, 2, 0, "'", "'", true, "W", true, 0, -8, 0},
        {-9, false, TDW_SQL_WVARCHAR, "WVARCHAR", "WVARCHAR", 0, 1, 1, 1, 2, 0, "'", "'", true, "W", true, 0, -9, 0},
        {-10, false, TDW_SQL_WLONGVARCHAR, "WLONGVARCHAR", "WLONGVARCHAR", 0, 1, 1, 1, 2, 0, "'", "'", true, "LW",
         true, 0, -10, 0},
        {-7, false, TDW_SQL_BIT, "BIT", "BIT", 1, 0, 1, 1, 1, 0, "", "", true, "", false, 0, -7, 0},
        {-2, false, TDW_SQL_BINARY, "BINARY", "BINARY", 0, 1, 1, 2, 1, 0, "0x", "", true, "B", true, 0, -2, 0},
        {-3, false, TDW_SQL_VARBINARY, "VARBINARY", "VARBINARY", 0, 1, 1, 2, 1, 0, "0x", "", true, "B", true, 0, -3,
         0},
        {-4, false, TDW_SQL_LONGVARBINARY, "LONGVARBINARY", "LONGVARBINARY", 0, 1, 1, 2, 1, 0, "0x", "", true, "BL",
         true, 0, -4, 0},
        {2, false, TDW_SQL_NUMERIC, "NUMERIC", "NUMERIC", 38, 0, 38, 40, 40, 10, "", "", false, "E", false, 0, 2, 0},
        {3, false, TDW_SQL_DECIMAL, "DECIMAL", "DECIMAL", 38, 0, 38, 136, 136, 10, "", "", false, "E", false, 0, 3,
         0},
        {-6, false, TDW_SQL_STINYINT, "TINYINT", "STINYINT", 3, 0, 3, 4, 1, 10, "", "", false, "I", false, 0, -6, 0},
        {-6, true, TDW_SQL_UTINYINT, "TINYINT", "UTINYINT", 3, 0, 3, 3, 1, 10, "", "", true, "I", false, 0, -6, 0},
        {5, false, TDW_SQL_SSMALLINT, "SMALLINT", "SSMALLINT", 5, 0, 5, 6, 2, 10, "", "", false, "I", false, 0, 5, 0},
        {5, true, TDW_SQL_USMALLINT, "SMALLINT", "USMALLINT", 5, 0, 5, 5, 2, 10, "", "", true, "I", false, 0, 5, 0},
        {4, false, TDW_SQL_SINTEGER, "INTEGER", "SINTEGER", 10, 0, 10, 11, 4, 10, "", "", false, "I", false, 0, 4,
         0},
        {4, true, TDW_SQL_UINTEGER, "INTEGER", "UINTEGER", 10, 0, 10, 10, 4, 10, "", "", true, "I", false, 0, 4, 0},
        {-5, false, TDW_SQL_SBIGINT, "BIGINT", "SBIGINT", 19, 19, 19, 20, 20, 10, "", "", false, "I", false, 0, -5,
         0},
        {-5, true, TDW_SQL_UBIGINT, "BIGINT", "UBIGINT", 20, 19, 20, 20, 20, 10, "", "", true, "I", false, 0, -5, 0},
        {7, false, TDW_SQL_REAL, "REAL", "REAL", 24, 0, 7, 14, 4, 2, "", "", false, "A", false, 0, 7, 0},
        {6, false, TDW_SQL_FLOAT, "FLOAT", "FLOAT", 53, 0, 15, 24, 8, 2, "", "", false, "A", false, 0, 6, 0},
        {8, false, TDW_SQL_DOUBLE, "DOUBLE", "DOUBLE", 53, 0, 15, 24, 8, 2, "", "", false, "A", false, 0, 8, 0},
        {91, false, TDW_SQL_TYPE_DATE, "TYPE_DATE", "TYPE_DATE", 0, 0, 10, 10, 6, 0, "'", "'", true, "D", false, 0,
         9, 1},
        {9, false, TDW_SQL_TYPE_DATE, "DATE", "DATE", 0, 0, 10, 10, 6, 0, "'", "'", true, "D", false, 0, 9, 1},
        {92, false, TDW_SQL_TYPE_TIME, "TYPE_TIME", "TYPE_TIME", 0, 0, 8, 8, 6, 0, "'", "'", true, "DT", false, 0, 9,
         2},
        {10, false, TDW_SQL_TYPE_TIME, "TIME", "TIME", 0, 0, 8, 8, 6, 0, "'", "'", true, "DT", false, 0, 9, 2},
        {93, false, TDW_SQL_TYPE_TIMESTAMP, "TYPE_TIMESTAMP", "TYPE_TIMESTAMP", 6, 0, 26, 26, 16, 0, "'", "'", true,
         "DT", false, 0, 9, 3},
        {11, false, TDW_SQL_TYPE_TIMESTAMP, "TIMESTAMP", "TIMESTAMP", 6, 0, 26, 26, 16, 0, "'", "'", true, "DT",
         false, 0, 9, 3},
        {101, false, TDW_SQL_INTERVAL_YEAR, "INTERVAL_YEAR", "INTERVAL_YEAR", 0, 0, 2, 3, 34, 0, "", "", true, "V",
         false, 2, 10, 1},
        {102, false, TDW_SQL_INTERVAL_MONTH, "INTERVAL_MONTH", "INTERVAL_MONTH", 0, 0, 2, 3, 34, 0, "", "", true,
         "V", false, 2, 10, 2},
        {103, false, TDW_SQL_INTERVAL_DAY, "INTERVAL_DAY", "INTERVAL_DAY", 0, 0, 2, 3, 34, 0, "", "", true, "V",
         false, 2, 10, 3},
        {104, false, TDW_SQL_INTERVAL_HOUR, "INTERVAL_HOUR", "INTERVAL_HOUR", 0, 0, 2, 3, 34, 0, "", "", true, "V",
         false, 2, 10, 4},
        {105, false, TDW_SQL_INTERVAL_MINUTE, "INTERVAL_MINUTE", "INTERVAL_MINUTE", 0, 0, 2, 3, 34, 0, "", "", true,
         "V", false, 2, 10, 5},
        {106, false, TDW_SQL_INTERVAL_SECOND, "INTERVAL_SECOND", "INTERVAL_SECOND", 6, 0, 9, 10, 34, 0, "", "", true,
         "V", false, 2, 10, 6},
        {107, false, TDW_SQL_INTERVAL_YEAR_TO_MONTH, "INTERVAL_YEAR_TO_MONTH", "INTERVAL_YEAR_TO_MONTH", 0, 0, 5, 6,
         34, 0, "", "", true, "V", false, 2, 10, 7},
        {108, false, TDW_SQL_INTERVAL_DAY_TO_HOUR, "INTERVAL_DAY_TO_HOUR", "INTERVAL_DAY_TO_HOUR", 0, 0, 5, 6, 34, 0,
         "", "", true, "V", false, 2, 10, 8},
        {109, false, TDW_SQL_INTERVAL_DAY_TO_MINUTE, "INTERVAL_DAY_TO_MINUTE", "INTERVAL_DAY_TO_MINUTE", 0, 0, 8, 9,
         34, 0, "", "", true, "V", false, 2, 10, 9},
        {110, false, TDW_SQL_INTERVAL_DAY_TO_SECOND, "INTERVAL_DAY_TO_SECOND", "INTERVAL_DAY_TO_SECOND", 6, 0, 18, 19,
         34, 0, "", "", true, "V", false, 2, 10, 10},
        {111, false, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, "INTERVAL_HOUR_TO_MINUTE", "INTERVAL_HOUR_TO_MINUTE", 0, 0, 5,
         6, 34, 0, "", "", true, "V", false, 2, 10, 11},
        {112, false, TDW_SQL_INTERVAL_HOUR_TO_SECOND, "INTERVAL_HOUR_TO_SECOND", "INTERVAL_HOUR_TO_SECOND", 6, 0, 15,
         16, 34, 0, "", "", true, "V", false, 2, 10, 12},
        {113, false, TDW_SQL_INTERVAL_MINUTE_TO_SECOND, "INTERVAL_MINUTE_TO_SECOND", "INTERVAL_MINUTE_TO_SECOND", 6,
         0, 12, 13, 34, 0, "", "", true, "V", false, 2, 10, 13},
        {-11, false, TDW_SQL_GUID, "GUID", "GUID", 0, 0, 36, 36, 16, 0, "", "", true, "", false, 0, -11, 0},
    };

    class KeepLeadingZero : public IConversionFlagsSource
    {
    public:
        bool ShouldNumericToStringKeepLeadingZero() override { return true; }
        bool ShouldNumericToStringTruncateZero() override { return false; }
        bool IsPaddingIntervalLeadingField() override { return false; }
        bool IsKeepTimestampZeroFraction() override { return false; }
        bool IsKeepTimeZeroFraction() override { return false; }
    };

    // Counts the sign hook and hands out its own description for code 1000.
    class HookedFactory : public SqlTypeMetadataFactory
    {
    public:
        explicit HookedFactory(SqlDataTypeUtilities* in_utils) : SqlTypeMetadataFactory(in_utils, ENC_UTF8, ENC_UTF16_LE) {}

        AutoPtr<SqlTypeMetadata> CreateNewCustomSqlTypeMetadata(std::int16_t in_sqlType, bool, TDWBufferOwnership) override
        {
            if (1000 != in_sqlType)
            {
                return AutoPtr<SqlTypeMetadata>();
            }
            AutoPtr<SqlTypeMetadata> metadata(new SqlTypeMetadata(*this));
            metadata->SetTDWType(TDW_SQL_CUSTOM);
            metadata->SetSqlType(1000);
            return metadata;
        }

        bool SetCustomTypeSign(SqlTypeMetadata&, bool) override
        {
            ++m_signCalls;
            return false;
        }

        int m_signCalls = 0;
    };

    class SqlTypeMetadataTest : public ::testing::Test
    {
    protected:
        SqlTypeMetadataTest() : m_factory(&m_utils, ENC_UTF8, ENC_UTF16_LE) {}

        AutoPtr<SqlTypeMetadata> Make(std::int16_t in_code, bool in_isUnsigned = false)
        {
            return m_factory.CreateNewSqlTypeMetadata(in_code, in_isUnsigned, TDW_BUFFER_OWNED);
        }

        SqlDataTypeUtilities m_utils;
        SqlTypeMetadataFactory m_factory;
    };
}

TEST_F(SqlTypeMetadataTest, StandardDefaultsOfEveryCode)
{
    for (const DefaultsRow& row : s_defaults)
    {
        SCOPED_TRACE(row.code);
        SCOPED_TRACE(row.askedUnsigned);
        AutoPtr<SqlTypeMetadata> md =
            m_factory.CreateNewSqlTypeMetadata(row.code, row.askedUnsigned, TDW_BUFFER_ATTACHED);
        EXPECT_EQ(row.code, md->GetSqlType());
        EXPECT_EQ(row.type, md->GetTDWType());
        EXPECT_EQ(row.typeName, Utf8(md->GetTypeName()));
        EXPECT_EQ(row.localTypeName, Utf8(md->GetLocalTypeName()));
        EXPECT_EQ(row.precision, md->GetPrecision());
        EXPECT_EQ(0, md->GetScale());
        EXPECT_EQ(row.length, md->GetLength());
        EXPECT_EQ(row.columnSize, md->GetColumnSize());
        EXPECT_EQ(row.displaySize, md->GetDisplaySize());
        EXPECT_EQ(row.octetLength, md->GetOctetLength());
        EXPECT_EQ(row.radix, md->GetNumPrecRadix());
        EXPECT_EQ(row.prefix, Utf8(md->GetLiteralPrefix()));
        EXPECT_EQ(row.suffix, Utf8(md->GetLiteralSuffix()));
        EXPECT_EQ(row.isUnsigned, md->IsUnsigned());
        EXPECT_EQ(row.flags, Flags(*md));
        EXPECT_EQ(row.callerOwnership ? TDW_BUFFER_ATTACHED : TDW_BUFFER_OWNED, md->GetBufferOwnership());
        EXPECT_EQ(row.leadingPrecision, md->GetIntervalPrecision());
        EXPECT_EQ(row.verboseType, md->GetVerboseType());
        EXPECT_EQ(row.intervalCode, md->GetIntervalCode());
        const bool wide = md->IsWideCharacterType();
        EXPECT_EQ(wide ? ENC_UTF16_LE : ENC_UTF8, md->GetEncoding());
        EXPECT_EQ(wide, md->IsWideType());
        EXPECT_EQ(0, md->GetUserDataType());
        EXPECT_EQ(1, md->GetDataTypeVersion());
        EXPECT_FALSE(md->IsFixedPrecScale());
    }
}

TEST_F(SqlTypeMetadataTest, IntervalSizesWithoutFractionDigits)
{
    // code, column size, display size with leading precision 2 and precision 0
    const std::vector<std::vector<int>> cases = {{106, 2, 4}, {110, 11, 13}, {112, 8, 10}, {113, 5, 7}};
    for (const std::vector<int>& c : cases)
    {
        SCOPED_TRACE(c[0]);
        AutoPtr<SqlTypeMetadata> md = Make(static_cast<std::int16_t>(c[0]));
        md->SetPrecision(0);
        EXPECT_EQ(c[1], md->GetColumnSize());
        EXPECT_EQ(c[2], md->GetDisplaySize());
    }
    AutoPtr<SqlTypeMetadata> md = Make(112);
    md->SetIntervalPrecision(5);
    EXPECT_EQ(5 + 7 + 6, md->GetColumnSize());
    md->SetSqlType(12);
    EXPECT_THROW(md->GetColumnSize(), std::runtime_error);
    EXPECT_THROW(md->GetDisplaySize(), std::runtime_error);
}

TEST_F(SqlTypeMetadataTest, CharacterOctetLengthFollowsEncodingAndMode)
{
    AutoPtr<SqlTypeMetadata> md = Make(12);
    md->SetLength(10);
    md->SetEncoding(ENC_UTF16_LE);
    EXPECT_EQ(20, md->GetOctetLength());
    md->SetEncoding(ENC_UTF8);
    EXPECT_EQ(10, md->GetOctetLength());
    md->SetCharOctetLengthMode(2);
    EXPECT_EQ(40, md->GetOctetLength());
    md->SetCharOctetLengthMode(0);
    md->SetOctetLength(7);
    EXPECT_EQ(7, md->GetOctetLength());
    md->SetCharOctetLengthMode(3);
    EXPECT_THROW(md->GetOctetLength(), std::runtime_error);

    md->SetCharOctetLengthMode(1);
    md->SetEncoding(ENC_UTF32_LE);
    md->SetLength(std::numeric_limits<std::uint64_t>::max() / 2);
    EXPECT_EQ(std::numeric_limits<std::int64_t>::max(), md->GetOctetLength());
    EXPECT_EQ(std::numeric_limits<std::int64_t>::max(), md->GetColumnSize());
}

TEST_F(SqlTypeMetadataTest, BinarySizes)
{
    AutoPtr<SqlTypeMetadata> md = Make(-3);
    md->SetLength(100);
    EXPECT_EQ(100, md->GetColumnSize());
    EXPECT_EQ(200, md->GetDisplaySize());
    EXPECT_EQ(100, md->GetOctetLength());
    // Twice the length does not fit: no wrapped negative size.
    md->SetLength(std::uint64_t(1) << 62);
    EXPECT_EQ(-1, md->GetDisplaySize());
    md->SetBinaryOctetLengthMode(0);
    md->SetOctetLength(9);
    EXPECT_EQ(9, md->GetOctetLength());
    md->SetBinaryOctetLengthMode(2);
    EXPECT_THROW(md->GetOctetLength(), std::runtime_error);
}

TEST_F(SqlTypeMetadataTest, PrecisionChecksOfTimesAndIntervals)
{
    AutoPtr<SqlTypeMetadata> ts = Make(93);
    ts->SetPrecision(0);
    EXPECT_EQ(19, ts->GetColumnSize());
    EXPECT_EQ(19, ts->GetDisplaySize());
    ts->SetPrecision(9);
    EXPECT_EQ(29, ts->GetColumnSize());
    EXPECT_TRUE(Raises<BadPrecisionException>([&] { ts->SetPrecision(10); }, "MaxPrecisionExceeded", {"10", "9"}));
    EXPECT_TRUE(Raises<BadPrecisionException>([&] { ts->SetPrecision(-1); }, "PrecLessThanZero", {}));
    EXPECT_EQ(9, ts->GetPrecision());

    AutoPtr<SqlTypeMetadata> time = Make(92);
    time->SetPrecision(3);
    EXPECT_EQ(12, time->GetColumnSize());

    AutoPtr<SqlTypeMetadata> interval = Make(110);
    EXPECT_TRUE(Raises<BadPrecisionException>([&] { interval->SetPrecision(10); }, "MaxPrecisionExceeded", {"10", "9"}));
    EXPECT_TRUE(Raises<BadPrecisionException>([&] { interval->SetPrecision(-2); }, "PrecLessThanZero", {}));
    EXPECT_EQ(6, interval->GetPrecision());

    interval->SetIntervalPrecision(10);
    EXPECT_TRUE(Raises<BadPrecisionException>([&] { interval->CheckValidity(); }, "MaxPrecisionExceeded", {"10", "9"}));
    interval->SetIntervalPrecision(-1);
    EXPECT_TRUE(Raises<BadPrecisionException>([&] { interval->CheckValidity(); }, "PrecLessThanZero", {}));
    interval->SetIntervalPrecision(9);
    EXPECT_NO_THROW(interval->CheckValidity());

    // Other types store any precision.
    AutoPtr<SqlTypeMetadata> text = Make(12);
    text->SetPrecision(-5);
    EXPECT_EQ(-5, text->GetPrecision());
}

TEST_F(SqlTypeMetadataTest, ExactNumericSizes)
{
    AutoPtr<SqlTypeMetadata> decimal = Make(3);
    decimal->SetPrecision(10);
    decimal->SetScale(2);
    EXPECT_EQ(10, decimal->GetColumnSize());
    EXPECT_EQ(136, decimal->GetDisplaySize());
    EXPECT_EQ(136, decimal->GetOctetLength());

    AutoPtr<SqlTypeMetadata> userDecimal = Make(3);
    userDecimal->SetUserDataType(1);
    userDecimal->SetPrecision(10);
    userDecimal->SetScale(2);
    EXPECT_EQ(12, userDecimal->GetDisplaySize());
    EXPECT_EQ(12, userDecimal->GetOctetLength());

    AutoPtr<SqlTypeMetadata> numeric = Make(2);
    numeric->SetPrecision(5);
    numeric->SetScale(5);
    // Without a flags source the leading zero is not counted.
    EXPECT_EQ(7, numeric->GetDisplaySize());
    KeepLeadingZero flags;
    m_factory.AssociateConversionFlagsSource(&flags);
    EXPECT_EQ(&flags, numeric->GetConversionFlagsSource());
    EXPECT_EQ(8, numeric->GetDisplaySize());
    numeric->SetScale(4);
    EXPECT_EQ(7, numeric->GetDisplaySize());

    EXPECT_TRUE(Raises<BadPrecisionException>([&] { numeric->SetPrecision(-1); }, "PrecLessThanZero", {}));
    numeric->SetScale(-1);
    EXPECT_TRUE(Raises<BadScaleException>([&] { numeric->CheckValidity(); }, "ScaleLessThanZero", {}));
    // Both derive from the support exception.
    EXPECT_THROW(numeric->CheckValidity(), SupportException);
}

TEST_F(SqlTypeMetadataTest, RetypingKeepsWhatTheCodeKeeps)
{
    AutoPtr<SqlTypeMetadata> wide = Make(-9);
    wide->SetLength(100);
    m_factory.SetStandardTypeDefaults(-9, *wide);
    EXPECT_EQ(100u, wide->GetLength());

    AutoPtr<SqlTypeMetadata> narrow = Make(12);
    narrow->SetLength(100);
    narrow->SetScale(3);
    m_factory.SetStandardTypeDefaults(12, *narrow);
    EXPECT_EQ(1u, narrow->GetLength());
    EXPECT_EQ(3, narrow->GetScale());

    AutoPtr<SqlTypeMetadata> stamp = Make(93);
    stamp->SetLength(12);
    stamp->SetPrecision(2);
    m_factory.SetStandardTypeDefaults(93, *stamp);
    EXPECT_EQ(12u, stamp->GetLength());
    EXPECT_EQ(6, stamp->GetPrecision());

    AutoPtr<SqlTypeMetadata> numeric = Make(2);
    numeric->SetPrecision(10);
    numeric->SetScale(2);
    m_factory.SetTypeDefaults(2, *numeric);
    EXPECT_EQ(38, numeric->GetPrecision());
    EXPECT_EQ(0, numeric->GetScale());

    // A description re-typed to TINYINT takes the default signedness: unsigned.
    AutoPtr<SqlTypeMetadata> retyped = Make(12, false);
    retyped->SetBufferOwnership(TDW_BUFFER_ATTACHED);
    m_factory.SetTypeDefaults(-6, *retyped);
    EXPECT_EQ(TDW_SQL_UTINYINT, retyped->GetTDWType());
    EXPECT_EQ(TDW_BUFFER_OWNED, retyped->GetBufferOwnership());
    m_factory.SetTypeDefaults(-1, *retyped);
    EXPECT_EQ(TDW_BUFFER_OWNED, retyped->GetBufferOwnership());
    EXPECT_EQ("CL", Flags(*retyped));
}

TEST_F(SqlTypeMetadataTest, UnknownCodesAreRefused)
{
    for (std::int16_t code : {13, 0x7FFF, -29, 114})
    {
        SCOPED_TRACE(code);
        EXPECT_TRUE(Raises<SupportException>(
            [&] { Make(code); }, "SQLTypeNotSupported", {"UNKNOWN", std::to_string(code)}));
    }
}

TEST_F(SqlTypeMetadataTest, SignChangesGoThroughTheHook)
{
    HookedFactory factory(&m_utils);
    AutoPtr<SqlTypeMetadata> md = factory.CreateNewSqlTypeMetadata(4, false);
    md->SetIsUnsigned(false);
    EXPECT_EQ(0, factory.m_signCalls);
    md->SetIsUnsigned(true);
    EXPECT_EQ(1, factory.m_signCalls);
    EXPECT_EQ(TDW_SQL_UINTEGER, md->GetTDWType());
    EXPECT_EQ("UINTEGER", Utf8(md->GetLocalTypeName()));
    EXPECT_EQ(10, md->GetDisplaySize());

    AutoPtr<SqlTypeMetadata> bigint = factory.CreateNewSqlTypeMetadata(-5, false);
    bigint->SetIsUnsigned(true);
    EXPECT_EQ(TDW_SQL_UBIGINT, bigint->GetTDWType());
    EXPECT_EQ(20, bigint->GetPrecision());
    EXPECT_EQ(20, bigint->GetColumnSize());

    // Other types only record the flag.
    AutoPtr<SqlTypeMetadata> text = factory.CreateNewSqlTypeMetadata(12);
    text->SetIsUnsigned(false);
    EXPECT_FALSE(text->IsUnsigned());
    EXPECT_EQ(TDW_SQL_VARCHAR, text->GetTDWType());

    AutoPtr<SqlTypeMetadata> custom = factory.CreateNewSqlTypeMetadata(1000);
    EXPECT_EQ(TDW_SQL_CUSTOM, custom->GetTDWType());
    EXPECT_EQ(&factory, &custom->GetFactory());
}

TEST_F(SqlTypeMetadataTest, CloneCopiesEveryField)
{
    AutoPtr<SqlTypeMetadata> md = Make(3);
    md->SetPrecision(20);
    md->SetScale(4);
    md->SetTypeName(orvex_wstring("MONEY"));
    md->SetUserDataType(7);
    AutoPtr<SqlTypeMetadata> copy = md->Clone();
    md->SetTypeName(orvex_wstring("changed"));
    EXPECT_EQ("MONEY", Utf8(copy->GetTypeName()));
    EXPECT_EQ(20, copy->GetPrecision());
    EXPECT_EQ(4, copy->GetScale());
    EXPECT_EQ(7, copy->GetUserDataType());
    EXPECT_EQ(md->GetOctetLength(), copy->GetOctetLength());
    EXPECT_EQ("E", Flags(*copy));
}

TEST_F(SqlTypeMetadataTest, AlignmentByCode)
{
    // code, alignment
    const std::vector<std::vector<int>> cases = {{5, 2}, {9, 2}, {91, 2}, {2, 4}, {3, 4},  {4, 4},   {6, 4},
                                                 {7, 4}, {8, 4}, {10, 4}, {93, 4}, {101, 4}, {113, 4}, {-11, 4},
                                                 {-5, 4}, {-7, 1}, {-6, 1}, {-2, 1}, {-4, 1},  {0, 16}, {-9, 2}};
    for (const std::vector<int>& c : cases)
    {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(static_cast<std::uint32_t>(c[1]), Make(static_cast<std::int16_t>(c[0]))->GetAlignment());
    }
    AutoPtr<SqlTypeMetadata> text = Make(1);
    text->SetEncoding(ENC_UTF32_BE);
    EXPECT_EQ(4u, text->GetAlignment());
    text->SetEncoding(ENC_INVALID);
    EXPECT_THROW(text->GetAlignment(), std::runtime_error);
}

TEST_F(SqlTypeMetadataTest, NoCustomFieldsInTheBase)
{
    AutoPtr<SqlTypeMetadata> md = Make(4);
    EXPECT_TRUE(md->GetCustomFields().empty());
    EXPECT_TRUE(Raises<InvalidOperationException>(
        [&] { md->GetField(1); },
        "InvalidOperation",
        {"TypeMetadata::GetField", "TypedDataWrapper/TypeMetadata", "*"}));
}

TEST(SqlTypeMetadataFactoryUtilities, ProcessWideUtilitiesAreRequired)
{
    SqlTypeMetadataFactory factory(ENC_UTF8, ENC_UTF16_LE);
    EXPECT_THROW(factory.CreateNewSqlTypeMetadata(4), std::runtime_error);
    SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
    EXPECT_EQ(TDW_SQL_SINTEGER, factory.CreateNewSqlTypeMetadata(4)->GetTDWType());
    SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
}
