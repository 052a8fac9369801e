// A lenient URI parser that fills a Uri part by part and skips what lies between the parts.
#pragma once

#include "DriverSupport/HTTP/Uri.h"

#include <string>

namespace Orvex {
namespace VantuApi {

class UriFactory
{
public:
    typedef std::string::size_type Position;

    static DriverSupport::Uri ParseUri(const std::string& in_text);

    // Each stage returns where the next one starts, or npos.
    static Position ParseScheme(DriverSupport::Uri& io_uri, const std::string& in_text, Position in_position);
    static Position ParseAuthority(DriverSupport::Uri& io_uri, const std::string& in_text, Position in_position);
    static Position ParsePath(DriverSupport::Uri& io_uri, const std::string& in_text, Position in_position);
    static Position ParseQuery(DriverSupport::Uri& io_uri, const std::string& in_text, Position in_position);
    static Position ParseFragment(DriverSupport::Uri& io_uri, const std::string& in_text, Position in_position);
};

} // namespace VantuApi
} // namespace Orvex
