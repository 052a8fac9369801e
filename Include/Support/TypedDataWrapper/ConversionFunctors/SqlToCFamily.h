// The SQL-to-C pairs and the functor family of each: one table, read by the functor templates,
// the table filler of the converter factory, the supported-pair queries and the tests.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLTOCFAMILY_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLTOCFAMILY_H

#include "Support/TypedDataWrapper/TDWTypePairSet.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

// Decides which functor family converts a SQL type to a C type, all in constexpr code without
// shared state. SqlToCFamilyOf sorts by SQL type first and by C type second, using the SqlToCTypes
// predicates, and the first test that matches wins, so the order of its tests is part of the
// result. SqlToCFamilyCells runs it over the grid of pairs and collects those of one family. Many
// predicates are ranges over TDWType, so moving or inserting an enumerator there can change the
// family of a pair without a compile error.
enum class SqlToCFamily : int
{
    // Has two uses: the answer for a pair that does not convert, and the request for every family
    // in SqlToCFamilyCells.
    NONE = 0,
    // Character data into character buffers: copy, fast or generic transcoding by encodings.
    CHAR_TO_CHAR,
    // The C type has the layout of the SQL value.
    IDENTITY,
    // A number into a multi-field interval: always refused.
    NUMBER_TO_MULTI_INTERVAL,
    // Takes TDW_C_BINARY too, so a bit does not go through FIXED_TO_BINARY.
    BIT_TO_C,
    BINARY_TO_TEXT,
    // Shared by character and binary sources.
    VARIABLE_TO_BINARY,
    FIXED_TO_BINARY,
    GUID_TO_C,
    APPROX_TO_NUMBER,
    APPROX_TO_TEXT,
    INTEGER_TO_NUMBER,
    INTEGER_TO_TEXT_OR_INTERVAL,
    INTERVAL_TO_INTERVAL,
    INTERVAL_TO_TEXT_OR_NUMBER,
    EXACT_TO_C,
    CHAR_TO_NUMBER,
    CHAR_TO_DATETIME,
    CHAR_TO_INTERVAL,
    DATETIME_TO_C,
    // Not a family: its value is the number of enumerators before it, NONE included, so it must
    // stay last.
    COUNT
};

namespace SqlToCTypes {

// Both ends are included. The callers rely on the types of a group standing together in TDWType
// with nothing foreign between them.
constexpr bool IsIn(TDWType in_type, TDWType in_first, TDWType in_last)
{
    return (in_first <= in_type) && (in_type <= in_last);
}
constexpr bool IsNarrowChar(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_CHAR, TDW_SQL_LONGVARCHAR); }
constexpr bool IsWideChar(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_WCHAR, TDW_SQL_WLONGVARCHAR); }
constexpr bool IsChar(TDWType in_sql) { return IsNarrowChar(in_sql) || IsWideChar(in_sql); }
constexpr bool IsBinary(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_BINARY, TDW_SQL_LONGVARBINARY); }
constexpr bool IsExact(TDWType in_sql) { return (TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql); }
// What this range accepts is instantiated with the integer functors, so each type in it needs an
// entry in SqlNumberType.
constexpr bool IsInteger(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_STINYINT, TDW_SQL_UBIGINT); }
constexpr bool IsApprox(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_REAL, TDW_SQL_DOUBLE); }
// BIT counts as a number but not as an integer, which is why SqlToCFamilyOf gives it a test of its
// own.
constexpr bool IsNumber(TDWType in_sql)
{
    return (TDW_SQL_BIT == in_sql) || IsExact(in_sql) || IsInteger(in_sql) || IsApprox(in_sql);
}
constexpr bool IsSqlInterval(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_YEAR_TO_MONTH); }
// Must split the SQL intervals the same way IsCYearMonth splits the C ones, since SqlToCFamilyOf
// compares the two answers.
constexpr bool IsSqlYearMonth(TDWType in_sql)
{
    return (TDW_SQL_INTERVAL_MONTH == in_sql) || (TDW_SQL_INTERVAL_YEAR == in_sql) ||
        (TDW_SQL_INTERVAL_YEAR_TO_MONTH == in_sql);
}
// SECOND counts as a single field although its value may carry a fraction.
constexpr bool IsSqlSingleField(TDWType in_sql)
{
    return (TDW_SQL_INTERVAL_DAY == in_sql) || (TDW_SQL_INTERVAL_HOUR == in_sql) ||
        (TDW_SQL_INTERVAL_MINUTE == in_sql) || (TDW_SQL_INTERVAL_SECOND == in_sql) ||
        (TDW_SQL_INTERVAL_MONTH == in_sql) || (TDW_SQL_INTERVAL_YEAR == in_sql);
}

// The eleven C integer types.
constexpr bool IsCInteger(TDWType in_c) { return IsIn(in_c, TDW_C_STINYINT, TDW_C_LONG); }
constexpr bool IsCInterval(TDWType in_c) { return IsIn(in_c, TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_YEAR_TO_MONTH); }
constexpr bool IsCYearMonth(TDWType in_c)
{
    return (TDW_C_INTERVAL_MONTH == in_c) || (TDW_C_INTERVAL_YEAR == in_c) || (TDW_C_INTERVAL_YEAR_TO_MONTH == in_c);
}
constexpr bool IsCDayTime(TDWType in_c) { return IsCInterval(in_c) && !IsCYearMonth(in_c); }
constexpr bool IsCSingleField(TDWType in_c)
{
    return (TDW_C_INTERVAL_DAY == in_c) || (TDW_C_INTERVAL_HOUR == in_c) || (TDW_C_INTERVAL_MINUTE == in_c) ||
        (TDW_C_INTERVAL_SECOND == in_c) || (TDW_C_INTERVAL_MONTH == in_c) || (TDW_C_INTERVAL_YEAR == in_c);
}
constexpr bool IsCMultiField(TDWType in_c) { return IsCInterval(in_c) && !IsCSingleField(in_c); }
constexpr bool IsCText(TDWType in_c) { return (TDW_C_CHAR == in_c) || (TDW_C_WCHAR == in_c); }

// The C types that every number source converts to (31).
constexpr bool IsNumberTarget(TDWType in_c)
{
    return IsCText(in_c) || (TDW_C_BIT == in_c) || (TDW_C_BINARY == in_c) || (TDW_C_NUMERIC == in_c) ||
        IsCInteger(in_c) || (TDW_C_FLOAT == in_c) || (TDW_C_DOUBLE == in_c) || IsCInterval(in_c);
}

// The pairs whose C type has the layout of the SQL value.
constexpr bool IsIdentity(TDWType in_sql, TDWType in_c)
{
    // NUMERIC and DECIMAL are absent because their source is a TDWExactNumericType object, not the
    // layout of a C type.
    switch (in_sql)
    {
        case TDW_SQL_BIT: return TDW_C_BIT == in_c;
        case TDW_SQL_STINYINT: return TDW_C_STINYINT == in_c;
        // The plain TINYINT code is matched with the unsigned SQL type only. A signed one going to
        // TDW_C_TINYINT falls to INTEGER_TO_NUMBER, whose result has the same width.
        case TDW_SQL_UTINYINT: return (TDW_C_UTINYINT == in_c) || (TDW_C_TINYINT == in_c);
        case TDW_SQL_SSMALLINT: return (TDW_C_SSHORT == in_c) || (TDW_C_SHORT == in_c);
        case TDW_SQL_USMALLINT: return TDW_C_USHORT == in_c;
        case TDW_SQL_SINTEGER: return (TDW_C_SLONG == in_c) || (TDW_C_LONG == in_c);
        case TDW_SQL_UINTEGER: return TDW_C_ULONG == in_c;
        case TDW_SQL_SBIGINT: return TDW_C_SBIGINT == in_c;
        case TDW_SQL_UBIGINT: return TDW_C_UBIGINT == in_c;
        case TDW_SQL_REAL: return TDW_C_FLOAT == in_c;
        case TDW_SQL_FLOAT:
        case TDW_SQL_DOUBLE: return TDW_C_DOUBLE == in_c;
        // The only date or time type listed: timestamp to timestamp goes to DATETIME_TO_C instead.
        case TDW_SQL_TYPE_DATE: return TDW_C_TYPE_DATE == in_c;
        default: return false;
    }
}

} // namespace SqlToCTypes

// The family of the functor for a (SQL type, C type) pair; NONE when the pair does not convert.
constexpr SqlToCFamily SqlToCFamilyOf(TDWType in_sql, TDWType in_c)
{
    using namespace SqlToCTypes;
    // Codes that are not C types stop here, so the catch-all returns below cannot pick them up.
    if (!IsIn(in_c, TDW_C_CHAR, TDW_C_GUID))
    {
        return SqlToCFamily::NONE;
    }
    if (IsChar(in_sql))
    {
        if (IsCText(in_c))
        {
            return SqlToCFamily::CHAR_TO_CHAR;
        }
        // Wide text does not convert to TDW_C_LONG, though it does to TDW_C_SLONG, and narrow text
        // converts to both. This must stay ahead of the final return of the block, which would
        // accept the pair.
        if (IsWideChar(in_sql) && (TDW_C_LONG == in_c))
        {
            return SqlToCFamily::NONE;
        }
        if (TDW_C_BINARY == in_c)
        {
            return SqlToCFamily::VARIABLE_TO_BINARY;
        }
        if ((TDW_C_TYPE_DATE == in_c) || (TDW_C_TYPE_TIME == in_c) || (TDW_C_TYPE_TIMESTAMP == in_c))
        {
            return SqlToCFamily::CHAR_TO_DATETIME;
        }
        if (IsCInterval(in_c))
        {
            return SqlToCFamily::CHAR_TO_INTERVAL;
        }
        // Takes every C type the tests above left over, TDW_C_GUID included.
        return SqlToCFamily::CHAR_TO_NUMBER;
    }
    if (IsNumber(in_sql))
    {
        if (!IsNumberTarget(in_c))
        {
            return SqlToCFamily::NONE;
        }
        // Comes before the tests on the SQL type, so bit, exact, integer and approximate sources
        // are all answered alike.
        if (IsCMultiField(in_c))
        {
            return SqlToCFamily::NUMBER_TO_MULTI_INTERVAL;
        }
        // Ahead of the BIT test, so bit to TDW_C_BIT is an identity and only the other targets of
        // a bit reach BIT_TO_C.
        if (IsIdentity(in_sql, in_c))
        {
            return SqlToCFamily::IDENTITY;
        }
        if (TDW_SQL_BIT == in_sql)
        {
            return SqlToCFamily::BIT_TO_C;
        }
        // Must precede the exact, integer and approximate tests: their functors have no branch for
        // binary targets.
        if (TDW_C_BINARY == in_c)
        {
            return SqlToCFamily::FIXED_TO_BINARY;
        }
        if (IsExact(in_sql))
        {
            return SqlToCFamily::EXACT_TO_C;
        }
        if (IsInteger(in_sql))
        {
            return (IsCText(in_c) || IsCInterval(in_c)) ? SqlToCFamily::INTEGER_TO_TEXT_OR_INTERVAL
                                                        : SqlToCFamily::INTEGER_TO_NUMBER;
        }
        // Only REAL, FLOAT and DOUBLE are left. Single-field intervals count as numbers here,
        // whereas for integers they share a family with text.
        return IsCText(in_c) ? SqlToCFamily::APPROX_TO_TEXT : SqlToCFamily::APPROX_TO_NUMBER;
    }
    if (IsBinary(in_sql))
    {
        return IsCText(in_c) ? SqlToCFamily::BINARY_TO_TEXT
                             : ((TDW_C_BINARY == in_c) ? SqlToCFamily::VARIABLE_TO_BINARY : SqlToCFamily::NONE);
    }
    if (IsIn(in_sql, TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIMESTAMP))
    {
        if (TDW_C_BINARY == in_c)
        {
            return SqlToCFamily::FIXED_TO_BINARY;
        }
        if (IsIdentity(in_sql, in_c))
        {
            return SqlToCFamily::IDENTITY;
        }
        // A part the source lacks limits the pairs: a date does not convert to a time, nor a time
        // to a date. A timestamp converts to both, and each of the three converts to a timestamp.
        const bool supported = IsCText(in_c) || (TDW_C_TYPE_TIMESTAMP == in_c) ||
            ((TDW_C_TYPE_TIME == in_c) && (TDW_SQL_TYPE_DATE != in_sql)) ||
            ((TDW_C_TYPE_DATE == in_c) && (TDW_SQL_TYPE_TIMESTAMP == in_sql));
        return supported ? SqlToCFamily::DATETIME_TO_C : SqlToCFamily::NONE;
    }
    if (IsSqlInterval(in_sql))
    {
        if (TDW_C_BINARY == in_c)
        {
            return SqlToCFamily::FIXED_TO_BINARY;
        }
        if (IsCInterval(in_c))
        {
            // Both must be year-month or both day-time: day to hour converts, year to day does
            // not.
            return (IsSqlYearMonth(in_sql) == IsCYearMonth(in_c)) ? SqlToCFamily::INTERVAL_TO_INTERVAL
                                                                  : SqlToCFamily::NONE;
        }
        // Intervals of several fields convert to text but not to numbers. Bit, float and double
        // targets are refused for every interval.
        if (IsCText(in_c) || (IsSqlSingleField(in_sql) && ((TDW_C_NUMERIC == in_c) || IsCInteger(in_c))))
        {
            return SqlToCFamily::INTERVAL_TO_TEXT_OR_NUMBER;
        }
        return SqlToCFamily::NONE;
    }
    if (TDW_SQL_GUID == in_sql)
    {
        return (IsCText(in_c) || (TDW_C_GUID == in_c)) ? SqlToCFamily::GUID_TO_C
                                                       : ((TDW_C_BINARY == in_c) ? SqlToCFamily::FIXED_TO_BINARY
                                                                                 : SqlToCFamily::NONE);
    }
    return SqlToCFamily::NONE;
}

// The pairs of one family, or of every family (in_family NONE).
constexpr TDWTypePairSet SqlToCFamilyCells(SqlToCFamily in_family)
{
    TDWTypePairSet cells;
    // The bounds must be the first and last SQL types, and those of the inner loop the first and
    // last C types; a type added outside them would be missing from every set.
    for (int sql = TDW_SQL_CHAR; sql <= TDW_SQL_GUID; ++sql)
    {
        for (int c = TDW_C_CHAR; c <= TDW_C_GUID; ++c)
        {
            const SqlToCFamily family = SqlToCFamilyOf(static_cast<TDWType>(sql), static_cast<TDWType>(c));
            // Pairs that do not convert are dropped first, so asking for NONE gives all the
            // supported pairs, not the unsupported ones.
            if ((SqlToCFamily::NONE != family) && ((SqlToCFamily::NONE == in_family) || (family == in_family)))
            {
                cells.Add(static_cast<TDWType>(sql), static_cast<TDWType>(c));
            }
        }
    }
    return cells;
}

}} // namespace Orvex::Support

#endif
