#include "OrvexWStringHelper.h"

#include "Support/ComponentId.h"
#include "Support/InvalidArgumentException.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/SupportError.h"

#include <limits>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

const orvex_wstring s_truncationKey("StrRightTruncWarn");

IODBCStringConverter* GetConverter()
{
    return Platform::GetPlatform()->GetODBCStringConverter();
}

} // namespace

void OrvexWStringHelper::DoExtract(
    IODBCStringConverter* in_converter,
    const orvex_wstring& in_text,
    bool in_lengthsInChars,
    SQLWCHAR* out_buffer,
    std::int32_t in_bufferLength,
    IWarningListener* in_warningListener,
    bool* out_truncated)
{
    if (nullptr == out_buffer)
    {
        if (nullptr != out_truncated)
        {
            *out_truncated = false;
        }
        return;
    }
    if (in_bufferLength < 0 && SQL_NTS != in_bufferLength)
    {
        std::vector<orvex_wstring> params;
        params.emplace_back("OrvexWStringHelper::DoExtract");
        params.emplace_back(std::to_string(__LINE__));
        ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG), params));
    }
    bool truncated = false;
    in_converter->ConvertWStringToSQLWCHARString(in_text, out_buffer, in_bufferLength, !in_lengthsInChars, truncated);
    if (truncated && nullptr != in_warningListener)
    {
        in_warningListener->PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, s_truncationKey, -1, -1);
    }
    if (nullptr != out_truncated)
    {
        *out_truncated = truncated;
    }
}

void OrvexWStringHelper::ExtractWStringForODBCReturnValue(
    const orvex_wstring& in_text,
    bool in_lengthsInChars,
    SQLWCHAR* out_buffer,
    std::int16_t in_bufferLength,
    std::int16_t* out_totalLength,
    IWarningListener* in_warningListener,
    bool* out_truncated)
{
    std::int32_t total = 0;
    ExtractWStringForODBCReturnValue(
        in_text,
        in_lengthsInChars,
        out_buffer,
        static_cast<std::int32_t>(in_bufferLength),
        (nullptr == out_totalLength) ? nullptr : &total,
        in_warningListener,
        out_truncated);
    if (nullptr != out_totalLength)
    {
        // A length beyond the 16-bit range is reported as the largest one, never wrapped.
        *out_totalLength = (total > std::numeric_limits<std::int16_t>::max())
            ? std::numeric_limits<std::int16_t>::max()
            : static_cast<std::int16_t>(total);
    }
}

void OrvexWStringHelper::ExtractWStringForODBCReturnValue(
    const orvex_wstring& in_text,
    bool in_lengthsInChars,
    SQLWCHAR* out_buffer,
    std::int32_t in_bufferLength,
    std::int32_t* out_totalLength,
    IWarningListener* in_warningListener,
    bool* out_truncated)
{
    IODBCStringConverter* converter = GetConverter();
    DoExtract(converter, in_text, in_lengthsInChars, out_buffer, in_bufferLength, in_warningListener, out_truncated);
    if (nullptr != out_totalLength)
    {
        *out_totalLength = in_text.IsNull() ? 0 : converter->GetLengthAsSQLWCHARString(in_text, !in_lengthsInChars);
    }
}

} // namespace ODBC
} // namespace Orvex
