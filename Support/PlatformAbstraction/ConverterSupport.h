// Shared pieces of the text converters (internal): opening conversion-library converters, the
// errors they raise, and writing whole characters into a bounded buffer.
#ifndef ORVEX_SUPPORT_CONVERTERSUPPORT_H
#define ORVEX_SUPPORT_CONVERTERSUPPORT_H

#include <cstddef>
#include <string>
#include <vector>

#include <unicode/ucnv.h>

#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"
#include "orvextools/ovconv.h"

namespace Orvex { namespace Support { namespace Impl {

// The fast transcoder's type of an encoding: UTF-8 to cp1252 keep their number, ibm-5348 is
// cp1252, every other encoding is OVCONV_TYPE_COUNT (no converter, no size).
inline OVCONV_TYPE GetOvconvType(EncodingType in_encType)
{
    if (in_encType >= ENC_UTF8 && in_encType <= ENC_CP1252)
    {
        return static_cast<OVCONV_TYPE>(in_encType);
    }
    return (ENC_IBM_5348 == in_encType) ? OVCONV_CP1252 : OVCONV_TYPE_COUNT;
}

// The fast converter of a pair, or null.
inline OVCONV_FUNC GetOvconvFunction(OVCONV_TYPE in_source, OVCONV_TYPE in_target)
{
    return (OVCONV_TYPE_COUNT == in_source || OVCONV_TYPE_COUNT == in_target) ? nullptr
                                                                             : ovconv_proc(in_source, in_target);
}

// A BUF over caller memory that never grows: [in_data, in_data + in_size) with in_filled bytes
// already in it.
inline BUF MakeFixedBuf(const void* in_data, std::size_t in_size, std::size_t in_filled)
{
    BUF buf = { static_cast<char*>(const_cast<void*>(in_data)), in_size, BUF_MAPPED, 0, in_filled };
    return buf;
}

// Opens a converter on the encoding's converter name. A number outside 0 to ENC_MAX fails an
// assertion; a converter that cannot be opened raises "ICUCreateUConverterErr" with the name.
UConverter* OpenConverter(EncodingType in_encType);

// DIAG_GENERAL_ERROR of the support component with a message key and plain-text parameters.
[[noreturn]] void ThrowGeneralError(const char* in_key, const std::vector<orvex_wstring>& in_params = {});

// "ICUConvError" with the status number and the status name.
[[noreturn]] void ThrowICUConvError(UErrorCode in_status);

// HY090 "InvalidStrOrBuffLen" of the ODBC component.
[[noreturn]] void ThrowInvalidStrOrBuffLen();

// Upper-case hexadecimal of the bytes, without separators.
std::string ToHexString(const unsigned char* in_bytes, std::size_t in_length);

// Encodes [io_source, in_sourceEnd) through in_converter into [io_target, in_targetLimit), writing
// whole characters only: in bulk while room for in_maxBytes more bytes remains, then one unit at
// a time. The end of the source is converted with the end-of-input flag, so a lone lead surrogate
// there is substituted rather than left pending. Returns true when the whole source was written
// (the converter is then clean), false when the next character did not fit (io_target lies after
// the last whole character, the bytes beyond it up to the limit are zero, and the converter holds
// state and must be reset). Other statuses raise "ICUConvError".
bool FromUnicodeWholeCodePoints(
    UConverter* in_converter,
    const UChar*& io_source,
    const UChar* in_sourceEnd,
    char*& io_target,
    char* in_targetLimit,
    int in_maxBytes);

}}}

#endif
