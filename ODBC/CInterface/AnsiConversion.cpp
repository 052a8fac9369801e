/*
 * Does the part of the ANSI conversions that needs no template: it turns narrow input into wide
 * text, works out how large a wide buffer must be, and narrows results back. Sizes are computed in
 * 64 bits and capped or checked before they become 32-bit lengths, so a huge buffer length cannot
 * wrap round. The characters themselves are converted by the platform's converter and
 * CInterfaceUtilities.
 */
#include "CInterface/AnsiConversion.h"

#include "CInterface/CInterfaceUtilities.h"

#include "Support/ErrorException.h"
#include "Support/IODBCStringConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace Orvex {
namespace ODBC {

namespace {

Support::IODBCStringConverter& Converter()
{
    Support::Platform* platform = Support::Platform::GetPlatform();
    if (nullptr == platform)
    {
        throw std::runtime_error("Assertion Failed at CInterface/AnsiConversion: platform");
    }
    return *platform->GetODBCStringConverter();
}

} // namespace

SQLINTEGER AnsiConversion::CodeUnitSize()
{
    return CInterfaceUtilities::GetDMCodeUnitSize();
}

// Rounds up to whole wchar_t units and adds the spare one. With a 4-byte wchar_t, 10 bytes give
// (10 + 3) / 4 = 3 units plus 1, so 16 zeroed bytes.
Support::AutoArrayPtr<wchar_t> AnsiConversion::MakeBuffer(std::int64_t in_bytes)
{
    if ((in_bytes < 0) || (in_bytes > std::numeric_limits<std::int32_t>::max()))
    {
        throw std::bad_alloc();
    }
    // One spare unit keeps a terminator inside the buffer whatever the wide operation wrote.
    const std::size_t units = static_cast<std::size_t>((in_bytes + sizeof(wchar_t) - 1) / sizeof(wchar_t)) + 1;
    Support::AutoArrayPtr<wchar_t> buffer(units);
    std::memset(buffer.Get(), 0, units * sizeof(wchar_t));
    return buffer;
}

AnsiConversion::WideText AnsiConversion::ToWide(const SQLCHAR* in_text, SQLINTEGER in_length, bool in_countBytes)
{
    WideText result;
    result.m_length = in_length;
    if (nullptr == in_text)
    {
        return result;
    }
    // HY090 from the converter for a negative length other than SQL_NTS.
    const std::int64_t capacity = Converter().GetSQLCHARToSQLWCHARMaxBufferLength(in_text, in_length, in_countBytes, true);
    // The converter's capacity is in bytes or in code units, as in_countBytes asks; only units
    // need scaling. A capacity of 11 units of 2 bytes takes 22 bytes.
    const std::int64_t bytes = in_countBytes ? capacity : capacity * CodeUnitSize();
    result.m_buffer = MakeBuffer(bytes);
    result.m_text = reinterpret_cast<SQLWCHAR*>(result.m_buffer.Get());
    bool truncated = false;
    result.m_length = CInterfaceUtilities::ConvertSQLCHARBufferToSQLWCHARBuffer(
        in_text, in_length, result.m_text, static_cast<SQLINTEGER>(capacity), in_countBytes, truncated);
    if (truncated)
    {
        ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, 1, Support::orvex_wstring(L"InputStringToUnicodeConvErr")));
    }
    return result;
}

std::int64_t AnsiConversion::WideBytesFor(SQLINTEGER in_bufferLength, std::int64_t in_cap)
{
    // A negative length counts as 0. With 2 units per character and 2 bytes per unit, a 100-byte
    // buffer gives 400, or in_cap if that is smaller.
    const std::int64_t bytes = static_cast<std::int64_t>(std::max<SQLINTEGER>(0, in_bufferLength)) *
                               CInterfaceUtilities::GetDMMaxCodeUnitsPerChar() * CodeUnitSize();
    return std::min(bytes, in_cap);
}

std::int64_t AnsiConversion::WideUnitsFor(SQLINTEGER in_bufferLength, std::int64_t in_cap)
{
    const std::int64_t units =
        static_cast<std::int64_t>(std::max<SQLINTEGER>(0, in_bufferLength)) * CInterfaceUtilities::GetDMMaxCodeUnitsPerChar();
    return std::min(units, in_cap);
}

SQLRETURN AnsiConversion::Truncated(DiagManager& io_diagnostics, SQLRETURN in_result)
{
    io_diagnostics.PostWarning(
        Support::DIAG_STR_RIGHT_TRUNC_WARNING, 1, Support::orvex_wstring(L"StrRightTruncWarn"), -1, -1);
    // Only a plain success is lowered to SQL_SUCCESS_WITH_INFO; any other result of the wide form
    // passes through as it is.
    return (SQL_SUCCESS == in_result) ? SQL_SUCCESS_WITH_INFO : in_result;
}

bool AnsiConversion::NarrowInto(const SQLWCHAR* in_wide, SQLINTEGER in_wideUnits, SQLCHAR* out_target, SQLINTEGER in_targetLength, SQLINTEGER& out_fullLength)
{
    bool truncated = false;
    CInterfaceUtilities::ConvertSQLWCHARBufferToSQLCHARBuffer(in_wide, std::max<SQLINTEGER>(0, in_wideUnits), out_target,
        in_targetLength, &out_fullLength, false, Support::orvex_wstring::s_appCharEncoding, truncated);
    return truncated;
}

} // namespace ODBC
} // namespace Orvex
