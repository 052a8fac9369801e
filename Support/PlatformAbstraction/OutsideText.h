// Decoding of text that comes from outside (loader messages, environment values, file names) for
// messages: in the application encoding when it can be read there, else as UTF-8, so that a
// message is never lost to a decoding failure (internal).
#ifndef ORVEX_SUPPORT_OUTSIDETEXT_H
#define ORVEX_SUPPORT_OUTSIDETEXT_H

#include <string>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support { namespace Impl {

inline orvex_wstring FromUTF8(const std::string& in_text)
{
    orvex_wstring result;
    result.SetFromUTF8(in_text);
    return result;
}

// A null pointer gives the null string.
inline orvex_wstring FromOutsideText(const char* in_text)
{
    if (!in_text)
    {
        return orvex_wstring();
    }
    try
    {
        return orvex_wstring(in_text);
    }
    catch (const std::exception&)
    {
        return FromUTF8(in_text);
    }
}

// The message of the text conversion that fails while the application encoding is not yet known.
inline bool IsAppEncodingNotReady(const std::exception& in_exception)
{
    return std::string("orvex_wstring::InitializeAppCharEncoding() not yet called!") == in_exception.what();
}

}}}

#endif
