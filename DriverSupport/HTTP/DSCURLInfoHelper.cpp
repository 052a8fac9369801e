/*
 * Masks credentials in header blocks and in the HTTP library's messages before they are logged,
 * and logs how that library was built. Both masking methods walk their input line by line and keep
 * no state between calls. Header lines are matched by name, while message lines are first tried as
 * a quoted proxy variable and otherwise scanned for URLs, with Uri doing the replacement.
 */
#include "DriverSupport/HTTP/DSCURLInfoHelper.h"

#include "DriverSupport/HTTP/Uri.h"
#include "Support/ILogger.h"
#include "Support/StringHelpers.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>

namespace Orvex {
namespace DriverSupport {

namespace {

const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DSCURLUtils";
const char* const FN = "LogCURLVersionInfo";

// The position in the table is the bit number in the library's feature mask: index 2,
// CURL_VERSION_SSL, is tested with 1 << 2 = 4. Reordering or removing an entry would mislabel the
// ones after it.
const char* const FEATURE_NAMES[] = {
    "CURL_VERSION_IPV6", "CURL_VERSION_KERBEROS4", "CURL_VERSION_SSL", "CURL_VERSION_LIBZ",
    "CURL_VERSION_NTLM", "CURL_VERSION_GSSNEGOTIATE", "CURL_VERSION_DEBUG", "CURL_VERSION_ASYNCHDNS",
    "CURL_VERSION_SPNEGO", "CURL_VERSION_LARGEFILE", "CURL_VERSION_IDN", "CURL_VERSION_SSPI",
    "CURL_VERSION_CONV", "CURL_VERSION_CURLDEBUG", "CURL_VERSION_TLSAUTH_SRP", "CURL_VERSION_NTLM_WB",
    "CURL_VERSION_HTTP2", "CURL_VERSION_GSSAPI", "CURL_VERSION_KERBEROS5", "CURL_VERSION_UNIX_SOCKETS",
    "CURL_VERSION_PSL", "CURL_VERSION_HTTPS_PROXY"};

const char* AgeName(int in_age)
{
    switch (in_age)
    {
        case 0: return "CURLVERSION_FIRST";
        case 1: return "CURLVERSION_SECOND";
        case 2: return "CURLVERSION_THIRD";
        case 3: return "CURLVERSION_FOURTH";
        case 12: return "CURLVERSION_LAST";
        default: return "UNKNOWN";
    }
}

// The library leaves the strings of components it was built without null, and a null pointer must
// not reach a %s format.
const char* OrEmpty(const char* in_text)
{
    return in_text ? in_text : "";
}

// These two pieces must match the library's own wording; a line that does not contain them is
// handled by the URL scan instead.
const char* const PROXY_VARIABLE_LINE = "Uses proxy env variable ";
const char* const PROXY_VARIABLE_VALUE = " == '";

// Quotes, angle brackets and white space count as ends too, because the URLs are embedded in
// prose. The cast is needed since isspace is undefined for negative char values.
bool EndsAuthority(char in_char)
{
    return ('/' == in_char) || ('?' == in_char) || ('#' == in_char) || ('\'' == in_char) || ('"' == in_char) ||
        ('<' == in_char) || ('>' == in_char) || (0 != std::isspace(static_cast<unsigned char>(in_char)));
}

// The user information of every URL in the line, up to the last '@' of its authority.
void HideInUrls(std::string& io_line)
{
    std::string::size_type scheme = 0;
    while (std::string::npos != (scheme = io_line.find("://", scheme)))
    {
        const std::string::size_type start = scheme + 3;
        std::string::size_type end = start;
        while ((end < io_line.size()) && !EndsAuthority(io_line[end]))
        {
            ++end;
        }
        const std::string shown = Uri::HideUserInfo(io_line.substr(start, end - start));
        io_line.replace(start, end - start, shown);
        // The search resumes behind the replacement, whose length may differ from the original, so
        // masked text is not scanned again and the loop moves on even when the authority is empty.
        scheme = start + shown.size();
    }
}

// The library quotes a proxy variable's value as it is set, with or without a scheme: all of it
// up to its last '@' is user information.
bool HideInProxyVariable(std::string& io_line)
{
    if (std::string::npos == io_line.find(PROXY_VARIABLE_LINE))
    {
        return false;
    }
    const std::string::size_type open = io_line.find(PROXY_VARIABLE_VALUE);
    // Taking the last apostrophe keeps a value that itself contains one whole. If the closing
    // quote is absent, this finds the opening one at open + 4, which is below open + 5, and the
    // line is rejected.
    const std::string::size_type close = io_line.rfind('\'');
    if ((std::string::npos == open) || (std::string::npos == close) ||
        (close < open + std::strlen(PROXY_VARIABLE_VALUE)))
    {
        return false;
    }
    const std::string::size_type start = open + std::strlen(PROXY_VARIABLE_VALUE);
    io_line.replace(start, close - start, Uri::HideHostUserInfo(io_line.substr(start, close - start)));
    return true;
}

} // namespace

// The block and the result must be different strings, because the result may be cleared before the
// block is read.
void DSCURLInfoHelper::HideSensitiveHeaders(const std::string& in_headers, const std::set<std::string>& in_names,
                                            std::string& io_result)
{
    static const char* const PROXY_CREDENTIALS = "Proxy-Authorization";
    const bool noNames = in_names.empty();
    if (noNames)
    {
        io_result.clear();
    }
    std::string::size_type start = 0;
    while (start < in_headers.size())
    {
        std::string::size_type end = in_headers.find('\n', start);
        if (std::string::npos == end)
        {
            end = in_headers.size();
        }
        const std::string line = in_headers.substr(start, end - start);
        const std::string::size_type colon = line.find(':');
        bool masked = false;
        if (std::string::npos != colon)
        {
            const std::string name = line.substr(0, colon);
            // Header names are case-insensitive on the wire, so the match is too.
            masked = Support::IsEqualCI(name, PROXY_CREDENTIALS);
            for (const std::string& sensitive : in_names)
            {
                if (masked)
                {
                    break;
                }
                masked = Support::IsEqualCI(name, sensitive);
            }
            if (masked)
            {
                // The mask has a fixed length, so it does not show how long the value was.
                // Everything behind the colon is dropped, including the carriage return of a CRLF
                // line ending.
                io_result += name + ": **********";
            }
        }
        // Lines without a colon, such as the status line and the blank line closing the block, are
        // copied as they are.
        if (!masked)
        {
            io_result += line;
        }
        io_result += "\n";
        start = end + 1;
    }
    // With no names the block stays as it was but for the masked values: no line feed is added.
    if (noNames && !in_headers.empty() && ('\n' != in_headers.back()))
    {
        // A non-empty block has made the loop append at least one line feed, so there is one to
        // remove: "A: 1" became "A: 1\n" and is now "A: 1" again.
        io_result.pop_back();
    }
}

// The output must not be the input string, since it is cleared first. Working by line keeps the
// search for the last apostrophe from reaching into a later message.
void DSCURLInfoHelper::HideUrlCredentials(const std::string& in_text, std::string& out_text)
{
    out_text.clear();
    out_text.reserve(in_text.size());
    std::string::size_type start = 0;
    while (start < in_text.size())
    {
        std::string::size_type end = in_text.find('\n', start);
        // The line feed stays part of the line, so the output has the same line endings as the
        // input and a last line without one gains none.
        end = (std::string::npos == end) ? in_text.size() : end + 1;
        std::string line = in_text.substr(start, end - start);
        // The proxy form goes first because its value may have no "://" for the URL scan to find.
        if (!HideInProxyVariable(line))
        {
            HideInUrls(line);
        }
        out_text += line;
        start = end;
    }
}

void DSCURLInfoHelper::LogCURLVersionInfo(Support::ILogger* in_logger)
{
    ENTRANCE_LOG(in_logger, NS, CLS, FN);
    const curl_version_info_data* info = curl_version_info(static_cast<CURLversion>(11));
    if (!info)
    {
        DEBUG_LOG(in_logger, NS, CLS, FN, "cURL version info unavailable.");
        return;
    }
    DEBUG_LOG(in_logger, NS, CLS, FN, "age: %s", AgeName(static_cast<int>(info->age)));
    DEBUG_LOG(in_logger, NS, CLS, FN, "version: %s", OrEmpty(info->version));
    DEBUG_LOG(in_logger, NS, CLS, FN, "version_num: %s", std::to_string(info->version_num).c_str());
    DEBUG_LOG(in_logger, NS, CLS, FN, "host: %s", OrEmpty(info->host));
    // The bound follows the table, so a name appended there is logged without a change here.
    for (unsigned int bit = 0; bit < sizeof(FEATURE_NAMES) / sizeof(FEATURE_NAMES[0]); ++bit)
    {
        DEBUG_LOG(in_logger, NS, CLS, FN, "%s: %s", FEATURE_NAMES[bit],
            (info->features & (1 << bit)) ? "ENABLED" : "DISABLED");
    }
    DEBUG_LOG(in_logger, NS, CLS, FN, "ssl_version: %s", OrEmpty(info->ssl_version));
    DEBUG_LOG(in_logger, NS, CLS, FN, "ssl_version_num: %s", std::to_string(info->ssl_version_num).c_str());
    DEBUG_LOG(in_logger, NS, CLS, FN, "libz_version: %s", OrEmpty(info->libz_version));
    DEBUG_LOG(in_logger, NS, CLS, FN, "ares: %s", OrEmpty(info->ares));
    DEBUG_LOG(in_logger, NS, CLS, FN, "ares_num: %s", std::to_string(info->ares_num).c_str());
    DEBUG_LOG(in_logger, NS, CLS, FN, "libidn: %s", OrEmpty(info->libidn));
    DEBUG_LOG(in_logger, NS, CLS, FN, "iconv_ver_num: %s", std::to_string(info->iconv_ver_num).c_str());
    DEBUG_LOG(in_logger, NS, CLS, FN, "libssh_version: %s", OrEmpty(info->libssh_version));
}

} // namespace DriverSupport
} // namespace Orvex
