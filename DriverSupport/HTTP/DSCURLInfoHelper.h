#pragma once

// Helpers of the HTTP-library integration: masking sensitive header values and URL credentials
// before the library's output is logged, and logging the library's version and features.

#include <set>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}

namespace DriverSupport {

class DSCURLInfoHelper
{
public:
    // Appends the block to the result line by line, the values of the named headers replaced by
    // ten asterisks. With no names the result is set to the block unchanged, except that the proxy
    // credentials the HTTP library adds on its own ("Proxy-Authorization") are masked whatever the
    // names, so that a connection through a proxy with a user and password never shows them in a log.
    static void HideSensitiveHeaders(const std::string& in_headers, const std::set<std::string>& in_names,
                                     std::string& io_result);

    // The text with the user information of its URLs, and of a proxy variable's value that the
    // HTTP library quotes, replaced by three asterisks.
    static void HideUrlCredentials(const std::string& in_text, std::string& out_text);

    static void LogCURLVersionInfo(Support::ILogger* in_logger);
};

} // namespace DriverSupport
} // namespace Orvex
