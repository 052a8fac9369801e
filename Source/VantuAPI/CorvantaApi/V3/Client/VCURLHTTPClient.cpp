/*
 * Drives repeated transfers over one libcurl easy handle and one multi handle. Each exchange
 * starts with Reset, which wipes the easy handle's options and sets the fixed ones again, TLS and
 * proxy through SetupSSL and SetupProxy. The caller adds the URL and the callbacks' data, then
 * Perform runs the transfer while the static callbacks pass body and header bytes to the caller's
 * objects. What a body or header callback raises is held by VCallbackFailure, collected by Perform
 * and raised by ThrowCallbackFailure. The libcurl handles take no locks of their own, so a client
 * serves one thread at a time.
 */
#include "VCURLHTTPClient.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VCallbackFailure.h"
#include "DriverSupport/HTTP/DSCURLInfoHelper.h"
#include "DriverSupport/HTTP/DSSSLCallbacks.h"
#include "DriverSupport/HTTP/IHTTPResponse.h"
#include "DriverSupport/Proxy/Proxy.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Source/Utils/VUtilities.h"

#include <boost/regex.hpp>

#include <cstdlib>
#include <utility>

using namespace Orvex::DriverSupport;
using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::DriverSupport";
const char* const LOG_CLASS = "VCurlHttpClient";

// Indexed by the value of curl_infotype, so the order must stay that of libcurl's enumeration: 0
// is CURLINFO_TEXT, 2 is CURLINFO_HEADER_OUT, 7 is CURLINFO_END.
const char* const INFO_TYPE_NAMES[] = {"CURLINFO_TEXT", "CURLINFO_HEADER_IN", "CURLINFO_HEADER_OUT",
    "CURLINFO_DATA_IN", "CURLINFO_DATA_OUT", "CURLINFO_SSL_DATA_IN", "CURLINFO_SSL_DATA_OUT", "CURLINFO_END"};

// Captures the three-digit status: "HTTP/1.1 302 Found" gives 302. The blank demanded after the
// digits may be the line ending itself, so a status line without a reason phrase matches too.
const boost::regex& StatusLinePattern()
{
    // Compiled at the first call and shared by later ones; the language makes this initialization
    // thread-safe.
    static const boost::regex s_pattern("^\\s*HTTP/[\\d.]+?\\s+(\\d{3})\\s+.*", boost::regex::perl);
    return s_pattern;
}

// The level must lie above LOG_INFO: at LOG_INFO itself the answer is false, as it is without a
// logger.
bool WantsDebugOutput(ILogger* in_logger)
{
    return (nullptr != in_logger) && (in_logger->GetLogLevel() > LOG_INFO);
}
} // namespace

// The debug record holds the address of m_sensitiveHeaders, not a copy, so names set later are
// masked as well. The header callback is picked here, once, from the configuration's redirect
// setting.
VCURLHTTPClient::VCURLHTTPClient(ILogger* in_logger, const std::string& in_userAgent,
                                 const HTTPClientConfig& in_config) :
    AbstractHTTPClient(in_logger, in_config),
    m_debugData(new DebugData{in_logger, &m_sensitiveHeaders, true}),
    m_curl(curl_easy_init()),
    m_multi(curl_multi_init()),
    m_sslCtxFunction(&SslCtx_Callback),
    m_writeFunction(&VCURLHTTPClient::WriteResponseToString),
    m_headerFunction(in_config.m_followRedirects ? &VCURLHTTPClient::WriteHeaderToResponseForRedirect
                                                 : &VCURLHTTPClient::WriteHeaderToResponse),
    m_debugFunction(&VCURLHTTPClient::DSCURLDebugCallback)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VCURLHTTPClient");
    // Either handle may be missing while the other exists. The destructor does not run for an
    // object whose constructor threw, so the one that was created is released by hand.
    if ((nullptr == m_curl) || (nullptr == m_multi))
    {
        if (nullptr != m_multi)
        {
            curl_multi_cleanup(m_multi);
        }
        if (nullptr != m_curl)
        {
            curl_easy_cleanup(m_curl);
        }
        throw std::bad_alloc();
    }
    SetUserAgent(in_userAgent);
    DSCURLInfoHelper::LogCURLVersionInfo(m_logger);
    // A virtual call made during construction reaches this class's version, so a derived class's
    // override of Reset, SetupSSL or SetupProxy takes no part here.
    Reset();
}

VCURLHTTPClient::VCURLHTTPClient(ILogger* in_logger, const HTTPClientConfig& in_config) :
    VCURLHTTPClient(in_logger, VUtilities::GetUserAgentString(), in_config)
{
}

// Perform has already taken the easy handle off the multi handle when it returns, so no transfer
// is attached at this point.
VCURLHTTPClient::~VCURLHTTPClient()
{
    // The easy handle goes first: the multi handle's connections outlive it.
    curl_easy_cleanup(m_curl);
    curl_multi_cleanup(m_multi);
}

// Uses the multi interface in place of curl_easy_perform, because the bounded poll gives control
// back at short intervals even when the connection is silent. Failures of the multi interface are
// translated into CURLcode, so callers deal with one kind of error.
CURLcode VCURLHTTPClient::Perform()
{
    const CURLMcode added = curl_multi_add_handle(m_multi, m_curl);
    if (CURLM_OK != added)
    {
        return (CURLM_OUT_OF_MEMORY == added) ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
    }
    CURLcode result = CURLE_OK;
    m_callbackFailure = nullptr;
    // Drops a failure left from earlier work, which would otherwise be reported as this
    // transfer's.
    VCallbackFailure::Take();
    for (;;)
    {
        int running = 0;
        CURLMcode code = curl_multi_perform(m_multi, &running);
        int left = 0;
        bool done = false;
        // Empties the message queue. The result is copied at once, since a message does not
        // outlive the handle's removal below.
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
        {
            if ((CURLMSG_DONE == message->msg) && (m_curl == message->easy_handle))
            {
                result = message->data.result;
                done = true;
            }
        }
        // Tested before the multi code: a transfer that has ended reports its own result even if
        // curl_multi_perform returned an error in the same round.
        if (done)
        {
            break;
        }
        if ((CURLM_OK == code) && (0 == running))
        {
            // Not running and not done: nothing will ever end the wait.
            result = CURLE_FAILED_INIT;
            break;
        }
        if (CURLM_OK == code)
        {
            // Waits for the sockets, the library's own timers or the interval, whichever is first.
            code = curl_multi_poll(m_multi, nullptr, 0, PROGRESS_INTERVAL_MS, nullptr);
        }
        // Reached with the code of curl_multi_perform or, if that succeeded, of curl_multi_poll.
        // Anything but lack of memory is reported as a receive error.
        if (CURLM_OK != code)
        {
            result = (CURLM_OUT_OF_MEMORY == code) ? CURLE_OUT_OF_MEMORY : CURLE_RECV_ERROR;
            break;
        }
    }
    // Runs on each way out of the loop: the next Perform could not add a handle that is still
    // attached. The connection stays with the multi handle for reuse.
    curl_multi_remove_handle(m_multi, m_curl);
    m_callbackFailure = VCallbackFailure::Take();
    return result;
}

void VCURLHTTPClient::ThrowCallbackFailure()
{
    std::exception_ptr failure;
    // The member is emptied before the rethrow, so a second call finds nothing to raise.
    std::swap(failure, m_callbackFailure);
    if (failure)
    {
        std::rethrow_exception(failure);
    }
}

void VCURLHTTPClient::Execute(IHTTPRequest&, IHTTPResponse&)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Execute");
}

// Assigns into the same set object, so the pointer kept in the debug record stays valid.
void VCURLHTTPClient::SetSensitiveHeaders(const std::set<std::string>& in_names)
{
    m_sensitiveHeaders = in_names;
}

// CheckAndThrowStandardizedError gets the first say; the general error with libcurl's own text is
// raised only if that call returns.
void VCURLHTTPClient::CheckOption(CURLcode in_code)
{
    if (CURLE_OK == in_code)
    {
        return;
    }
    CheckAndThrowStandardizedError(in_code, m_sslSettings, m_logger, nullptr);
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("CURLAPIErr"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(curl_easy_strerror(in_code))}));
}

// curl_easy_reset keeps live connections and the DNS cache but returns the options to their
// defaults, so an option needed by every transfer belongs here. Options of a single exchange must
// be set after this call, or they are lost.
void VCURLHTTPClient::Reset()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Reset");
    // An interruption raised before this point is forgotten; only one raised later affects the
    // coming transfer.
    m_isInterrupted.store(false);
    curl_easy_reset(m_curl);
    // The library leaves the host's signal handlers alone: the driver's threads would otherwise swap
    // SIGPIPE's handler under one another and leave it ignored. Its sends never raise SIGPIPE.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L));
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_TCP_KEEPALIVE, 1L));
    if (!m_userAgent.empty())
    {
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_USERAGENT, m_userAgent.c_str()));
    }
    // The level is looked at on each Reset, so a changed log level takes effect with the next
    // exchange.
    if (WantsDebugOutput(m_logger))
    {
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, m_debugFunction));
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, m_debugData.get()));
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L));
    }
    // Both callbacks cast their data pointer blindly. While they are in place, CURLOPT_WRITEDATA
    // must point to a WriteTarget and CURLOPT_HEADERDATA to an IHTTPResponse before Perform runs.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, m_writeFunction));
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, m_headerFunction));
    // libcurl also unpacks the answer, so the write callback receives plain bytes.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, "gzip"));
    // Host names are resolved to IPv4 addresses only; a host with IPv6 addresses alone cannot be
    // reached.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4)));
    SetupSSL();
    SetupProxy();
}

void VCURLHTTPClient::SetupSSL()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "SetupSSL");
    // A host-name mismatch may be tolerated, never an untrusted chain: the library loads the
    // trusted certificates only while it verifies the peer.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L));
    // With 2 the certificate must name the host of the URL; 0 drops this name check and leaves the
    // chain check above in force.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, m_sslSettings.m_allowHostNameCNMismatch ? 0L : 2L));
    // libcurl keeps the bare address and passes it to the callback at connection time, so
    // m_sslSettings must stay in place for the client's life.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_SSL_CTX_DATA, &m_sslSettings));
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_SSL_CTX_FUNCTION, m_sslCtxFunction));
    // The record keeps the socket of each new connection, so that its reads can take what the
    // socket holds; not where the TLS runs inside a proxy's.
    const bool configuredProxy = m_proxy && !m_proxy->GetHost().empty();
    // A proxy with an empty host counts as none, as in SetupProxy. ProxyUsesTls looks at the
    // scheme alone, hence the separate test.
    if (!configuredProxy || !ProxyUsesTls())
    {
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_SOCKOPTDATA, &m_sslSettings));
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_SOCKOPTFUNCTION, &SslSocket_Callback));
    }
    // With the system trust store the TLS-context callback loads the system's certificates alone.
    const bool system = m_sslSettings.m_useSystemTrustStore;
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_CAINFO, system ? nullptr : m_sslSettings.m_trustedCerts.c_str()));
    // Clears the library's built-in certificate directory, which would otherwise add to the
    // trusted set.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_CAPATH, nullptr));
}

// Clears nothing from an earlier set-up: proxy type, port and credentials not set here keep their
// former values. It therefore relies on the curl_easy_reset that Reset performs first.
void VCURLHTTPClient::SetupProxy()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "SetupProxy");
    // The proxy is the one the settings chose (HTTP_PROXY among them): the library's own proxy and
    // exclusion variables of the host's environment are not consulted.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_NOPROXY, ""));
    if (!m_proxy || m_proxy->GetHost().empty())
    {
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXY, ""));
        return;
    }
    INFO_LOG(m_logger, LOG_NAMESPACE, "VCURLHTTPClient", "SetupProxy", "Using proxy to %s:%u",
        m_proxy->GetHost().c_str(), static_cast<unsigned>(m_proxy->GetPort()));
    // A proxy named with https is reached over TLS, verified by the certificates the service is.
    const bool tls = ProxyUsesTls();
    // The type and the port below count only while the host text carries no scheme or port of its
    // own; libcurl lets those in the text win.
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXYTYPE, static_cast<long>(tls ? CURLPROXY_HTTPS : CURLPROXY_HTTP)));
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXY, m_proxy->GetHost().c_str()));
    CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXYPORT, static_cast<long>(m_proxy->GetPort())));
    if (tls)
    {
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXY_SSL_VERIFYPEER, 1L));
        // Stays strict even when m_allowHostNameCNMismatch relaxes the name check for the service.
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXY_SSL_VERIFYHOST, 2L));
        if (!m_sslSettings.m_useSystemTrustStore)
        {
            CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXY_CAINFO, m_sslSettings.m_trustedCerts.c_str()));
        }
    }
    if (Proxy::UIDPWD == m_proxy->GetAuthType())
    {
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC)));
        if (!m_proxy->GetUid().empty())
        {
            // Name and password go in as separate options, so a colon in the name is not taken for
            // the separator between the two.
            CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXYUSERNAME, m_proxy->GetUid().c_str()));
        }
        if (!m_proxy->GetPwd().empty())
        {
            CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXYPASSWORD, m_proxy->GetPwd().c_str()));
        }
    }
    else
    {
        CheckOption(curl_easy_setopt(m_curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_NONE)));
    }
}

bool VCURLHTTPClient::ProxyUsesTls() const
{
    return m_proxy && (Uri::HTTPS == m_proxy->GetScheme());
}

// Example: "a b=c" becomes "a%20b%3Dc". The length is passed along, so a zero byte inside the text
// is escaped as %00 and does not end it.
void VCURLHTTPClient::URLEncode(const std::string& in_text, std::string& out_text)
{
    char* const escaped = curl_easy_escape(m_curl, in_text.data(), static_cast<int>(in_text.size()));
    if (nullptr == escaped)
    {
        throw std::bad_alloc();
    }
    out_text.assign(escaped);
    // The buffer belongs to libcurl's allocator and must go back through curl_free.
    curl_free(escaped);
    std::string::size_type position = 0;
    while (std::string::npos != (position = out_text.find('=', position)))
    {
        out_text.replace(position, 1, "%3D");
        position += 3;
    }
}

// Called once per piece of the body, so it appends; the caller supplies a text that is empty at
// the start. Interruption is noticed here only when bytes arrive.
std::size_t VCURLHTTPClient::WriteResponseToString(char* in_bytes, std::size_t in_size, std::size_t in_count,
                                                   void* in_target)
{
    WriteTarget* const target = static_cast<WriteTarget*>(in_target);
    if ((nullptr != target->m_interrupted) && target->m_interrupted->load())
    {
        // A count other than the one offered makes libcurl end the transfer with a write error.
        return 0;
    }
    const std::size_t length = in_size * in_count;
    return VCallbackFailure::CountOf(length, [&]() { target->m_text->append(in_bytes, length); });
}

// Receives one header line per call, status line, line ending and closing blank line included,
// without a terminating zero. The data pointer must have been converted to IHTTPResponse* before
// it became void*, because the cast back adjusts no address.
std::size_t VCURLHTTPClient::WriteHeaderToResponse(char* in_bytes, std::size_t in_size, std::size_t in_count,
                                                   void* in_response)
{
    if (nullptr == in_bytes)
    {
        return 0;
    }
    const std::size_t length = in_size * in_count;
    return VCallbackFailure::CountOf(length, [&]() {
        static_cast<IHTTPResponse*>(in_response)->AddHeader(std::string(in_bytes, length));
    });
}

// Keeps redirect answers out of the response. "HTTP/1.1 302 Found" sets the status to 302, so that
// line and the headers after it are dropped; a following "HTTP/1.1 200 OK" sets 200 and its lines
// are added. Lines between status lines are judged by the status last stored in the response.
std::size_t VCURLHTTPClient::WriteHeaderToResponseForRedirect(char* in_bytes, std::size_t in_size,
                                                              std::size_t in_count, void* in_response)
{
    if (nullptr == in_bytes)
    {
        return 0;
    }
    const std::size_t length = in_size * in_count;
    IHTTPResponse* const response = static_cast<IHTTPResponse*>(in_response);
    return VCallbackFailure::CountOf(length, [&]() {
        const std::string line(in_bytes, length);
        boost::smatch match;
        if (boost::regex_search(line, match, StatusLinePattern()))
        {
            response->SetResponseCode(static_cast<std::uint16_t>(std::atoi(match[1].str().c_str())));
        }
        const std::uint16_t status = response->GetResponseCode();
        if ((status < 300) || (status > 399))
        {
            response->AddHeader(line);
        }
    });
}

int VCURLHTTPClient::DSCURLDebugCallback(CURL*, curl_infotype in_kind, char* in_bytes, std::size_t in_size,
                                         void* in_debugData)
{
    DebugData* const data = static_cast<DebugData*>(in_debugData);
    if (nullptr == data)
    {
        return 0;
    }
    try
    {
        // Checked again although Reset installs the callback only at these levels, since the level
        // may have dropped meanwhile.
        if (!WantsDebugOutput(data->m_logger))
        {
            return 0;
        }
        const int kind = static_cast<int>(in_kind);
        DEBUG_LOG(data->m_logger, LOG_NAMESPACE, "DSCURLUtils", "DSCURLDebugCallback", "Info type: %s",
            ((kind >= 0) && (kind <= 7)) ? INFO_TYPE_NAMES[kind] : "UNKNOWN");
        if ((nullptr == in_bytes) || (0 == in_size))
        {
            return 0;
        }
        // Tested before the bytes are copied into text: with m_hideData set, as the constructor
        // does, a body appears in the log only as its size.
        if (((CURLINFO_DATA_IN == in_kind) || (CURLINFO_DATA_OUT == in_kind)) && data->m_hideData)
        {
            DEBUG_LOG(data->m_logger, LOG_NAMESPACE, "DSCURLUtils", "DSCURLDebugCallback", "Byte size: \n%zu",
                in_size);
            return 0;
        }
        // libcurl's bytes have no terminating zero, so the length decides what is copied.
        std::string text(in_bytes, in_size);
        // Masked also when no header is declared sensitive: proxy credentials are added by libcurl.
        if ((CURLINFO_HEADER_OUT == in_kind) && (nullptr != data->m_sensitiveHeaders))
        {
            std::string masked;
            DSCURLInfoHelper::HideSensitiveHeaders(text, *data->m_sensitiveHeaders, masked);
            text.swap(masked);
        }
        // The URLs the library quotes, a proxy's among them, lose their credentials.
        std::string hidden;
        DSCURLInfoHelper::HideUrlCredentials(text, hidden);
        text.swap(hidden);
        DEBUG_LOG(data->m_logger, LOG_NAMESPACE, "DSCURLUtils", "DSCURLDebugCallback", "Info data: \n%s",
            text.c_str());
    }
    catch (...)
    {
        // Nothing may escape into libcurl.
    }
    return 0;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
