// Copies a wide string into an application's SQLWCHAR buffer: cut to fit, null-terminated, the
// full length reported, and the 01004 warning posted on a listener when it was cut.
#ifndef ORVEX_ODBC_ORVEXWSTRINGHELPER_H
#define ORVEX_ODBC_ORVEXWSTRINGHELPER_H

#include "Support/IODBCStringConverter.h"
#include "Support/IWarningListener.h"
#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace ODBC {

class OrvexWStringHelper
{
public:
    // in_lengthsInChars: lengths count code units; otherwise bytes. The 16-bit form reports a
    // length beyond its range as the largest it can hold.
    static void ExtractWStringForODBCReturnValue(
        const Support::orvex_wstring& in_text,
        bool in_lengthsInChars,
        SQLWCHAR* out_buffer,
        std::int16_t in_bufferLength,
        std::int16_t* out_totalLength,
        Support::IWarningListener* in_warningListener,
        bool* out_truncated);

    static void ExtractWStringForODBCReturnValue(
        const Support::orvex_wstring& in_text,
        bool in_lengthsInChars,
        SQLWCHAR* out_buffer,
        std::int32_t in_bufferLength,
        std::int32_t* out_totalLength,
        Support::IWarningListener* in_warningListener,
        bool* out_truncated);

    static void DoExtract(
        Support::IODBCStringConverter* in_converter,
        const Support::orvex_wstring& in_text,
        bool in_lengthsInChars,
        SQLWCHAR* out_buffer,
        std::int32_t in_bufferLength,
        Support::IWarningListener* in_warningListener,
        bool* out_truncated);

private:
    OrvexWStringHelper() = delete;
};

} // namespace ODBC
} // namespace Orvex

#endif
