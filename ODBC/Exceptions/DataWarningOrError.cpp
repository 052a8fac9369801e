#include "Exceptions/DataWarningOrError.h"

#include "Support/ComponentId.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

DataWarningOrError::DataWarningOrError(
    bool in_isError,
    DiagState in_stateKey,
    const orvex_wstring& in_messageKey,
    int in_rowNumber,
    int in_columnNumber) :
    ErrorException(in_stateKey, ODBC_ERROR, in_messageKey, in_rowNumber, in_columnNumber),
    m_isError(in_isError)
{
}

DataWarningOrError::DataWarningOrError(
    TypeConversionResult in_result,
    const orvex_wstring& in_messageKey,
    int in_rowNumber,
    int in_columnNumber) :
    ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, in_messageKey, in_rowNumber, in_columnNumber),
    m_isError(true)
{
    SetDiagStateForConversionResult(in_result);
}

DataWarningOrError::~DataWarningOrError() {}

void DataWarningOrError::SetDiagStateForConversionResult(TypeConversionResult in_result)
{
    struct Outcome
    {
        bool isError;
        DiagState state;
    };
    static const Outcome outcomes[] = {
        {true, DIAG_GENERAL_ERROR},
        {true, DIAG_GENERAL_ERROR}, // TDW_CONV_SUCCESS, never used
        {true, DIAG_INVALID_DATETIME_FMAT},
        {true, DIAG_INVALID_DATETIME_FMAT},
        {true, DIAG_INVALID_CHAR_VAL_FOR_CAST},
        {true, DIAG_NUM_VAL_OUT_OF_RANGE},
        {false, DIAG_STR_RIGHT_TRUNC_WARNING},
        {false, DIAG_FRACTIONAL_TRUNC},
        {true, DIAG_MEM_ALLOC_ERR},
    };
    if (TDW_CONV_SUCCESS == in_result)
    {
        ORVEX_ABORT("TDW_CONV_SUCCESS was passed in");
    }
    if (in_result < 0 || in_result > 8)
    {
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_result));
    }
    SetStateKey(outcomes[in_result].state);
    m_isError = outcomes[in_result].isError;
}

} // namespace ODBC
} // namespace Orvex
