// Bridge between encoding numbers and the conversion library's converter names.
#ifndef ORVEX_SUPPORT_ICUUTILS_H
#define ORVEX_SUPPORT_ICUUTILS_H

#include <string>

#include <unicode/utypes.h>

#include "Support/EncodingType.h"

namespace Orvex { namespace Support {

class ICUUtils
{
public:
    // Converter names by encoding number.
    static const char* const s_encodings[ENC_COUNT];

    // The converter name; a number outside 0 to ENC_MAX fails an assertion.
    static const char* GetEncoding(EncodingType in_encType);

    // The number of a converter name or alias, ignoring ASCII case; falls back on the conversion
    // library's aliases of the name. Raises "EncodingNotRecog" when nothing matches.
    static EncodingType GetEncodingEnum(const std::string& in_name);

    // The number of the conversion library's default converter.
    static EncodingType GetDefaultAnsiEncoding();

    // After a call of the library: out of memory raises std::bad_alloc, another failure the
    // support error "ICUError" with the function and the status name; a warning is traced at
    // level 3.
    static void CheckStatus(const char* in_function, UErrorCode in_status);

    // The support error "ICUError" with the function and a text of the caller's.
    [[noreturn]] static void ThrowError(const char* in_function, const char* in_text);
};

}}

#endif
