#include "CInterface/CInterfaceUtilities.h"

#include "CInterface/HandleLookup.h"

#include "CatalogFunctions/CatalogFunctionUtilities.h"
#include "Attributes/StatementAttributes.h"
#include "Connection/Connection.h"
#include "Descriptor/Descriptor.h"
#include "Driver/Driver.h"
#include "Driver/DriverSingleton.h"
#include "Environment/Environment.h"
#include "Include/DiagManager.h"
#include "Statement/Statement.h"

#include "DSI/DSIPropertyUtilities.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IODBCStringConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"

#include "orvextools/trace.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvex {
namespace ODBC {

using Support::AttributeType;
using Support::orvex_wstring;

namespace {

Support::IODBCStringConverter& Converter()
{
    Support::Platform* platform = Support::Platform::GetPlatform();
    if (nullptr == platform)
    {
        throw std::runtime_error("Assertion Failed at CInterface/CInterfaceUtilities: platform");
    }
    return *platform->GetODBCStringConverter();
}

void Assert(bool in_condition, const char* in_expression)
{
    if (!in_condition)
    {
        throw std::runtime_error(std::string("Assertion Failed at CInterface/CInterfaceUtilities: ") + in_expression);
    }
}

// The SQLGetInfo value kinds; every item not listed in the other kinds is a 32-bit unsigned.
const std::unordered_map<SQLUSMALLINT, AttributeType>& InfoTypes()
{
    static const std::unordered_map<SQLUSMALLINT, AttributeType> s_types = [] {
        std::unordered_map<SQLUSMALLINT, AttributeType> types;
        const SQLUSMALLINT strings[] = {2, 6, 7, 10, 11, 13, 14, 16, 17, 18, 19, 20, 21, 25, 27, 29, 36, 37, 38, 39,
            40, 41, 42, 45, 47, 73, 77, 87, 89, 90, 94, 103, 111, 113, 171, 10000, 10002, 10003, 10004};
        const SQLUSMALLINT int32s[] = {8, 43, 78, 79, 80, 83, 86};
        const SQLUSMALLINT int16s[] = {9, 12, 15};
        const SQLUSMALLINT uint16s[] = {0, 1, 22, 23, 24, 28, 30, 31, 32, 33, 34, 35, 46, 74, 75, 84, 85, 88, 93, 97,
            98, 99, 100, 101, 106, 107, 114, 116, 10005};
        const SQLUSMALLINT pointers[] = {3, 4, 5, 76, 135};
        const SQLUSMALLINT uint32s[] = {26, 44, 48, 49, 50, 51, 52, 72, 81, 82, 91, 92, 95, 96, 102, 104, 105, 108,
            109, 110, 112, 115, 172, 173, 10001, 10021, 10022, 10023, 10024, 10025};
        for (SQLUSMALLINT item : strings) types[item] = Support::ATTR_WSTRING;
        for (SQLUSMALLINT item : int32s) types[item] = Support::ATTR_INT32;
        for (SQLUSMALLINT item : int16s) types[item] = Support::ATTR_INT16;
        for (SQLUSMALLINT item : uint16s) types[item] = Support::ATTR_UINT16;
        for (SQLUSMALLINT item : pointers) types[item] = Support::ATTR_UINT_NATIVE;
        for (SQLUSMALLINT item : uint32s) types[item] = Support::ATTR_UINT32;
        // The conversion items 53 to 71 and the ranges 117 to 134 and 136 to 170.
        for (SQLUSMALLINT item = 53; item <= 71; ++item) types[item] = Support::ATTR_UINT32;
        for (SQLUSMALLINT item = 117; item <= 134; ++item) types[item] = Support::ATTR_UINT32;
        for (SQLUSMALLINT item = 136; item <= 170; ++item) types[item] = Support::ATTR_UINT32;
        return types;
    }();
    return s_types;
}

// The length of a whole-character prefix of narrow text of at most in_limit bytes.
std::size_t WholeCharacterPrefix(const std::string& in_text, std::size_t in_limit, Support::EncodingType in_encoding)
{
    if (in_limit >= in_text.size())
    {
        return in_text.size();
    }
    std::size_t cut = in_limit;
    switch (in_encoding)
    {
    case Support::ENC_UTF8:
        while ((0 < cut) && (0x80 == (static_cast<unsigned char>(in_text[cut]) & 0xC0)))
        {
            --cut;
        }
        break;
    case Support::ENC_UTF16_LE:
    case Support::ENC_UTF16_BE:
    {
        cut -= cut % 2;
        if (2 <= cut)
        {
            const std::size_t high = (Support::ENC_UTF16_LE == in_encoding) ? cut - 1 : cut - 2;
            const unsigned char unit = static_cast<unsigned char>(in_text[high]);
            if (0xD8 == (unit & 0xFC))
            {
                cut -= 2;
            }
        }
        break;
    }
    case Support::ENC_UTF32_LE:
    case Support::ENC_UTF32_BE:
        cut -= cut % 4;
        break;
    default:
        break;
    }
    return cut;
}

bool IsUnicodeEncoding(Support::EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case Support::ENC_UTF8:
    case Support::ENC_UTF16_LE:
    case Support::ENC_UTF16_BE:
    case Support::ENC_UTF32_LE:
    case Support::ENC_UTF32_BE:
        return true;
    default:
        return false;
    }
}

// The narrow form of the longest prefix of whole characters of the text that fits in in_limit
// bytes, in an encoding whose characters take one or several bytes (Shift_JIS, GBK...), found by
// halving over the code points; the first in_limit bytes where every character takes one.
std::string MultiByteCut(
    const orvex_wstring& in_text, const std::string& in_narrow, std::size_t in_limit, Support::EncodingType in_encoding)
{
    if (static_cast<std::size_t>(in_text.GetLengthInCodePoints()) == in_narrow.size())
    {
        return in_narrow.substr(0, in_limit);
    }
    // The code unit each code point starts at, and the end.
    const char16_t* units = in_text.GetConstBuffer();
    const int length = in_text.GetLength();
    std::vector<int> starts;
    starts.reserve(static_cast<std::size_t>(length) + 1);
    for (int i = 0; i < length; ++i)
    {
        if ((0 < i) && (0xDC00 == (units[i] & 0xFC00)) && (0xD800 == (units[i - 1] & 0xFC00)))
        {
            continue;
        }
        starts.push_back(i);
    }
    starts.push_back(length);
    std::string best;
    std::size_t low = 0;
    std::size_t high = starts.size() - 1;
    while (low < high)
    {
        const std::size_t middle = low + (high - low + 1) / 2;
        std::string narrow = in_text.Substr(0, starts[middle]).GetAsAnsiString(in_encoding);
        if (narrow.size() <= in_limit)
        {
            low = middle;
            best.swap(narrow);
        }
        else
        {
            high = middle - 1;
        }
    }
    return best;
}

// The body of both forms of DoGetDiagFieldW; L is the width of the lengths.
template <class L>
SQLRETURN GetDiagFieldOf(
    SQLSMALLINT in_handleType,
    SQLHANDLE in_handle,
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_diagIdentifier,
    SQLPOINTER out_diagInfo,
    L in_bufferLength,
    L* out_stringLength,
    const char* in_callerFunction)
{
    Assert(nullptr != in_callerFunction, "in_callerFunction");
    if ((SQL_HANDLE_STMT != in_handleType) &&
        ((SQL_DIAG_DYNAMIC_FUNCTION == in_diagIdentifier) || (SQL_DIAG_DYNAMIC_FUNCTION_CODE == in_diagIdentifier) ||
         (SQL_DIAG_ROW_NUMBER == in_diagIdentifier) || (SQL_DIAG_COLUMN_NUMBER == in_diagIdentifier)))
    {
        ORVEX_TRACE(1,
            "HandleType: %d, DiagIdentifier: %d - Statement-only diagnostic field requested with non-statement handle type",
            in_handleType, in_diagIdentifier);
        return SQL_ERROR;
    }
    Driver* driver = DriverSingleton::s_instance.HasInstance() ? Driver::GetDriverUnchecked() : nullptr;
    HandleHold hold;
    if (DiagManager* diagnostics = CInterfaceUtilities::GetDiagManager(driver, in_handleType, in_handle, hold))
    {
        return diagnostics->SQLGetDiagFieldW(in_recNumber, in_diagIdentifier, out_diagInfo, in_bufferLength, out_stringLength);
    }
    ORVEX_TRACE(1, "%s called with an Invalid Handle.", in_callerFunction);
    if ((nullptr != driver) && (nullptr != driver->GetDSILog()))
    {
        driver->GetDSILog()->LogError("", "CInterfaceUtilities", "DoGetDiagFieldW", "%s called with an Invalid Handle.", in_callerFunction);
    }
    return SQL_INVALID_HANDLE;
}

} // namespace

SQLINTEGER CInterfaceUtilities::GetDMCodeUnitSize()
{
    switch (orvex_wstring::s_driverManagerEncoding)
    {
    case Support::ENC_UTF16_LE:
    case Support::ENC_UTF16_BE:
        return 2;
    case Support::ENC_UTF32_LE:
    case Support::ENC_UTF32_BE:
        return 4;
    default:
        return 1;
    }
}

SQLINTEGER CInterfaceUtilities::GetDMMaxCodeUnitsPerChar()
{
    switch (orvex_wstring::s_driverManagerEncoding)
    {
    case Support::ENC_UTF16_LE:
    case Support::ENC_UTF16_BE:
        return 2;
    case Support::ENC_UTF32_LE:
    case Support::ENC_UTF32_BE:
        return 1;
    default:
        return 4;
    }
}

DiagManager* CInterfaceUtilities::GetDiagManager(
    Driver* in_driver, SQLSMALLINT in_handleType, SQLHANDLE in_handle, HandleHold& io_hold)
{
    if ((nullptr == in_driver) || (nullptr == in_handle))
    {
        return nullptr;
    }
    switch (in_handleType)
    {
    case SQL_HANDLE_ENV:
        if (Environment* environment = in_driver->GetEnvironment(in_handle))
        {
            return &environment->GetDiagManager();
        }
        break;
    case SQL_HANDLE_DBC:
        if (Connection* connection = in_driver->m_connectionHandleMap->EnterCall(in_handle, io_hold))
        {
            return &connection->GetDiagManager();
        }
        break;
    case SQL_HANDLE_STMT:
        if (Statement* statement = in_driver->m_statementHandleMap->EnterCall(in_handle, io_hold))
        {
            return &statement->GetDiagManager();
        }
        break;
    case SQL_HANDLE_DESC:
        if (Descriptor* descriptor = in_driver->EnterDescriptorCall(in_handle, io_hold))
        {
            return &descriptor->GetDiagManager();
        }
        break;
    default:
        break;
    }
    return nullptr;
}

void CInterfaceUtilities::CheckSmallLength(SQLINTEGER in_length)
{
    const SQLINTEGER most = std::numeric_limits<SQLSMALLINT>::max();
    if (in_length > most)
    {
        ORVEX_THROW(Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, Support::ODBC_ERROR,
            orvex_wstring(L"StringTooLong"),
            std::vector<orvex_wstring>{orvex_wstring(std::to_string(in_length)), orvex_wstring(std::to_string(most))}));
    }
}

AttributeType CInterfaceUtilities::GetInfoSqlType(SQLUSMALLINT in_infoType)
{
    const auto& types = InfoTypes();
    const auto found = types.find(in_infoType);
    if (types.end() == found)
    {
        ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, 1, orvex_wstring(L"InvalidGetInfoField")));
    }
    return found->second;
}

SQLINTEGER CInterfaceUtilities::ConvertSQLCHARBufferToSQLWCHARBuffer(
    const SQLCHAR* in_source,
    SQLINTEGER in_sourceLength,
    SQLWCHAR* out_target,
    SQLINTEGER in_targetLength,
    bool in_isLengthInBytes,
    bool& out_isTruncated)
{
    if (nullptr == in_source)
    {
        return 0;
    }
    Assert((0 <= in_sourceLength) || (SQL_NTS == in_sourceLength), "in_sourceLength");
    orvex_wstring text;
    Converter().ConvertSQLCHARCharsToWString(in_source, in_sourceLength, false, text);
    return Converter().ConvertWStringToSQLWCHARString(text, out_target, in_targetLength, in_isLengthInBytes, out_isTruncated);
}

void CInterfaceUtilities::ConvertSQLWCHARBufferToSQLCHARBuffer(
    const SQLWCHAR* in_source,
    SQLINTEGER in_sourceLength,
    SQLCHAR* out_target,
    SQLINTEGER in_targetLength,
    SQLINTEGER* out_length,
    bool in_isLengthInBytes,
    Support::EncodingType,
    bool& out_isTruncated)
{
    if (nullptr == out_target)
    {
        return;
    }
    orvex_wstring text;
    if (nullptr != in_source)
    {
        Converter().ConvertSQLWCHARCharsToWString(in_source, in_sourceLength, in_isLengthInBytes, text, false);
    }
    const Support::EncodingType encoding = orvex_wstring::s_appCharEncoding;
    const std::string narrow = text.IsNull() ? std::string() : text.GetAsAnsiString(encoding);
    if (nullptr != out_length)
    {
        *out_length = static_cast<SQLINTEGER>(std::min<std::size_t>(narrow.size(), std::numeric_limits<SQLINTEGER>::max()));
    }
    out_isTruncated = (in_targetLength <= 0) || (static_cast<std::size_t>(in_targetLength) < narrow.size() + 1);
    if (in_targetLength <= 0)
    {
        return;
    }
    // A cut copy ends on a whole character, always followed by a terminator.
    const std::size_t limit = static_cast<std::size_t>(in_targetLength) - 1;
    if ((limit < narrow.size()) && !IsUnicodeEncoding(encoding))
    {
        const std::string cut = MultiByteCut(text, narrow, limit, encoding);
        std::memcpy(out_target, cut.data(), cut.size());
        out_target[cut.size()] = 0;
        return;
    }
    const std::size_t count = WholeCharacterPrefix(narrow, limit, encoding);
    std::memcpy(out_target, narrow.data(), count);
    out_target[count] = 0;
}

void CInterfaceUtilities::CopySQLWCHARBufferToDriverManager(
    const Support::AutoArrayPtr<unsigned char>& in_source,
    SQLINTEGER in_sourceLength,
    SQLWCHAR* out_target,
    SQLINTEGER in_targetLength,
    bool in_isLengthInBytes,
    bool& out_isTruncated,
    bool in_addTerminator)
{
    const SQLINTEGER unit = GetDMCodeUnitSize();
    const std::int64_t sourceLength = std::max<SQLINTEGER>(0, in_sourceLength);
    const std::int64_t sourceSize = in_isLengthInBytes ? sourceLength + (in_addTerminator ? unit : 0)
                                                       : (sourceLength + (in_addTerminator ? 1 : 0)) * unit;
    if (nullptr == out_target)
    {
        out_isTruncated = (0 != sourceSize);
        return;
    }
    const std::int64_t targetLength = std::max<SQLINTEGER>(0, in_targetLength);
    const std::int64_t targetSize = in_isLengthInBytes ? targetLength : targetLength * unit;
    unsigned char* target = reinterpret_cast<unsigned char*>(out_target);
    const std::int64_t available = static_cast<std::int64_t>(in_source.GetLength());
    if (sourceSize <= targetSize)
    {
        out_isTruncated = false;
        const std::int64_t textBytes = std::min<std::int64_t>(sourceSize - (in_addTerminator ? unit : 0), available);
        if (0 < textBytes)
        {
            std::memcpy(target, in_source.Get(), static_cast<std::size_t>(textBytes));
        }
        if (in_addTerminator)
        {
            std::memset(target + std::max<std::int64_t>(0, textBytes), 0, static_cast<std::size_t>(unit));
        }
        return;
    }
    out_isTruncated = true;
    if (in_addTerminator)
    {
        // A target below one code unit takes nothing.
        if (targetSize < unit)
        {
            return;
        }
        const std::int64_t textBytes = std::min<std::int64_t>(((targetSize - unit) / unit) * unit, available);
        std::memcpy(target, in_source.Get(), static_cast<std::size_t>(textBytes));
        std::memset(target + textBytes, 0, static_cast<std::size_t>(unit));
        return;
    }
    std::memcpy(target, in_source.Get(), static_cast<std::size_t>(std::min<std::int64_t>(targetSize, available)));
}

SQLINTEGER CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(
    const SQLWCHAR* in_source,
    SQLINTEGER in_length,
    Support::AutoArrayPtr<unsigned char>& io_target)
{
    const SQLINTEGER unit = GetDMCodeUnitSize();
    std::size_t byteCount = 0;
    if (nullptr != in_source)
    {
        if (SQL_NTS == in_length)
        {
            const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_source);
            for (;;)
            {
                bool zero = true;
                for (SQLINTEGER i = 0; i < unit; ++i)
                {
                    zero = zero && (0 == bytes[byteCount + i]);
                }
                if (zero)
                {
                    break;
                }
                byteCount += unit;
            }
        }
        else
        {
            Assert(0 <= in_length, "0 <= in_length");
            byteCount = static_cast<std::size_t>(in_length) * unit;
        }
    }
    if (io_target.GetLength() != byteCount || nullptr == io_target.Get())
    {
        io_target = Support::AutoArrayPtr<unsigned char>(byteCount);
    }
    if (0 != byteCount)
    {
        std::memcpy(io_target.Get(), in_source, byteCount);
    }
    return static_cast<SQLINTEGER>(byteCount / unit);
}

SQLRETURN CInterfaceUtilities::DoGetDiagFieldW(
    SQLSMALLINT in_handleType,
    SQLHANDLE in_handle,
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_diagIdentifier,
    SQLPOINTER out_diagInfo,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_stringLength,
    const char* in_callerFunction)
{
    return GetDiagFieldOf(in_handleType, in_handle, in_recNumber, in_diagIdentifier, out_diagInfo, in_bufferLength,
        out_stringLength, in_callerFunction);
}

SQLRETURN CInterfaceUtilities::DoGetDiagFieldW(
    SQLSMALLINT in_handleType,
    SQLHANDLE in_handle,
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_diagIdentifier,
    SQLPOINTER out_diagInfo,
    std::int32_t in_bufferLength,
    std::int32_t* out_stringLength,
    const char* in_callerFunction)
{
    return GetDiagFieldOf(in_handleType, in_handle, in_recNumber, in_diagIdentifier, out_diagInfo, in_bufferLength,
        out_stringLength, in_callerFunction);
}

SQLRETURN CInterfaceUtilities::DoGetDiagRecW(
    SQLSMALLINT in_handleType,
    SQLHANDLE in_handle,
    SQLSMALLINT in_recNumber,
    SQLWCHAR* out_sqlState,
    SQLINTEGER* out_nativeError,
    SQLWCHAR* out_messageText,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_textLength,
    const char* in_callerFunction)
{
    Assert(nullptr != in_callerFunction, "in_callerFunction");
    Driver* driver = DriverSingleton::s_instance.HasInstance() ? Driver::GetDriverUnchecked() : nullptr;
    HandleHold hold;
    if (DiagManager* diagnostics = GetDiagManager(driver, in_handleType, in_handle, hold))
    {
        return diagnostics->SQLGetDiagRecW(in_recNumber, out_sqlState, out_nativeError, out_messageText, in_bufferLength, out_textLength);
    }
    ORVEX_TRACE(1, "%s called with an Invalid Handle.", in_callerFunction);
    if ((nullptr != driver) && (nullptr != driver->GetDSILog()))
    {
        driver->GetDSILog()->LogError("", "CInterfaceUtilities", "DoGetDiagRecW", "%s called with an Invalid Handle.", in_callerFunction);
    }
    return SQL_INVALID_HANDLE;
}

void CInterfaceUtilities::AddCatalogParameter(
    DSI::DSIMetadataTableID in_tableId,
    Statement& in_statement,
    const orvex_wstring& in_catalog,
    bool in_isPattern,
    std::vector<Support::Variant>& io_parameters)
{
    if (!in_catalog.IsNull())
    {
        io_parameters.push_back(Support::Variant(in_catalog));
        return;
    }
    bool metadataId = false;
    if (const Support::AttributeData* value = in_statement.GetAttributes()->GetAttribute(SQL_ATTR_METADATA_ID))
    {
        metadataId = (SQL_TRUE == value->GetUIntNativeValue());
    }
    if (!metadataId && DSI::DSIPropertyUtilities::HasCatalogSupport(in_statement.GetParentConnection()->GetDSIConnection()))
    {
        io_parameters.push_back(Support::Variant(CatalogFunctionUtilities::GetFilterForNullCatalog(in_tableId, in_statement, in_isPattern)));
        return;
    }
    io_parameters.push_back(Support::Variant(orvex_wstring()));
}

} // namespace ODBC
} // namespace Orvex
