#include "Support/ErrorException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/CToSqlConverterCells.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlToCConverterCells.h"
#include "Support/TypedDataWrapper/SqlToSqlConverterCells.h"
#include "Support/TypedDataWrapper/TDWTypePairSet.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include "ConversionTestSupport.h"
#include "TypedDataTestSupport.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvex::Support;
using ConversionTest::ConversionFixture;
using ConversionTest::RecordingWarningListener;
using ConversionTest::SqlValue;
using TypedDataTest::Raises;

namespace
{
    // What a table builder was called for: the cell, the types of the descriptions it got and
    // the flags source.
    struct Call
    {
        TDWType cellSource;
        TDWType cellTarget;
        TDWType source;
        TDWType target;
        IConversionFlagsSource* flags;
    };

    std::vector<Call> g_calls;
    // What the stub converters return (a clone); null for success.
    const ConversionResult* g_result = nullptr;

    template <class Interface, class Source, class Target>
    class StubConverter : public Interface
    {
    public:
        AutoPtr<ConversionResult> Convert(Source&, Target&) override
        {
            return (nullptr == g_result) ? AutoPtr<ConversionResult>() : g_result->Clone();
        }
    };

    // Cell builders that record their calls, one family per direction.
    template <class Interface, class SourceMeta, class TargetMeta, class Source, class Target>
    struct Recorder
    {
        template <TDWType S, TDWType T>
        struct Cell
        {
            static AutoPtr<Interface> Builder(
                const SourceMeta& in_source,
                const TargetMeta& in_target,
                IConversionFlagsSource* in_flags)
            {
                g_calls.push_back({S, T, in_source.GetTDWType(), in_target.GetTDWType(), in_flags});
                return AutoPtr<Interface>(new StubConverter<Interface, Source, Target>());
            }
        };
    };
    typedef Recorder<ISqlToCConverter, SqlTypeMetadata, SqlCTypeMetadata, SqlData, SqlCData> SqlToCRecorder;
    typedef Recorder<ICToSqlConverter, SqlCTypeMetadata, SqlTypeMetadata, SqlCData, SqlData> CToSqlRecorder;
    typedef Recorder<ISqlToSqlConverter, SqlTypeMetadata, SqlTypeMetadata, SqlData, SqlData> SqlToSqlRecorder;

    // The default C type of each kind of SQL type.
    struct DefaultRow
    {
        std::int16_t code;
        bool isUnsigned;
        TDWType sqlType;
        TDWType cType;
    };
    constexpr DefaultRow s_defaults[] = {
        {SQL_CHAR, false, TDW_SQL_CHAR, TDW_C_CHAR},
        {SQL_WVARCHAR, false, TDW_SQL_WVARCHAR, TDW_C_WCHAR},
        {SQL_BIT, false, TDW_SQL_BIT, TDW_C_BIT},
        {SQL_LONGVARBINARY, false, TDW_SQL_LONGVARBINARY, TDW_C_BINARY},
        {SQL_DECIMAL, false, TDW_SQL_DECIMAL, TDW_C_CHAR},
        {SQL_TINYINT, false, TDW_SQL_STINYINT, TDW_C_STINYINT},
        {SQL_TINYINT, true, TDW_SQL_UTINYINT, TDW_C_UTINYINT},
        {SQL_SMALLINT, true, TDW_SQL_USMALLINT, TDW_C_USHORT},
        {SQL_INTEGER, false, TDW_SQL_SINTEGER, TDW_C_SLONG},
        {SQL_INTEGER, true, TDW_SQL_UINTEGER, TDW_C_ULONG},
        {SQL_BIGINT, false, TDW_SQL_SBIGINT, TDW_C_SBIGINT},
        {SQL_REAL, false, TDW_SQL_REAL, TDW_C_FLOAT},
        {SQL_FLOAT, false, TDW_SQL_FLOAT, TDW_C_DOUBLE},
        {SQL_TYPE_DATE, false, TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE},
        {SQL_TYPE_TIMESTAMP, false, TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP},
        {SQL_INTERVAL_DAY_TO_SECOND, false, TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND},
        {SQL_INTERVAL_YEAR, false, TDW_SQL_INTERVAL_YEAR, TDW_C_INTERVAL_YEAR},
        {SQL_GUID, false, TDW_SQL_GUID, TDW_C_GUID},
    };

    struct TestSqlToCCells
    {
        static constexpr TDWTypePairSet CELLS = [] {
            TDWTypePairSet cells;
            for (const DefaultRow& row : s_defaults)
            {
                cells.Add(row.sqlType, row.cType);
            }
            return cells.Add({TDW_SQL_VARCHAR}, {TDW_C_SLONG, TDW_C_DOUBLE});
        }();
    };
    struct TestCToSqlCells
    {
        static constexpr TDWTypePairSet CELLS = [] {
            TDWTypePairSet cells;
            for (const DefaultRow& row : s_defaults)
            {
                cells.Add(row.cType, row.sqlType);
            }
            return cells;
        }();
    };
    struct TestSqlToSqlCells
    {
        static constexpr TDWTypePairSet CELLS = TDWTypePairSet().Add(TDW_SQL_SINTEGER, TDW_SQL_SBIGINT);
    };

    // A factory over the test cells.
    class TestTablesFactory : public SqlConverterFactory
    {
    public:
        TestTablesFactory()
            : SqlConverterFactory(TableFillers{
                  [](IConversionFlagsSource*, SqlToCConverterTable& io_table) {
                      FillConverterTable<TestSqlToCCells, SqlToCRecorder::Cell>(io_table);
                  },
                  [](IConversionFlagsSource*, SqlToSqlConverterTable& io_table) {
                      FillConverterTable<TestSqlToSqlCells, SqlToSqlRecorder::Cell>(io_table);
                  },
                  [](IConversionFlagsSource*, CToSqlConverterTable& io_table) {
                      FillConverterTable<TestCToSqlCells, CToSqlRecorder::Cell>(io_table);
                  }})
        {
        }
    };

    // A factory whose hooks answer every pair.
    class HookFactory : public SqlConverterFactory
    {
    public:
        int m_asked = 0;

        AutoPtr<ISqlToCConverter> CreateNewCustomSqlToCConverter(SqlData&, SqlCData&, IWarningListener*) override
        {
            ++m_asked;
            return AutoPtr<ISqlToCConverter>(new StubConverter<ISqlToCConverter, SqlData, SqlCData>());
        }
        AutoPtr<ICToSqlConverter> CreateNewCustomCToSqlConverter(SqlCData&, SqlData&, IWarningListener*) override
        {
            ++m_asked;
            return AutoPtr<ICToSqlConverter>(new StubConverter<ICToSqlConverter, SqlCData, SqlData>());
        }
        AutoPtr<ISqlToSqlConverter> CreateNewCustomSqlToSqlConverter(SqlData&, SqlData&, IWarningListener*) override
        {
            ++m_asked;
            return AutoPtr<ISqlToSqlConverter>(new StubConverter<ISqlToSqlConverter, SqlData, SqlData>());
        }
    };

    // A holder without a description.
    class BareSqlData : public SqlData
    {
    public:
        BareSqlData() : SqlData(nullptr) {}
        unsigned char* GetBuffer() override { return nullptr; }
    };

    class NoFlags : public IConversionFlagsSource
    {
    public:
        bool ShouldNumericToStringKeepLeadingZero() override { return false; }
        bool ShouldNumericToStringTruncateZero() override { return false; }
        bool IsPaddingIntervalLeadingField() override { return false; }
        bool IsKeepTimestampZeroFraction() override { return false; }
        bool IsKeepTimeZeroFraction() override { return false; }
    };

    template <class Table, class Cells>
    void ExpectTableHoldsExactly(const Table& in_table, const Cells& in_cells, const char* in_name)
    {
        std::size_t filled = 0;
        for (int s = 0; s < TDW_TYPE_COUNT; ++s)
        {
            for (int t = 0; t < TDW_TYPE_COUNT; ++t)
            {
                const bool listed = in_cells.Contains(static_cast<TDWType>(s), static_cast<TDWType>(t));
                EXPECT_EQ(listed, nullptr != in_table[s][t]) << in_name << " [" << s << "][" << t << "]";
                filled += (nullptr != in_table[s][t]) ? 1 : 0;
            }
        }
        EXPECT_EQ(in_cells.Count(), filled) << in_name;
    }

    std::string AssertionText(const std::function<void()>& in_call)
    {
        try
        {
            in_call();
        }
        catch (const std::runtime_error& e)
        {
            return e.what();
        }
        return "nothing raised";
    }

}

namespace
{
    class SqlConverterFactoryTest : public ConversionFixture
    {
    protected:
        void SetUp() override
        {
            ConversionFixture::SetUp();
            g_calls.clear();
            g_result = nullptr;
        }
    };
}

TEST_F(SqlConverterFactoryTest, TableFillingWritesExactlyTheListedCells)
{
    constexpr TDWTypePairSet cells = [] {
        TDWTypePairSet c;
        c.Add(TDW_SQL_SINTEGER, TDW_C_SLONG).AddRange({TDW_SQL_VARCHAR, TDW_SQL_CHAR}, TDW_C_CHAR, TDW_C_GUID);
        c.Add({TDW_SQL_GUID}, {TDW_C_CHAR, TDW_C_GUID}).Remove(TDW_SQL_CHAR, TDW_C_LONG);
        return c;
    }();
    static_assert(cells.Count() == 1 + 35 + 34 + 2, "listed pairs");
    static_assert(cells.Contains(TDW_SQL_VARCHAR, TDW_C_LONG) && !cells.Contains(TDW_SQL_CHAR, TDW_C_LONG), "");
    static_assert(!cells.Contains(TDW_SQL_VARCHAR, TDW_C_DEFAULT) && !cells.Contains(TDW_SQL_GUID, TDW_C_SLONG), "");
    static_assert(cells.Intersects(TDWTypePairSet().Add(TDW_SQL_GUID, TDW_C_GUID)), "");
    static_assert(!cells.Intersects(TDWTypePairSet().Add(TDW_SQL_GUID, TDW_C_SLONG)), "");
    EXPECT_FALSE(cells.Contains(static_cast<TDWType>(-1), TDW_C_CHAR));
    EXPECT_FALSE(cells.Contains(TDW_SQL_CHAR, TDW_TYPE_COUNT));

    SqlToCConverterTable table{};
    FillConverterTable<TestSqlToCCells, SqlToCRecorder::Cell>(table);
    ExpectTableHoldsExactly(table, TestSqlToCCells::CELLS, "test cells");

    // Each cell holds the builder instantiated for its own pair.
    SqlValue varchar = MakeSql(SQL_VARCHAR);
    SqlCTypeMetadata* const cDouble = m_cMetadataFactory.CreateNewSqlCTypeMetadata(SQL_C_DOUBLE).Detach();
    AutoPtr<SqlCTypeMetadata> owner(cDouble);
    ASSERT_TRUE(table[TDW_SQL_VARCHAR][TDW_C_DOUBLE](*varchar.metadata, *cDouble, nullptr));
    ASSERT_EQ(1u, g_calls.size());
    EXPECT_EQ(TDW_SQL_VARCHAR, g_calls[0].cellSource);
    EXPECT_EQ(TDW_C_DOUBLE, g_calls[0].cellTarget);
}

TEST(SqlConverterFactoryTables, StandardTablesHoldExactlyTheCellLists)
{
    SqlConverterFactory factory;
    ExpectTableHoldsExactly(factory.GetSqlToCTable(), SqlToCConverterCells::CELLS, "SQL to C");
    ExpectTableHoldsExactly(factory.GetSqlToSqlTable(), SqlToSqlConverterCells::CELLS, "SQL to SQL");
    ExpectTableHoldsExactly(factory.GetCToSqlTable(), CToSqlConverterCells::CELLS, "C to SQL");

    // A pair converts when any table has its cell.
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        for (int t = 0; t < TDW_TYPE_COUNT; ++t)
        {
            const TDWType source = static_cast<TDWType>(s);
            const TDWType target = static_cast<TDWType>(t);
            EXPECT_EQ(SqlToCConverterCells::CELLS.Contains(source, target) ||
                    SqlToSqlConverterCells::CELLS.Contains(source, target) ||
                    CToSqlConverterCells::CELLS.Contains(source, target),
                factory.CanConvert(source, target))
                << s << " to " << t;
        }
    }
    EXPECT_FALSE(factory.CanConvert(TDW_SQL_GUID, TDW_C_SLONG));
    EXPECT_FALSE(factory.CanConvert(static_cast<TDWType>(-1), TDW_C_CHAR));
    EXPECT_FALSE(factory.CanConvert(TDW_SQL_CHAR, TDW_TYPE_COUNT));

    // The base hooks decline.
    EXPECT_FALSE(factory.CanConvertCustomCTypeToSql(SQL_DRIVER_C_TYPE_BASE, TDW_SQL_CHAR));
    EXPECT_FALSE(factory.CanConvertSqlToCustomCType(TDW_SQL_CHAR, SQL_DRIVER_C_TYPE_BASE));
}

TEST_F(SqlConverterFactoryTest, CanConvertReadsEveryDirection)
{
    TestTablesFactory factory;
    EXPECT_TRUE(factory.CanConvert(TDW_SQL_VARCHAR, TDW_C_SLONG));
    EXPECT_TRUE(factory.CanConvert(TDW_C_SLONG, TDW_SQL_SINTEGER));
    EXPECT_TRUE(factory.CanConvert(TDW_SQL_SINTEGER, TDW_SQL_SBIGINT));
    EXPECT_FALSE(factory.CanConvert(TDW_SQL_SBIGINT, TDW_SQL_SINTEGER));
    EXPECT_FALSE(factory.CanConvert(TDW_SQL_VARCHAR, TDW_C_FLOAT));
}

TEST_F(SqlConverterFactoryTest, UnsupportedPairsNameBothTypes)
{
    SqlConverterFactory factory;
    SqlValue binary = MakeSql(SQL_BINARY);
    SqlValue integer = MakeSql(SQL_INTEGER);
    SqlCData slong(m_cMetadataFactory, SQL_C_SLONG);
    SqlCData cDefault(m_cMetadataFactory, SQL_C_DEFAULT);
    SqlCData cDate(m_cMetadataFactory, SQL_C_TYPE_DATE);

    const char* key = "DataConvAlgorithmNotSupported";
    EXPECT_TRUE(Raises<InvalidTypeConversionException>(
        [&] { factory.CreateNewSqlToCConverter(*binary.data, slong, &m_listener); }, key,
        {"SQL_BINARY", "SQL_C_SLONG"}));
    // DEFAULT resolves to the SQL type's default C type.
    EXPECT_NE(nullptr, factory.CreateNewSqlToCConverter(*integer.data, cDefault, &m_listener).Get());
    EXPECT_TRUE(Raises<InvalidTypeConversionException>(
        [&] { factory.CreateNewCToSqlConverter(cDate, *integer.data, &m_listener); }, key,
        {"SQL_C_TYPE_DATE", "SQL_INTEGER"}));
    EXPECT_TRUE(Raises<InvalidTypeConversionException>(
        [&] { factory.CreateNewSqlToSqlConverter(*binary.data, *integer.data, &m_listener); }, key,
        {"SQL_BINARY", "SQL_INTEGER"}));
    try
    {
        factory.CreateNewSqlToCConverter(*binary.data, slong, &m_listener);
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(std::string("HY000"), SQLState(e.GetStateKey()).c_str());
    }
    EXPECT_TRUE(m_listener.m_posts.empty());
}

TEST_F(SqlConverterFactoryTest, DefaultCTypeChoosesTheCellButTheBuilderSeesDefault)
{
    TestTablesFactory factory;
    for (const DefaultRow& row : s_defaults)
    {
        SCOPED_TRACE(row.sqlType);
        SqlValue value = MakeSql(row.code, row.isUnsigned);
        ASSERT_EQ(row.sqlType, value.metadata->GetTDWType());
        SqlCData cDefault(m_cMetadataFactory, SQL_C_DEFAULT);
        g_calls.clear();

        ASSERT_TRUE(factory.CreateNewSqlToCConverter(*value.data, cDefault, &m_listener));
        ASSERT_EQ(1u, g_calls.size());
        EXPECT_EQ(row.sqlType, g_calls[0].cellSource);
        EXPECT_EQ(row.cType, g_calls[0].cellTarget);
        EXPECT_EQ(row.sqlType, g_calls[0].source);
        EXPECT_EQ(TDW_C_DEFAULT, g_calls[0].target);

        // The other way the target's SQL type resolves a DEFAULT source.
        ASSERT_TRUE(factory.CreateNewCToSqlConverter(cDefault, *value.data, &m_listener));
        ASSERT_EQ(2u, g_calls.size());
        EXPECT_EQ(row.cType, g_calls[1].cellSource);
        EXPECT_EQ(row.sqlType, g_calls[1].cellTarget);
        EXPECT_EQ(TDW_C_DEFAULT, g_calls[1].source);
    }
}

TEST_F(SqlConverterFactoryTest, BuildersGetTheFlagsSourceAssociatedWhenTheyRun)
{
    TestTablesFactory factory;
    SqlValue integer = MakeSql(SQL_INTEGER);
    SqlValue bigint = MakeSql(SQL_BIGINT);
    SqlCData slong(m_cMetadataFactory, SQL_C_SLONG);

    EXPECT_EQ(nullptr, factory.GetConversionFlagsSource());
    factory.CreateNewSqlToCConverter(*integer.data, slong, &m_listener);
    NoFlags flags;
    factory.AssociateConversionFlagsSource(flags);
    factory.CreateNewCToSqlConverter(slong, *integer.data, &m_listener);
    factory.CreateNewSqlToSqlConverter(*integer.data, *bigint.data, &m_listener);
    factory.AssociateConversionFlagsSource(nullptr);
    factory.CreateNewSqlToCConverter(*integer.data, slong, &m_listener);

    ASSERT_EQ(4u, g_calls.size());
    EXPECT_EQ(nullptr, g_calls[0].flags);
    EXPECT_EQ(&flags, g_calls[1].flags);
    EXPECT_EQ(&flags, g_calls[2].flags);
    EXPECT_EQ(TDW_SQL_SINTEGER, g_calls[2].cellSource);
    EXPECT_EQ(TDW_SQL_SBIGINT, g_calls[2].cellTarget);
    EXPECT_EQ(nullptr, g_calls[3].flags);

    // The converters the tables give are the builders' own.
    EXPECT_TRUE(Raises<InvalidTypeConversionException>(
        [&] { factory.CreateNewSqlToSqlConverter(*bigint.data, *integer.data, &m_listener); },
        "DataConvAlgorithmNotSupported", {"SQL_BIGINT", "SQL_INTEGER"}));
}

TEST_F(SqlConverterFactoryTest, TypeConversionInfoFallsBackToTheProcessWideDefault)
{
    SqlConverterFactory factory;
    EXPECT_EQ(&TypeConversionInfo::s_instance, &factory.GetTypeConversionInfo());
    TypeConversionInfo own(nullptr, nullptr, &factory);
    factory.AssociateTypeConversionInfo(own);
    EXPECT_EQ(&own, &factory.GetTypeConversionInfo());
    factory.AssociateTypeConversionInfo(nullptr);
    EXPECT_EQ(&TypeConversionInfo::s_instance, &factory.GetTypeConversionInfo());
}

TEST_F(SqlConverterFactoryTest, HooksAreAskedFirstAndTheListenerBeforeThem)
{
    HookFactory hooked;
    BareSqlData bare;
    BareSqlData bareTarget;
    SqlCData slong(m_cMetadataFactory, SQL_C_SLONG);

    // The hook may serve holders without descriptions: nothing else is looked at.
    EXPECT_TRUE(hooked.CreateNewSqlToCConverter(bare, slong, &m_listener));
    EXPECT_TRUE(hooked.CreateNewCToSqlConverter(slong, bare, &m_listener));
    EXPECT_TRUE(hooked.CreateNewSqlToSqlConverter(bare, bareTarget, &m_listener));
    EXPECT_EQ(3, hooked.m_asked);

    EXPECT_NE(std::string::npos,
        AssertionText([&] { hooked.CreateNewSqlToCConverter(bare, slong, nullptr); }).find("in_warningListener"));
    EXPECT_EQ(3, hooked.m_asked);

    SqlConverterFactory plain;
    SqlValue integer = MakeSql(SQL_INTEGER);
    EXPECT_NE(std::string::npos,
        AssertionText([&] { plain.CreateNewSqlToCConverter(bare, slong, &m_listener); }).find("sourceMeta"));
    EXPECT_NE(std::string::npos,
        AssertionText([&] { plain.CreateNewSqlToSqlConverter(*integer.data, bare, &m_listener); })
            .find("targetMeta"));
}

namespace
{
    class SqlConverterFactoryShortcutTest : public SqlConverterFactoryTest
    {
    protected:
        void SetUp() override
        {
            SqlConverterFactoryTest::SetUp();
            SingletonWrapperT<SqlConverterFactory>::SetInstance(new TestTablesFactory());
        }
        void TearDown() override
        {
            SingletonWrapperT<SqlConverterFactory>::DestroyInstance();
            g_result = nullptr;
            SqlConverterFactoryTest::TearDown();
        }
    };
}

TEST_F(SqlConverterFactoryShortcutTest, WarningsArePostedAndErrorsThrown)
{
    SqlValue integer = MakeSql(SQL_INTEGER);
    SqlCData slong(m_cMetadataFactory, SQL_C_SLONG);

    slong.Convert(*integer.data, &m_listener);
    integer.data->Convert(slong, &m_listener);
    EXPECT_TRUE(m_listener.m_posts.empty());

    g_result = &ConversionResult::MAKE_STRING_TRUNCATION();
    slong.Convert(*integer.data, &m_listener);
    integer.data->Convert(slong, &m_listener);
    ASSERT_EQ(2u, m_listener.m_posts.size());
    EXPECT_EQ("01004", m_listener.m_posts[0].sqlState);
    EXPECT_EQ(0, m_listener.m_posts[0].row);
    EXPECT_EQ(0, m_listener.m_posts[0].column);

    g_result = &ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::TOO_LARGE);
    EXPECT_TRUE(Raises<ErrorException>(
        [&] { slong.Convert(*integer.data, &m_listener); }, "NumericValOutOfRange", {"Unknown", "Unknown"}));
    EXPECT_TRUE(Raises<ErrorException>(
        [&] { integer.data->Convert(slong, &m_listener); }, "NumericValOutOfRange", {"Unknown", "Unknown"}));
    EXPECT_EQ(2u, m_listener.m_posts.size());

    // A pair without a converter.
    SqlCData guid(m_cMetadataFactory, SQL_C_GUID);
    EXPECT_TRUE(Raises<InvalidTypeConversionException>(
        [&] { guid.Convert(*integer.data, &m_listener); }, "DataConvAlgorithmNotSupported",
        {"SQL_INTEGER", "SQL_C_GUID"}));
}

TEST_F(SqlConverterFactoryTest, ShortcutsNeedTheProcessWideFactory)
{
    SqlValue integer = MakeSql(SQL_INTEGER);
    SqlCData slong(m_cMetadataFactory, SQL_C_SLONG);
    EXPECT_NE(std::string::npos, AssertionText([&] { slong.Convert(*integer.data, &m_listener); }).find("s_instance"));

    // With the standard tables an unsupported pair is refused.
    SingletonWrapperT<SqlConverterFactory>::SetInstance(new SqlConverterFactory());
    SqlValue binary = MakeSql(SQL_BINARY);
    EXPECT_TRUE(Raises<InvalidTypeConversionException>(
        [&] { slong.Convert(*binary.data, &m_listener); }, "DataConvAlgorithmNotSupported",
        {"SQL_BINARY", "SQL_C_SLONG"}));
    SingletonWrapperT<SqlConverterFactory>::DestroyInstance();
}
