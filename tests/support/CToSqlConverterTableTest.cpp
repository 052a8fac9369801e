// The C-to-SQL converter table: its matrix of supported pairs row by row, the cells the filler
// writes, and the refusal of every other pair.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/ErrorException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/CToSqlConverterCells.h"
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/Conversions/QelCToSqlDefaultBuilder.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"

#include "CToSqlTestSupport.h"

namespace
{
    using namespace Orvex::Support;
    using namespace CToSqlTest;

    // An ordered set without duplicates, so its size is the number of distinct columns a row
    // supports. A type named twice, or shared by two joined groups, counts once.
    typedef std::set<int> Targets;

    // Both ends are included, and an in_first above in_last gives an empty set. The SQL types
    // between the ends must have consecutive numbers, because the loop inserts each integer in
    // between whether or not it names a type.
    Targets Range(int in_first, int in_last)
    {
        Targets targets;
        for (int t = in_first; t <= in_last; ++t)
        {
            targets.insert(t);
        }
        return targets;
    }

    // Set union. The left side is taken by value, so the group constants stay unchanged when they
    // start a sum such as CHARS + EXACT, and the copy is what gets extended and returned.
    Targets operator+(Targets in_left, const Targets& in_right)
    {
        in_left.insert(in_right.begin(), in_right.end());
        return in_left;
    }

    // The column groups of the table, by their names in the ODBC type lists.
    const Targets CHARS = {TDW_SQL_CHAR, TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR, TDW_SQL_WCHAR, TDW_SQL_WVARCHAR,
        TDW_SQL_WLONGVARCHAR};
    const Targets INTEGERS = {TDW_SQL_STINYINT, TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT, TDW_SQL_USMALLINT,
        TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, TDW_SQL_SBIGINT, TDW_SQL_UBIGINT};
    const Targets EXACT = {TDW_SQL_NUMERIC, TDW_SQL_DECIMAL};
    const Targets APPROX = {TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE};
    // Intervals of one field only, drawn from both interval families: four day-time fields plus
    // month and year. Number sources reach these and none of the compound intervals.
    const Targets SINGLE_FIELDS = {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_MINUTE,
        TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_SECOND, TDW_SQL_INTERVAL_YEAR};
    // The four single day-time fields and the six compounds built from them, ten in all. It
    // overlaps SINGLE_FIELDS, so adding both groups to one row would give fewer columns than the
    // sum of their sizes.
    const Targets DAY_TIME = {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_MINUTE,
        TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_HOUR_TO_MINUTE,
        TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_MINUTE_TO_SECOND,
        TDW_SQL_INTERVAL_SECOND};
    // Shares no type with DAY_TIME. An interval source reaches one of the two groups, never both,
    // which keeps day-time and year-month intervals from converting into each other.
    const Targets YEAR_MONTH = {TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR, TDW_SQL_INTERVAL_YEAR_TO_MONTH};

    // One block of C types that share the same supported columns. The matrix test expands it to a
    // full row of expectations for each source, covering the unsupported columns as well as the
    // supported ones.
    struct Row
    {
        std::vector<int> sources;
        Targets targets;
        // Written by hand rather than computed, so that it can disagree with the size of targets
        // when a group constant gains, loses or repeats a type.
        std::size_t count;
    };

    // The rows of the matrix with their cell counts.
    std::vector<Row> Rows()
    {
        // 6 character types, 1 bit, 2 exact, 8 integer, 3 approximate and 6 single-field interval
        // types make the 26 columns stated in the number row below.
        const Targets numberTargets = CHARS + Targets{TDW_SQL_BIT} + EXACT + INTEGERS + APPROX + SINGLE_FIELDS;
        // Each C type may stand in one row only, since the test adds up the cells source by
        // source. TDW_C_DEFAULT is listed with no targets on purpose: it still gets checked
        // against each column and must support none.
        return {
            {{TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY}, Range(TDW_SQL_CHAR, TDW_SQL_GUID), 40},
            {{TDW_C_BIT, TDW_C_NUMERIC, TDW_C_STINYINT, TDW_C_UTINYINT, TDW_C_TINYINT, TDW_C_SBIGINT,
                 TDW_C_UBIGINT, TDW_C_SSHORT, TDW_C_USHORT, TDW_C_SHORT, TDW_C_SLONG, TDW_C_ULONG, TDW_C_LONG,
                 TDW_C_FLOAT, TDW_C_DOUBLE},
                numberTargets, 26},
            {{TDW_C_TYPE_DATE}, CHARS + Targets{TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIMESTAMP}, 8},
            {{TDW_C_TYPE_TIME}, CHARS + Targets{TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP}, 8},
            {{TDW_C_TYPE_TIMESTAMP}, CHARS + Targets{TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP},
                9},
            {{TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_HOUR, TDW_C_INTERVAL_MINUTE, TDW_C_INTERVAL_SECOND},
                CHARS + EXACT + INTEGERS + DAY_TIME, 26},
            {{TDW_C_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY_TO_MINUTE, TDW_C_INTERVAL_DAY_TO_SECOND,
                 TDW_C_INTERVAL_HOUR_TO_MINUTE, TDW_C_INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_MINUTE_TO_SECOND},
                CHARS + DAY_TIME, 16},
            {{TDW_C_INTERVAL_MONTH, TDW_C_INTERVAL_YEAR}, CHARS + EXACT + INTEGERS + YEAR_MONTH, 19},
            {{TDW_C_INTERVAL_YEAR_TO_MONTH}, CHARS + YEAR_MONTH, 9},
            {{TDW_C_GUID}, CHARS + Targets{TDW_SQL_GUID}, 7},
            {{TDW_C_DEFAULT}, Targets{}, 0},
        };
    }

    // Has the signature of a builder so that its address can be stored in a converter table. The
    // filler test compares that address to tell untouched cells from overwritten ones; the empty
    // pointer it returns is not used there.
    AutoPtr<ICToSqlConverter> SentinelBuilder(const SqlCTypeMetadata&, const SqlTypeMetadata&, IConversionFlagsSource*)
    {
        return AutoPtr<ICToSqlConverter>();
    }

    // Adds nothing to the fixture; it gives these tests a suite name of their own. The metadata
    // factories and the listener that the tests use are inherited.
    class CToSqlConverterTableTest : public CToSqlFixture
    {
    };

    // The maximum target size of a built converter for a value of the given length.
    typedef std::int32_t (*LimitOf)(ICToSqlConverter&, std::int32_t);

    // The cast to a reference throws std::bad_cast when the converter does not hold the functor
    // for exactly this pair. A call therefore also proves that the builder chose the right
    // functor, and the template arguments must agree with the types the converter was built from.
    template <TDWType C, TDWType SQL>
    std::int32_t Limit(ICToSqlConverter& io_converter, std::int32_t in_sourceLength)
    {
        auto& functor = dynamic_cast<QelCToSqlConverter<CToSqlFunctor<C, SQL>>&>(io_converter).GetFunctor();
        return CToSqlMaxTargetSize(functor, in_sourceLength);
    }

    // The first value is the keep-leading-zero flag, the second the truncate-zero flag. As in
    // Limit, a converter built for another pair makes the cast throw instead of returning wrong
    // flags.
    template <TDWType C, TDWType SQL>
    std::pair<bool, bool> NumberTextFlags(ICToSqlConverter& in_converter)
    {
        const auto& functor = dynamic_cast<QelCToSqlConverter<CToSqlFunctor<C, SQL>>&>(in_converter).GetFunctor();
        return {functor.KeepLeadingZero(), functor.TruncateZero()};
    }
}

TEST_F(CToSqlConverterTableTest, MatrixHoldsTheRowsOfSupportedPairs)
{
    // Collects the sources the rows mention, so that the second half of the test can take the
    // remaining type numbers and require them to be empty.
    std::set<int> listedSources;
    std::size_t total = 0;
    for (const Row& row : Rows())
    {
        // Checked before the cells, because a wrong group constant would otherwise show up as many
        // confusing mismatches. The test stops here if the expectation itself is inconsistent.
        ASSERT_EQ(row.count, row.targets.size());
        for (int source : row.sources)
        {
            listedSources.insert(source);
            std::size_t count = 0;
            // Walks each type number, not just the expected targets, so a cell that is present but
            // should not be fails as surely as a missing one.
            for (int target = 0; target < TDW_TYPE_COUNT; ++target)
            {
                const bool expected = 0 != row.targets.count(target);
                EXPECT_EQ(expected,
                    CToSqlConverterCells::MATRIX.Contains(static_cast<TDWType>(source), static_cast<TDWType>(target)))
                    << "C " << source << " to SQL " << target;
                // Counts the expected cells, not those found in the matrix. The total below thus
                // measures the Rows table, while MATRIX.Count() measures the matrix on its own.
                count += expected ? 1 : 0;
            }
            total += count;
        }
    }
    // 3 x 40 + 15 x 26 + 8 + 8 + 9 + 4 x 26 + 6 x 16 + 2 x 19 + 9 + 7 = 789. Adding a supported
    // pair changes this sum, the count of its row and the totals in the tests below.
    EXPECT_EQ(789u, total);
    EXPECT_EQ(789u, CToSqlConverterCells::MATRIX.Count());
    // The default cells and the character cells add up to the matrix: 777 + 12 = 789. The 40
    // binary cells are not a further share, since adding them would exceed the total.
    EXPECT_EQ(777u, CToSqlConverterCells::DEFAULT_CELLS.Count());
    EXPECT_EQ(12u, CToSqlConverterCells::IDENT_CHAR_CELLS.Count());
    EXPECT_EQ(40u, CToSqlConverterCells::BINARY_CELLS.Count());

    // Every other row is empty: the rows that name no C type and the SQL types as sources.
    for (int source = 0; source < TDW_TYPE_COUNT; ++source)
    {
        // Rows already compared above are skipped, including the empty one of TDW_C_DEFAULT,
        // because it was put into the set too.
        if (0 != listedSources.count(source))
        {
            continue;
        }
        for (int target = 0; target < TDW_TYPE_COUNT; ++target)
        {
            EXPECT_FALSE(
                CToSqlConverterCells::MATRIX.Contains(static_cast<TDWType>(source), static_cast<TDWType>(target)))
                << "C " << source << " to SQL " << target;
        }
    }
}

TEST_F(CToSqlConverterTableTest, FillerWritesExactlyTheCellsOfTheMatrix)
{
    // Every cell of the matrix has its builder, and no other cell.
    const SqlConverterFactory standard;
    std::size_t filled = 0;
    for (int source = 0; source < TDW_TYPE_COUNT; ++source)
    {
        for (int target = 0; target < TDW_TYPE_COUNT; ++target)
        {
            const bool inMatrix =
                CToSqlConverterCells::MATRIX.Contains(static_cast<TDWType>(source), static_cast<TDWType>(target));
            // Compares presence in both directions: a matrix cell without a builder fails, and so
            // does a builder outside the matrix.
            EXPECT_EQ(inMatrix, nullptr != standard.GetCToSqlTable()[source][target]) << source << " to " << target;
            filled += (nullptr != standard.GetCToSqlTable()[source][target]) ? 1 : 0;
        }
    }
    // Counted from the table rather than from the matrix, so the number still means something if
    // both were to change together.
    EXPECT_EQ(789u, filled);

    // The built cells lie inside the matrix and hold the raw-byte row at least.
    for (int source = 0; source < TDW_TYPE_COUNT; ++source)
    {
        for (int target = 0; target < TDW_TYPE_COUNT; ++target)
        {
            const TDWType s = static_cast<TDWType>(source);
            const TDWType t = static_cast<TDWType>(target);
            // Together the two checks pin a chain of subsets: the binary cells lie within CELLS,
            // and CELLS lies within MATRIX. The sentinel check below depends on CELLS, as that is
            // the set the filler is expected to overwrite.
            if (CToSqlConverterCells::CELLS.Contains(s, t))
            {
                EXPECT_TRUE(CToSqlConverterCells::MATRIX.Contains(s, t)) << source << " to " << target;
            }
            if (CToSqlConverterCells::BINARY_CELLS.Contains(s, t))
            {
                EXPECT_TRUE(CToSqlConverterCells::CELLS.Contains(s, t)) << source << " to " << target;
            }
        }
    }

    // A table that already holds builders keeps them outside the filled cells; a flags source
    // given to the filler changes nothing.
    FixedFlagsSource flags;
    flags.m_keepLeadingZero = true;
    // The casts give both elements one type; a bare nullptr beside &flags would leave the braced
    // list without a common element type. The loop body runs once without a flags source and once
    // with one.
    for (IConversionFlagsSource* source : {static_cast<IConversionFlagsSource*>(nullptr),
             static_cast<IConversionFlagsSource*>(&flags)})
    {
        // A fresh table for each pass, so that builders written in the first pass cannot hide
        // cells the second pass fails to write.
        CToSqlConverterTable table;
        for (auto& row : table)
        {
            // Each cell must hold a known non-null builder before the filler runs. Starting from
            // null would not show whether the filler had cleared a cell it does not own.
            row.fill(&SentinelBuilder);
        }
        InitializeCToSqlConverterTable(source, table);
        const SqlConverterFactory factory;
        for (int s = 0; s < TDW_TYPE_COUNT; ++s)
        {
            for (int t = 0; t < TDW_TYPE_COUNT; ++t)
            {
                const bool filled = CToSqlConverterCells::CELLS.Contains(static_cast<TDWType>(s), static_cast<TDWType>(t));
                if (filled)
                {
                    EXPECT_NE(&SentinelBuilder, table[s][t]) << s << " to " << t;
                    // The expected builder comes from a factory constructed without a flags
                    // source, so equality in the second pass shows that the source does not
                    // influence which builder a cell receives.
                    EXPECT_EQ(factory.GetCToSqlTable()[s][t], table[s][t]) << s << " to " << t;
                }
                else
                {
                    EXPECT_EQ(&SentinelBuilder, table[s][t]) << s << " to " << t;
                }
            }
        }
    }
}

TEST_F(CToSqlConverterTableTest, PairsOutsideTheMatrixAreRefusedNamingBothTypes)
{
    // Pairs are given as ODBC codes with the names expected in the error, in the order C type,
    // then SQL type.
    struct Case
    {
        std::int16_t cCode;
        std::int16_t sqlCode;
        bool isUnsigned;
        const char* cName;
        const char* sqlName;
    };
    // Each pair sits just outside a row. SQL_C_INTERVAL_DAY_TO_HOUR to SQL_INTEGER fails although
    // the single-field day interval reaches integers; day to month crosses the interval families;
    // SQL_C_NUMERIC to SQL_INTERVAL_DAY_TO_SECOND fails because numbers reach only single-field
    // intervals.
    const Case cases[] = {
        {SQL_C_BIT, SQL_BINARY, false, "SQL_C_BIT", "SQL_BINARY"},
        {SQL_C_TYPE_DATE, SQL_TYPE_TIME, false, "SQL_C_TYPE_DATE", "SQL_TYPE_TIME"},
        {SQL_C_GUID, SQL_VARBINARY, false, "SQL_C_GUID", "SQL_VARBINARY"},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, SQL_NUMERIC, false, "SQL_C_INTERVAL_YEAR_TO_MONTH", "SQL_NUMERIC"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, SQL_INTEGER, false, "SQL_C_INTERVAL_DAY_TO_HOUR", "SQL_INTEGER"},
        {SQL_C_INTERVAL_DAY, SQL_INTERVAL_MONTH, false, "SQL_C_INTERVAL_DAY", "SQL_INTERVAL_MONTH"},
        {SQL_C_INTERVAL_MONTH, SQL_INTERVAL_DAY, false, "SQL_C_INTERVAL_MONTH", "SQL_INTERVAL_DAY"},
        {SQL_C_INTERVAL_HOUR, SQL_DOUBLE, false, "SQL_C_INTERVAL_HOUR", "SQL_DOUBLE"},
        {SQL_C_SLONG, SQL_GUID, false, "SQL_C_SLONG", "SQL_GUID"},
        {SQL_C_DOUBLE, SQL_TYPE_TIMESTAMP, false, "SQL_C_DOUBLE", "SQL_TYPE_TIMESTAMP"},
        {SQL_C_TYPE_TIME, SQL_TYPE_DATE, false, "SQL_C_TYPE_TIME", "SQL_TYPE_DATE"},
        {SQL_C_NUMERIC, SQL_INTERVAL_DAY_TO_SECOND, false, "SQL_C_NUMERIC", "SQL_INTERVAL_DAY_TO_SECOND"},
    };
    SqlConverterFactory factory;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cName);
        ConversionTest::SqlValue target = MakeSql(c.sqlCode, c.isUnsigned);
        SqlCData source(m_cMetadataFactory, c.cCode);
        // Confirms that the ODBC codes resolve to a pair without a cell. If a code mapped to some
        // other type, the refusal below would be tested for the wrong reason.
        EXPECT_FALSE(CToSqlConverterCells::MATRIX.Contains(
            source.GetMetadata()->GetTDWType(), target.metadata->GetTDWType()));
        EXPECT_TRUE(TypedDataTest::Raises<InvalidTypeConversionException>(
            [&] { factory.CreateNewCToSqlConverter(source, *target.data, &m_listener); },
            "DataConvAlgorithmNotSupported", {c.cName, c.sqlName}));
    }

    // Every other pair of a C type and a SQL type that the table knows is refused the same way.
    int refused = 0;
    for (int c = 0; c < TDW_TYPE_COUNT; ++c)
    {
        for (int sql = 0; sql < TDW_TYPE_COUNT; ++sql)
        {
            const TDWType cType = static_cast<TDWType>(c);
            const TDWType sqlType = static_cast<TDWType>(sql);
            // A type number takes part only if it has at least one cell as a source and, for the
            // other number, at least one as a target. That drops SQL types used as sources, C
            // types used as targets, and TDW_C_DEFAULT, whose row is empty.
            bool hasRow = false;
            bool hasColumn = false;
            for (int other = 0; other < TDW_TYPE_COUNT; ++other)
            {
                hasRow = hasRow || CToSqlConverterCells::MATRIX.Contains(cType, static_cast<TDWType>(other));
                hasColumn = hasColumn || CToSqlConverterCells::MATRIX.Contains(static_cast<TDWType>(other), sqlType);
            }
            if (!hasRow || !hasColumn || CToSqlConverterCells::MATRIX.Contains(cType, sqlType))
            {
                continue;
            }
            SCOPED_TRACE(testing::Message() << c << " to " << sql);
            ConversionTest::SqlValue target = MakeTarget(Target{sqlType});
            SqlCData source(m_cMetadataFactory, SqlToCTest::CCodeOf(cType));
            EXPECT_TRUE(TypedDataTest::Raises<InvalidTypeConversionException>(
                [&] { factory.CreateNewCToSqlConverter(source, *target.data, &m_listener); },
                "DataConvAlgorithmNotSupported", {"*", "*"}));
            // Counted so that the loop cannot pass by skipping everything.
            ++refused;
        }
    }
    // The rows times the columns of the matrix, less its 789 cells.
    EXPECT_EQ(611, refused);

    // No C type reaches the two SQL types without a value.
    for (TDWType sql : {TDW_SQL_NOTYPE, TDW_SQL_CUSTOM})
    {
        for (int c = 0; c < TDW_TYPE_COUNT; ++c)
        {
            EXPECT_FALSE(CToSqlConverterCells::MATRIX.Contains(static_cast<TDWType>(c), sql)) << c;
            EXPECT_EQ(nullptr, factory.GetCToSqlTable()[c][sql]) << c;
        }
    }
}

TEST_F(CToSqlConverterTableTest, BuildersSizeTextTargetsFromTheColumnAndTheSource)
{
    // One column description, one C description and the byte limit expected from them. The limit
    // pointer must name the same pair as cType and sqlType, or the cast inside Limit throws.
    struct Case
    {
        TDWType cType;
        TDWType sqlType;
        // Column length in characters. Zero is a real limit for these text targets and yields a
        // maximum size of 0, unlike the binary targets tested further down, where it leaves the
        // size uncapped.
        std::uint64_t length;
        EncodingType encoding;
        std::int16_t cPrecision;
        std::int32_t cLeading;
        LimitOf limit;
        std::int32_t expected;
    };
    // Cut to 32 bits this would be 5, a believable short column. The expected sizes of 11 and 24
    // in the rows that use it hold only if the full 64-bit length is compared.
    const std::uint64_t huge = (std::uint64_t(1) << 32) + 5;
    // The smaller of column and longest text wins: "-2147483648" has 11 characters, so length 5
    // gives 5 and length 100 gives 11. Wide integer, numeric and float targets allow one more
    // character, then multiply by the unit size: (11 + 1) x 2 = 24 in UTF-16, 48 in UTF-32, 12 in
    // UTF-8. Intervals allow two characters beyond digits and separators: a day to second with 2
    // leading and 6 fraction digits takes 2 + 16 + 2 = 20. GUID, bit and time texts have fixed
    // lengths of 36, 1 and 8.
    const Case cases[] = {
        {TDW_C_SLONG, TDW_SQL_VARCHAR, 5, ENC_INVALID, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_VARCHAR>, 5},
        {TDW_C_SLONG, TDW_SQL_VARCHAR, 100, ENC_INVALID, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_VARCHAR>, 11},
        {TDW_C_SLONG, TDW_SQL_VARCHAR, huge, ENC_INVALID, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_VARCHAR>, 11},
        {TDW_C_SLONG, TDW_SQL_VARCHAR, 0, ENC_INVALID, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_VARCHAR>, 0},
        {TDW_C_SLONG, TDW_SQL_WVARCHAR, 100, ENC_UTF16_LE, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_WVARCHAR>, 24},
        {TDW_C_SLONG, TDW_SQL_WVARCHAR, 100, ENC_UTF16_BE, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_WVARCHAR>, 24},
        {TDW_C_SLONG, TDW_SQL_WVARCHAR, 100, ENC_UTF32_LE, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_WVARCHAR>, 48},
        {TDW_C_SLONG, TDW_SQL_WVARCHAR, 100, ENC_UTF32_BE, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_WVARCHAR>, 48},
        {TDW_C_SLONG, TDW_SQL_WVARCHAR, 100, ENC_UTF8, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_WVARCHAR>, 12},
        {TDW_C_SLONG, TDW_SQL_WVARCHAR, 0, ENC_UTF16_LE, KEEP, -1, &Limit<TDW_C_SLONG, TDW_SQL_WVARCHAR>, 0},
        {TDW_C_UBIGINT, TDW_SQL_CHAR, 100, ENC_INVALID, KEEP, -1, &Limit<TDW_C_UBIGINT, TDW_SQL_CHAR>, 20},
        {TDW_C_UBIGINT, TDW_SQL_WCHAR, 100, ENC_UTF16_LE, KEEP, -1, &Limit<TDW_C_UBIGINT, TDW_SQL_WCHAR>, 42},
        {TDW_C_UTINYINT, TDW_SQL_LONGVARCHAR, 100, ENC_INVALID, KEEP, -1, &Limit<TDW_C_UTINYINT, TDW_SQL_LONGVARCHAR>, 3},
        {TDW_C_NUMERIC, TDW_SQL_CHAR, 200, ENC_INVALID, KEEP, -1, &Limit<TDW_C_NUMERIC, TDW_SQL_CHAR>, 136},
        {TDW_C_NUMERIC, TDW_SQL_WCHAR, 200, ENC_UTF16_LE, KEEP, -1, &Limit<TDW_C_NUMERIC, TDW_SQL_WCHAR>, 274},
        {TDW_C_DOUBLE, TDW_SQL_CHAR, 100, ENC_INVALID, KEEP, -1, &Limit<TDW_C_DOUBLE, TDW_SQL_CHAR>, 24},
        {TDW_C_DOUBLE, TDW_SQL_VARCHAR, 0, ENC_INVALID, KEEP, -1, &Limit<TDW_C_DOUBLE, TDW_SQL_VARCHAR>, 0},
        {TDW_C_FLOAT, TDW_SQL_WCHAR, 100, ENC_UTF16_LE, KEEP, -1, &Limit<TDW_C_FLOAT, TDW_SQL_WCHAR>, 28},
        {TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_VARCHAR, 100, ENC_INVALID, 6, 2,
            &Limit<TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_VARCHAR>, 20},
        {TDW_C_INTERVAL_SECOND, TDW_SQL_CHAR, 100, ENC_INVALID, 0, 2, &Limit<TDW_C_INTERVAL_SECOND, TDW_SQL_CHAR>, 4},
        {TDW_C_INTERVAL_SECOND, TDW_SQL_CHAR, 100, ENC_INVALID, 6, 2, &Limit<TDW_C_INTERVAL_SECOND, TDW_SQL_CHAR>, 11},
        {TDW_C_INTERVAL_YEAR_TO_MONTH, TDW_SQL_CHAR, 5, ENC_INVALID, 0, 9,
            &Limit<TDW_C_INTERVAL_YEAR_TO_MONTH, TDW_SQL_CHAR>, 5},
        {TDW_C_INTERVAL_DAY, TDW_SQL_VARCHAR, 0, ENC_INVALID, 0, 2, &Limit<TDW_C_INTERVAL_DAY, TDW_SQL_VARCHAR>, 0},
        {TDW_C_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_WVARCHAR, 100, ENC_UTF32_LE, 0, 2,
            &Limit<TDW_C_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_WVARCHAR>, 28},
        // A timestamp's text takes q + 21 characters at most: a negative year's sign counts.
        {TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR, 100, ENC_INVALID, 6, -1, &Limit<TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR>, 27},
        {TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR, 100, ENC_INVALID, 0, -1, &Limit<TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR>, 21},
        {TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR, huge, ENC_INVALID, 3, -1, &Limit<TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR>, 24},
        {TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR, 0, ENC_INVALID, 6, -1, &Limit<TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR>, 0},
        {TDW_C_TYPE_TIMESTAMP, TDW_SQL_WCHAR, 100, ENC_UTF16_LE, 6, -1, &Limit<TDW_C_TYPE_TIMESTAMP, TDW_SQL_WCHAR>, 54},
        {TDW_C_TYPE_DATE, TDW_SQL_CHAR, 100, ENC_INVALID, KEEP, -1, &Limit<TDW_C_TYPE_DATE, TDW_SQL_CHAR>, 11},
        {TDW_C_TYPE_TIME, TDW_SQL_CHAR, 5, ENC_INVALID, KEEP, -1, &Limit<TDW_C_TYPE_TIME, TDW_SQL_CHAR>, 5},
        {TDW_C_TYPE_TIME, TDW_SQL_WVARCHAR, 100, ENC_UTF32_BE, KEEP, -1, &Limit<TDW_C_TYPE_TIME, TDW_SQL_WVARCHAR>, 32},
        {TDW_C_GUID, TDW_SQL_WCHAR, 100, ENC_UTF16_LE, KEEP, -1, &Limit<TDW_C_GUID, TDW_SQL_WCHAR>, 72},
        {TDW_C_GUID, TDW_SQL_VARCHAR, 100, ENC_INVALID, KEEP, -1, &Limit<TDW_C_GUID, TDW_SQL_VARCHAR>, 36},
        {TDW_C_BIT, TDW_SQL_VARCHAR, 100, ENC_INVALID, KEEP, -1, &Limit<TDW_C_BIT, TDW_SQL_VARCHAR>, 1},
        {TDW_C_BIT, TDW_SQL_WCHAR, 100, ENC_UTF16_LE, KEEP, -1, &Limit<TDW_C_BIT, TDW_SQL_WCHAR>, 2},
        {TDW_C_BIT, TDW_SQL_WCHAR, 100, ENC_UTF32_BE, KEEP, -1, &Limit<TDW_C_BIT, TDW_SQL_WCHAR>, 4},
        {TDW_C_BIT, TDW_SQL_WCHAR, 100, ENC_UTF8, KEEP, -1, &Limit<TDW_C_BIT, TDW_SQL_WCHAR>, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cType << " to " << c.sqlType << " length " << c.length);
        Target target{c.sqlType, c.length};
        target.encoding = c.encoding;
        ConversionTest::SqlValue sql = MakeTarget(target);
        // Reached only by the rows with the huge length. Both the length and the column size get
        // the full 64-bit value, and this must happen before Build, which reads the metadata.
        if (c.length > 0xFFFFFFFFu)
        {
            sql.metadata->SetLength(c.length);
            sql.metadata->SetColumnSize(c.length);
        }
        SqlCData source(m_cMetadataFactory, SqlToCTest::CCodeOf(c.cType));
        Source description{c.cType, std::string()};
        description.precision = c.cPrecision;
        description.leading = c.cLeading;
        Describe(source, description);
        AutoPtr<ICToSqlConverter> converter = Build(source, *sql.data, nullptr);
        // Stops the test before the converter is dereferenced below.
        ASSERT_NE(nullptr, converter.Get());
        // The value length passed is 0 and the limits are still those of the longest text, so they
        // come from the descriptions fixed at build time, not from the value at hand.
        EXPECT_EQ(c.expected, c.limit(*converter, 0));
    }
}

TEST_F(CToSqlConverterTableTest, NumberToTextFlagsComeFromTheDescriptionThenTheBuildersSource)
{
    // The two sources set different flags, so each result shows which source was consulted: own
    // alone gives (true, false), given alone gives (false, true).
    FixedFlagsSource own;
    own.m_keepLeadingZero = true;
    FixedFlagsSource given;
    given.m_truncateZero = true;
    // Associated before the target is made, so that the target's description can carry this
    // source.
    m_sqlMetadataFactory.AssociateConversionFlagsSource(&own);
    ConversionTest::SqlValue sql = MakeTarget({TDW_SQL_VARCHAR, 20});
    SqlCData source(m_cMetadataFactory, SQL_C_NUMERIC);

    AutoPtr<ICToSqlConverter> ownFlags = Build(source, *sql.data, nullptr);
    // The extra parentheses around the call keep the comma between the template arguments from
    // splitting the macro's arguments.
    EXPECT_EQ(std::make_pair(true, false), (NumberTextFlags<TDW_C_NUMERIC, TDW_SQL_VARCHAR>(*ownFlags)));
    AutoPtr<ICToSqlConverter> givenFlags = Build(source, *sql.data, &given);
    // A source passed to the builder replaces the description's own source as a whole. Merging the
    // two would give (true, true).
    EXPECT_EQ(std::make_pair(false, true), (NumberTextFlags<TDW_C_NUMERIC, TDW_SQL_VARCHAR>(*givenFlags)));

    // Through the factory: its associated source is the one given to the builder.
    SqlConverterFactory factory;
    factory.AssociateConversionFlagsSource(given);
    AutoPtr<ICToSqlConverter> viaFactory = factory.CreateNewCToSqlConverter(source, *sql.data, &m_listener);
    EXPECT_EQ(std::make_pair(false, true), (NumberTextFlags<TDW_C_NUMERIC, TDW_SQL_VARCHAR>(*viaFactory)));
    // own is a local object while the metadata factory belongs to the fixture, so the association
    // is removed before own goes out of scope.
    m_sqlMetadataFactory.AssociateConversionFlagsSource(nullptr);
}

#if __has_include("Support/TypedDataWrapper/ConversionFunctors/CToSqlIdentEncodingFunctor.h") && \
    __has_include("Support/TypedDataWrapper/ConversionFunctors/CToSqlDiffEncodingFunctor.h")
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlDiffEncodingFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlIdentEncodingFunctor.h"

TEST_F(CToSqlConverterTableTest, CharacterCellsCopyOrTranscodeByTheTwoEncodings)
{
    // The capacity is the octet length of the C buffer, the length is the column length in
    // characters. The last three fields are what the built functor must report.
    struct Case
    {
        EncodingType cEncoding;
        SQLLEN capacity;
        EncodingType sqlEncoding;
        std::uint64_t length;
        int width;  // 0: the transcoding converter
        std::uint64_t octetCapacity;
        std::int32_t maxSize;
    };
    // The column's octet capacity is its length times the most octets a character can take: 10 x 4
    // = 40 for UTF-8, UTF-16 and UTF-32, 10 x 1 = 10 for Latin-1. The maximum size is the smaller
    // of that and what the source can produce, so a 20-octet buffer gives 20. Length 0 sets no
    // cap: 100 octets of UTF-8 into UTF-16 give 100 x 4 = 400, and ASCII into Latin-1 gives 100.
    // An empty buffer gives 0 even though the column could hold 40.
    const Case cases[] = {
        {ENC_UTF8, 100, ENC_UTF8, 10, 1, 40, 40},
        {ENC_UTF8, 20, ENC_UTF8, 10, 1, 40, 20},
        {ENC_UTF16_LE, 100, ENC_UTF16_LE, 10, 2, 40, 40},
        {ENC_UTF32_LE, 100, ENC_UTF32_LE, 10, 4, 40, 40},
        {ENC_LATIN1, 100, ENC_LATIN1, 10, 1, 10, 10},
        {ENC_UTF16_LE, 100, ENC_UTF8, 10, 0, 40, 40},
        {ENC_UTF8, 100, ENC_UTF16_LE, 0, 0, 0, 400},
        {ENC_US_ASCII, 100, ENC_LATIN1, 0, 0, 0, 100},
        {ENC_UTF8, 0, ENC_UTF16_LE, 10, 0, 40, 0},
    };
    FixedFlagsSource flags;
    flags.m_keepLeadingZero = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cEncoding << " " << c.capacity << " to " << c.sqlEncoding << " "
                                        << c.length);
        // The expectations are the same for the narrow and the wide SQL type, because the choice
        // between copying and transcoding follows the encodings and not the type.
        for (TDWType sqlType : {TDW_SQL_VARCHAR, TDW_SQL_WCHAR})
        {
            Target target{sqlType, c.length};
            target.encoding = c.sqlEncoding;
            ConversionTest::SqlValue sql = MakeTarget(target);
            SqlCData source(m_cMetadataFactory, SQL_C_CHAR);
            // Encoding and capacity go straight into the metadata and have to be in place before
            // the builder runs, since it sizes the functor from them.
            source.GetMetadata()->SetEncoding(c.cEncoding);
            source.GetMetadata()->SetOctetLength(c.capacity);
            for (IConversionFlagsSource* given : {static_cast<IConversionFlagsSource*>(nullptr),
                     static_cast<IConversionFlagsSource*>(&flags)})
            {
                // Calls the cell's builder directly, without a factory. A flags source is accepted
                // but must not change the result, hence the inner loop over null and &flags.
                AutoPtr<ICToSqlConverter> converter = CToSqlIdentCharCvtBuilder(*source.GetMetadata(), *sql.metadata, given);
                ASSERT_NE(nullptr, converter.Get());
                std::uint64_t octetCapacity = 0;
                std::int32_t maxSize = 0;
                // Stays at -1 if none of the casts below matches. No case expects -1, so an
                // unknown converter type fails the width comparison.
                int width = -1;
                // The width is a template argument, so the functor's type is the only place to
                // read it from. Each cast yields null for the wrong type and the chain moves on to
                // the next candidate.
                if (auto* one = dynamic_cast<QelCToSqlConverter<CToSqlIdentEncodingFunctor<1>>*>(converter.Get()))
                {
                    width = 1;
                    octetCapacity = one->GetFunctor().GetTargetOctetCapacity();
                    maxSize = one->GetFunctor().GetMaxTargetSize();
                }
                else if (auto* two = dynamic_cast<QelCToSqlConverter<CToSqlIdentEncodingFunctor<2>>*>(converter.Get()))
                {
                    width = 2;
                    octetCapacity = two->GetFunctor().GetTargetOctetCapacity();
                    maxSize = two->GetFunctor().GetMaxTargetSize();
                }
                else if (auto* four = dynamic_cast<QelCToSqlConverter<CToSqlIdentEncodingFunctor<4>>*>(converter.Get()))
                {
                    width = 4;
                    octetCapacity = four->GetFunctor().GetTargetOctetCapacity();
                    maxSize = four->GetFunctor().GetMaxTargetSize();
                }
                else if (auto* diff = dynamic_cast<QelCToSqlConverter<CToSqlDiffEncodingFunctor>*>(converter.Get()))
                {
                    width = 0;
                    octetCapacity = diff->GetFunctor().GetTargetOctetCapacity();
                    maxSize = diff->GetFunctor().GetMaxTargetSize();
                    // Only the transcoding functor is asked for its encodings; checking both here
                    // catches a swapped source and target.
                    EXPECT_EQ(c.cEncoding, diff->GetFunctor().GetSourceEncoding());
                    EXPECT_EQ(c.sqlEncoding, diff->GetFunctor().GetTargetEncoding());
                }
                EXPECT_EQ(c.width, width);
                EXPECT_EQ(c.octetCapacity, octetCapacity);
                EXPECT_EQ(c.maxSize, maxSize);
            }
        }
    }
}

TEST_F(CToSqlConverterTableTest, CharacterCellsRefuseANegativeCapacityAsTheirSizingRuleDoes)
{
    // Each case gives the C buffer a capacity of -1 in UTF-8 and names the routine expected to
    // reject it.
    struct Case
    {
        EncodingType sqlEncoding;
        std::uint64_t length;
        const char* routine;  // nullptr: built
        const char* destination;
    };
    // With equal encodings and length 0 there is no cap to compare against, so the negative
    // capacity is never converted and the build succeeds. Length 10 brings in the comparison,
    // which fails in UpdateMaxTargetSize. With different encodings the capacity is multiplied out
    // first, so GetMaxBytesAfterConversion fails for either length.
    const Case cases[] = {
        {ENC_UTF8, 0, nullptr, nullptr},
        {ENC_UTF8, 10, "UpdateMaxTargetSize", "j"},
        {ENC_UTF16_LE, 10, "GetMaxBytesAfterConversion", "y"},
        {ENC_UTF16_LE, 0, "GetMaxBytesAfterConversion", "y"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sqlEncoding << " " << c.length);
        Target target{TDW_SQL_VARCHAR, c.length};
        target.encoding = c.sqlEncoding;
        ConversionTest::SqlValue sql = MakeTarget(target);
        SqlCData source(m_cMetadataFactory, SQL_C_CHAR);
        source.GetMetadata()->SetEncoding(ENC_UTF8);
        source.GetMetadata()->SetOctetLength(-1);
        if (nullptr == c.routine)
        {
            // The one case that must build; the error check below is skipped for it because there
            // is no routine to expect.
            EXPECT_NE(nullptr, CToSqlIdentCharCvtBuilder(*source.GetMetadata(), *sql.metadata, nullptr).Get());
            continue;
        }
        EXPECT_TRUE(TypedDataTest::Raises<ErrorException>(
            [&] { CToSqlIdentCharCvtBuilder(*source.GetMetadata(), *sql.metadata, nullptr); }, "NumberCastError",
            {"-1", "i", c.destination, "trying to assign a negative number to an unsigned type.", c.routine, "*",
                "*"}));
    }
}
#endif

TEST_F(CToSqlConverterTableTest, HexTextIntoBinaryTypesIsSizedFromEachValue)
{
    // sourceLength is the length in octets of a single value and is handed to the limit function,
    // not to the builder. The SQL type is not stored here; the loop derives it from the limit
    // pointer.
    struct Case
    {
        TDWType cType;
        EncodingType encoding;
        std::uint64_t length;
        LimitOf limit;
        std::int32_t sourceLength;
        std::int32_t expected;
    };
    // Two hex digits make one byte and an odd digit is rounded away: 9 UTF-8 octets give 9 / 2 =
    // 4. Wide text is first divided by its unit size: 18 octets of UTF-16 are 9 digits and give 4,
    // as do 36 octets of UTF-32. A column length caps the result, so 9 digits into length 3 give
    // 3, while 5 digits give 2 and stay below it. Length 0 means no cap.
    const Case cases[] = {
        {TDW_C_CHAR, ENC_UTF8, 0, &Limit<TDW_C_CHAR, TDW_SQL_VARBINARY>, 9, 4},
        {TDW_C_CHAR, ENC_UTF8, 3, &Limit<TDW_C_CHAR, TDW_SQL_VARBINARY>, 9, 3},
        {TDW_C_CHAR, ENC_UTF8, 0, &Limit<TDW_C_CHAR, TDW_SQL_VARBINARY>, 3, 1},
        {TDW_C_CHAR, ENC_UTF8, 0, &Limit<TDW_C_CHAR, TDW_SQL_VARBINARY>, 7, 3},
        {TDW_C_CHAR, ENC_UTF8, 20, &Limit<TDW_C_CHAR, TDW_SQL_VARBINARY>, 100, 20},
        {TDW_C_CHAR, ENC_UTF8, 0, &Limit<TDW_C_CHAR, TDW_SQL_VARBINARY>, 100, 50},
        {TDW_C_WCHAR, ENC_UTF16_LE, 0, &Limit<TDW_C_WCHAR, TDW_SQL_VARBINARY>, 18, 4},
        {TDW_C_WCHAR, ENC_UTF16_LE, 3, &Limit<TDW_C_WCHAR, TDW_SQL_VARBINARY>, 10, 2},
        {TDW_C_WCHAR, ENC_UTF16_LE, 0, &Limit<TDW_C_WCHAR, TDW_SQL_VARBINARY>, 100, 25},
        {TDW_C_WCHAR, ENC_UTF32_LE, 0, &Limit<TDW_C_WCHAR, TDW_SQL_BINARY>, 36, 4},
        {TDW_C_WCHAR, ENC_UTF16_LE, 0, &Limit<TDW_C_WCHAR, TDW_SQL_LONGVARBINARY>, 8, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cType << " " << c.encoding << " length " << c.length << " value "
                                        << c.sourceLength);
        // Recovers the SQL type by comparing function addresses. Any pointer not named here falls
        // through to TDW_SQL_VARBINARY, so a case for a further binary type needs its own branch;
        // without one, the converter would be built for the wrong pair and Limit would throw.
        const TDWType sqlType = (c.limit == &Limit<TDW_C_WCHAR, TDW_SQL_BINARY>) ? TDW_SQL_BINARY
            : (c.limit == &Limit<TDW_C_WCHAR, TDW_SQL_LONGVARBINARY>) ? TDW_SQL_LONGVARBINARY
            : TDW_SQL_VARBINARY;
        ConversionTest::SqlValue sql = MakeTarget({sqlType, c.length});
        SqlCData source(m_cMetadataFactory, SqlToCTest::CCodeOf(c.cType));
        Source description{c.cType, std::string()};
        description.encoding = c.encoding;
        // The same buffer capacity for each case. The expected sizes differ with sourceLength,
        // which shows that the value and not this capacity decides them.
        description.octetLength = 100;
        Describe(source, description);
        AutoPtr<ICToSqlConverter> converter = Build(source, *sql.data, nullptr);
        ASSERT_NE(nullptr, converter.Get());
        EXPECT_EQ(c.expected, c.limit(*converter, c.sourceLength));
    }
}

TEST_F(CToSqlConverterTableTest, TextFlagsOfIntervalsAndTimestampsComeFromTheDescriptionThenTheBuildersSource)
{
    // Zero-initialised, so the sign and the unused fields are defined before the type and the day
    // count are set.
    SQL_INTERVAL_STRUCT interval{};
    interval.interval_type = SQL_IS_DAY;
    interval.intval.day_second.day = 3;
    Source day{TDW_C_INTERVAL_DAY, B(interval)};
    // Two leading digits make the padding visible: the day 3 is written as "03" with the flag and
    // as "3" without it.
    day.leading = 2;
    SQL_TIMESTAMP_STRUCT stamp{2024, 2, 29, 12, 34, 56, 0};
    Source timestamp{TDW_C_TYPE_TIMESTAMP, B(stamp)};
    // With three fraction digits a zero fraction appears as ".000" when it is kept. At precision 0
    // the two settings could not be told apart.
    timestamp.precision = 3;

    // One flag concerns the interval, the other the timestamp, so a single source drives both
    // conversions of a case.
    FixedFlagsSource on;
    on.m_padLeadingField = true;
    on.m_keepTimestampZeroFraction = true;
    FixedFlagsSource off;
    struct Case
    {
        FixedFlagsSource* own;
        FixedFlagsSource* given;
        const char* dayText;
        const char* timestampText;
    };
    // The third and fourth cases decide the precedence: whenever a source is given it wins over
    // the description's own, even if it only turns flags off. The own source counts when none is
    // given, and with neither, both flags are off.
    const Case cases[] = {
        {nullptr, nullptr, "3", "2024-02-29 12:34:56"},
        {&on, nullptr, "03", "2024-02-29 12:34:56.000"},
        {&on, &off, "3", "2024-02-29 12:34:56"},
        {&off, &on, "03", "2024-02-29 12:34:56.000"},
    };
    for (const Case& c : cases)
    {
        // Set before the conversions of the case; a null entry clears the association left by the
        // previous case.
        m_sqlMetadataFactory.AssociateConversionFlagsSource(c.own);
        for (TDWType sqlType : {TDW_SQL_VARCHAR, TDW_SQL_WVARCHAR})
        {
            SCOPED_TRACE(testing::Message() << sqlType << " own " << (nullptr != c.own) << " given " << (nullptr != c.given));
            // Length 30 exceeds the longest expected text, the 23 characters of "2024-02-29
            // 12:34:56.000", so nothing is cut short.
            const Outcome dayOutcome = Convert(day, {sqlType, 30}, c.given);
            const Outcome stampOutcome = Convert(timestamp, {sqlType, 30}, c.given);
            // ASCII text, in UTF-16LE for the wide type.
            const auto text = [sqlType](const char* in_ascii) {
                std::string bytes;
                for (const char* p = in_ascii; '\0' != *p; ++p)
                {
                    bytes += *p;
                    if (TDW_SQL_WVARCHAR == sqlType)
                    {
                        // In little-endian order the zero high byte follows the character.
                        // Appending it as a char keeps it in the string's length, so the
                        // comparison covers the zero bytes too.
                        bytes += '\0';
                    }
                }
                return bytes;
            };
            EXPECT_EQ(text(c.dayText), dayOutcome.value);
            EXPECT_EQ(text(c.timestampText), stampOutcome.value);
        }
    }
    // The sources on and off are locals of this test, so the fixture's factory must not keep
    // pointing at them.
    m_sqlMetadataFactory.AssociateConversionFlagsSource(nullptr);
}
