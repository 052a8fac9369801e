#include "Support/BadPrecisionException.h"
#include "Support/BadScaleException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/SupportError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvex::Support;

namespace {

struct SupportErrorRow
{
    int m_code;
    DiagState m_state;
    const char* m_key;
};

const SupportErrorRow s_rows[] = {
    {0, DIAG_STR_RIGHT_TRUNC_WARNING, "StrRightTrunc"},
    {1, DIAG_FRACTIONAL_TRUNC, "FractionalTrunc"},
    {2, DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "RestrictedDataTypeAttrViolation"},
    {3, DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "InvalidMultiFieldIntervalConversion"},
    {4, DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr"},
    {5, DIAG_NUM_VAL_OUT_OF_RANGE, "NumericValOutOfRange"},
    {6, DIAG_INVALID_DATETIME_FMAT, "InvalidDatetimeFormat"},
    {7, DIAG_INVALID_DATETIME_FMAT, "InvalidDateFormat"},
    {8, DIAG_INVALID_DATETIME_FMAT, "InvalidTimeFormat"},
    {9, DIAG_INVALID_DATETIME_FMAT, "InvalidTimestampFormat"},
    {10, DIAG_INVALID_DATETIME_FMAT, "InvalidDatetimeValue"},
    {11, DIAG_INVALID_DATETIME_FMAT, "InvalidDateValue"},
    {12, DIAG_INVALID_DATETIME_FMAT, "InvalidTimeValue"},
    {13, DIAG_INVALID_DATETIME_FMAT, "InvalidTimestampValue"},
    {14, DIAG_INVALID_DATETIME_FMAT, "InvalidYearMonthIntervalValue"},
    {15, DIAG_INVALID_DATETIME_FMAT, "InvalidDayHourIntervalValue"},
    {16, DIAG_INVALID_DATETIME_FMAT, "InvalidDayMinuteIntervalValue"},
    {17, DIAG_INVALID_DATETIME_FMAT, "InvalidDaySecondIntervalValue"},
    {18, DIAG_INVALID_DATETIME_FMAT, "InvalidHourMinuteIntervalValue"},
    {19, DIAG_INVALID_DATETIME_FMAT, "InvalidHourSecondIntervalValue"},
    {20, DIAG_INVALID_DATETIME_FMAT, "InvalidMinuteSecondIntervalValue"},
    {21, DIAG_INVALID_DATETIME_FMAT, "InvalidSecondIntervalValue"},
    {22, DIAG_INVALID_DATETIME_FMAT, "InvalidSingleFieldIntervalValue"},
    {23, DIAG_DATETIME_OVERFLOW, "IntervalArithOverflow"},
    {24, DIAG_DATETIME_OVERFLOW, "DatetimeFieldOverflow"},
    {25, DIAG_INTERVAL_OVERFLOW, "IntervalFieldOverflow"},
    {26, DIAG_INTERVAL_OVERFLOW, "LeadingPrecisionExceeded"},
    {27, DIAG_INTERVAL_OVERFLOW, "FractionalPrecisionExceeded"},
    {28, DIAG_INVALID_CHAR_VAL_FOR_CAST, "InvalidCharValForCast"},
    {29, DIAG_INVALID_CHAR_VAL_FOR_CAST, "InvalidGuidValue"},
    {30, DIAG_GENERAL_ERROR, "ConvInvalidData"},
    {31, DIAG_GENERAL_ERROR, "ConvLogicError"},
    {32, DIAG_GENERAL_ERROR, "InvalidArgument"},
    {33, DIAG_GENERAL_ERROR, "InvalidArgumentParam"},
    {34, DIAG_GENERAL_ERROR, "InvalidOperation"},
    {35, DIAG_GENERAL_ERROR, "DataConvAlgorithmError"},
    {36, DIAG_GENERAL_ERROR, "DataConvNotSupported"},
    {37, DIAG_GENERAL_ERROR, "DataConvAlgorithmNotSupported"},
    {38, DIAG_GENERAL_ERROR, "ErrSemaphoreMaxValue"},
    {39, DIAG_GENERAL_ERROR, "ErrSemaphoreInit"},
    {40, DIAG_GENERAL_ERROR, "TDWTypeNotFoundForCType"},
    {41, DIAG_GENERAL_ERROR, "TDWNumericArithmeticError"},
    {42, DIAG_GENERAL_ERROR, "TDWNumericOperationOnInvalid"},
    {43, DIAG_INVALID_CHAR_VAL_FOR_CAST, "TDWNumericStringError"},
    {44, DIAG_GENERAL_ERROR, "TDWNumericValueError"},
    {45, DIAG_GENERAL_ERROR, "TDWNumericOutOfRangeError"},
    {46, DIAG_GENERAL_ERROR, "TDWTypeNotFoundForSqlType"},
    {47, DIAG_GENERAL_ERROR, "UnexpectedBufferEnd"},
    {48, DIAG_GENERAL_ERROR, "DetectedBufferDescriptorLoop"},
    {49, DIAG_GENERAL_ERROR, "CannotGenerateHandle"},
    {50, DIAG_GENERAL_ERROR, "WarningListenerNotValid"},
    {51, DIAG_GENERAL_ERROR, "PrecLessThanZero"},
    {52, DIAG_GENERAL_ERROR, "MaxPrecisionExceeded"},
    {53, DIAG_GENERAL_ERROR, "ScaleLessThanZero"},
    {54, DIAG_GENERAL_ERROR, "HandleInsertionFailed"},
    {55, DIAG_GENERAL_ERROR, "SQLTDWTypeNotSupported"},
    {56, DIAG_GENERAL_ERROR, "SQLTypeNotSupported"},
    {57, DIAG_INVALID_SQL_DATA_TYPE, "InvalidParamSqlDataType"},
    {58, DIAG_MEM_MGMT_ERR, "OutOfMemoryError"},
    {59, DIAG_MEM_MGMT_ERR, "OutOfMemToSerialize"},
    {60, DIAG_GENERAL_ERROR, "IntegratedSecurityAuthFailed"},
    {61, DIAG_GENERAL_ERROR, "FailedToAcquireCredentials"},
    {62, DIAG_GENERAL_ERROR, "GSSAPILoadFailed"},
    {63, DIAG_GENERAL_ERROR, "ThreadImpersonationFailed"},
    {64, DIAG_GENERAL_ERROR, "FailedToGetUsername"},
    {65, DIAG_GENERAL_ERROR, "SecurityContextInProgress"},
    {66, DIAG_GENERAL_ERROR, "NoSecurityAPI"},
    {67, DIAG_GENERAL_ERROR, "InvalidNumeric"},
    {68, DIAG_GENERAL_ERROR, "LibLoadErr"},
    {69, DIAG_GENERAL_ERROR, "LibsLoadErr"},
    {70, DIAG_GENERAL_ERROR, "LibFunctLoadErr"},
    {71, DIAG_GENERAL_ERROR, "SwapFileEncryptErr"},
    {72, DIAG_GENERAL_ERROR, "SwapLimitErr"},
    {73, DIAG_GENERAL_ERROR, "SwapWriteError"},
    {74, DIAG_GENERAL_ERROR, "InvalidConnStr"},
    {75, DIAG_GENERAL_ERROR, "CheckValidityFailed"},
    {76, DIAG_GENERAL_ERROR, "ICUError"},
    {77, DIAG_GENERAL_ERROR, "MainProcFunctLoadErr"},
    {78, DIAG_GENERAL_ERROR, "ProcessHandleError"},
};

std::string Utf8(const orvex_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

} // namespace

TEST(SupportErrorCatalogue, EveryCodeHasItsStateAndKey)
{
    ASSERT_EQ(79u, sizeof(s_rows) / sizeof(s_rows[0]));
    for (const SupportErrorRow& row : s_rows)
    {
        SupportError error(static_cast<SupportErrorType>(row.m_code));
        EXPECT_EQ(row.m_state, error.GetDiagState()) << row.m_code;
        EXPECT_EQ(row.m_key, Utf8(error.GetMsgKey())) << row.m_code;
        EXPECT_EQ(-1, error.GetRowNumber());
        EXPECT_EQ(-1, error.GetColNumber());
    }
    EXPECT_EQ(32, OV_ERR_INVALID_ARG);
    EXPECT_EQ(57, OV_ERR_INVALID_PARAM_SQL_TYPE);
    EXPECT_EQ("InvalidArgument", Utf8(OV_EK_INVALID_ARG));
    EXPECT_EQ("InvalidOperation", Utf8(OV_EK_INVALID_OPR));

    SupportError located(OV_ERR_INVALID_ARG, 5, 7);
    EXPECT_EQ(5, located.GetRowNumber());
    EXPECT_EQ(7, located.GetColNumber());
}

TEST(SupportErrorCatalogue, CodesOutsideTheTableRaiseTheAssertion)
{
    struct Case
    {
        int m_code;
        const char* m_text;
    } cases[] = {{79, "in_errType <= OV_ERR_MAX"}, {-1, "in_errType >= OV_ERR_MIN"}};
    for (const Case& c : cases)
    {
        try
        {
            SupportError error(static_cast<SupportErrorType>(c.m_code));
            ADD_FAILURE() << c.m_code;
        }
        catch (const ErrorException&)
        {
            ADD_FAILURE() << "not an assertion";
        }
        catch (const std::runtime_error& e)
        {
            const std::string what = e.what();
            EXPECT_NE(std::string::npos, what.find("Assertion Failed at Init:")) << what;
            EXPECT_NE(std::string::npos, what.find(c.m_text)) << what;
        }
    }
}

TEST(SupportExceptionFamily, ConstructionFromASupportError)
{
    InvalidArgumentException located(SupportError(OV_ERR_INVALID_ARG, 5, 7));
    EXPECT_EQ(5, located.GetRowNumber());
    EXPECT_EQ(7, located.GetColumnNumber());
    EXPECT_EQ(SUPPORT_ERROR, located.GetComponentId());
    EXPECT_EQ(DIAG_GENERAL_ERROR, located.GetStateKey());
    EXPECT_FALSE(located.HasCustomState());

    InvalidArgumentException keyed(DIAG_INVALID_NULL_PTR, DSI_ERROR, orvex_wstring("K"), {orvex_wstring("p")});
    EXPECT_EQ(-1, keyed.GetRowNumber());
    EXPECT_EQ(-1, keyed.GetColumnNumber());
    EXPECT_EQ(DSI_ERROR, keyed.GetComponentId());
    EXPECT_EQ(DIAG_INVALID_NULL_PTR, keyed.GetStateKey());

    InvalidOperationException restated(
        DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, SupportError(OV_ERR_INVALID_OPR, 1, 2),
        LocalizableStringVecBuilder(1).AddParameter(orvex_wstring("op")).GetParameters());
    EXPECT_EQ(DIAG_FUNC_SQNCE_ERR, restated.GetStateKey());
    EXPECT_EQ(ODBC_ERROR, restated.GetComponentId());
    EXPECT_EQ("InvalidOperation", Utf8(restated.GetLocalizableDiagnostic().GetMessageKey()));
    EXPECT_EQ(1, restated.GetRowNumber());

    InvalidArgumentException otherComponent(
        SupportError(OV_ERR_INVALID_ARG), DSI_ERROR, std::vector<LocalizableString>());
    EXPECT_EQ(DSI_ERROR, otherComponent.GetComponentId());

    SupportException fromVector(SupportError(OV_ERR_INVALID_PARAM_SQL_TYPE), {orvex_wstring("x")});
    EXPECT_EQ(DIAG_INVALID_SQL_DATA_TYPE, fromVector.GetStateKey());
    EXPECT_EQ("x", Utf8(fromVector.GetMessageParams().at(0)));
}

TEST(SupportExceptionFamily, LogRenderingOfAnInvalidArgument)
{
    InvalidArgumentException e(
        SupportError(OV_ERR_INVALID_ARG), std::vector<orvex_wstring>{orvex_wstring("a"), orvex_wstring("b")});
    const std::string expected =
        "Unformatted ErrorException: {Message=\"LocalizableDiagnostic(MessageKey=\\\"InvalidArgument\\\" "
        "ComponentID=3 Params=[a, b])\" ComponentID=3 RowNumber=UNKNOWN ColumnNumber=UNKNOWN DiagState=63}";
    EXPECT_EQ(expected, Utf8(e.ToString()));
    EXPECT_EQ(expected, e.what());
}

TEST(SupportExceptionFamily, HandlersCatchByType)
{
    EXPECT_THROW(ORVEX_THROW(BadPrecisionException(SupportError(OV_ERR_PREC_EXCEEDED))), BadTypeMetadataException);
    EXPECT_THROW(ORVEX_THROW(BadPrecisionException(SupportError(OV_ERR_PREC_EXCEEDED))), SupportException);
    EXPECT_THROW(ORVEX_THROW(BadScaleException(SupportError(OV_ERR_SCALE_LESS_THAN_ZERO))), BadTypeMetadataException);
    EXPECT_THROW(ORVEX_THROW(InvalidTypeConversionException(SupportError(OV_ERR_DATA_CONV_ALG_ERROR))), SupportException);
    EXPECT_THROW(ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG))), ErrorException);

    bool caughtAsSupport = false;
    try
    {
        try
        {
            ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG)));
        }
        catch (const SupportException&)
        {
            caughtAsSupport = true;
        }
    }
    catch (const InvalidArgumentException&)
    {
    }
    EXPECT_FALSE(caughtAsSupport);
}

TEST(SupportExceptionFamily, ThrowKeepsTheTypeAndSharesTheDiagnostic)
{
    BadPrecisionException raised(SupportError(OV_ERR_PREC_EXCEEDED), {orvex_wstring("38")});
    try
    {
        Orvex::Support::_orvex_dothrow(std::move(raised));
    }
    catch (const BadPrecisionException& caught)
    {
        const LocalizableDiagnostic& a = caught.GetLocalizableDiagnostic();
        const LocalizableDiagnostic& b = raised.GetLocalizableDiagnostic();
        EXPECT_EQ(&a.GetMessageKey(), &b.GetMessageKey());
        EXPECT_EQ(&a.GetMessageParameters(), &b.GetMessageParameters());
    }

    // Standard exceptions go through the same operation.
    EXPECT_THROW(ORVEX_THROW(std::logic_error("x")), std::logic_error);
}
