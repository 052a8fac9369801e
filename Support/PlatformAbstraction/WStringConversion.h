// The one route by which encoded text enters and leaves orvex_wstring (internal). Until the
// process's platform object exists every conversion opens a conversion-library converter here;
// the platform's wide-string converter plugs in at this point.
#ifndef ORVEX_SUPPORT_WSTRINGCONVERSION_H
#define ORVEX_SUPPORT_WSTRINGCONVERSION_H

#include <string>

#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support { namespace Impl {

class WStringConversion
{
public:
    // Fills io_string from in_length bytes (or ORVEX_NTS) of in_encoding text; in_data is not null.
    static void ConvertToWString(const void* in_data, int in_length, EncodingType in_encoding, orvex_wstring& io_string);

    // The text of a non-empty string in an encoding of one-byte code units.
    static std::string ConvertToNarrow(const orvex_wstring& in_string, EncodingType in_encoding);

    // The text of a non-empty string as UTF-32LE wchar_t units.
    static std::wstring ConvertToPlatformWide(const orvex_wstring& in_string);

    // The application's narrow encoding named by the settings, or ENC_INVALID when none is named.
    static EncodingType ReadAppCharEncoding();

    // A start-up message for standard error (written to the trace).
    static void LogToStdErr(const std::string& in_message);
};

}}}

#endif
