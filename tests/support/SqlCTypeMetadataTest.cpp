#include "Support/BadPrecisionException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include "TypedDataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Orvex::Support;
using TypedDataTest::Flags;
using TypedDataTest::Raises;

namespace
{
    // C code, type value, fixed capacity (0: not fixed), precision, scale, length, radix, flags,
    // leading precision.
    struct CRow
    {
        std::int16_t code;
        TDWType type;
        std::int32_t capacity;
        std::int16_t precision;
        std::int16_t scale;
        std::uint64_t length;
        std::int32_t radix;
        const char* flags;
        std::int32_t leadingPrecision;
    };

    const std::vector<CRow> s_defaults = {
        {1, TDW_C_CHAR, 0, 1, 0, 1, 0, "C", 0},
        {-8, TDW_C_WCHAR, 0, 0, 0, 0, 0, "W", 0},
        {-2, TDW_C_BINARY, 0, 1, 0, 1, 0, "B", 0},
        {-7, TDW_C_BIT, 1, 0, 0, 0, 0, "", 0},
        {2, TDW_C_NUMERIC, 19, 38, 0, 38, 10, "E", 0},
        {-26, TDW_C_STINYINT, 1, 0, 0, 0, 0, "I", 0},
        {-6, TDW_C_STINYINT, 1, 0, 0, 0, 0, "I", 0},
        {-28, TDW_C_UTINYINT, 1, 0, 0, 0, 0, "I", 0},
        {-15, TDW_C_SSHORT, 2, 0, 0, 0, 0, "I", 0},
        {5, TDW_C_SSHORT, 2, 0, 0, 0, 0, "I", 0},
        {-17, TDW_C_USHORT, 2, 0, 0, 0, 0, "I", 0},
        {-16, TDW_C_SLONG, 4, 0, 0, 0, 0, "I", 0},
        {4, TDW_C_SLONG, 4, 0, 0, 0, 0, "I", 0},
        {-18, TDW_C_ULONG, 4, 0, 0, 0, 0, "I", 0},
        {-25, TDW_C_SBIGINT, 8, 0, 0, 0, 0, "I", 0},
        {-27, TDW_C_UBIGINT, 8, 0, 0, 0, 0, "I", 0},
        {7, TDW_C_FLOAT, 4, 24, 0, 24, 2, "A", 0},
        {8, TDW_C_DOUBLE, 8, 53, 0, 53, 2, "A", 0},
        {91, TDW_C_TYPE_DATE, 6, 0, 0, 0, 0, "D", 0},
        {9, TDW_C_TYPE_DATE, 6, 0, 0, 0, 0, "D", 0},
        {92, TDW_C_TYPE_TIME, 6, 0, 0, 0, 0, "DT", 0},
        {10, TDW_C_TYPE_TIME, 6, 0, 0, 0, 0, "DT", 0},
        {93, TDW_C_TYPE_TIMESTAMP, 16, 6, 6, 0, 0, "DT", 0},
        {11, TDW_C_TYPE_TIMESTAMP, 16, 6, 6, 0, 0, "DT", 0},
        {101, TDW_C_INTERVAL_YEAR, 28, 0, 0, 0, 0, "V", 2},
        {102, TDW_C_INTERVAL_MONTH, 28, 0, 0, 0, 0, "V", 2},
        {103, TDW_C_INTERVAL_DAY, 28, 0, 0, 0, 0, "V", 2},
        {104, TDW_C_INTERVAL_HOUR, 28, 0, 0, 0, 0, "V", 2},
        {105, TDW_C_INTERVAL_MINUTE, 28, 0, 0, 0, 0, "V", 2},
        {106, TDW_C_INTERVAL_SECOND, 28, 6, 6, 0, 0, "V", 2},
        {107, TDW_C_INTERVAL_YEAR_TO_MONTH, 28, 0, 0, 0, 0, "V", 2},
        {108, TDW_C_INTERVAL_DAY_TO_HOUR, 28, 0, 0, 0, 0, "V", 2},
        {109, TDW_C_INTERVAL_DAY_TO_MINUTE, 28, 0, 0, 0, 0, "V", 2},
        {110, TDW_C_INTERVAL_DAY_TO_SECOND, 28, 6, 6, 0, 0, "V", 2},
        {111, TDW_C_INTERVAL_HOUR_TO_MINUTE, 28, 0, 0, 0, 0, "V", 2},
        {112, TDW_C_INTERVAL_HOUR_TO_SECOND, 28, 6, 6, 0, 0, "V", 2},
        {113, TDW_C_INTERVAL_MINUTE_TO_SECOND, 28, 6, 6, 0, 0, "V", 2},
        {-11, TDW_C_GUID, 16, 16, 0, 16, 0, "", 0},
        {99, TDW_C_DEFAULT, 0, 0, 0, 0, 0, "", 0},
    };

    class CustomCUtilities : public SqlCDataTypeUtilities
    {
    public:
        bool IsSupportedCustomType(std::int16_t in_cType) const override { return 16400 == in_cType; }
    };

    class CustomCFactory : public SqlCTypeMetadataFactory
    {
    public:
        explicit CustomCFactory(SqlCDataTypeUtilities* in_utils) : SqlCTypeMetadataFactory(in_utils) {}

        AutoPtr<SqlCTypeMetadata> CreateNewCustomSqlCTypeMetadata(std::int16_t in_cType) override
        {
            AutoPtr<SqlCTypeMetadata> metadata(new SqlCTypeMetadata(in_cType));
            metadata->SetTDWType(TDW_C_CUSTOM);
            return metadata;
        }
    };

    class SqlCTypeMetadataTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_savedManagerEncoding = orvex_wstring::s_driverManagerEncoding;
            orvex_wstring::s_driverManagerEncoding = ENC_UTF32_LE;
            m_factory.SetCCharEncoding(ENC_LATIN1);
        }
        void TearDown() override { orvex_wstring::s_driverManagerEncoding = m_savedManagerEncoding; }

        SqlCDataTypeUtilities m_utils;
        SqlCTypeMetadataFactory m_factory{&m_utils};
        EncodingType m_savedManagerEncoding = ENC_INVALID;
    };
}

TEST_F(SqlCTypeMetadataTest, StandardDefaultsOfEveryCode)
{
    for (const CRow& row : s_defaults)
    {
        SCOPED_TRACE(row.code);
        AutoPtr<SqlCTypeMetadata> md = m_factory.CreateNewSqlCTypeMetadata(row.code);
        EXPECT_EQ(row.code, md->GetCType());
        EXPECT_EQ(row.type, md->GetTDWType());
        EXPECT_EQ(0 != row.capacity, md->IsFixedLength());
        EXPECT_EQ(row.capacity, md->GetFixedCapacity());
        EXPECT_EQ(row.precision, md->GetPrecision());
        EXPECT_EQ(row.scale, md->GetScale());
        EXPECT_EQ(row.length, md->GetLength());
        EXPECT_EQ(row.radix, md->GetNumPrecRadix());
        EXPECT_EQ(row.flags, Flags(*md));
        EXPECT_EQ(row.leadingPrecision, md->GetIntervalPrecision());
        // Only SQL_C_CHAR takes the factory's encoding.
        EXPECT_EQ((1 == row.code) ? ENC_LATIN1 : ENC_UTF32_LE, md->GetEncoding());
        EXPECT_EQ(0, md->GetOctetLength());
    }
}

TEST_F(SqlCTypeMetadataTest, CapacityIsFixedOrTheBufferLength)
{
    AutoPtr<SqlCTypeMetadata> text = m_factory.CreateNewSqlCTypeMetadata(1);
    text->SetOctetLength(100);
    EXPECT_EQ(100, text->GetCapacity());
    text->SetFixedCapacity(8);
    EXPECT_EQ(8, text->GetCapacity());

    AutoPtr<SqlCTypeMetadata> stamp = m_factory.CreateNewSqlCTypeMetadata(93);
    stamp->SetOctetLength(3);
    EXPECT_EQ(16, stamp->GetCapacity());
}

TEST_F(SqlCTypeMetadataTest, ResetRestoresTheDefaults)
{
    AutoPtr<SqlCTypeMetadata> md = m_factory.CreateNewSqlCTypeMetadata(2);
    md->SetPrecision(10);
    md->SetScale(3);
    md->SetIsLOBType(true);
    md->SetOctetLength(40);
    m_factory.ResetTypeDefaults(*md);
    EXPECT_EQ(38, md->GetPrecision());
    EXPECT_EQ(0, md->GetScale());
    EXPECT_EQ("E", Flags(*md));
    // The buffer length belongs to the description's owner.
    EXPECT_EQ(40, md->GetOctetLength());
}

TEST_F(SqlCTypeMetadataTest, UnknownAndCustomCodes)
{
    for (std::int16_t code : {17, 0, 16384})
    {
        SCOPED_TRACE(code);
        EXPECT_TRUE(Raises<InvalidArgumentException>(
            [&] { m_factory.CreateNewSqlCTypeMetadata(code); },
            "InvalidArgumentParam",
            {"io_typeMetadata", "TypedDataWrapper/SqlCTypeMetadataFactory", "*"}));
    }

    CustomCUtilities customUtils;
    SqlCTypeMetadataFactory plain(&customUtils);
    EXPECT_FALSE(plain.ShouldCallCreateNewCustomSqlCTypeMetadata(16384));
    EXPECT_TRUE(plain.ShouldCallCreateNewCustomSqlCTypeMetadata(16400));
    EXPECT_TRUE(Raises<InvalidOperationException>(
        [&] { plain.CreateNewSqlCTypeMetadata(16400); },
        "InvalidOperation",
        {"SqlCTypeMetadataFactory::CreateNewCustomSqlCTypeMetadata", "TypedDataWrapper/SqlCTypeMetadataFactory",
         "*"}));

    CustomCFactory custom(&customUtils);
    EXPECT_EQ(TDW_C_CUSTOM, custom.CreateNewSqlCTypeMetadata(16400)->GetTDWType());
}

TEST_F(SqlCTypeMetadataTest, NumericPrecisionMustNotBeNegative)
{
    AutoPtr<SqlCTypeMetadata> numeric = m_factory.CreateNewSqlCTypeMetadata(2);
    numeric->SetPrecision(-1);
    EXPECT_TRUE(Raises<BadPrecisionException>([&] { numeric->CheckValidity(); }, "PrecLessThanZero", {}));
    AutoPtr<SqlCTypeMetadata> stamp = m_factory.CreateNewSqlCTypeMetadata(93);
    stamp->SetPrecision(-1);
    EXPECT_NO_THROW(stamp->CheckValidity());
}

TEST(SqlCTypeMetadataFactoryUtilities, ProcessWideUtilitiesAreRequiredForEveryCode)
{
    SqlCTypeMetadataFactory factory;
    EXPECT_EQ(orvex_wstring::s_appCharEncoding, factory.GetCCharEncoding());
    EXPECT_THROW(factory.CreateNewSqlCTypeMetadata(1), std::runtime_error);
    SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(new SqlCDataTypeUtilities());
    EXPECT_EQ(TDW_C_CHAR, factory.CreateNewSqlCTypeMetadata(1)->GetTDWType());
    SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
}
