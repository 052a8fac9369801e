/*
 * Turns an application's text into the driver's string type, keeping a null text distinct from an
 * empty one.
 */
#include "Statement/StatementTextReader.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"

#include "Support/IODBCStringConverter.h"
#include "Support/Platform.h"

namespace Orvex {
namespace ODBC {

Support::orvex_wstring StatementTextReader::Read(const SQLWCHAR* in_text, SQLINTEGER in_length, bool in_wholeLength)
{
    // Checked before the text, so a length of -5 raises the error even when in_text is null.
    if ((in_length < 0) && (SQL_NTS != in_length))
    {
        throw Support::ErrorException(
            Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, 1, Support::orvex_wstring("InvalidStrOrBuffLen"));
    }
    if (!in_text)
    {
        return Support::orvex_wstring();
    }
    Support::orvex_wstring result;
    Support::Platform::GetPlatform()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
        in_text, in_length, false, result, in_wholeLength);
    // A null string is reserved for a null in_text.
    if (result.IsNull())
    {
        result = Support::orvex_wstring("");
    }
    return result;
}

} // namespace ODBC
} // namespace Orvex
