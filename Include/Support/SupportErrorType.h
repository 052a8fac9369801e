#pragma once

#include "Support/DiagState.h"

namespace Orvex {
namespace Support {

// The support error catalogue: X(code, diagnostic state, message key of SUPPORT_ERROR).
#define ORVEX_SUPPORT_ERRORS(X) \
    X(0, DIAG_STR_RIGHT_TRUNC_WARNING, "StrRightTrunc") \
    X(1, DIAG_FRACTIONAL_TRUNC, "FractionalTrunc") \
    X(2, DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "RestrictedDataTypeAttrViolation") \
    X(3, DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "InvalidMultiFieldIntervalConversion") \
    X(4, DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr") \
    X(5, DIAG_NUM_VAL_OUT_OF_RANGE, "NumericValOutOfRange") \
    X(6, DIAG_INVALID_DATETIME_FMAT, "InvalidDatetimeFormat") \
    X(7, DIAG_INVALID_DATETIME_FMAT, "InvalidDateFormat") \
    X(8, DIAG_INVALID_DATETIME_FMAT, "InvalidTimeFormat") \
    X(9, DIAG_INVALID_DATETIME_FMAT, "InvalidTimestampFormat") \
    X(10, DIAG_INVALID_DATETIME_FMAT, "InvalidDatetimeValue") \
    X(11, DIAG_INVALID_DATETIME_FMAT, "InvalidDateValue") \
    X(12, DIAG_INVALID_DATETIME_FMAT, "InvalidTimeValue") \
    X(13, DIAG_INVALID_DATETIME_FMAT, "InvalidTimestampValue") \
    X(14, DIAG_INVALID_DATETIME_FMAT, "InvalidYearMonthIntervalValue") \
    X(15, DIAG_INVALID_DATETIME_FMAT, "InvalidDayHourIntervalValue") \
    X(16, DIAG_INVALID_DATETIME_FMAT, "InvalidDayMinuteIntervalValue") \
    X(17, DIAG_INVALID_DATETIME_FMAT, "InvalidDaySecondIntervalValue") \
    X(18, DIAG_INVALID_DATETIME_FMAT, "InvalidHourMinuteIntervalValue") \
    X(19, DIAG_INVALID_DATETIME_FMAT, "InvalidHourSecondIntervalValue") \
    X(20, DIAG_INVALID_DATETIME_FMAT, "InvalidMinuteSecondIntervalValue") \
    X(21, DIAG_INVALID_DATETIME_FMAT, "InvalidSecondIntervalValue") \
    X(22, DIAG_INVALID_DATETIME_FMAT, "InvalidSingleFieldIntervalValue") \
    X(23, DIAG_DATETIME_OVERFLOW, "IntervalArithOverflow") \
    X(24, DIAG_DATETIME_OVERFLOW, "DatetimeFieldOverflow") \
    X(25, DIAG_INTERVAL_OVERFLOW, "IntervalFieldOverflow") \
    X(26, DIAG_INTERVAL_OVERFLOW, "LeadingPrecisionExceeded") \
    X(27, DIAG_INTERVAL_OVERFLOW, "FractionalPrecisionExceeded") \
    X(28, DIAG_INVALID_CHAR_VAL_FOR_CAST, "InvalidCharValForCast") \
    X(29, DIAG_INVALID_CHAR_VAL_FOR_CAST, "InvalidGuidValue") \
    X(30, DIAG_GENERAL_ERROR, "ConvInvalidData") \
    X(31, DIAG_GENERAL_ERROR, "ConvLogicError") \
    X(32, DIAG_GENERAL_ERROR, "InvalidArgument") \
    X(33, DIAG_GENERAL_ERROR, "InvalidArgumentParam") \
    X(34, DIAG_GENERAL_ERROR, "InvalidOperation") \
    X(35, DIAG_GENERAL_ERROR, "DataConvAlgorithmError") \
    X(36, DIAG_GENERAL_ERROR, "DataConvNotSupported") \
    X(37, DIAG_GENERAL_ERROR, "DataConvAlgorithmNotSupported") \
    X(38, DIAG_GENERAL_ERROR, "ErrSemaphoreMaxValue") \
    X(39, DIAG_GENERAL_ERROR, "ErrSemaphoreInit") \
    X(40, DIAG_GENERAL_ERROR, "TDWTypeNotFoundForCType") \
    X(41, DIAG_GENERAL_ERROR, "TDWNumericArithmeticError") \
    X(42, DIAG_GENERAL_ERROR, "TDWNumericOperationOnInvalid") \
    X(43, DIAG_INVALID_CHAR_VAL_FOR_CAST, "TDWNumericStringError") \
    X(44, DIAG_GENERAL_ERROR, "TDWNumericValueError") \
    X(45, DIAG_GENERAL_ERROR, "TDWNumericOutOfRangeError") \
    X(46, DIAG_GENERAL_ERROR, "TDWTypeNotFoundForSqlType") \
    X(47, DIAG_GENERAL_ERROR, "UnexpectedBufferEnd") \
    X(48, DIAG_GENERAL_ERROR, "DetectedBufferDescriptorLoop") \
    X(49, DIAG_GENERAL_ERROR, "CannotGenerateHandle") \
    X(50, DIAG_GENERAL_ERROR, "WarningListenerNotValid") \
    X(51, DIAG_GENERAL_ERROR, "PrecLessThanZero") \
    X(52, DIAG_GENERAL_ERROR, "MaxPrecisionExceeded") \
    X(53, DIAG_GENERAL_ERROR, "ScaleLessThanZero") \
    X(54, DIAG_GENERAL_ERROR, "HandleInsertionFailed") \
    X(55, DIAG_GENERAL_ERROR, "SQLTDWTypeNotSupported") \
    X(56, DIAG_GENERAL_ERROR, "SQLTypeNotSupported") \
    X(57, DIAG_INVALID_SQL_DATA_TYPE, "InvalidParamSqlDataType") \
    X(58, DIAG_MEM_MGMT_ERR, "OutOfMemoryError") \
    X(59, DIAG_MEM_MGMT_ERR, "OutOfMemToSerialize") \
    X(60, DIAG_GENERAL_ERROR, "IntegratedSecurityAuthFailed") \
    X(61, DIAG_GENERAL_ERROR, "FailedToAcquireCredentials") \
    X(62, DIAG_GENERAL_ERROR, "GSSAPILoadFailed") \
    X(63, DIAG_GENERAL_ERROR, "ThreadImpersonationFailed") \
    X(64, DIAG_GENERAL_ERROR, "FailedToGetUsername") \
    X(65, DIAG_GENERAL_ERROR, "SecurityContextInProgress") \
    X(66, DIAG_GENERAL_ERROR, "NoSecurityAPI") \
    X(67, DIAG_GENERAL_ERROR, "InvalidNumeric") \
    X(68, DIAG_GENERAL_ERROR, "LibLoadErr") \
    X(69, DIAG_GENERAL_ERROR, "LibsLoadErr") \
    X(70, DIAG_GENERAL_ERROR, "LibFunctLoadErr") \
    X(71, DIAG_GENERAL_ERROR, "SwapFileEncryptErr") \
    X(72, DIAG_GENERAL_ERROR, "SwapLimitErr") \
    X(73, DIAG_GENERAL_ERROR, "SwapWriteError") \
    X(74, DIAG_GENERAL_ERROR, "InvalidConnStr") \
    X(75, DIAG_GENERAL_ERROR, "CheckValidityFailed") \
    X(76, DIAG_GENERAL_ERROR, "ICUError") \
    X(77, DIAG_GENERAL_ERROR, "MainProcFunctLoadErr") \
    X(78, DIAG_GENERAL_ERROR, "ProcessHandleError")

// A support error code, 0 to 78; codes without a symbolic name are used by number.
enum SupportErrorType
{
    OV_ERR_DEFAULT = -1,
    OV_ERR_MIN = 0,
    OV_ERR_INVALID_DATE_FORMAT = 7,
    OV_ERR_INVALID_TIME_FORMAT = 8,
    OV_ERR_INVALID_TIMESTAMP_FORMAT = 9,
    OV_ERR_INVALID_DATETIME_VALUE = 10,
    OV_ERR_INVALID_DATE_VALUE = 11,
    OV_ERR_INVALID_TIME_VALUE = 12,
    OV_ERR_INVALID_TIMESTAMP_VALUE = 13,
    OV_ERR_INVALID_YEARMONTH_INTERVAL_VALUE = 14,
    OV_ERR_INVALID_DAYHOUR_INTERVAL_VALUE = 15,
    OV_ERR_INVALID_DAYMINUTE_INTERVAL_VALUE = 16,
    OV_ERR_INVALID_DAYSECOND_INTERVAL_VALUE = 17,
    OV_ERR_INVALID_HOURMINUTE_INTERVAL_VALUE = 18,
    OV_ERR_INVALID_HOURSECOND_INTERVAL_VALUE = 19,
    OV_ERR_INVALID_MINUTESECOND_INTERVAL_VALUE = 20,
    OV_ERR_INVALID_SECOND_INTERVAL_VALUE = 21,
    OV_ERR_INVALID_SINGLE_FIELD_INTERVAL_VALUE = 22,
    OV_ERR_INTERVAL_ARITH_OVERFLOW = 23,
    OV_ERR_DATETIME_FIELD_OVERFLOW = 24,
    OV_ERR_LEADING_PRECISION_EXCEEDED = 26,
    OV_ERR_FRACTIONAL_PRECISION_EXCEEDED = 27,
    OV_ERR_INVALID_GUID_VALUE = 29,
    OV_ERR_INVALID_ARG = 32,
    OV_ERR_INVALID_ARG_PARAM = 33,
    OV_ERR_INVALID_OPR = 34,
    OV_ERR_DATA_CONV_ALG_ERROR = 35,
    OV_ERR_DATA_CONV_ALG_NOT_SUPPORTED = 37,
    OV_ERR_SEM_MAX_VALUE = 38,
    OV_ERR_SEM_INIT = 39,
    OV_ERR_TDW_C_TYPE_NOT_FOUND = 40,
    OV_ERR_TDW_NUMERIC_ARITHMETIC = 41,
    OV_ERR_TDW_NUMERIC_STRING = 43,
    OV_ERR_TDW_NUMERIC_RANGE = 45,
    OV_ERR_TDW_SQL_TYPE_NOT_FOUND = 46,
    OV_ERR_PREC_LESS_THAN_ZERO = 51,
    OV_ERR_PREC_EXCEEDED = 52,
    OV_ERR_SCALE_LESS_THAN_ZERO = 53,
    OV_ERR_INVALID_SQL_TDW_TYPE = 55,
    OV_ERR_INVALID_SQL_TYPE = 56,
    OV_ERR_INVALID_PARAM_SQL_TYPE = 57,
    OV_ERR_IS_AUTH_FAILED = 60,
    OV_ERR_IS_ACQUIRE_CRED_FAILED = 61,
    OV_ERR_GSSAPI_DELAY_LOAD_FAILED = 62,
    OV_ERR_FAILED_GET_USERNAME = 64,
    OV_ERR_SEC_CONTEXT_IN_PROGRESS = 65,
    OV_ERR_INVALID_NUMERIC = 67,
    OV_ERR_LIBS_LOAD = 69,
    OV_ERR_LIB_FCT_LOAD = 70,
    OV_ERR_SWAP_ENCRYPT = 71,
    OV_ERR_PARSE_CONN_STR = 74,
    OV_ERR_ICU = 76,
    OV_ERR_LOAD_FCT_MAIN_PROC = 77,
    OV_ERR_MAX = 78
};

} // namespace Support
} // namespace Orvex
