// Conversions between ODBC character buffers and wide strings. SQLCHAR buffers hold narrow text
// in a given encoding (by default the application's); SQLWCHAR buffers hold text in the driver
// manager's wide encoding. Lengths are 32-bit; ORVEX_NTS (SQL_NTS) means null-terminated. With
// in_isLengthInBytes false, lengths and results count SQLWCHAR code units.
#ifndef ORVEX_SUPPORT_IODBCSTRINGCONVERTER_H
#define ORVEX_SUPPORT_IODBCSTRINGCONVERTER_H

#include <cstdint>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class IODBCStringConverter
{
public:
    virtual ~IODBCStringConverter();

    // Writes as many whole characters of in_source as fit, then one zero code unit. Returns what
    // was written, terminator excluded, in the caller's unit; out_isTruncated tells that
    // characters were left out. A buffer length of 0 writes nothing and reports truncation.
    virtual std::int32_t ConvertWStringToSQLWCHARString(
        const orvex_wstring& in_source,
        SQLWCHAR* out_buffer,
        std::int32_t in_bufferLength,
        bool in_isLengthInBytes,
        bool& out_isTruncated) = 0;

    // The length of the whole of in_source in the wide encoding, terminator excluded.
    virtual std::int32_t GetLengthAsSQLWCHARString(const orvex_wstring& in_source, bool in_isLengthInBytes) = 0;

    // Reads a SQLWCHAR buffer. Unless in_useWholeLength is set, an explicit length is cut at the
    // first zero code unit.
    virtual void ConvertSQLWCHARCharsToWString(
        const SQLWCHAR* in_buffer,
        std::int32_t in_length,
        bool in_isLengthInBytes,
        orvex_wstring& out_string,
        bool in_useWholeLength) = 0;

    // Reads in_lengthInBytes bytes (or ORVEX_NTS) of in_encType text; zero bytes within an
    // explicit length are characters. in_reserved has no effect.
    virtual void ConvertSQLCHARCharsToWString(
        const SQLCHAR* in_buffer,
        EncodingType in_encType,
        std::int32_t in_lengthInBytes,
        bool in_reserved,
        orvex_wstring& out_string) = 0;

    // The same in the application's encoding.
    virtual void ConvertSQLCHARCharsToWString(
        const SQLCHAR* in_buffer,
        std::int32_t in_lengthInBytes,
        bool in_reserved,
        orvex_wstring& out_string);

    // The worst-case size of the SQLWCHAR form of narrow text (one narrow byte becomes at most one
    // code point), with room for a terminator when in_countTerminator is set.
    virtual std::int64_t GetSQLCHARToSQLWCHARMaxBufferLength(
        const SQLCHAR* in_buffer,
        std::int32_t in_lengthInBytes,
        bool in_isLengthInBytes,
        bool in_countTerminator) = 0;
};

}}

#endif
