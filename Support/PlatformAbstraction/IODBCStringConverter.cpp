#include "Support/IODBCStringConverter.h"

namespace Orvex { namespace Support {

IODBCStringConverter::~IODBCStringConverter()
{
}

void IODBCStringConverter::ConvertSQLCHARCharsToWString(
    const SQLCHAR* in_buffer,
    std::int32_t in_lengthInBytes,
    bool in_reserved,
    orvex_wstring& out_string)
{
    ConvertSQLCHARCharsToWString(in_buffer, orvex_wstring::s_appCharEncoding, in_lengthInBytes, in_reserved, out_string);
}

}}
