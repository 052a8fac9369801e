// The ODBC layer's exceptions and the conversion-result table of DataWarningOrError.

#include "Exceptions/DataWarningOrError.h"
#include "Exceptions/InvalidCTypeException.h"
#include "Exceptions/InvalidSQLTypeException.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"

#include <gtest/gtest.h>

using namespace Orvex::Support;
using namespace Orvex::ODBC;

namespace {

// Checks what the exceptions of the ODBC layer carry and how they can be caught, and how a
// conversion result becomes a state plus an error or warning flag. The first test builds and
// throws the exceptions, the second goes through the accepted results by number, and the death
// test covers the one result that must never be passed. The expected states are those a
// DiagManager reports when such an object is posted to it.
TEST(ODBCExceptions, InternalErrorsAreGeneralErrorsOfTheODBCComponent)
{
    const ODBCInternalException plain(orvex_wstring("GenErr"));
    EXPECT_EQ(DIAG_GENERAL_ERROR, plain.GetStateKey());
    EXPECT_EQ(ODBC_ERROR, plain.GetComponentId());
    EXPECT_EQ(-1, plain.GetRowNumber());
    EXPECT_EQ(-1, plain.GetColumnNumber());
    const NoDataException noData(orvex_wstring("AttrValNotFound"), { orvex_wstring("x") });
    EXPECT_TRUE(noData.HasMessageParams());

    // Both type exceptions are caught as type and as internal errors.
    int caught = 0;
    for (int kind = 0; kind < 2; ++kind)
    {
        try
        {
            try
            {
                if (0 == kind)
                {
                    throw InvalidCTypeException(orvex_wstring("IllegalDescConciseType"));
                }
                throw InvalidSQLTypeException(orvex_wstring("IllegalDescConciseType"));
            }
            catch (const InvalidTypeException&)
            {
                ++caught;
                // A bare throw passes on the original object, so the outer handler can still match
                // it by its other base type.
                throw;
            }
        }
        catch (const ODBCInternalException& e)
        {
            ++caught;
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        }
    }
    // Two kinds of exception, each counted by the inner and the outer handler.
    EXPECT_EQ(4, caught);
}

TEST(ODBCExceptions, ConversionResultsGiveStateAndSeverity)
{
    struct Case
    {
        int m_result;
        bool m_isError;
        DiagState m_state;
    };
    // Results are given as numbers, so a reordered enumeration breaks the test. Only 6 and 7 are
    // warnings; 2 and 3 share one state.
    const Case cases[] = {
        { 0, true, DIAG_GENERAL_ERROR },         { 2, true, DIAG_INVALID_DATETIME_FMAT },
        { 3, true, DIAG_INVALID_DATETIME_FMAT }, { 4, true, DIAG_INVALID_CHAR_VAL_FOR_CAST },
        { 5, true, DIAG_NUM_VAL_OUT_OF_RANGE },  { 6, false, DIAG_STR_RIGHT_TRUNC_WARNING },
        { 7, false, DIAG_FRACTIONAL_TRUNC },     { 8, true, DIAG_MEM_ALLOC_ERR },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_result);
        const DataWarningOrError e(static_cast<TypeConversionResult>(c.m_result), orvex_wstring("K"), 3, 4);
        EXPECT_EQ(c.m_isError, e.IsError());
        EXPECT_EQ(c.m_state, e.GetStateKey());
        EXPECT_EQ(3, e.GetRowNumber());
        EXPECT_EQ(4, e.GetColumnNumber());
    }
    DataWarningOrError e(false, DIAG_FRACTIONAL_TRUNC, orvex_wstring("K"), 1, 1);
    // 9 lies beyond the last number in the table. The setter throws and, as the next checks show,
    // leaves the old state and severity in place.
    EXPECT_THROW(e.SetDiagStateForConversionResult(static_cast<TypeConversionResult>(9)), std::exception);
    EXPECT_EQ(DIAG_FRACTIONAL_TRUNC, e.GetStateKey());
    EXPECT_FALSE(e.IsError());
}

// Passing success ends the process instead of throwing. EXPECT_DEATH runs the constructor in a
// child process and matches its error output against the text.
TEST(ODBCExceptionsDeathTest, SuccessIsNotAConversionProblem)
{
    EXPECT_DEATH(DataWarningOrError(TDW_CONV_SUCCESS, orvex_wstring("K"), 1, 1), "TDW_CONV_SUCCESS was passed in");
}

} // namespace
