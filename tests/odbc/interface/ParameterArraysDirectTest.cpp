// Parameter arrays and output parameters through the test driver's exports, loaded directly: the
// status array and processed count with an ignored, a failed and a warned set, and output values
// written back set by set with their lengths and indicators.
#include "Connected.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using OrvexTest::ConnectedTest;

class ParameterArraysDirect : public ConnectedTest
{
protected:
    SQLRETURN Execute(SQLHSTMT in_statement, const char* in_sql)
    {
        return ORVEX_ODBC(SQLExecDirect)(in_statement, const_cast<SQLCHAR*>(reinterpret_cast<const SQLCHAR*>(in_sql)), SQL_NTS);
    }

    // The value is either a number carried in the pointer, as for the array size, or the address
    // of an array. Such an address is stored and used at execution, so the array must outlive the
    // Execute call.
    SQLRETURN SetAttr(SQLHSTMT in_statement, SQLINTEGER in_attribute, SQLPOINTER in_value)
    {
        return ORVEX_ODBC(SQLSetStmtAttr)(in_statement, in_attribute, in_value, 0);
    }

    // Every diagnostic record as (SQLSTATE, row).
    std::vector<std::pair<std::string, SQLLEN>> Records(SQLHSTMT in_statement)
    {
        // Records are numbered from 1, and the loop stops at the first result other than
        // SQL_SUCCESS, which is SQL_NO_DATA past the last one. It must run before another call on
        // the statement clears them.
        std::vector<std::pair<std::string, SQLLEN>> records;
        for (SQLSMALLINT i = 1;; ++i)
        {
            SQLCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLCHAR text[256] = {};
            SQLSMALLINT length = 0;
            if (SQL_SUCCESS != ORVEX_ODBC(SQLGetDiagRec)(SQL_HANDLE_STMT, in_statement, i, state, &native, text, 256, &length))
            {
                return records;
            }
            // SQLGetDiagRec does not return the row, so it is asked for as a field of the same
            // record. Rows count parameter sets from 1.
            SQLLEN row = 0;
            ORVEX_ODBC(SQLGetDiagField)(SQL_HANDLE_STMT, in_statement, i, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr);
            records.emplace_back(reinterpret_cast<const char*>(state), row);
        }
    }
};

TEST_F(ParameterArraysDirect, AFailedSetIsReportedOnItsRowOnly)
{
    SQLHSTMT statement = NewStatement(m_connection);
    ASSERT_NE(nullptr, statement);
    // 9 is none of the SQL_PARAM_* status values, so an element the driver did not write shows up
    // in the comparison.
    SQLUSMALLINT status[4] = {9, 9, 9, 9};
    SQLUSMALLINT operations[4] = {SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED, SQL_PARAM_PROCEED};
    SQLULEN processed = 99;
    ASSERT_EQ(SQL_SUCCESS, SetAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(4)));
    ASSERT_EQ(SQL_SUCCESS, SetAttr(statement, SQL_ATTR_PARAM_STATUS_PTR, status));
    ASSERT_EQ(SQL_SUCCESS, SetAttr(statement, SQL_ATTR_PARAM_OPERATION_PTR, operations));
    ASSERT_EQ(SQL_SUCCESS, SetAttr(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed));
    SQLINTEGER ids[4] = {1, 2, 3, 4};
    char names[4][4] = {"a", "b", "c", "d"};
    SQLLEN lengths[4] = {SQL_NTS, SQL_NTS, SQL_NTS, SQL_NTS};
    // With the default column-wise binding the sets lie one SQLINTEGER apart. The null length
    // pointer means that no set is NULL.
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLBindParameter)(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, ids, 0, nullptr));
    // The 4 is the distance in bytes from one name to the next, the 3 the column size in
    // characters.
    ASSERT_EQ(SQL_SUCCESS,
        ORVEX_ODBC(SQLBindParameter)(statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 3, 0, names, 4, lengths));

    // The third set fails, but the fourth is still executed, so the call as a whole reports
    // success with information and not an error.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Execute(statement, "INSERT INTO pairs VALUES (?, ?)"));
    EXPECT_EQ((std::vector<SQLUSMALLINT>{SQL_PARAM_SUCCESS, SQL_PARAM_UNUSED, SQL_PARAM_ERROR, SQL_PARAM_SUCCESS}),
        std::vector<SQLUSMALLINT>(status, status + 4));
    // Counts the sets passed over, not those that succeeded: the ignored and the failed one are
    // included.
    EXPECT_EQ(4u, processed);
    // The ignored set posts nothing, yet it keeps its place in the numbering: the failing set is
    // row 3, not 2.
    EXPECT_EQ((std::vector<std::pair<std::string, SQLLEN>>{{"23000", 3}}), Records(statement));
    ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement);
}

// A set whose value posts a warning as it is converted is a success with information; one that
// then fails stays an error.
TEST_F(ParameterArraysDirect, ASetWhoseValueWarnsIsASuccessWithInformation)
{
    SQLHSTMT statement = NewStatement(m_connection);
    ASSERT_NE(nullptr, statement);
    SQLUSMALLINT status[3] = {9, 9, 9};
    ASSERT_EQ(SQL_SUCCESS, SetAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(3)));
    ASSERT_EQ(SQL_SUCCESS, SetAttr(statement, SQL_ATTR_PARAM_STATUS_PTR, status));
    SQLINTEGER ids[3] = {1, 2, 3};
    // 1.25 in three characters is 1.2 with 01S07.
    double names[3] = {1.25, 1.25, 2.0};
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLBindParameter)(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, ids, 0, nullptr));
    // A double has a fixed size, so the buffer length of 0 is ignored and the sets lie
    // sizeof(double) apart.
    ASSERT_EQ(SQL_SUCCESS,
        ORVEX_ODBC(SQLBindParameter)(statement, 2, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_VARCHAR, 3, 0, names, 0, nullptr));

    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Execute(statement, "INSERT INTO pairs VALUES (?, ?)"));
    // Sets 1 and 2 both lose a digit in conversion. Set 1 is stored and keeps the warning status;
    // set 2 also fails with 23000, and the error outranks the warning. Set 3 converts without
    // loss.
    EXPECT_EQ((std::vector<SQLUSMALLINT>{SQL_PARAM_SUCCESS_WITH_INFO, SQL_PARAM_ERROR, SQL_PARAM_SUCCESS}),
        std::vector<SQLUSMALLINT>(status, status + 3));
    std::vector<std::pair<std::string, SQLLEN>> records = Records(statement);
    // Sorting by SQLSTATE and then row makes the check independent of the order in which errors
    // and warnings are listed.
    std::sort(records.begin(), records.end());
    EXPECT_EQ((std::vector<std::pair<std::string, SQLLEN>>{{"01S07", 1}, {"01S07", 2}, {"23000", 2}}), records);
    ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement);
}

TEST_F(ParameterArraysDirect, OutputValuesAreWrittenBackPerSet)
{
    SQLHSTMT statement = NewStatement(m_connection);
    ASSERT_NE(nullptr, statement);
    ASSERT_EQ(SQL_SUCCESS, SetAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(3)));
    SQLINTEGER ids[3] = {1, 2, 3};
    char texts[3][3] = {"x", "y", "z"};
    // Used in both directions: SQL_NTS describes the input, and the execution overwrites it with
    // the length of the output value.
    SQLLEN textLengths[3] = {SQL_NTS, SQL_NTS, SQL_NTS};
    SQLINTEGER outs[3] = {7, 7, 7};
    SQLLEN outIndicators[3] = {0, 0, 0};
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLBindParameter)(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, ids, 0, nullptr));
    // The 3 is both the distance between the texts and the room for each output, terminator
    // included. The column size of 8 leaves the four characters of "out1" whole, so the cut comes
    // from the buffer alone.
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLBindParameter)(
                               statement, 2, SQL_PARAM_INPUT_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, texts, 3, textLengths));
    ASSERT_EQ(SQL_SUCCESS,
        ORVEX_ODBC(SQLBindParameter)(statement, 3, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, outs, 0, outIndicators));

    // "out<set>" does not fit 3 bytes: each set's value is cut to "ou" with its whole length.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Execute(statement, "{CALL outputs(?, ?, ?)}"));
    for (int set = 0; set < 3; ++set)
    {
        EXPECT_STREQ("ou", texts[set]) << set;
        // The length before the cut, so a caller can tell how much was lost: "out1" has 4
        // characters although 2 were stored.
        EXPECT_EQ(4, textLengths[set]) << set;
        EXPECT_EQ(SQL_NULL_DATA, outIndicators[set]) << set;
        // A NULL output sets only the indicator; the value buffer keeps the 7 it started with.
        EXPECT_EQ(7, outs[set]) << set;
    }
    const std::vector<std::pair<std::string, SQLLEN>> records = Records(statement);
    // Must be an assertion that stops the test, since the loop below indexes three records.
    ASSERT_EQ(3u, records.size());
    // Starts at 1 to match the row numbers, hence the index set - 1. The records are not sorted
    // here, so their order by row is checked as well.
    for (SQLLEN set = 1; set <= 3; ++set)
    {
        EXPECT_EQ(std::make_pair(std::string("01004"), set), records[static_cast<std::size_t>(set - 1)]);
    }
    ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement);
}

} // namespace
