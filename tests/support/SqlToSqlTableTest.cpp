// The SQL-to-SQL table against the rows of its description, written out here: the class each cell
// builds (its demangled name), the empty cells refused with both type names, the counts, and the
// answers of the type-conversion information, which the table does not change.
#include "SqlToSqlTestSupport.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <set>
#include <typeinfo>

#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/SqlToSqlConverterCells.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

namespace SqlToSqlTest
{
namespace
{
    const char* const NAMESPACE = "Orvex::Support::";

    std::string Demangled(const std::type_info& in_type)
    {
        int status = 0;
        char* name = abi::__cxa_demangle(in_type.name(), nullptr, nullptr, &status);
        std::string text = (0 == status) ? name : in_type.name();
        std::free(name);
        for (std::size_t at = text.find(NAMESPACE); std::string::npos != at; at = text.find(NAMESPACE))
        {
            text.erase(at, std::strlen(NAMESPACE));
        }
        return text;
    }

    bool In(TDWType in_type, std::initializer_list<TDWType> in_group)
    {
        return std::find(in_group.begin(), in_group.end(), in_type) != in_group.end();
    }

    const std::initializer_list<TDWType> NARROW = {TDW_SQL_CHAR, TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR};
    const std::initializer_list<TDWType> WIDE = {TDW_SQL_WCHAR, TDW_SQL_WVARCHAR, TDW_SQL_WLONGVARCHAR};
    const std::initializer_list<TDWType> BINARY = {TDW_SQL_BINARY, TDW_SQL_VARBINARY, TDW_SQL_LONGVARBINARY};
    const std::initializer_list<TDWType> EXACT = {TDW_SQL_NUMERIC, TDW_SQL_DECIMAL};
    const std::initializer_list<TDWType> INTEGERS = {TDW_SQL_STINYINT, TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT,
        TDW_SQL_USMALLINT, TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, TDW_SQL_SBIGINT, TDW_SQL_UBIGINT};
    const std::initializer_list<TDWType> APPROX = {TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE};
    const std::initializer_list<TDWType> MULTI = {TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_MINUTE,
        TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_HOUR_TO_SECOND,
        TDW_SQL_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_YEAR_TO_MONTH};
    const std::initializer_list<TDWType> YEAR_MONTH = {TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR,
        TDW_SQL_INTERVAL_YEAR_TO_MONTH};

    bool IsText(TDWType in_type) { return In(in_type, NARROW) || In(in_type, WIDE); }
    bool IsInterval(TDWType in_type) { return (in_type >= TDW_SQL_INTERVAL_DAY) && (in_type <= TDW_SQL_INTERVAL_YEAR_TO_MONTH); }
    bool IsDateTime(TDWType in_type) { return (in_type >= TDW_SQL_TYPE_DATE) && (in_type <= TDW_SQL_TYPE_TIMESTAMP); }

    // The representation the class names use for a type.
    std::string Repr(TDWType in_type)
    {
        if (In(in_type, NARROW)) return "char*";
        if (In(in_type, WIDE)) return "wchar_t*";
        if (In(in_type, BINARY)) return "unsigned char*";
        if (In(in_type, EXACT)) return "TDWExactNumericType";
        switch (in_type)
        {
            case TDW_SQL_BIT: case TDW_SQL_UTINYINT: return "unsigned char";
            case TDW_SQL_STINYINT: return "signed char";
            case TDW_SQL_SSMALLINT: return "short";
            case TDW_SQL_USMALLINT: return "unsigned short";
            case TDW_SQL_SINTEGER: return "int";
            case TDW_SQL_UINTEGER: return "unsigned int";
            case TDW_SQL_SBIGINT: return "long long";
            case TDW_SQL_UBIGINT: return "unsigned long long";
            case TDW_SQL_REAL: return "float";
            case TDW_SQL_FLOAT: case TDW_SQL_DOUBLE: return "double";
            case TDW_SQL_TYPE_DATE: return "TDWDate";
            case TDW_SQL_TYPE_TIME: return "TDWTime";
            case TDW_SQL_TYPE_TIMESTAMP: return "TDWTimestamp";
            case TDW_SQL_INTERVAL_SECOND: return "TDWSecondInterval";
            case TDW_SQL_INTERVAL_DAY_TO_HOUR: return "TDWDayHourInterval";
            case TDW_SQL_INTERVAL_DAY_TO_MINUTE: return "TDWDayMinuteInterval";
            case TDW_SQL_INTERVAL_DAY_TO_SECOND: return "TDWDaySecondInterval";
            case TDW_SQL_INTERVAL_HOUR_TO_MINUTE: return "TDWHourMinuteInterval";
            case TDW_SQL_INTERVAL_HOUR_TO_SECOND: return "TDWHourSecondInterval";
            case TDW_SQL_INTERVAL_MINUTE_TO_SECOND: return "TDWMinuteSecondInterval";
            case TDW_SQL_INTERVAL_YEAR_TO_MONTH: return "TDWYearMonthInterval";
            case TDW_SQL_GUID: return "TDWGuid";
            default: return IsInterval(in_type) ? "TDWSingleFieldInterval" : "?";
        }
    }

    std::string Of(const std::string& in_template, const std::string& in_argument)
    {
        return in_template + "<" + in_argument + ">";
    }
    std::string Of(const std::string& in_template, const std::string& in_first, const std::string& in_second)
    {
        return in_template + "<" + in_first + ", " + in_second + ">";
    }
    std::string Type(TDWType in_type)
    {
        return "(TDWType)" + std::to_string(static_cast<int>(in_type));
    }

    // The interval families by source: text and numbers, and intervals.
    std::string IntervalTextFamily(TDWType in_source)
    {
        switch (in_source)
        {
            case TDW_SQL_INTERVAL_SECOND: return "STSIntervalSecondCvt";
            case TDW_SQL_INTERVAL_DAY_TO_HOUR: return "STSIntervalDayHourCvt";
            case TDW_SQL_INTERVAL_DAY_TO_MINUTE: return "STSIntervalDayMinuteCvt";
            case TDW_SQL_INTERVAL_DAY_TO_SECOND: return "STSIntervalDaySecondCvt";
            case TDW_SQL_INTERVAL_HOUR_TO_MINUTE: return "STSIntervalHourMinuteCvt";
            case TDW_SQL_INTERVAL_HOUR_TO_SECOND: return "STSIntervalHourSecondCvt";
            case TDW_SQL_INTERVAL_MINUTE_TO_SECOND: return "STSIntervalMinuteSecondCvt";
            case TDW_SQL_INTERVAL_YEAR_TO_MONTH: return "STSIntervalYearMonthCvt";
            default: return "STSIntervalSingleFieldCvt";
        }
    }
    std::string IntervalFamily(TDWType in_source)
    {
        static const std::map<TDWType, std::string> names = {{TDW_SQL_INTERVAL_DAY, "Day"},
            {TDW_SQL_INTERVAL_DAY_TO_HOUR, "DayHour"}, {TDW_SQL_INTERVAL_DAY_TO_MINUTE, "DayMinute"},
            {TDW_SQL_INTERVAL_DAY_TO_SECOND, "DaySecond"}, {TDW_SQL_INTERVAL_HOUR, "Hour"},
            {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, "HourMinute"}, {TDW_SQL_INTERVAL_HOUR_TO_SECOND, "HourSecond"},
            {TDW_SQL_INTERVAL_MINUTE, "Minute"}, {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, "MinuteSecond"},
            {TDW_SQL_INTERVAL_SECOND, "Second"}, {TDW_SQL_INTERVAL_MONTH, "Month"}, {TDW_SQL_INTERVAL_YEAR, "Year"},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, "YearMonth"}};
        return "STSInterval" + names.at(in_source) + "ToIntervalCvt";
    }

    // The numeric matrix.
    std::string Numeric(TDWType in_source, TDWType in_target)
    {
        const std::string s = Repr(in_source);
        const std::string t = Repr(in_target);
        if (In(in_source, APPROX))
        {
            if (In(in_target, INTEGERS)) return Of("ApproxNumToNumCvt", s, t);
            if ((TDW_SQL_REAL == in_target) && (TDW_SQL_REAL != in_source)) return "DoubleToSingleCvt";
            if ((TDW_SQL_REAL == in_source) && (TDW_SQL_REAL != in_target)) return Of("NumToNumCvt", s, t);
            return Of("IdentFixedLenCvt", s);
        }
        if (In(in_target, APPROX)) return Of("NumToNumCvt", s, t);
        if (in_source == in_target) return Of("IdentFixedLenCvt", s);
        static const std::map<TDWType, std::pair<int, bool>> integers = {{TDW_SQL_STINYINT, {1, true}},
            {TDW_SQL_UTINYINT, {1, false}}, {TDW_SQL_SSMALLINT, {2, true}}, {TDW_SQL_USMALLINT, {2, false}},
            {TDW_SQL_SINTEGER, {4, true}}, {TDW_SQL_UINTEGER, {4, false}}, {TDW_SQL_SBIGINT, {8, true}},
            {TDW_SQL_UBIGINT, {8, false}}};
        const auto source = integers.at(in_source);
        const auto target = integers.at(in_target);
        if (source.second)
        {
            if (!target.second && (target.first >= source.first)) return Of("NumToNumMinCvt", s, t);
            return (target.first > source.first) ? Of("NumToNumCvt", s, t) : Of("NumToNumRangeCvt", s, t);
        }
        return (target.first > source.first) ? Of("NumToNumCvt", s, t) : Of("NumToNumMaxCvt", s, t);
    }

    // The class of each cell, from the rows of the table; empty for a pair that does not convert.
    // Text into text is chosen by the encodings (here narrow UTF-8, wide UTF-16LE).
    std::string Expected(TDWType in_source, TDWType in_target)
    {
        const std::string s = Repr(in_source);
        const std::string t = Repr(in_target);
        if (IsText(in_source))
        {
            if (IsText(in_target))
            {
                if (In(in_source, NARROW) == In(in_target, NARROW)) return "IdentVarLenCvt";
                return In(in_source, WIDE) ? "WCharToWCharCvt<wchar_t*>" : "CharToCharCvt<unsigned char*>";
            }
            if (TDW_SQL_BIT == in_target) return Of("CharToBitCvt", s);
            if (In(in_target, BINARY)) return Of("VarLenToBinCvt", s);
            if (In(in_target, EXACT)) return Of("CharToExactNumCvt", s);
            if (In(in_target, INTEGERS)) return Of(In(in_source, NARROW) ? "CharToNumCvt" : "WCharToNumCvt", t);
            if (In(in_target, APPROX)) return Of(In(in_source, NARROW) ? "CharToApproxNumCvt" : "WCharToApproxNumCvt", t);
            if (TDW_SQL_TYPE_DATE == in_target) return Of("CharToDateCvt", s);
            if (TDW_SQL_TYPE_TIME == in_target) return Of("CharToTimeCvt", s);
            if (TDW_SQL_TYPE_TIMESTAMP == in_target) return Of("CharToTimestampCvt", s);
            if (IsInterval(in_target)) return Of("CharToIntervalCvt", s, Type(in_target));
            return Of("CharToGuidCvt", s);
        }
        if (In(in_source, BINARY))
        {
            if (IsText(in_target)) return Of("BinaryCvt", t);
            return In(in_target, BINARY) ? "IdentVarLenCvt" : "";
        }
        const bool isNumber = (TDW_SQL_BIT == in_source) || In(in_source, EXACT) || In(in_source, INTEGERS) ||
            In(in_source, APPROX);
        if (isNumber)
        {
            if (IsDateTime(in_target) || (TDW_SQL_GUID == in_target)) return "";
            if (In(in_target, MULTI)) return "NumToIntervalCvt";
            if (IsInterval(in_target))
            {
                if (In(in_source, APPROX)) return Of("ApproxNumToSingleFieldIntervalCvt", s, Type(in_target));
                if (TDW_SQL_INTERVAL_SECOND == in_target) return Of("NumToSecondIntervalCvt", s);
                return Of("NumToSingleFieldIntervalCvt", s, Type(in_target));
            }
        }
        if (TDW_SQL_BIT == in_source)
        {
            return (TDW_SQL_BIT == in_target) ? "IdentFixedLenCvt<unsigned char>" : Of("BitCvt", t);
        }
        if (In(in_source, EXACT))
        {
            if (In(in_target, NARROW)) return "QELExactNumToCharCvt";
            if (In(in_target, WIDE)) return "QELExactNumToWCharCvt";
            if (TDW_SQL_BIT == in_target) return Of("NumToBitCvt", s);
            if (In(in_target, BINARY)) return Of("FixedToBinaryCvt", s);
            if (In(in_target, EXACT)) return "QELExactNumToQELExactNumCvt";
            return Of("QELExactNumToNumCvt", t);
        }
        if (In(in_source, INTEGERS) || In(in_source, APPROX))
        {
            const bool isUnsigned =
                In(in_source, {TDW_SQL_UTINYINT, TDW_SQL_USMALLINT, TDW_SQL_UINTEGER, TDW_SQL_UBIGINT});
            if (In(in_target, NARROW))
            {
                return Of(In(in_source, APPROX) ? "ApproxNumToCharCvt" : (isUnsigned ? "UNumToCharCvt" : "NumToCharCvt"), s);
            }
            if (In(in_target, WIDE))
            {
                return Of(In(in_source, APPROX) ? "ApproxNumToWCharCvt" : (isUnsigned ? "UNumToWCharCvt" : "NumToWCharCvt"), s);
            }
            if (TDW_SQL_BIT == in_target) return Of(In(in_source, APPROX) ? "ApproxNumToBitCvt" : "NumToBitCvt", s);
            if (In(in_target, BINARY)) return Of("FixedToBinaryCvt", s);
            if (In(in_target, EXACT)) return Of("NumToQELExactNumCvt", s);
            return Numeric(in_source, in_target);
        }
        if (IsDateTime(in_source))
        {
            const std::string family = (TDW_SQL_TYPE_DATE == in_source) ? "DateCvt"
                : ((TDW_SQL_TYPE_TIME == in_source) ? "TimeCvt" : "TimestampCvt");
            if (IsText(in_target)) return Of(family, t);
            if (In(in_target, BINARY)) return Of("FixedToBinaryCvt", s);
            if ((TDW_SQL_TYPE_DATE == in_source) && (TDW_SQL_TYPE_DATE == in_target)) return "IdentFixedLenCvt<TDWDate>";
            if ((in_source == in_target) || (TDW_SQL_TYPE_TIMESTAMP == in_target) || (TDW_SQL_TYPE_TIMESTAMP == in_source))
            {
                return IsDateTime(in_target) ? Of(family, t) : "";
            }
            return "";
        }
        if (IsInterval(in_source))
        {
            if (IsText(in_target) || In(in_target, EXACT) || In(in_target, INTEGERS))
            {
                return Of(IntervalTextFamily(in_source), t);
            }
            if (In(in_target, BINARY)) return Of("FixedToBinaryCvt", s);
            if (IsInterval(in_target) && (In(in_source, YEAR_MONTH) == In(in_target, YEAR_MONTH)))
            {
                return Of(IntervalFamily(in_source), Type(in_target));
            }
            return "";
        }
        // GUID.
        if (IsText(in_target)) return Of("GuidToCharCvt", t);
        return (TDW_SQL_GUID == in_target) ? "IdentFixedLenCvt<TDWGuid>" : "";
    }
}

class SqlToSqlTable : public SqlToSqlFixture
{
};

TEST_F(SqlToSqlTable, EveryCellBuildsTheClassOfItsRowAndEveryOtherPairIsRefused)
{
    std::map<TDWType, ConversionTest::SqlValue> values;
    for (int type = TDW_SQL_CHAR; type <= TDW_SQL_GUID; ++type)
    {
        values[static_cast<TDWType>(type)] = Make(static_cast<TDWType>(type));
    }
    const TypeConversionInfo& info = m_factory.GetTypeConversionInfo();
    std::size_t filled = 0;
    std::map<int, int> perRow;
    for (auto& source : values)
    {
        for (auto& target : values)
        {
            const std::string expected = Expected(source.first, target.first);
            const std::string where = NameOf(source.first) + " -> " + NameOf(target.first);
            if (expected.empty())
            {
                EXPECT_TRUE(TypedDataTest::Raises<InvalidTypeConversionException>(
                    [&] { Converter(*source.second.data, *target.second.data); }, "DataConvAlgorithmNotSupported",
                    {info.GetNameStringForTypeMetadata(source.second.metadata.Get()).GetAsUTF8(),
                        info.GetNameStringForTypeMetadata(target.second.metadata.Get()).GetAsUTF8()}))
                    << where;
                continue;
            }
            ++filled;
            ++perRow[source.first];
            const AutoPtr<ISqlToSqlConverter> converter = Converter(*source.second.data, *target.second.data);
            ASSERT_NE(nullptr, converter.Get()) << where;
            const ISqlToSqlConverter& built = *converter;
            EXPECT_EQ(expected, Demangled(typeid(built))) << where;
        }
    }
    EXPECT_EQ(1168u, filled);
    EXPECT_EQ(1168u, SqlToSqlConverterCells::CELLS.Count());
    for (TDWType text : {TDW_SQL_CHAR, TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR, TDW_SQL_WCHAR, TDW_SQL_WVARCHAR,
             TDW_SQL_WLONGVARCHAR})
    {
        EXPECT_EQ(40, perRow[text]);
    }
    for (int interval = TDW_SQL_INTERVAL_DAY; interval <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++interval)
    {
        EXPECT_EQ(In(static_cast<TDWType>(interval), YEAR_MONTH) ? 22 : 29, perRow[interval]) << interval;
    }
    EXPECT_EQ(36, perRow[TDW_SQL_BIT]);
    EXPECT_EQ(7, perRow[TDW_SQL_GUID]);

    // Rows and columns of the application types, TDW_SQL_NOTYPE and TDW_SQL_CUSTOM stay empty, and
    // the cells share 546 builders.
    const SqlToSqlConverterTable& table = m_factory.GetSqlToSqlTable();
    std::set<SqlToSqlBuilderFunc> builders;
    for (int row = 0; row < TDW_TYPE_COUNT; ++row)
    {
        for (int column = 0; column < TDW_TYPE_COUNT; ++column)
        {
            const bool sqlPair = (row >= TDW_SQL_CHAR) && (row <= TDW_SQL_GUID) && (column >= TDW_SQL_CHAR) &&
                (column <= TDW_SQL_GUID);
            if (!sqlPair)
            {
                EXPECT_EQ(nullptr, table[row][column]) << row << " " << column;
            }
            if (nullptr != table[row][column])
            {
                builders.insert(table[row][column]);
            }
        }
    }
    EXPECT_EQ(546u, builders.size());
}

// Text into text chooses by the encodings of the two descriptions, the re-encoder by the source.
TEST_F(SqlToSqlTable, TextCellsChooseByEncodings)
{
    Params latin1;
    latin1.encoding = ENC_LATIN1;
    Params utf8;
    utf8.encoding = ENC_UTF8;
    const struct
    {
        TDWType source;
        Params sourceParams;
        TDWType target;
        Params targetParams;
        const char* expected;
    } cases[] = {
        {TDW_SQL_CHAR, Params(), TDW_SQL_VARCHAR, Params(), "IdentVarLenCvt"},
        {TDW_SQL_CHAR, Params(), TDW_SQL_VARCHAR, latin1, "CharToCharCvt<unsigned char*>"},
        {TDW_SQL_CHAR, Params(), TDW_SQL_WCHAR, Params(), "CharToCharCvt<unsigned char*>"},
        {TDW_SQL_CHAR, Params(), TDW_SQL_WCHAR, utf8, "IdentVarLenCvt"},
        {TDW_SQL_WCHAR, Params(), TDW_SQL_CHAR, Params(), "WCharToWCharCvt<wchar_t*>"},
        {TDW_SQL_WCHAR, Params(), TDW_SQL_WVARCHAR, Params(), "IdentVarLenCvt"},
    };
    for (const auto& c : cases)
    {
        ConversionTest::SqlValue source = Make(c.source, c.sourceParams);
        ConversionTest::SqlValue target = Make(c.target, c.targetParams);
        const AutoPtr<ISqlToSqlConverter> converter = Converter(*source.data, *target.data);
        const ISqlToSqlConverter& built = *converter;
        EXPECT_EQ(c.expected, Demangled(typeid(built))) << NameOf(c.source) << " -> " << NameOf(c.target);
    }
}

// Pairs of application and SQL types are answered by the other two tables alone: the answers the
// ODBC layer gives for bound columns and parameters are the same with the SQL-to-SQL table empty.
TEST_F(SqlToSqlTable, TypeConversionAnswersDoNotDependOnIt)
{
    struct EmptySqlToSqlFactory : SqlConverterFactory
    {
        EmptySqlToSqlFactory()
            : SqlConverterFactory(TableFillers{&InitializeSqlToCConverterTable,
                  [](IConversionFlagsSource*, SqlToSqlConverterTable&) {}, &InitializeCToSqlConverterTable})
        {
        }
    };
    EmptySqlToSqlFactory empty;
    const TypeConversionInfo filledInfo(nullptr, nullptr, &m_factory);
    const TypeConversionInfo emptyInfo(nullptr, nullptr, &empty);
    std::size_t pairs = 0;
    for (int sql = TypeConversionInfo::C_TYPE_MIN; sql <= TypeConversionInfo::C_TYPE_MAX; ++sql)
    {
        const std::int16_t sqlCode = static_cast<std::int16_t>(sql);
        if ((TDW_SQL_NOTYPE == TypeConversionInfo::GetTDWTypeForSqlCode(sqlCode)))
        {
            continue;
        }
        for (int c = TypeConversionInfo::C_TYPE_MIN; c <= TypeConversionInfo::C_TYPE_MAX; ++c)
        {
            const std::int16_t cCode = static_cast<std::int16_t>(c);
            const TDWType cType = TypeConversionInfo::GetTDWTypeForCCode(cCode);
            if ((TDW_SQL_NOTYPE == cType) || (TDW_C_CUSTOM == cType))
            {
                continue;
            }
            ++pairs;
            EXPECT_EQ(emptyInfo.CanConvertSqlToC(sqlCode, cCode), filledInfo.CanConvertSqlToC(sqlCode, cCode))
                << sql << " " << c;
            EXPECT_EQ(emptyInfo.CanConvertCToSql(cCode, sqlCode), filledInfo.CanConvertCToSql(cCode, sqlCode))
                << c << " " << sql;
        }
    }
    EXPECT_GT(pairs, 1000u);
}

} // namespace SqlToSqlTest
