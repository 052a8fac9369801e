/*
 * Checks the diagnostic states against a hand-written table of number, name and five-character
 * SQLSTATE, and the SQLState value class that carries such a code. The table test sends each
 * number through the enum and compares the texts that come back by name, by SQLState object and by
 * plain lookup. The remaining tests cover what lies outside the table: numbers without a state,
 * free text turned into a code, the unset value, and constructor arguments that end the process.
 * No test depends on another or on their order.
 */
#include "Support/DiagState.h"
#include "Support/SQLState.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Orvex::Support;

namespace {

// The number is a plain int and is cast to DiagState in the test, so a row states the numeric
// value that the enum must keep, independently of its declaration.
struct DiagStateRow
{
    int m_value;
    const char* m_name;
    const char* m_sqlState;
};

// The numbers run from 0 to 106 without gaps, but the codes do not: 81 is HY021 and 82 is HY024,
// so a code cannot be computed from its neighbour. Inserting a state in the middle of the enum
// would shift all later values and fail their rows.
const DiagStateRow s_rows[] = {
    {0, "DIAG_GENERAL_WARNING", "01000"},
    {1, "DIAG_CURSOR_OPER_CONFLICT", "01001"},
    {2, "DIAG_DISCONNECT_ERR", "01002"},
    {3, "DIAG_NULL_VAL_ELIM_IN_SET_FUNC", "01003"},
    {4, "DIAG_STR_RIGHT_TRUNC_WARNING", "01004"},
    {5, "DIAG_PRIVILEGE_NOT_REVOKED", "01006"},
    {6, "DIAG_PRIVILEGE_NOT_GRANTED", "01007"},
    {7, "DIAG_INVALID_CONN_STR_ATTR", "01S00"},
    {8, "DIAG_ERR_IN_ROW", "01S01"},
    {9, "DIAG_OPT_VAL_CHANGED", "01S02"},
    {10, "DIAG_CANCEL_TREATED_AS_CLOSE", "01S05"},
    {11, "DIAG_FETCH_BEFORE_FIRST_ROWSET_RETURNED", "01S06"},
    {12, "DIAG_FRACTIONAL_TRUNC", "01S07"},
    {13, "DIAG_ERR_SAVING_FILE_DSN", "01S08"},
    {14, "DIAG_INVALID_KEYWORD", "01S09"},
    {15, "DIAG_WRONG_NUM_PARAMS", "07001"},
    {16, "DIAG_WRONG_COUNT_FIELD", "07002"},
    {17, "DIAG_PREPD_STMT_NOT_CURSOR_SPEC", "07005"},
    {18, "DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION", "07006"},
    {19, "DIAG_INVALID_DSCPTR_INDEX", "07009"},
    {20, "DIAG_INVALID_DFLT_PARAM", "07S01"},
    {21, "DIAG_CLIENT_CANT_CONNECT", "08001"},
    {22, "DIAG_CONN_NAME_IN_USE", "08002"},
    {23, "DIAG_CONN_DOES_NOT_EXIST", "08003"},
    {24, "DIAG_SERVER_REJECTED_CONN", "08004"},
    {25, "DIAG_CONN_FAILURE_IN_TRANSACTION", "08007"},
    {26, "DIAG_COMM_LINK_FAILURE", "08S01"},
    {27, "DIAG_CARDINALITY_VIOLATION_MORE_THAN_ONE_ROW", "21000"},
    {28, "DIAG_INSERT_VAL_LIST_COL_LIST_MISMATCH", "21S01"},
    {29, "DIAG_DEGREE_DERIVED_TABLE_COL_LIST_MISMATCH", "21S02"},
    {30, "DIAG_STR_RIGHT_TRUNC_ERR", "22001"},
    {31, "DIAG_INDICATOR_VAR_NOT_SUPPLIED", "22002"},
    {32, "DIAG_NUM_VAL_OUT_OF_RANGE", "22003"},
    {33, "DIAG_INVALID_DATETIME_FMAT", "22007"},
    {34, "DIAG_DATETIME_OVERFLOW", "22008"},
    {35, "DIAG_DIV_BY_ZERO", "22012"},
    {36, "DIAG_INTERVAL_OVERFLOW", "22015"},
    {37, "DIAG_INVALID_CHAR_VAL_FOR_CAST", "22018"},
    {38, "DIAG_INVALID_ESC_CHAR", "22019"},
    {39, "DIAG_INVALID_ESC_SQNCE", "22025"},
    {40, "DIAG_STR_LEN_MISMATCH", "22026"},
    {41, "DIAG_INTEG_CONSTRAINT_VIOLATION", "23000"},
    {42, "DIAG_INVALID_CURSOR_STATE", "24000"},
    {43, "DIAG_INVALID_TRANSACTION_STATE", "25000"},
    {44, "DIAG_TRANSACTION_STATE_UNKNOWN", "25S01"},
    {45, "DIAG_TRANSACTION_STILL_ACTIVE", "25S02"},
    {46, "DIAG_TRANSACTION_ROLLED_BACK", "25S03"},
    {47, "DIAG_INVALID_AUTH_SPEC", "28000"},
    {48, "DIAG_INVALID_CURSOR_NAME", "34000"},
    {49, "DIAG_DUPLICATE_CURSOR_NAME", "3C000"},
    {50, "DIAG_INVALID_CATALOG_NAME", "3D000"},
    {51, "DIAG_INVALID_SCHEMA_NAME", "3F000"},
    {52, "DIAG_TRANSACTION_SERIALIZATION_FAILURE", "40001"},
    {53, "DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION", "40002"},
    {54, "DIAG_STMT_COMPLETION_UNKNOWN", "40003"},
    {55, "DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION", "42000"},
    {56, "DIAG_BASE_TABLE_OR_VIEW_EXISTS", "42S01"},
    {57, "DIAG_BASE_TABLE_OR_VIEW_MISSING", "42S02"},
    {58, "DIAG_INDEX_EXISTS", "42S11"},
    {59, "DIAG_INDEX_MISSING", "42S12"},
    {60, "DIAG_COLUMN_EXISTS", "42S21"},
    {61, "DIAG_COLUMN_MISSING", "42S22"},
    {62, "DIAG_WITH_CHECK_OPTION_VIOLATION", "44000"},
    {63, "DIAG_GENERAL_ERROR", "HY000"},
    {64, "DIAG_MEM_ALLOC_ERR", "HY001"},
    {65, "DIAG_INVALID_APP_BUFFER_TYPE", "HY003"},
    {66, "DIAG_INVALID_SQL_DATA_TYPE", "HY004"},
    {67, "DIAG_STMT_NOT_PREPARED", "HY007"},
    {68, "DIAG_OPER_CANCELED", "HY008"},
    {69, "DIAG_INVALID_NULL_PTR", "HY009"},
    {70, "DIAG_FUNC_SQNCE_ERR", "HY010"},
    {71, "DIAG_ATTR_CANT_BE_SET", "HY011"},
    {72, "DIAG_INVALID_TRANSACTION_OPCODE", "HY012"},
    {73, "DIAG_MEM_MGMT_ERR", "HY013"},
    {74, "DIAG_TOO_MANY_HANDLES", "HY014"},
    {75, "DIAG_NO_CURSOR_NAME", "HY015"},
    {76, "DIAG_CANT_MODIFY_ROW_DSCPTR", "HY016"},
    {77, "DIAG_INVALID_USE_AUTO_DSCPTR_HANDLE", "HY017"},
    {78, "DIAG_SERVER_DECLINED_CANCEL", "HY018"},
    {79, "DIAG_NON_CHAR_NON_BINARY_SENT_IN_PIECES", "HY019"},
    {80, "DIAG_NULL_CONCAT", "HY020"},
    {81, "DIAG_INCONSISTENT_DSCPTR_INFO", "HY021"},
    {82, "DIAG_INVALID_ATTR_VAL", "HY024"},
    {83, "DIAG_INVALID_STR_OR_BUFFER_LENGTH", "HY090"},
    {84, "DIAG_INVALID_DSCPTR_FIELD_IDENT", "HY091"},
    {85, "DIAG_INVALID_ATTR_OPT_IDENT", "HY092"},
    {86, "DIAG_FUNC_TYPE_OUT_OF_RANGE", "HY095"},
    {87, "DIAG_INVALID_INFO_TYPE", "HY096"},
    {88, "DIAG_COL_TYPE_OUT_OF_RANGE", "HY097"},
    {89, "DIAG_SCOPE_TYPE_OUT_OF_RANGE", "HY098"},
    {90, "DIAG_NULLABLE_TYPE_OUT_OF_RANGE", "HY099"},
    {91, "DIAG_UNIQUENESS_OPT_OUT_OF_RANGE", "HY100"},
    {92, "DIAG_ACCURACY_OPT_OUT_OF_RANGE", "HY101"},
    {93, "DIAG_INVALID_RETRIEVAL_CODE", "HY103"},
    {94, "DIAG_INVALID_PRECISION_OR_SCALE", "HY104"},
    {95, "DIAG_INVALID_PARAM_TYPE", "HY105"},
    {96, "DIAG_FETCH_TYPE_OUT_OF_RANGE", "HY106"},
    {97, "DIAG_ROW_VAL_OUT_OF_RANGE", "HY107"},
    {98, "DIAG_INVALID_CURSOR_POS", "HY109"},
    {99, "DIAG_INVALID_DRVR_COMPLETION", "HY110"},
    {100, "DIAG_INVALID_BOOKMARK_VALUE", "HY111"},
    {101, "DIAG_OPTL_FEAT_NOT_IMPLD", "HYC00"},
    {102, "DIAG_TIMEOUT_EXPIRED", "HYT00"},
    {103, "DIAG_CONN_TIMEOUT_EXPIRED", "HYT01"},
    {104, "DIAG_NO_DSN_OR_DRVR_AND_DIALOG_PROHIBITED", "IM007"},
    {105, "DIAG_DIALOG_FAILED", "IM008"},
    {106, "DIAG_CANT_LOAD_TRANS_DLL", "IM009"},
};

} // namespace

TEST(DiagStateTable, EveryStateHasItsNameAndSQLState)
{
    // Guards against a lost row, which the loop alone would not notice. The count is also the
    // first number past the end, which the tests below use as an invalid state.
    ASSERT_EQ(107u, sizeof(s_rows) / sizeof(s_rows[0]));
    for (const DiagStateRow& row : s_rows)
    {
        const DiagState state = static_cast<DiagState>(row.m_value);
        EXPECT_STREQ(row.m_name, ToString(state)) << row.m_value;
        // The code is reached in two ways, through a constructed SQLState and through the text
        // lookup, and both must agree with the row.
        EXPECT_STREQ(row.m_sqlState, SQLState(state).c_str()) << row.m_value;
        EXPECT_STREQ(row.m_sqlState, GetSQLStateText(state)) << row.m_value;
    }
}

TEST(DiagStateTable, InvalidAndOutOfRangeValues)
{
    // DIAG_INVALID is -1 and has a name of its own; the numbers just outside, 107 and -2, share
    // DIAG_UNKNOWN. Naming a state thus works for any number, unlike constructing an SQLState from
    // it.
    EXPECT_STREQ("DIAG_INVALID", ToString(DIAG_INVALID));
    EXPECT_STREQ("DIAG_UNKNOWN", ToString(static_cast<DiagState>(107)));
    EXPECT_STREQ("DIAG_UNKNOWN", ToString(static_cast<DiagState>(-2)));
    // The lookup returns a null pointer here and not an empty text, so a caller has to test the
    // result before using it as a string.
    EXPECT_EQ(nullptr, GetSQLStateText(DIAG_INVALID));
    EXPECT_STREQ("HY000", SQLState(DIAG_GENERAL_ERROR).c_str());
}

TEST(SQLStateValue, FromStringTrimsAndPads)
{
    // FromString first trims white space at both ends, then cuts to five characters or fills up
    // with '0' on the right. The order matters: cutting " 42S02 \n" before trimming would lose the
    // final 2. White space inside the text stays, so "a b" becomes "a b00".
    struct Case
    {
        const char* m_text;
        const char* m_expected;
    } cases[] = {
        {" 42S02 \n", "42S02"},
        {"", "00000"},
        {" \t\r\f\v\n", "00000"},
        {"HY0", "HY000"},
        {"HYT001", "HYT00"},
        {"\t01S02", "01S02"},
        {"a b", "a b00"},
    };
    for (const Case& c : cases)
    {
        // The quotation marks in the failure message make leading and trailing white space
        // visible.
        EXPECT_STREQ(c.m_expected, SQLState::FromString(c.m_text).c_str()) << '"' << c.m_text << '"';
    }
}

TEST(SQLStateValue, SetErrorAndClear)
{
    // An unset state has an empty text and still counts as an error, so IsError() alone does not
    // show that a code was stored; IsSet() does.
    SQLState unset;
    EXPECT_FALSE(unset.IsSet());
    EXPECT_TRUE(unset.IsError());
    EXPECT_STREQ("", unset.c_str());

    // The warning class 01 is the case where IsError() is false. "00000" counts as an error just
    // like "HY000", so the method separates warnings from the rest, not success from failure.
    SQLState warning("01004");
    EXPECT_TRUE(warning.IsSet());
    EXPECT_FALSE(warning.IsError());
    EXPECT_TRUE(SQLState("00000").IsError());
    EXPECT_TRUE(SQLState("HY000").IsError());
    // Equality depends on the code and not on how it was given: text and enum value lead to the
    // same object.
    EXPECT_EQ(SQLState("HY000"), SQLState(DIAG_GENERAL_ERROR));

    // Clear must lead back to the default state, so that a cleared object equals a newly
    // constructed one.
    warning.Clear();
    EXPECT_FALSE(warning.IsSet());
    EXPECT_EQ(SQLState(), warning);
    // Checked at compile time; a member that makes the class larger stops the build here.
    static_assert(sizeof(SQLState) == 8, "an SQLState is eight bytes");
}

// EXPECT_DEATH runs each statement in a child process and matches its error output against the
// pattern. These failures end the process, so callers cannot catch them as exceptions and must
// check their input first.
TEST(SQLStateDeathTest, InvalidConstructionEndsTheProcess)
{
    // The cast selects the constructor that takes text; the expected message names its parameter.
    EXPECT_DEATH((void)SQLState(static_cast<const char*>(nullptr)), "in_sqlState");
    // Unlike FromString, the constructor does not pad: four characters are fatal. The parentheses
    // are escaped because the expected message is a regular expression.
    EXPECT_DEATH((void)SQLState("HY00"), "strlen\\(in_sqlState\\) == 4 != 5");
    EXPECT_DEATH((void)SQLState(DIAG_INVALID), "Invalid enum value -1");
    EXPECT_DEATH((void)SQLState(static_cast<DiagState>(107)), "Invalid enum value 107");
}
