// The SQL-to-SQL pairs and the converter family of each, and the value representation of every
// SQL type: one table, read by the families' cell builders, the table filler of the converter
// factory, the supported-pair queries and the tests.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_SQLTOSQLFAMILY_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_SQLTOSQLFAMILY_H

#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/TDWTypePairSet.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

class TDWDate;
class TDWDayHourInterval;
class TDWDayMinuteInterval;
class TDWDaySecondInterval;
class TDWExactNumericType;
class TDWGuid;
class TDWHourMinuteInterval;
class TDWHourSecondInterval;
class TDWMinuteSecondInterval;
class TDWSecondInterval;
class TDWSingleFieldInterval;
class TDWTime;
class TDWTimestamp;
class TDWYearMonthInterval;

enum class SqlToSqlFamily : int
{
    NONE = 0,
    // Text into text: copied, or re-encoded, chosen by the encodings.
    TEXT_TO_TEXT,
    // Among the eleven fixed-width numbers, same-type copies apart.
    NUMERIC,
    // Into and out of BIT.
    BIT,
    // Into and out of NUMERIC and DECIMAL.
    EXACT,
    // Integers and approximate numbers into text.
    NUMBER_TO_TEXT,
    // Text into integers and approximate numbers.
    TEXT_TO_NUMBER,
    // Same-type copies, binary images, hexadecimal text, GUID text.
    BYTES,
    // Text into dates, times and timestamps, those into text and into one another.
    DATETIME,
    TEXT_TO_INTERVAL,
    // BIT, exact, integer and approximate numbers into intervals.
    NUMBER_TO_INTERVAL,
    // Intervals into text, integers and exact numbers.
    INTERVAL_TO_TEXT_OR_NUMBER,
    // Intervals into intervals of their own group.
    INTERVAL_TO_INTERVAL,
    COUNT
};

namespace SqlToSqlTypes {

constexpr bool IsIn(TDWType in_type, TDWType in_first, TDWType in_last)
{
    return (in_first <= in_type) && (in_type <= in_last);
}
constexpr bool IsNarrowText(TDWType in_type) { return IsIn(in_type, TDW_SQL_CHAR, TDW_SQL_LONGVARCHAR); }
constexpr bool IsWideText(TDWType in_type) { return IsIn(in_type, TDW_SQL_WCHAR, TDW_SQL_WLONGVARCHAR); }
constexpr bool IsText(TDWType in_type) { return IsNarrowText(in_type) || IsWideText(in_type); }
constexpr bool IsBinary(TDWType in_type) { return IsIn(in_type, TDW_SQL_BINARY, TDW_SQL_LONGVARBINARY); }
constexpr bool IsExact(TDWType in_type) { return (TDW_SQL_NUMERIC == in_type) || (TDW_SQL_DECIMAL == in_type); }
constexpr bool IsInteger(TDWType in_type) { return IsIn(in_type, TDW_SQL_STINYINT, TDW_SQL_UBIGINT); }
constexpr bool IsUnsignedInteger(TDWType in_type)
{
    return (TDW_SQL_UTINYINT == in_type) || (TDW_SQL_USMALLINT == in_type) || (TDW_SQL_UINTEGER == in_type) ||
        (TDW_SQL_UBIGINT == in_type);
}
constexpr bool IsApprox(TDWType in_type) { return IsIn(in_type, TDW_SQL_REAL, TDW_SQL_DOUBLE); }
// FLOAT and DOUBLE: the same double.
constexpr bool IsDouble(TDWType in_type) { return (TDW_SQL_FLOAT == in_type) || (TDW_SQL_DOUBLE == in_type); }
constexpr bool IsNumber(TDWType in_type) { return IsExact(in_type) || IsInteger(in_type) || IsApprox(in_type); }
constexpr bool IsDatetime(TDWType in_type) { return IsIn(in_type, TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIMESTAMP); }
constexpr bool IsInterval(TDWType in_type) { return IsIn(in_type, TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_YEAR_TO_MONTH); }
constexpr bool IsYearMonth(TDWType in_type)
{
    return (TDW_SQL_INTERVAL_MONTH == in_type) || (TDW_SQL_INTERVAL_YEAR == in_type) ||
        (TDW_SQL_INTERVAL_YEAR_TO_MONTH == in_type);
}
constexpr bool IsDayTime(TDWType in_type) { return IsInterval(in_type) && !IsYearMonth(in_type); }
// YEAR, MONTH, DAY, HOUR, MINUTE: one whole field.
constexpr bool IsSingleField(TDWType in_type)
{
    return (TDW_SQL_INTERVAL_DAY == in_type) || (TDW_SQL_INTERVAL_HOUR == in_type) ||
        (TDW_SQL_INTERVAL_MINUTE == in_type) || (TDW_SQL_INTERVAL_MONTH == in_type) ||
        (TDW_SQL_INTERVAL_YEAR == in_type);
}
constexpr bool IsMultiField(TDWType in_type)
{
    return IsInterval(in_type) && !IsSingleField(in_type) && (TDW_SQL_INTERVAL_SECOND != in_type);
}
constexpr bool HasSeconds(TDWType in_type)
{
    return (TDW_SQL_INTERVAL_DAY_TO_SECOND == in_type) || (TDW_SQL_INTERVAL_HOUR_TO_SECOND == in_type) ||
        (TDW_SQL_INTERVAL_MINUTE_TO_SECOND == in_type) || (TDW_SQL_INTERVAL_SECOND == in_type);
}

} // namespace SqlToSqlTypes

// The value representation of each SQL type, as the converter templates take it: char* narrow
// text, wchar_t* wide text, unsigned char* raw bytes, else the value type in the holder's buffer.
template <TDWType T>
struct SqlRepr;

#define ORVEX_SQLTOSQL_REPRESENTATIONS(X)                                                          \
    X(TDW_SQL_CHAR, char*) X(TDW_SQL_VARCHAR, char*) X(TDW_SQL_LONGVARCHAR, char*)                \
    X(TDW_SQL_WCHAR, wchar_t*) X(TDW_SQL_WVARCHAR, wchar_t*) X(TDW_SQL_WLONGVARCHAR, wchar_t*)    \
    X(TDW_SQL_BIT, unsigned char)                                                                 \
    X(TDW_SQL_BINARY, unsigned char*) X(TDW_SQL_VARBINARY, unsigned char*)                        \
    X(TDW_SQL_LONGVARBINARY, unsigned char*)                                                      \
    X(TDW_SQL_NUMERIC, TDWExactNumericType) X(TDW_SQL_DECIMAL, TDWExactNumericType)               \
    X(TDW_SQL_STINYINT, signed char) X(TDW_SQL_UTINYINT, unsigned char)                           \
    X(TDW_SQL_SSMALLINT, short) X(TDW_SQL_USMALLINT, unsigned short)                              \
    X(TDW_SQL_SINTEGER, int) X(TDW_SQL_UINTEGER, unsigned int)                                    \
    X(TDW_SQL_SBIGINT, long long) X(TDW_SQL_UBIGINT, unsigned long long)                          \
    X(TDW_SQL_REAL, float) X(TDW_SQL_FLOAT, double) X(TDW_SQL_DOUBLE, double)                     \
    X(TDW_SQL_TYPE_DATE, TDWDate) X(TDW_SQL_TYPE_TIME, TDWTime) X(TDW_SQL_TYPE_TIMESTAMP, TDWTimestamp) \
    X(TDW_SQL_INTERVAL_DAY, TDWSingleFieldInterval) X(TDW_SQL_INTERVAL_DAY_TO_HOUR, TDWDayHourInterval) \
    X(TDW_SQL_INTERVAL_DAY_TO_MINUTE, TDWDayMinuteInterval)                                       \
    X(TDW_SQL_INTERVAL_DAY_TO_SECOND, TDWDaySecondInterval)                                       \
    X(TDW_SQL_INTERVAL_HOUR, TDWSingleFieldInterval)                                              \
    X(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDWHourMinuteInterval)                                     \
    X(TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDWHourSecondInterval)                                     \
    X(TDW_SQL_INTERVAL_MINUTE, TDWSingleFieldInterval)                                            \
    X(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, TDWMinuteSecondInterval)                                 \
    X(TDW_SQL_INTERVAL_MONTH, TDWSingleFieldInterval) X(TDW_SQL_INTERVAL_SECOND, TDWSecondInterval) \
    X(TDW_SQL_INTERVAL_YEAR, TDWSingleFieldInterval)                                              \
    X(TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDWYearMonthInterval) X(TDW_SQL_GUID, TDWGuid)

#define ORVEX_SQLTOSQL_REPR(type, repr)                                                            \
    template <>                                                                                   \
    struct SqlRepr<type>                                                                          \
    {                                                                                             \
        typedef repr Type;                                                                        \
    };
ORVEX_SQLTOSQL_REPRESENTATIONS(ORVEX_SQLTOSQL_REPR)
#undef ORVEX_SQLTOSQL_REPR

// The thirteen interval types, for lists of instances.
#define ORVEX_SQLTOSQL_INTERVAL_TYPES(X)                                                           \
    X(TDW_SQL_INTERVAL_DAY) X(TDW_SQL_INTERVAL_DAY_TO_HOUR) X(TDW_SQL_INTERVAL_DAY_TO_MINUTE)        \
    X(TDW_SQL_INTERVAL_DAY_TO_SECOND) X(TDW_SQL_INTERVAL_HOUR) X(TDW_SQL_INTERVAL_HOUR_TO_MINUTE)  \
    X(TDW_SQL_INTERVAL_HOUR_TO_SECOND) X(TDW_SQL_INTERVAL_MINUTE) X(TDW_SQL_INTERVAL_MINUTE_TO_SECOND) \
    X(TDW_SQL_INTERVAL_MONTH) X(TDW_SQL_INTERVAL_SECOND) X(TDW_SQL_INTERVAL_YEAR)                  \
    X(TDW_SQL_INTERVAL_YEAR_TO_MONTH)

template <TDWType T>
using SqlReprOf = typename SqlRepr<T>::Type;

// The family of the converter for a (source, target) pair of SQL types; NONE when the pair does
// not convert.
constexpr SqlToSqlFamily SqlToSqlFamilyOf(TDWType in_source, TDWType in_target)
{
    using namespace SqlToSqlTypes;
    if (!IsIn(in_source, TDW_SQL_CHAR, TDW_SQL_GUID) || !IsIn(in_target, TDW_SQL_CHAR, TDW_SQL_GUID))
    {
        return SqlToSqlFamily::NONE;
    }
    if (IsText(in_source))
    {
        if (IsText(in_target)) return SqlToSqlFamily::TEXT_TO_TEXT;
        if (TDW_SQL_BIT == in_target) return SqlToSqlFamily::BIT;
        if (IsBinary(in_target) || (TDW_SQL_GUID == in_target)) return SqlToSqlFamily::BYTES;
        if (IsExact(in_target)) return SqlToSqlFamily::EXACT;
        if (IsInteger(in_target) || IsApprox(in_target)) return SqlToSqlFamily::TEXT_TO_NUMBER;
        if (IsDatetime(in_target)) return SqlToSqlFamily::DATETIME;
        return SqlToSqlFamily::TEXT_TO_INTERVAL;
    }
    if (IsBinary(in_source))
    {
        return (IsText(in_target) || IsBinary(in_target)) ? SqlToSqlFamily::BYTES : SqlToSqlFamily::NONE;
    }
    if ((TDW_SQL_BIT == in_source) || IsNumber(in_source))
    {
        if (IsDatetime(in_target) || (TDW_SQL_GUID == in_target)) return SqlToSqlFamily::NONE;
        if (IsInterval(in_target)) return SqlToSqlFamily::NUMBER_TO_INTERVAL;
        // BIT writes its own byte into binary; the numbers their images.
        if (IsBinary(in_target)) return (TDW_SQL_BIT == in_source) ? SqlToSqlFamily::BIT : SqlToSqlFamily::BYTES;
        if ((TDW_SQL_BIT == in_source) || (TDW_SQL_BIT == in_target))
        {
            return (in_source == in_target) ? SqlToSqlFamily::BYTES : SqlToSqlFamily::BIT;
        }
        if (IsExact(in_source) || IsExact(in_target)) return SqlToSqlFamily::EXACT;
        if (IsText(in_target)) return SqlToSqlFamily::NUMBER_TO_TEXT;
        const bool sameValue = (in_source == in_target) || (IsDouble(in_source) && IsDouble(in_target));
        return sameValue ? SqlToSqlFamily::BYTES : SqlToSqlFamily::NUMERIC;
    }
    if (IsDatetime(in_source))
    {
        if (IsText(in_target)) return SqlToSqlFamily::DATETIME;
        if (IsBinary(in_target)) return SqlToSqlFamily::BYTES;
        if (!IsDatetime(in_target)) return SqlToSqlFamily::NONE;
        if ((TDW_SQL_TYPE_DATE == in_source) && (TDW_SQL_TYPE_DATE == in_target)) return SqlToSqlFamily::BYTES;
        // A date never becomes a time, nor a time a date.
        const bool converts = (TDW_SQL_TYPE_TIMESTAMP == in_source) || (TDW_SQL_TYPE_TIMESTAMP == in_target) ||
            (in_source == in_target);
        return converts ? SqlToSqlFamily::DATETIME : SqlToSqlFamily::NONE;
    }
    if (IsInterval(in_source))
    {
        if (IsText(in_target) || IsExact(in_target) || IsInteger(in_target))
        {
            return SqlToSqlFamily::INTERVAL_TO_TEXT_OR_NUMBER;
        }
        if (IsBinary(in_target)) return SqlToSqlFamily::BYTES;
        if (IsInterval(in_target) && (IsYearMonth(in_source) == IsYearMonth(in_target)))
        {
            return SqlToSqlFamily::INTERVAL_TO_INTERVAL;
        }
        return SqlToSqlFamily::NONE;
    }
    // GUID.
    return (IsText(in_target) || (TDW_SQL_GUID == in_target)) ? SqlToSqlFamily::BYTES : SqlToSqlFamily::NONE;
}

// The pairs of one family, or of every family (in_family NONE).
constexpr TDWTypePairSet SqlToSqlFamilyCells(SqlToSqlFamily in_family)
{
    TDWTypePairSet cells;
    for (int source = TDW_SQL_CHAR; source <= TDW_SQL_GUID; ++source)
    {
        for (int target = TDW_SQL_CHAR; target <= TDW_SQL_GUID; ++target)
        {
            const SqlToSqlFamily family = SqlToSqlFamilyOf(static_cast<TDWType>(source), static_cast<TDWType>(target));
            if ((SqlToSqlFamily::NONE != family) && ((SqlToSqlFamily::NONE == in_family) || (family == in_family)))
            {
                cells.Add(static_cast<TDWType>(source), static_cast<TDWType>(target));
            }
        }
    }
    return cells;
}

// The cells of one family, for FillConverterTable.
template <SqlToSqlFamily F>
struct SqlToSqlFamilyCellSet
{
    static constexpr TDWTypePairSet CELLS = SqlToSqlFamilyCells(F);
};

namespace Impl {

// The fillers of the families' cells, each beside its converters.
void FillSqlToSqlTextToTextCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlNumericCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlBitCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlExactCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlNumberToTextCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlTextToNumberCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlBytesCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlDatetimeCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlTextToIntervalCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlNumberToIntervalCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlIntervalToTextCells(SqlToSqlConverterTable& io_table);
void FillSqlToSqlIntervalToIntervalCells(SqlToSqlConverterTable& io_table);

} // namespace Impl

}} // namespace Orvex::Support

#endif
