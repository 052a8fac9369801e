#include "Source/DataEngine/VLegacyReplacer.h"

#include "Source/DataEngine/VReplacerSupport.h"
#include "Source/Utils/ODBCEscapeFunctions.h"

#include <iterator>

namespace Orvex { namespace Vantu {

using Support::ODBCEscaper;
using Support::orvex_wstring;
using namespace ODBCEscapeFunctions;
using namespace ReplacerSupport;

typedef std::vector<orvex_wstring> Arguments;

namespace {

// F(x), in place, then its text.
orvex_wstring F(orvex_wstring& io_argument)
{
    VLegacyReplacer::FixDateAndTimestampSyntax(io_argument);
    return io_argument;
}

// TS(F(x)), in place, then its text.
orvex_wstring TSF(orvex_wstring& io_argument)
{
    VLegacyReplacer::FixDateAndTimestampSyntax(io_argument);
    VLegacyReplacer::WrapTimestampExpression(io_argument);
    return io_argument;
}

orvex_wstring Quoted(const orvex_wstring& in_text)
{
    return "\"" + in_text + "\"";
}

orvex_wstring TimestampAdd(Arguments& a)
{
    const orvex_wstring ts = TSF(a[3]);
    for (const orvex_wstring* keyword : { &ODBC_TDI_INTERVAL_SQL_TSI_SECOND, &ODBC_TDI_INTERVAL_SQL_TSI_MINUTE,
             &ODBC_TDI_INTERVAL_SQL_TSI_HOUR, &ODBC_TDI_INTERVAL_SQL_TSI_DAY, &ODBC_TDI_INTERVAL_SQL_TSI_MONTH,
             &ODBC_TDI_INTERVAL_SQL_TSI_YEAR })
    {
        if (IsName(a[1], *keyword))
        {
            return "DATE_ADD(" + ts + "," + a[2] + "," + Quoted(ODBC_TO_CV_INTERVAL_MAP.at(*keyword)) + ")";
        }
    }
    if (IsName(a[1], ODBC_TDI_INTERVAL_SQL_TSI_WEEK))
    {
        return "DATE_ADD(" + ts + "," + "(" + a[2] + ")" + "*7," + Quoted(CV_TDI_INTERVAL_DAY) + ")";
    }
    if (IsName(a[1], ODBC_TDI_INTERVAL_SQL_TSI_QUARTER))
    {
        return "DATE_ADD(" + ts + "," + "(" + a[2] + ")" + "*3," + Quoted(CV_TDI_INTERVAL_MONTH) + ")";
    }
    RaiseInterval(a);
}

orvex_wstring TimestampDiff(Arguments& a)
{
    if (!IsName(a[1], ODBC_TDI_INTERVAL_SQL_TSI_DAY))
    {
        RaiseInterval(a);
    }
    const orvex_wstring later = TSF(a[3]);
    return "DATEDIFF(" + later + "," + TSF(a[2]) + ")";
}

// "NAME(TIMESTAMP(CAST(" + F(a1) + " AS STRING)))".
orvex_wstring DatePart(const char* in_function, Arguments& a)
{
    return in_function + ("(TIMESTAMP(CAST(" + F(a[1]) + " AS STRING)))");
}

// In the order of comparison. Composite expressions are parenthesised so that the operators
// around the escape keep their meaning.
const FunctionRule FUNCTION_RULES[] = {
    { &ODBC_STR_FN_INSERT, 5, 5,
        [](Arguments& a) {
            return "CONCAT(LEFT(" + a[1] + "," + a[2] + "-1)," + a[4] + "," + "SUBSTR(" + a[1] + "," + a[2] + "+" +
                a[3] + "))";
        } },
    { &ODBC_STR_FN_LCASE, 2, 2, [](Arguments& a) { return "LOWER(" + a[1] + ")"; } },
    // Trailing blanks do not count.
    { &ODBC_STR_FN_LENGTH, 2, 2, [](Arguments& a) { return "LENGTH(RTRIM(" + a[1] + "))"; } },
    { &ODBC_STR_FN_LOCATE, 3, 3, [](Arguments& a) { return "INSTR(" + a[2] + "," + a[1] + ")"; } },
    { &ODBC_STR_FN_REPEAT, 3, 3,
        [](Arguments& a) {
            return "RPAD(" + a[1] + "," + "LENGTH(" + a[1] + ")*" + "(" + a[2] + ")" + "," + a[1] + ")";
        } },
    { &ODBC_STR_FN_SPACE, 2, 2, [](Arguments& a) { return "RPAD(\"\"," + a[1] + ", \" \")"; } },
    { &ODBC_STR_FN_SUBSTRING, 4, 4,
        [](Arguments& a) { return "SUBSTR(" + a[1] + "," + a[2] + "," + a[3] + ")"; } },
    { &ODBC_STR_FN_UCASE, 2, 2, [](Arguments& a) { return "UPPER(" + a[1] + ")"; } },
    { &ODBC_TDI_FN_CURRENT_DATE, 2, 2, [](Arguments&) { return orvex_wstring("CAST(CURRENT_DATE() AS DATE)"); } },
    { &ODBC_TDI_FN_CURDATE, 2, 2, [](Arguments&) { return orvex_wstring("CAST(CURRENT_DATE() AS DATE)"); } },
    { &ODBC_TDI_FN_CURRENT_TIME, 1, 2, [](Arguments&) { return orvex_wstring("CAST(CURRENT_TIME() AS TIME)"); } },
    { &ODBC_TDI_FN_CURRENT_TIMESTAMP, 1, 2, [](Arguments&) { return orvex_wstring("USEC_TO_TIMESTAMP(NOW())"); } },
    { &ODBC_TDI_FN_CURTIME, 2, 2, [](Arguments&) { return orvex_wstring("CAST(CURRENT_TIME() AS TIME)"); } },
    { &ODBC_TDI_FN_DAYNAME, 2, 2,
        [](Arguments& a) { return "STRFTIME_UTC_USEC(TIMESTAMP(CAST(" + F(a[1]) + " AS STRING)), \"%A\")"; } },
    { &ODBC_TDI_FN_DAYOFMONTH, 2, 2, [](Arguments& a) { return DatePart("DAY", a); } },
    { &ODBC_TDI_FN_DAYOFWEEK, 2, 2, [](Arguments& a) { return DatePart("DAYOFWEEK", a); } },
    { &ODBC_TDI_FN_DAYOFYEAR, 2, 2, [](Arguments& a) { return DatePart("DAYOFYEAR", a); } },
    { &ODBC_TDI_FN_MONTH, 2, 2, [](Arguments& a) { return DatePart("MONTH", a); } },
    { &ODBC_TDI_FN_MONTHNAME, 2, 2,
        [](Arguments& a) { return "STRFTIME_UTC_USEC(TIMESTAMP(CAST(" + F(a[1]) + " AS STRING)), \"%B\")"; } },
    { &ODBC_TDI_FN_NOW, 2, 2, [](Arguments&) { return orvex_wstring("USEC_TO_TIMESTAMP(NOW())"); } },
    { &ODBC_TDI_FN_QUARTER, 2, 2, [](Arguments& a) { return DatePart("QUARTER", a); } },
    { &ODBC_TDI_FN_TIMESTAMPADD, 4, 4, TimestampAdd },
    { &ODBC_TDI_FN_TIMESTAMPDIFF, 4, 4, TimestampDiff },
    { &ODBC_TDI_FN_WEEK, 2, 2, [](Arguments& a) { return "WEEK(TIMESTAMP(CAST( " + F(a[1]) + " AS STRING)))"; } },
    { &ODBC_TDI_FN_YEAR, 2, 2, [](Arguments& a) { return DatePart("YEAR", a); } },
    { &ODBC_NUM_FN_ATAN2, 3, 3, [](Arguments& a) { return "ATAN2(" + a[2] + "," + a[1] + ")"; } },
    { &ODBC_NUM_FN_CEILING, 2, 2, [](Arguments& a) { return "CEIL(" + a[1] + ")"; } },
    { &ODBC_NUM_FN_COT, 2, 2, [](Arguments& a) { return "(1/TAN(" + a[1] + "))"; } },
    { &ODBC_NUM_FN_MOD, 3, 3, [](Arguments& a) { return "((" + a[1] + ")" + " % " + "(" + a[2] + "))"; } },
    { &ODBC_NUM_FN_POWER, 3, 3, [](Arguments& a) { return "POW(" + a[1] + "," + a[2] + ")"; } },
    { &ODBC_NUM_FN_RAND, 2, 2, [](Arguments&) { return orvex_wstring("RAND()"); } },
};

} // namespace

VLegacyReplacer::VLegacyReplacer()
{
}

VLegacyReplacer::~VLegacyReplacer()
{
}

void VLegacyReplacer::FixDateAndTimestampSyntax(orvex_wstring& io_expression)
{
    const unsigned int flags = orvex_wstring::ORVEX_REGEX_CASE_INSENSITIVE | orvex_wstring::ORVEX_REGEX_COMMENTS;
    io_expression.RegexReplace(
        orvex_wstring(R"RX(^ (?: \s* TIMESTAMP \s*) (['"].*['"]))RX"), orvex_wstring("TIMESTAMP($1)"), flags);
    io_expression.RegexReplace(orvex_wstring(R"RX(^ (?: \s* DATE \s*) (['"].*['"]))RX"), orvex_wstring("DATE($1)"), flags);
}

void VLegacyReplacer::WrapTimestampExpression(orvex_wstring& io_expression)
{
    WrapCast(io_expression, "TIMESTAMP");
}

orvex_wstring VLegacyReplacer::operator()(ODBCEscaper::ESC_TYPE in_type, Arguments& io_arguments)
{
    switch (in_type)
    {
        case ODBCEscaper::PARAM:
            return orvex_wstring("?");
        case ODBCEscaper::DATE:
        case ODBCEscaper::TIME:
        case ODBCEscaper::TIMESTAMP:
            return "CAST (" + JoinAll(io_arguments, " ") + " AS " + orvex_wstring(LiteralKeyword(in_type)) + ")";
        case ODBCEscaper::ESCAPE:
            return orvex_wstring("");
        case ODBCEscaper::OUTERJOIN:
            return "(" + JoinAll(io_arguments, " ") + ")";
        case ODBCEscaper::FN:
            return ReplaceFunction(io_arguments);
        default:
            // FUNC (a bare CONVERT) included.
            Raise("VUnsupportedOdbcEscape");
    }
}

orvex_wstring VLegacyReplacer::ReplaceFunction(Arguments& io_arguments) const
{
    orvex_wstring text;
    if (ApplyFunctionRules(io_arguments, { &ODBC_NUM_FN_SIGN, &ODBC_NUM_FN_TRUNCATE, &ODBC_TDI_FN_EXTRACT,
             &ODBC_TDI_FN_HOUR, &ODBC_TDI_FN_MINUTE, &ODBC_TDI_FN_SECOND, &ODBC_STR_FN_BIT_LENGTH, &ODBC_STR_FN_CHAR,
             &ODBC_STR_FN_CHAR_LENGTH, &ODBC_STR_FN_CHARACTER_LENGTH, &ODBC_STR_FN_OCTET_LENGTH,
             &ODBC_STR_FN_DIFFERENCE, &ODBC_STR_FN_POSITION, &ODBC_STR_FN_SOUNDEX }, FUNCTION_RULES,
            std::size(FUNCTION_RULES), text))
    {
        return text;
    }
    return CallText(io_arguments);
}

}}
