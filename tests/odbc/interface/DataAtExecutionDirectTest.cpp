// Data-at-execution values through the test driver's exports, loaded directly: the pieces of one
// parameter of "SELECT ?", and the echoed value or the SQLSTATE of the call that fails. Direct
// loading also reaches the checks a driver manager makes itself.
#include "Connected.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using OrvexTest::ConnectedTest;

// One SQLPutData call as Run makes it. The length and the pointer are set apart from the bytes, so
// a case can pair them in ways that do not match, such as a negative length or a null pointer with
// length 0.
struct Piece
{
    // Held as std::string with an explicit size because binary and UTF-16 pieces contain zero
    // bytes: Int32(1) has three of them.
    std::string m_bytes;
    // Passed on unchanged: a byte count (not characters, also for wide text), SQL_NTS,
    // SQL_NULL_DATA, SQL_DEFAULT_PARAM or a deliberately bad value such as -4. The integer pieces
    // pass 0, since ODBC ignores the length for a fixed-size C type.
    SQLLEN m_length;
    // Sends nullptr instead of the buffer. This alone does not make the value NULL:
    // CopiedEmptyIsNotNull sends nullptr with length 0 and expects an empty string.
    bool m_nullPointer;
};

struct DataAtExecCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that googletest accepts there.
    const char* m_name;
    SQLSMALLINT m_cType;
    SQLSMALLINT m_sqlType;
    // Characters for the text types and bytes for SQL_VARBINARY: HexToBinaryPastTheSize sends four
    // digits, which are two bytes, against a size of 1. The integer and double cases pass 0.
    SQLULEN m_columnSize;
    std::vector<Piece> m_pieces;
    // The echoed text ("NULL" for a NULL value), or the SQLSTATE of the failing call.
    std::string m_expected;
};

// Gives the value's four bytes in the machine's own order, as a bound SQL_C_SLONG is read. The
// size must be passed, or the string would stop at the first zero byte.
std::string Int32(std::int32_t in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(in_value));
}

// Two bytes per code unit in the machine's order, without a terminator. A character outside the
// basic plane takes four bytes, so substr on the result can cut inside a surrogate pair or even
// inside one code unit.
std::string Utf16(const std::u16string& in_text)
{
    return std::string(reinterpret_cast<const char*>(in_text.data()), in_text.size() * 2);
}

// The table is built on the first call, so the suite's registration, which runs during static
// initialization, can use it without depending on the order of globals.
const std::vector<DataAtExecCase>& Cases()
{
    // A bare SQLSTATE is expected from SQLPutData; one found only when the value ends carries the
    // prefix "SQLParamData ", as in HexOddDigits, whose three digits are accepted piece by piece.
    // WideHexPairsAcrossPieces shows the cutting: "0a" is four bytes, of which three go first; the
    // second piece starts with the missing byte and adds "F", the third adds "f", and the echo is
    // 0AFF.
    static const std::vector<DataAtExecCase> s_cases = {
        {"IntegerConverted", SQL_C_SLONG, SQL_INTEGER, 0, {{Int32(-7), 0, false}}, "-7"},
        {"IntegerTwoPieces", SQL_C_SLONG, SQL_INTEGER, 0, {{Int32(1), 0, false}, {Int32(2), 0, false}}, "HY019"},
        {"IntegerNull", SQL_C_SLONG, SQL_INTEGER, 0, {{"", SQL_NULL_DATA, true}}, "NULL"},
        {"IntegerNullThenPiece", SQL_C_SLONG, SQL_INTEGER, 0, {{"", SQL_NULL_DATA, true}, {Int32(2), 0, false}}, "HY019"},
        {"TextToDouble", SQL_C_CHAR, SQL_DOUBLE, 0, {{"2.25", SQL_NTS, false}}, "2.25"},
        {"TextToIntegerBadDigits", SQL_C_CHAR, SQL_INTEGER, 0, {{"12x", SQL_NTS, false}}, "22018"},
        {"CopiedPieces", SQL_C_CHAR, SQL_VARCHAR, 10, {{"ab", 2, false}, {"", 0, false}, {"cd", SQL_NTS, false}}, "abcd"},
        {"CopiedEmptyIsNotNull", SQL_C_CHAR, SQL_VARCHAR, 10, {{"", 0, true}}, ""},
        {"CopiedNullThenPiece", SQL_C_CHAR, SQL_VARCHAR, 10, {{"", SQL_NULL_DATA, true}, {"x", 1, false}}, "HY020"},
        {"CopiedPieceThenNull", SQL_C_CHAR, SQL_VARCHAR, 10, {{"x", 1, false}, {"", SQL_NULL_DATA, true}}, "HY020"},
        {"CopiedPieceThenDefault", SQL_C_CHAR, SQL_VARCHAR, 10, {{"x", 1, false}, {"", SQL_DEFAULT_PARAM, true}}, "HY020"},
        {"CopiedBadLength", SQL_C_CHAR, SQL_VARCHAR, 10, {{"x", -4, false}}, "HY090"},
        {"CopiedPastTheSize", SQL_C_CHAR, SQL_VARCHAR, 3, {{"ab", 2, false}, {"cd", 2, false}}, "22001"},
        {"HexToBinary", SQL_C_CHAR, SQL_VARBINARY, 8, {{"00ff", 4, false}, {"10", SQL_NTS, false}}, "00FF10"},
        {"HexToBinaryNull", SQL_C_CHAR, SQL_VARBINARY, 8, {{"", SQL_NULL_DATA, true}}, "NULL"},
        {"HexToBinaryPastTheSize", SQL_C_CHAR, SQL_VARBINARY, 1, {{"01", 2, false}, {"02", 2, false}}, "22001"},
        // A piece may end between the two digits of a pair; an odd count of digits in all is refused
        // once the value ends.
        {"HexPairsAcrossPieces", SQL_C_CHAR, SQL_VARBINARY, 8, {{"0", 1, false}, {"aff", 3, false}, {"", 0, false},
            {"1", SQL_NTS, false}, {"0", 1, false}}, "0AFF10"},
        {"WideHexPairsAcrossPieces", SQL_C_WCHAR, SQL_VARBINARY, 8, {{Utf16(u"0a").substr(0, 3), 3, false},
            {Utf16(u"0aF").substr(3), 3, false}, {Utf16(u"f"), 2, false}}, "0AFF"},
        {"HexOddDigits", SQL_C_CHAR, SQL_VARBINARY, 8, {{"0a", 2, false}, {"f", 1, false}}, "SQLParamData 22018"},
        {"WideToNarrow", SQL_C_WCHAR, SQL_VARCHAR, 20, {{Utf16(u"Gr\u00fc"), 6, false}, {Utf16(u"\u00dfe"), 4, false}},
            "Gr\xc3\xbc\xc3\x9f" "e"},
        {"WideToNarrowPastTheSize", SQL_C_WCHAR, SQL_VARCHAR, 2, {{Utf16(u"abc"), 6, false}}, "22001"},
        // A value whose last piece ends inside a character converts that end as a value sent whole
        // does: the character is substituted, not dropped.
        {"WideToNarrowEndsInsidePair", SQL_C_WCHAR, SQL_VARCHAR, 20, {{Utf16(u"ab") + "\x3d\xd8", 6, false}},
            "ab\xef\xbf\xbd"},
        {"NarrowToWideEndsInsideSequence", SQL_C_CHAR, SQL_WVARCHAR, 20, {{"ab\xe2", 3, false}, {"\x82", 1, false}},
            "ab\xef\xbf\xbd"},
        // The column size counts characters, whatever their bytes and wherever a piece ends.
        {"CopiedSequencesAtTheSize", SQL_C_CHAR, SQL_VARCHAR, 3, {{"\xc3", 1, false}, {"\xa9\xc3\xa9\xc3\xa9", 5, false}},
            "\xc3\xa9\xc3\xa9\xc3\xa9"},
        {"CopiedSequencesPastTheSize", SQL_C_CHAR, SQL_VARCHAR, 3, {{"\xc3\xa9\xc3\xa9\xc3", 5, false}, {"\xa9" "a", 2, false}},
            "22001"},
        {"WidePairToNarrowAtTheSize", SQL_C_WCHAR, SQL_VARCHAR, 2, {{Utf16(u"a\U0001F600").substr(0, 3), 3, false},
            {Utf16(u"a\U0001F600").substr(3), 3, false}}, "a\xf0\x9f\x98\x80"},
        {"WidePairToNarrowPastTheSize", SQL_C_WCHAR, SQL_VARCHAR, 2, {{Utf16(u"\U0001F600\U0001F600"), 8, false},
            {Utf16(u"b"), 2, false}}, "22001"},
        {"WidePairsCopiedAtTheSize", SQL_C_WCHAR, SQL_WVARCHAR, 2, {{Utf16(u"\U0001F600\U0001F600").substr(0, 2), 2, false},
            {Utf16(u"\U0001F600\U0001F600").substr(2), 6, false}}, "\xf0\x9f\x98\x80\xf0\x9f\x98\x80"},
        {"WidePairsCopiedPastTheSize", SQL_C_WCHAR, SQL_WVARCHAR, 2, {{Utf16(u"\U0001F600\U0001F600"), 8, false},
            {Utf16(u"\U0001F600"), 4, false}}, "22001"},
        {"WideToNarrowDefault", SQL_C_WCHAR, SQL_VARCHAR, 5, {{"", SQL_DEFAULT_PARAM, true}}, "NULL"},
        {"WideToNarrowNullThenPiece", SQL_C_WCHAR, SQL_VARCHAR, 5, {{"", SQL_NULL_DATA, true}, {Utf16(u"a"), 2, false}},
            "HY020"},
        {"HexToBinaryNullThenPiece", SQL_C_CHAR, SQL_VARBINARY, 8, {{"", SQL_NULL_DATA, true}, {"00", 2, false}}, "HY020"},
        {"CopiedDefault", SQL_C_CHAR, SQL_VARCHAR, 5, {{"", SQL_DEFAULT_PARAM, true}}, "NULL"},
        {"IntegerIntoText", SQL_C_SLONG, SQL_VARCHAR, 8, {{Int32(4711), 0, false}}, "4711"},
        {"IntegerIntoTextTwoPieces", SQL_C_SLONG, SQL_VARCHAR, 8, {{Int32(1), 0, false}, {Int32(2), 0, false}}, "HY019"},
    };
    return s_cases;
}

// Runs one table row per test on the fixture's connection. Run marks failures outside SQLPutData
// with a prefix or a text of their own, so they cannot pass for an expected bare SQLSTATE.
class DataAtExecutionDirect : public ConnectedTest, public ::testing::WithParamInterface<DataAtExecCase>
{
protected:
    // The outcome of one case: the echoed text, "NULL", or the SQLSTATE of the failing call.
    std::string Run(const DataAtExecCase& in_case)
    {
        SQLHSTMT statement = NewStatement(m_connection);
        if (nullptr == statement)
        {
            return "no statement";
        }
        // Marks the parameter as data-at-execution. The binding keeps this variable's address and
        // it is read at execution, so it must stay alive and unchanged past SQLExecDirect.
        SQLLEN length = SQL_LEN_DATA_AT_EXEC(0);
        // With data-at-execution the value pointer is only a token that SQLParamData hands back,
        // so 1 is never used as an address.
        SQLRETURN rc = ORVEX_ODBC(SQLBindParameter)(statement, 1, SQL_PARAM_INPUT, in_case.m_cType, in_case.m_sqlType,
            in_case.m_columnSize, 0, reinterpret_cast<SQLPOINTER>(1), 0, &length);
        if (!SQL_SUCCEEDED(rc))
        {
            return "bind " + State(SQL_HANDLE_STMT, statement);
        }
        rc = ORVEX_ODBC(SQLExecDirect)(statement, const_cast<SQLCHAR*>(reinterpret_cast<const SQLCHAR*>("SELECT ?")), SQL_NTS);
        SQLPOINTER token = nullptr;
        // Both steps are needed before the first piece: the execution must ask for data, and
        // SQLParamData must then select the parameter. SQLPutData ahead of that would be a
        // sequence error.
        if ((SQL_NEED_DATA != rc) || (SQL_NEED_DATA != ORVEX_ODBC(SQLParamData)(statement, &token)))
        {
            return "no need for data: " + Diagnostic(SQL_HANDLE_STMT, statement);
        }
        // Stays empty as long as no piece has failed, which decides below whether the value is
        // ended and fetched.
        std::string outcome;
        for (const Piece& piece : in_case.m_pieces)
        {
            std::string bytes = piece.m_bytes;
            // Two zero bytes terminate narrow as well as UTF-16 text, so an SQL_NTS piece ends
            // where its bytes do. They lie outside an explicit m_length.
            bytes.push_back('\0');
            bytes.push_back('\0');
            SQLPOINTER data = piece.m_nullPointer ? nullptr : const_cast<char*>(bytes.data());
            // Anything but plain success counts as failure, a warning included. The SQLSTATE is
            // read at once, because the next call on the statement would replace its diagnostics.
            if (SQL_SUCCESS != ORVEX_ODBC(SQLPutData)(statement, data, piece.m_length))
            {
                outcome = State(SQL_HANDLE_STMT, statement);
                break;
            }
        }
        if (outcome.empty())
        {
            // With no further parameter to ask for, this call ends the value and executes the
            // statement; errors that need the whole value appear here.
            rc = ORVEX_ODBC(SQLParamData)(statement, &token);
            if (SQL_SUCCESS != rc)
            {
                outcome = "SQLParamData " + State(SQL_HANDLE_STMT, statement);
            }
            else if (SQL_SUCCESS != ORVEX_ODBC(SQLFetch)(statement))
            {
                outcome = "SQLFetch " + Diagnostic(SQL_HANDLE_STMT, statement);
            }
            else
            {
                char text[256] = {0};
                SQLLEN textLength = 0;
                rc = ORVEX_ODBC(SQLGetData)(statement, 1, SQL_C_CHAR, text, sizeof(text), &textLength);
                // The indicator is what separates NULL from an empty string, since the buffer is
                // empty in both cases.
                outcome = !SQL_SUCCEEDED(rc) ? "SQLGetData " + Diagnostic(SQL_HANDLE_STMT, statement)
                                             : ((SQL_NULL_DATA == textLength) ? "NULL" : std::string(text));
            }
        }
        ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement);
        return outcome;
    }
};

TEST_P(DataAtExecutionDirect, PiecesGiveTheValueOrTheError)
{
    EXPECT_EQ(GetParam().m_expected, Run(GetParam()));
}

// Without the name function the tests would be numbered, and a failure would not tell which row it
// came from.
INSTANTIATE_TEST_SUITE_P(Cases, DataAtExecutionDirect, ::testing::ValuesIn(Cases()),
    [](const ::testing::TestParamInfo<DataAtExecCase>& in_info) { return std::string(in_info.param.m_name); });

} // namespace
