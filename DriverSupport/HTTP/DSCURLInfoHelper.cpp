#include "DriverSupport/HTTP/DSCURLInfoHelper.h"

#include "Support/ILogger.h"
#include "Support/StringHelpers.h"

#include <curl/curl.h>

namespace Orvex {
namespace DriverSupport {

namespace {

const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DSCURLUtils";
const char* const FN = "LogCURLVersionInfo";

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

const char* OrEmpty(const char* in_text)
{
    return in_text ? in_text : "";
}

} // namespace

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
                io_result += name + ": **********";
            }
        }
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
        io_result.pop_back();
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
