/*
 * Maps a support error code to its diagnostic state and message key through a static table indexed
 * by the code. The constructor starts from DIAG_INVALID, lets Init look up the row, and asserts
 * that a real state came back. Row and column numbers are only stored, with -1 for both when the
 * caller gives none.
 */
#include "Support/SupportError.h"

#include "Support/OrvexAbort.h"

namespace Orvex {
namespace Support {

namespace {

struct SupportErrorRecord
{
    SupportErrorType m_errType;
    DiagState m_diagState;
    const char* m_msgKey;
};

// Expands the shared error list into one table row per entry. The list must stay in code order,
// because Init uses the code as the index.
#define ORVEX_SUPPORT_ERROR_RECORD(code, state, key) {static_cast<SupportErrorType>(code), state, key},
const SupportErrorRecord s_supportErrors[] = {ORVEX_SUPPORT_ERRORS(ORVEX_SUPPORT_ERROR_RECORD)};
#undef ORVEX_SUPPORT_ERROR_RECORD

// Catches a missing or extra row at compile time, but not two swapped rows; the comparison of
// m_errType in Init finds those.
static_assert(sizeof(s_supportErrors) / sizeof(s_supportErrors[0]) == OV_ERR_MAX + 1, "one row per code");

} // namespace

const orvex_wstring OV_EK_INVALID_ARG("InvalidArgument");
const orvex_wstring OV_EK_INVALID_OPR("InvalidOperation");

SupportError::SupportError(SupportErrorType in_errType)
    : SupportError(in_errType, -1, -1)
{
}

SupportError::SupportError(SupportErrorType in_errType, int in_rowNumber, int in_colNumber)
    : m_diagState(DIAG_INVALID), m_rowNumber(in_rowNumber), m_colNumber(in_colNumber)
{
    Init(in_errType);
    if (DIAG_INVALID == m_diagState)
    {
        ORVEX_THROW_ASSERTION("%s", "DIAG_INVALID != m_diagState");
    }
}

void SupportError::Init(SupportErrorType in_errType)
{
    // Both range checks must come before the table access below.
    if (in_errType < OV_ERR_MIN)
    {
        ORVEX_THROW_ASSERTION("%s", "in_errType >= OV_ERR_MIN");
    }
    if (in_errType > OV_ERR_MAX)
    {
        ORVEX_THROW_ASSERTION("%s", "in_errType <= OV_ERR_MAX");
    }
    const SupportErrorRecord& rec = s_supportErrors[in_errType];
    if (rec.m_errType != in_errType)
    {
        ORVEX_THROW_ASSERTION("%s", "rec.m_errType == in_errType");
    }
    m_diagState = rec.m_diagState;
    m_msgKey = rec.m_msgKey;
}

} // namespace Support
} // namespace Orvex
