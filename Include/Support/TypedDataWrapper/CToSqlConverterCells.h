// The cells of the C-to-SQL converter table: the pairs of application (C) to SQL types that
// convert (MATRIX, 789 in all), which the table filler fills (CELLS) and the supported-pair
// queries and the table tests read.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CTOSQLCONVERTERCELLS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CTOSQLCONVERTERCELLS_H

#include "Support/TypedDataWrapper/TDWTypePairSet.h"

namespace Orvex { namespace Support {

namespace Impl {

// Every listed source to the six character SQL types.
constexpr TDWTypePairSet CToSqlCharTargets(std::initializer_list<TDWType> in_sources)
{
    TDWTypePairSet cells;
    cells.AddRange(in_sources, TDW_SQL_CHAR, TDW_SQL_WLONGVARCHAR);
    return cells;
}

} // namespace Impl

struct CToSqlConverterCells
{
    // Character data into character data: built from the two encodings, not by a default builder.
    static constexpr TDWTypePairSet IDENT_CHAR_CELLS = Impl::CToSqlCharTargets({TDW_C_CHAR, TDW_C_WCHAR});

    // Raw bytes into every SQL type: the converter copies the bytes itself.
    static constexpr TDWTypePairSet BINARY_CELLS = [] {
        TDWTypePairSet cells;
        cells.AddRange({TDW_C_BINARY}, TDW_SQL_CHAR, TDW_SQL_GUID);
        return cells;
    }();

    static constexpr TDWTypePairSet MATRIX = [] {
        TDWTypePairSet cells;
        // Character sources reach every SQL type.
        cells.AddRange({TDW_C_CHAR, TDW_C_WCHAR}, TDW_SQL_CHAR, TDW_SQL_GUID);
        cells.Add(BINARY_CELLS);

        // Bit and number sources: text, bit, exact, integer and approximate types, and the six
        // single-field intervals of both families.
        const std::initializer_list<TDWType> numbers = {TDW_C_BIT, TDW_C_NUMERIC, TDW_C_STINYINT, TDW_C_UTINYINT,
            TDW_C_TINYINT, TDW_C_SBIGINT, TDW_C_UBIGINT, TDW_C_SSHORT, TDW_C_USHORT, TDW_C_SHORT, TDW_C_SLONG,
            TDW_C_ULONG, TDW_C_LONG, TDW_C_FLOAT, TDW_C_DOUBLE};
        cells.Add(Impl::CToSqlCharTargets(numbers));
        cells.Add(numbers, {TDW_SQL_BIT});
        cells.AddRange(numbers, TDW_SQL_NUMERIC, TDW_SQL_DOUBLE);
        cells.Add(numbers, {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_MINUTE,
            TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_SECOND, TDW_SQL_INTERVAL_YEAR});

        // Date and time sources.
        cells.Add(Impl::CToSqlCharTargets({TDW_C_TYPE_DATE, TDW_C_TYPE_TIME, TDW_C_TYPE_TIMESTAMP}));
        cells.Add({TDW_C_TYPE_DATE}, {TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIMESTAMP});
        cells.Add({TDW_C_TYPE_TIME}, {TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP});
        cells.AddRange({TDW_C_TYPE_TIMESTAMP}, TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIMESTAMP);

        // Interval sources: text, their own family of intervals, and for the single-field ones the
        // exact and integer types.
        const std::initializer_list<TDWType> dayTime = {TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_DAY_TO_HOUR,
            TDW_C_INTERVAL_DAY_TO_MINUTE, TDW_C_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_HOUR,
            TDW_C_INTERVAL_HOUR_TO_MINUTE, TDW_C_INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_MINUTE,
            TDW_C_INTERVAL_MINUTE_TO_SECOND, TDW_C_INTERVAL_SECOND};
        const std::initializer_list<TDWType> yearMonth = {
            TDW_C_INTERVAL_MONTH, TDW_C_INTERVAL_YEAR, TDW_C_INTERVAL_YEAR_TO_MONTH};
        const std::initializer_list<TDWType> singleField = {TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_HOUR,
            TDW_C_INTERVAL_MINUTE, TDW_C_INTERVAL_SECOND, TDW_C_INTERVAL_MONTH, TDW_C_INTERVAL_YEAR};
        cells.Add(Impl::CToSqlCharTargets(dayTime));
        cells.Add(Impl::CToSqlCharTargets(yearMonth));
        cells.Add(dayTime, {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_MINUTE,
            TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_HOUR_TO_MINUTE,
            TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_MINUTE_TO_SECOND,
            TDW_SQL_INTERVAL_SECOND});
        cells.Add(yearMonth, {TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR, TDW_SQL_INTERVAL_YEAR_TO_MONTH});
        cells.AddRange(singleField, TDW_SQL_NUMERIC, TDW_SQL_UBIGINT);

        // GUID sources.
        cells.Add(Impl::CToSqlCharTargets({TDW_C_GUID}));
        cells.Add(TDW_C_GUID, TDW_SQL_GUID);
        return cells;
    }();

    // The cells of a default builder: all but the character-to-character ones.
    static constexpr TDWTypePairSet DEFAULT_CELLS = [] {
        TDWTypePairSet cells;
        cells.Add(MATRIX);
        for (TDWType source : {TDW_C_CHAR, TDW_C_WCHAR})
        {
            for (int target = TDW_SQL_CHAR; target <= TDW_SQL_WLONGVARCHAR; ++target)
            {
                cells.Remove(source, static_cast<TDWType>(target));
            }
        }
        return cells;
    }();

    // The copies between a C type and the SQL type of the same representation.
    static constexpr TDWTypePairSet SAME_REPRESENTATION_CELLS = [] {
        TDWTypePairSet cells;
        cells.Add(TDW_C_STINYINT, TDW_SQL_STINYINT).Add(TDW_C_UTINYINT, TDW_SQL_UTINYINT);
        cells.Add(TDW_C_TINYINT, TDW_SQL_UTINYINT).Add(TDW_C_SSHORT, TDW_SQL_SSMALLINT);
        cells.Add(TDW_C_USHORT, TDW_SQL_USMALLINT).Add(TDW_C_SHORT, TDW_SQL_SSMALLINT);
        cells.Add(TDW_C_SLONG, TDW_SQL_SINTEGER).Add(TDW_C_ULONG, TDW_SQL_UINTEGER).Add(TDW_C_LONG, TDW_SQL_SINTEGER);
        cells.Add(TDW_C_SBIGINT, TDW_SQL_SBIGINT).Add(TDW_C_UBIGINT, TDW_SQL_UBIGINT);
        cells.Add(TDW_C_FLOAT, TDW_SQL_REAL).Add(TDW_C_DOUBLE, TDW_SQL_FLOAT).Add(TDW_C_DOUBLE, TDW_SQL_DOUBLE);
        return cells;
    }();

    // The cells the table filler fills: the whole matrix.
    static constexpr TDWTypePairSet CELLS = MATRIX;
};

static_assert(789 == CToSqlConverterCells::MATRIX.Count(), "the C-to-SQL table has 789 cells");
static_assert(789 == CToSqlConverterCells::CELLS.Count(), "every cell of the matrix is filled");
static_assert(777 == CToSqlConverterCells::DEFAULT_CELLS.Count(), "777 of them have a default builder");
static_assert(14 == CToSqlConverterCells::SAME_REPRESENTATION_CELLS.Count(), "14 same-representation copies");

}} // namespace Orvex::Support

#endif
