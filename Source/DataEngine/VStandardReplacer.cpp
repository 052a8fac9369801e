#include "Source/DataEngine/VStandardReplacer.h"

#include "Source/DataEngine/VReplacerSupport.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "Source/Utils/ODBCEscapeFunctions.h"

#include <iterator>

namespace Orvex { namespace Vantu {

using Support::ODBCEscaper;
using Support::orvex_wstring;
using namespace ODBCEscapeFunctions;
using namespace ReplacerSupport;

typedef std::vector<orvex_wstring> Arguments;

namespace {

// The warehouse type names CONVERT casts to.
const char* const CV_INT64 = "INT64";
const char* const CV_BOOL = "BOOL";
const char* const CV_FLOAT64 = "FLOAT64";
const char* const CV_BYTES = "BYTES";
const char* const CV_STRING = "STRING";
const char* const CV_DATE = "DATE";
const char* const CV_TIME = "TIME";
const char* const CV_TIMESTAMP = "TIMESTAMP";

orvex_wstring D(orvex_wstring& io_argument)
{
    VStandardReplacer::WrapDateExpression(io_argument);
    return io_argument;
}

orvex_wstring T(orvex_wstring& io_argument)
{
    VStandardReplacer::WrapTimeExpression(io_argument);
    return io_argument;
}

orvex_wstring TS(orvex_wstring& io_argument)
{
    VStandardReplacer::WrapTimestampExpression(io_argument);
    return io_argument;
}

// The interval constant a1 names, among in_accepted; null when none.
const orvex_wstring* MatchInterval(const orvex_wstring& in_keyword, const std::vector<const orvex_wstring*>& in_accepted)
{
    for (const orvex_wstring* candidate : in_accepted)
    {
        if (IsName(in_keyword, *candidate))
        {
            return candidate;
        }
    }
    return nullptr;
}

orvex_wstring TimestampAdd(Arguments& a)
{
    const orvex_wstring* keyword = MatchInterval(a[1], { &ODBC_TDI_INTERVAL_SQL_TSI_SECOND,
        &ODBC_TDI_INTERVAL_SQL_TSI_MINUTE, &ODBC_TDI_INTERVAL_SQL_TSI_HOUR, &ODBC_TDI_INTERVAL_SQL_TSI_DAY,
        &ODBC_TDI_INTERVAL_SQL_TSI_WEEK, &ODBC_TDI_INTERVAL_SQL_TSI_MONTH, &ODBC_TDI_INTERVAL_SQL_TSI_QUARTER,
        &ODBC_TDI_INTERVAL_SQL_TSI_YEAR });
    if (!keyword)
    {
        RaiseInterval(a);
    }
    const orvex_wstring& unit = ODBC_TO_CV_INTERVAL_MAP.at(*keyword);
    if (keyword == &ODBC_TDI_INTERVAL_SQL_TSI_SECOND || keyword == &ODBC_TDI_INTERVAL_SQL_TSI_MINUTE ||
        keyword == &ODBC_TDI_INTERVAL_SQL_TSI_HOUR || keyword == &ODBC_TDI_INTERVAL_SQL_TSI_DAY)
    {
        return "TIMESTAMP_ADD(" + TS(a[3]) + "," + "INTERVAL " + a[2] + " " + unit + ")";
    }
    // Weeks and longer: calendar arithmetic on the date and time, which keeps the time of day.
    WrapCast(a[3], "DATETIME");
    return "CAST(DATETIME_ADD(" + a[3] + "," + "INTERVAL " + a[2] + " " + unit + ") AS TIMESTAMP)";
}

orvex_wstring TimestampDiff(Arguments& a)
{
    const orvex_wstring* keyword = MatchInterval(a[1], { &ODBC_TDI_INTERVAL_SQL_TSI_SECOND,
        &ODBC_TDI_INTERVAL_SQL_TSI_MINUTE, &ODBC_TDI_INTERVAL_SQL_TSI_HOUR, &ODBC_TDI_INTERVAL_SQL_TSI_DAY,
        &ODBC_TDI_INTERVAL_SQL_TSI_MONTH, &ODBC_TDI_INTERVAL_SQL_TSI_QUARTER, &ODBC_TDI_INTERVAL_SQL_TSI_YEAR });
    if (!keyword)
    {
        RaiseInterval(a);
    }
    const orvex_wstring& unit = ODBC_TO_CV_INTERVAL_MAP.at(*keyword);
    if (keyword == &ODBC_TDI_INTERVAL_SQL_TSI_SECOND || keyword == &ODBC_TDI_INTERVAL_SQL_TSI_MINUTE ||
        keyword == &ODBC_TDI_INTERVAL_SQL_TSI_HOUR)
    {
        const orvex_wstring later = TS(a[3]);
        return "TIMESTAMP_DIFF(" + later + "," + TS(a[2]) + "," + unit + ")";
    }
    const orvex_wstring later = D(a[3]);
    return "DATE_DIFF(" + later + "," + D(a[2]) + "," + unit + ")";
}

orvex_wstring Extract(Arguments& a)
{
    const int k = ODBC_TDI_EXTRACT_SECOND.GetLength();
    if (a[1].Substr(0, k).IsEqual(ODBC_TDI_EXTRACT_SECOND, false))
    {
        // Parenthesised, so that the sum stays one operand of the expression around it.
        return "(EXTRACT(" + a[1] + ") + CAST(EXTRACT(MICROSECOND" + a[1].Substr(k) + ") AS FLOAT64) / 1000000.0)";
    }
    return a[0] + "(" + a[1] + ")";
}

// In the order of comparison. Composite expressions are parenthesised so that the operators
// around the escape keep their meaning.
const FunctionRule FUNCTION_RULES[] = {
    // NULL for an empty string, which has no first character (OFFSET would fail the query).
    { &ODBC_STR_FN_ASCII, 2, 2, [](Arguments& a) { return "TO_CODE_POINTS(" + a[1] + ")[SAFE_OFFSET(0)]"; } },
    { &ODBC_STR_FN_BIT_LENGTH, 2, 2, [](Arguments& a) { return "(BYTE_LENGTH(" + a[1] + ")*8)"; } },
    { &ODBC_STR_FN_CHAR, 2, 2, [](Arguments& a) { return "CODE_POINTS_TO_STRING([" + a[1] + "])"; } },
    { &ODBC_STR_FN_CHAR_LENGTH, 2, 2, [](Arguments& a) { return "LENGTH(" + a[1] + ")"; } },
    { &ODBC_STR_FN_CHARACTER_LENGTH, 2, 2, [](Arguments& a) { return "LENGTH(" + a[1] + ")"; } },
    { &ODBC_STR_FN_INSERT, 5, 5,
        [](Arguments& a) {
            return "CONCAT(SUBSTR(" + a[1] + ",1," + a[2] + "-1)," + a[4] + "," + "SUBSTR(" + a[1] + "," + a[2] + "+" +
                a[3] + "))";
        } },
    { &ODBC_STR_FN_LCASE, 2, 2, [](Arguments& a) { return "LOWER(" + a[1] + ")"; } },
    { &ODBC_STR_FN_LEFT, 3, 3, [](Arguments& a) { return "SUBSTR(" + a[1] + ",1," + a[2] + ")"; } },
    // Trailing blanks do not count.
    { &ODBC_STR_FN_LENGTH, 2, 2,
        [](Arguments& a) { return "CHAR_LENGTH(RTRIM(CAST(" + a[1] + " AS STRING),' '))"; } },
    { &ODBC_STR_FN_LOCATE, 3, 3, [](Arguments& a) { return "STRPOS(" + a[2] + "," + a[1] + ")"; } },
    { &ODBC_STR_FN_OCTET_LENGTH, 2, 2, [](Arguments& a) { return "BYTE_LENGTH(" + a[1] + ")"; } },
    // Each argument once, so that a marker in one stays one marker.
    { &ODBC_STR_FN_RIGHT, 3, 3, [](Arguments& a) { return "REVERSE(SUBSTR(REVERSE(" + a[1] + "),1," + a[2] + "))"; } },
    { &ODBC_STR_FN_SPACE, 2, 2, [](Arguments& a) { return "REPEAT(\" \"," + a[1] + ")"; } },
    { &ODBC_STR_FN_SUBSTRING, 4, 4,
        [](Arguments& a) { return "SUBSTR(" + a[1] + "," + a[2] + "," + a[3] + ")"; } },
    { &ODBC_STR_FN_UCASE, 2, 2, [](Arguments& a) { return "UPPER(" + a[1] + ")"; } },
    { &ODBC_TDI_FN_CURRENT_DATE, 2, 2, [](Arguments&) { return orvex_wstring("CURRENT_DATE"); } },
    { &ODBC_TDI_FN_CURDATE, 2, 2, [](Arguments&) { return orvex_wstring("CURRENT_DATE"); } },
    { &ODBC_TDI_FN_CURRENT_TIME, 1, 2, [](Arguments&) { return orvex_wstring("CURRENT_TIME"); } },
    { &ODBC_TDI_FN_CURRENT_TIMESTAMP, 1, 2, [](Arguments&) { return orvex_wstring("CURRENT_TIMESTAMP"); } },
    { &ODBC_TDI_FN_CURTIME, 2, 2, [](Arguments&) { return orvex_wstring("CURRENT_TIME"); } },
    { &ODBC_TDI_FN_DAYNAME, 2, 2, [](Arguments& a) { return "FORMAT_DATE(\"%A\"," + D(a[1]) + ")"; } },
    { &ODBC_TDI_FN_DAYOFMONTH, 2, 2, [](Arguments& a) { return "EXTRACT(DAY FROM " + D(a[1]) + ")"; } },
    { &ODBC_TDI_FN_DAYOFWEEK, 2, 2, [](Arguments& a) { return "EXTRACT(DAYOFWEEK FROM " + D(a[1]) + ")"; } },
    { &ODBC_TDI_FN_DAYOFYEAR, 2, 2, [](Arguments& a) { return "EXTRACT(DAYOFYEAR FROM " + D(a[1]) + ")"; } },
    { &ODBC_TDI_FN_EXTRACT, 2, 2, Extract },
    { &ODBC_TDI_FN_HOUR, 2, 2, [](Arguments& a) { return "EXTRACT(HOUR FROM " + T(a[1]) + ")"; } },
    { &ODBC_TDI_FN_MINUTE, 2, 2, [](Arguments& a) { return "EXTRACT(MINUTE FROM " + T(a[1]) + ")"; } },
    { &ODBC_TDI_FN_MONTH, 2, 2, [](Arguments& a) { return "EXTRACT(MONTH FROM " + D(a[1]) + ")"; } },
    { &ODBC_TDI_FN_MONTHNAME, 2, 2, [](Arguments& a) { return "FORMAT_DATE(\"%B\"," + D(a[1]) + ")"; } },
    { &ODBC_TDI_FN_NOW, 2, 2, [](Arguments&) { return orvex_wstring("CURRENT_TIMESTAMP"); } },
    { &ODBC_TDI_FN_QUARTER, 2, 2, [](Arguments& a) { return "EXTRACT(QUARTER FROM " + D(a[1]) + ")"; } },
    { &ODBC_TDI_FN_SECOND, 2, 2, [](Arguments& a) { return "EXTRACT(SECOND FROM " + T(a[1]) + ")"; } },
    { &ODBC_TDI_FN_TIMESTAMPDIFF, 4, 4, TimestampDiff },
    { &ODBC_TDI_FN_TIMESTAMPADD, 4, 4, TimestampAdd },
    { &ODBC_TDI_FN_WEEK, 2, 2, [](Arguments& a) { return "CAST(FORMAT_DATE(\"%U\"," + D(a[1]) + ") AS INT64)"; } },
    { &ODBC_TDI_FN_YEAR, 2, 2, [](Arguments& a) { return "EXTRACT(YEAR FROM " + D(a[1]) + ")"; } },
    { &ODBC_NUM_FN_ATAN2, 3, 3, [](Arguments& a) { return "ATAN2(" + a[2] + "," + a[1] + ")"; } },
    { &ODBC_NUM_FN_COT, 2, 2, [](Arguments& a) { return "(1/TAN(" + a[1] + "))"; } },
    { &ODBC_NUM_FN_DEGREES, 2, 2, [](Arguments& a) { return "((" + a[1] + ")" + "*180/ACOS(-1))"; } },
    { &ODBC_NUM_FN_PI, 2, 2, [](Arguments&) { return orvex_wstring("ACOS(-1)"); } },
    { &ODBC_NUM_FN_RADIANS, 2, 2, [](Arguments& a) { return "((" + a[1] + ")" + "*ACOS(-1)/180)"; } },
    { &ODBC_NUM_FN_RAND, 2, 2, [](Arguments&) { return orvex_wstring("RAND()"); } },
};

} // namespace

VStandardReplacer::VStandardReplacer(bool in_useWVarChar, bool in_isODBCVersion3) :
    m_useWVarChar(in_useWVarChar),
    m_isODBCVersion3(in_isODBCVersion3)
{
}

VStandardReplacer::~VStandardReplacer()
{
}

void VStandardReplacer::WrapDateExpression(orvex_wstring& io_expression)
{
    WrapCast(io_expression, "DATE");
}

void VStandardReplacer::WrapTimeExpression(orvex_wstring& io_expression)
{
    WrapCast(io_expression, "TIME");
}

void VStandardReplacer::WrapTimestampExpression(orvex_wstring& io_expression)
{
    WrapCast(io_expression, "TIMESTAMP");
}

orvex_wstring VStandardReplacer::operator()(ODBCEscaper::ESC_TYPE in_type, Arguments& io_arguments)
{
    switch (in_type)
    {
        case ODBCEscaper::PARAM:
            return orvex_wstring("?");
        case ODBCEscaper::FUNC:
            return ReplaceConvert(io_arguments);
        case ODBCEscaper::DATE:
        case ODBCEscaper::TIME:
        case ODBCEscaper::TIMESTAMP:
            return LiteralKeyword(in_type) + JoinAll(io_arguments, " ");
        case ODBCEscaper::ESCAPE:
            return orvex_wstring("");
        case ODBCEscaper::OUTERJOIN:
            return "(" + JoinAll(io_arguments, " ") + ")";
        case ODBCEscaper::FN:
            return ReplaceFunction(io_arguments);
        default:
            Raise("VUnsupportedOdbcEscape");
    }
}

orvex_wstring VStandardReplacer::ReplaceFunction(Arguments& io_arguments) const
{
    orvex_wstring text;
    if (ApplyFunctionRules(io_arguments,
            { &ODBC_NUM_FN_TRUNCATE, &ODBC_STR_FN_DIFFERENCE, &ODBC_STR_FN_POSITION, &ODBC_STR_FN_SOUNDEX },
            FUNCTION_RULES, std::size(FUNCTION_RULES), text))
    {
        return text;
    }
    if (IsName(io_arguments[0], ODBC_CONVERT_FN))
    {
        RequireCount(io_arguments, 3, 3);
        return GetCastClause(io_arguments[1], io_arguments[2]);
    }
    return CallText(io_arguments);
}

orvex_wstring VStandardReplacer::ReplaceConvert(Arguments& io_arguments) const
{
    if (io_arguments.empty() || !IsName(io_arguments[0], ODBC_CONVERT_FN))
    {
        Raise("VUnsupportedOdbcEscape");
    }
    RequireCount(io_arguments, 3, 3);
    // The bare form names the type first.
    return GetCastClause(io_arguments[2], io_arguments[1]);
}

orvex_wstring VStandardReplacer::GetCastClause(const orvex_wstring& in_value, const orvex_wstring& in_type) const
{
    using namespace Support;
    struct CastRule
    {
        const orvex_wstring* m_odbcName;
        bool m_compared;
        const char* m_warehouseType;
    };
    const CastRule rules[] = {
        { &TN_BIGINT, true, CV_INT64 },
        { &TN_BIT, true, CV_BOOL },
        { &TN_DOUBLE, true, CV_FLOAT64 },
        { &TN_VARBINARY, true, CV_BYTES },
        { &TN_WVARCHAR, m_useWVarChar, CV_STRING },
        { &TN_VARCHAR, !m_useWVarChar, CV_STRING },
        { &TN_TYPE_DATE, m_isODBCVersion3, CV_DATE },
        { &TN_DATE, !m_isODBCVersion3, CV_DATE },
        { &TN_TYPE_TIME, m_isODBCVersion3, CV_TIME },
        { &TN_TIME, !m_isODBCVersion3, CV_TIME },
        { &TN_TYPE_TIMESTAMP, m_isODBCVersion3, CV_TIMESTAMP },
        { &TN_TIMESTAMP, !m_isODBCVersion3, CV_TIMESTAMP },
    };
    for (const CastRule& rule : rules)
    {
        if (rule.m_compared && IsName(in_type, *rule.m_odbcName))
        {
            return CV_CONVERT_FN_CAST + "(" + in_value + " AS " + orvex_wstring(rule.m_warehouseType) + ")";
        }
    }
    Raise("VInvalidEscapeConvert", Arguments(1, in_type));
}

}}
