// Writes one URL path segment: characters outside the RFC 3986 segment set are percent-encoded, and
// "." or ".." segments are written with encoded dots, so an id never changes the request target.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

inline void AppendPathSegment(std::ostringstream& out_stream, const std::string& in_segment)
{
    static const char* const SAFE = "-._~!$&'()*+,;=:@";
    const bool dotsOnly = (in_segment == ".") || (in_segment == "..");
    for (std::string::size_type i = 0; i < in_segment.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(in_segment[i]);
        const bool alnum = ((c >= '0') && (c <= '9')) || ((c >= 'a') && (c <= 'z')) || ((c >= 'A') && (c <= 'Z'));
        const bool safe = alnum || ((0 != c) && (nullptr != std::char_traits<char>::find(SAFE, 17, static_cast<char>(c))));
        if (safe && !(dotsOnly && ('.' == c)))
        {
            out_stream << static_cast<char>(c);
        }
        else
        {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", static_cast<unsigned>(c));
            out_stream << escaped;
        }
    }
}

// The segments joined by "/", each written as above (the fixed collection names are unchanged by it).
inline void AppendPathSegments(std::ostringstream& out_stream,
                               std::initializer_list<std::reference_wrapper<const std::string>> in_segments)
{
    const char* separator = "";
    for (const std::string& segment : in_segments)
    {
        out_stream << separator;
        AppendPathSegment(out_stream, segment);
        separator = "/";
    }
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
