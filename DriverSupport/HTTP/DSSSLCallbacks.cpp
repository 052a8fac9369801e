/*
 * Connects libcurl transfers to OpenSSL: it prepares the TLS context of a new connection, records
 * what certificate verification finds, and turns a failed transfer's code into a standard error.
 * The callbacks share one DSSSLSettings record, which hangs on the context as ex-data. The socket
 * callback notes the socket, the context callback resets the record, the handshake fills it, and
 * CheckAndThrowStandardizedError reads it once the transfer has failed. The record is stored by
 * pointer, so it must outlive each context it was given to.
 */
#include "DriverSupport/HTTP/DSSSLCallbacks.h"

#include "DriverSupport/HTTP/DSCommonSSLUtils.h"
#include "DriverSupport/HTTP/DSRecordReadAhead.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace DriverSupport {

namespace {

const int DS_ERROR_COMPONENT = 110;
const char* const NS = "Orvex::DriverSupport";
// The log lines below carry this class name, although the functions that write them are free
// functions.
const char* const CLS = "DSCommonSSLUtils";

// OpenSSL stores the connection in the store context under this index while a handshake verifies a
// chain. A store context used outside a connection yields null, which callers must handle.
SSL* GetSsl(X509_STORE_CTX* in_storeCtx)
{
    return static_cast<SSL*>(X509_STORE_CTX_get_ex_data(in_storeCtx, SSL_get_ex_data_X509_STORE_CTX_idx()));
}

// A record set on the connection itself wins over the context's. SslCtx_Callback attaches its
// record to the context, so its connections reach it through the second lookup. Null when neither
// has one.
DSSSLSettings* GetSettings(SSL* in_ssl)
{
    const int index = DSCommonSSLUtils::GetSslSettingsUserDataIdx();
    DSSSLSettings* settings = static_cast<DSSSLSettings*>(SSL_get_ex_data(in_ssl, index));
    if (!settings)
    {
        SSL_CTX* context = SSL_get_SSL_CTX(in_ssl);
        if (context)
        {
            settings = static_cast<DSSSLSettings*>(SSL_CTX_get_ex_data(context, index));
        }
    }
    return settings;
}

std::string NameText(const X509_NAME* in_name)
{
    if (!in_name)
    {
        return std::string();
    }
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || X509_NAME_print_ex(bio.get(), in_name, 0, XN_FLAG_RFC2253) < 0)
    {
        return std::string();
    }
    char* data = nullptr;
    // The bytes belong to the BIO and have no terminating zero, so they are copied by length
    // before the BIO is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return (length > 0 && data) ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

// The host of the transfer's URL, or "" when the handle tells none.
std::string TransferHost(CURL* in_curl)
{
    // The URL text stays the handle's and must not be freed here, unlike the host below, which
    // curl_url_get allocates.
    char* url = nullptr;
    if (!in_curl || CURLE_OK != curl_easy_getinfo(in_curl, CURLINFO_EFFECTIVE_URL, &url) || !url)
    {
        return std::string();
    }
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), &curl_url_cleanup);
    char* host = nullptr;
    if (!parts || CURLUE_OK != curl_url_set(parts.get(), CURLUPART_URL, url, 0) ||
        CURLUE_OK != curl_url_get(parts.get(), CURLUPART_HOST, &host, 0))
    {
        return std::string();
    }
    const std::string text(host);
    curl_free(host);
    return text;
}

// A name from the certificate as printable ASCII: any other byte shows as "?".
std::string Printable(const ASN1_STRING* in_text)
{
    std::string text;
    const unsigned char* data = ASN1_STRING_get0_data(in_text);
    // The length bounds the loop, not a zero byte: the bytes 61 00 62 give "a?b" instead of ending
    // at "a". Pure ASCII is also valid input for the SetFromUTF8 that later takes these names.
    for (int i = 0; data && i < ASN1_STRING_length(in_text); ++i)
    {
        text += (data[i] >= 0x20 && data[i] < 0x7f) ? static_cast<char>(data[i]) : '?';
    }
    return text;
}

// The DNS names and addresses among the certificate's alternative names, else its subject's
// common names, as a host-name check reads them: joined by ", ", at most 16 of them.
std::string CertificateNames(X509* in_certificate)
{
    std::vector<std::string> names;
    // A decoded copy that this function owns, or null when the certificate has no such extension;
    // the loop and the free below both accept null.
    GENERAL_NAMES* alternatives =
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(in_certificate, NID_subject_alt_name, nullptr, nullptr));
    for (int i = 0; alternatives && i < sk_GENERAL_NAME_num(alternatives); ++i)
    {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(alternatives, i);
        if (GEN_DNS == name->type)
        {
            names.push_back(Printable(name->d.dNSName));
        }
        else if (GEN_IPADD == name->type)
        {
            const int length = ASN1_STRING_length(name->d.iPAddress);
            char address[INET6_ADDRSTRLEN] = {};
            if ((4 == length || 16 == length) &&
                inet_ntop(4 == length ? AF_INET : AF_INET6, ASN1_STRING_get0_data(name->d.iPAddress), address,
                    sizeof(address)))
            {
                names.push_back(address);
            }
        }
    }
    GENERAL_NAMES_free(alternatives);
    X509_NAME* subject = X509_get_subject_name(in_certificate);
    // The subject is asked only while no alternative name was taken, and the loop ends once a
    // common name is added. The search starts after the index given, so -1 begins at the first
    // entry.
    for (int i = -1; names.empty() && subject && (i = X509_NAME_get_index_by_NID(subject, NID_commonName, i)) >= 0;)
    {
        names.push_back(Printable(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, i))));
    }
    const std::size_t MOST = 16;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < MOST; ++i)
    {
        text += (i ? ", " : "") + names[i];
    }
    // With 18 names the text holds the first 16 and then ", ...", which bounds the length of the
    // error message.
    return (names.size() > MOST) ? text + ", ..." : text;
}

// The port of a socket's own or peer address; -1 when there is none.
long SocketPort(int in_socket, bool in_peer)
{
    sockaddr_storage address = {};
    socklen_t length = sizeof(address);
    sockaddr* const at = reinterpret_cast<sockaddr*>(&address);
    // A socket that is not connected has no peer address, so getpeername fails and the result is
    // -1.
    if (0 != (in_peer ? getpeername(in_socket, at, &length) : getsockname(in_socket, at, &length)))
    {
        return -1;
    }
    if (AF_INET == address.ss_family)
    {
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    }
    if (AF_INET6 == address.ss_family)
    {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    }
    return -1;
}

// in_socket when its ports are those of the transfer's connection; -1 otherwise.
int ConnectionSocket(CURL* in_curl, int in_socket)
{
    // Several sockets may be opened for one transfer, for instance when IPv6 and IPv4 are tried
    // side by side, so the last one noted need not be the one in use. If libcurl reports local
    // port 50312 and peer port 443, the socket must show both. Requiring ports above zero keeps
    // SocketPort's -1 from matching a port libcurl does not know.
    long local = -1;
    long peer = -1;
    if ((in_socket < 0) || (nullptr == in_curl) ||
        (CURLE_OK != curl_easy_getinfo(in_curl, CURLINFO_LOCAL_PORT, &local)) ||
        (CURLE_OK != curl_easy_getinfo(in_curl, CURLINFO_PRIMARY_PORT, &peer)) || (local <= 0) || (peer <= 0))
    {
        return -1;
    }
    return ((SocketPort(in_socket, false) == local) && (SocketPort(in_socket, true) == peer)) ? in_socket : -1;
}

// A connection whose handshake is done reads each record with the next one's header, or ahead
// from its socket when that is known.
void ReadAheadOnceConnected(const SSL* in_ssl, int in_where, int)
{
    // OpenSSL calls this for many handshake events, and in_where is a set of bits, so the bit is
    // tested instead of the whole value. Should the event come again, Install finds its filter in
    // place and changes nothing.
    if ((0 != (in_where & SSL_CB_HANDSHAKE_DONE)) && !SSL_is_server(in_ssl))
    {
        SSL* const ssl = const_cast<SSL*>(in_ssl);
        const DSSSLSettings* const settings = GetSettings(ssl);
        // The result may be ignored: when Install returns false, the connection goes on reading as
        // before. With -1 the filter works without a socket and holds at most the next record's
        // header.
        DSRecordReadAhead::Install(ssl, (nullptr != settings) ? settings->m_connectionSocket : -1);
    }
}

// Must not return: the switch in CheckAndThrowStandardizedError has no break after its calls and
// would run into the next case.
[[noreturn]] void Raise(const char* in_key, const std::vector<Support::orvex_wstring>& in_params = {})
{
    ORVEX_THROW(Support::ErrorException(
        Support::DIAG_GENERAL_ERROR, DS_ERROR_COMPONENT, Support::orvex_wstring(in_key), in_params));
}

} // namespace

// Runs before the handshake, so what is set on the context here applies to it. A result other than
// CURLE_OK makes libcurl give up the connection. in_userData must point to a settings record, as
// it is used without a null test.
CURLcode SslCtx_Callback(CURL* in_curl, void* in_sslCtx, void* in_userData)
{
    SSL_CTX* context = static_cast<SSL_CTX*>(in_sslCtx);
    DSSSLSettings* settings = static_cast<DSSSLSettings*>(in_userData);
    // A new connection: nothing of an earlier handshake's verification stays. The socket opened
    // last is this connection's when the ports agree.
    settings->m_connectionSocket = ConnectionSocket(in_curl, settings->m_connectionSocket);
    settings->m_lastVerifyError = 0;
    settings->m_peerRefused = false;
    // Kept now because CheckAndThrowStandardizedError receives the settings and not the handle,
    // and needs the host for its mismatch error.
    settings->m_peerHostName = TransferHost(in_curl);
    settings->m_peerCertificateNames.clear();
    const std::uint64_t options = DSCommonSSLUtils::GetSSslProtocolVersionRestrictionFlag(settings->m_minTlsVersion);
    if (0 != options)
    {
        // Adds bits to those already set on the context and clears none, so exclusions made before
        // this stay in force.
        SSL_CTX_set_options(context, options);
    }
    // The system's trusted certificates: the TLS library's own file and folder, which its
    // SSL_CERT_FILE and SSL_CERT_DIR variables may move.
    if (settings->m_useSystemTrustStore && 1 != SSL_CTX_set_default_verify_paths(context))
    {
        return CURLE_SSL_CACERT_BADFILE;
    }
    SSL_CTX_set_ex_data(context, DSCommonSSLUtils::GetSslSettingsUserDataIdx(), settings);
    // Peer verification is switched on whatever mode the context had, and its results pass through
    // SslVerifyCertCallback.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, SslVerifyCertCallback);
    // A connection keeps its record buffers: freed and taken again for every record, they come
    // back as fresh pages of the heap each time, and a large download faults on every one.
    SSL_CTX_clear_mode(context, SSL_MODE_RELEASE_BUFFERS);
    SSL_CTX_set_info_callback(context, &ReadAheadOnceConnected);
    return CURLE_OK;
}

// Only notes the socket, replacing one noted earlier. It is not connected at this point, so its
// ports can be compared only later, in SslCtx_Callback.
int SslSocket_Callback(void* in_userData, curl_socket_t in_socket, curlsocktype)
{
    if (nullptr != in_userData)
    {
        static_cast<DSSSLSettings*>(in_userData)->m_connectionSocket = static_cast<int>(in_socket);
    }
    return CURL_SOCKOPT_OK;
}

// OpenSSL calls this several times in a handshake, for certificates that pass and for errors
// found. Returning 1 lets verification go on; returning 0 ends it and fails the handshake.
int SslVerifyCertCallback(int in_preverifyOk, X509_STORE_CTX* in_storeCtx)
{
    const int errorCode = X509_STORE_CTX_get_error(in_storeCtx);
    SSL* ssl = GetSsl(in_storeCtx);
    if (!ssl)
    {
        if (0 != errorCode)
        {
            CheckAndCacheSSLErrorStatusCode(in_storeCtx, errorCode);
        }
        return in_preverifyOk;
    }
    DSSSLSettings* settings = GetSettings(ssl);
    if (0 != errorCode)
    {
        // Recorded before the choice below, so an error that is then accepted also stays in
        // m_lastVerifyError; m_peerRefused is what marks a refusal.
        CheckAndCacheSSLErrorStatusCode(in_storeCtx, errorCode);
    }
    if (!settings)
    {
        return in_preverifyOk;
    }
    // Depth 0 is the server's own certificate; higher depths are its issuers, whose names say
    // nothing about the host.
    if (0 == X509_STORE_CTX_get_error_depth(in_storeCtx))
    {
        X509* certificate = X509_STORE_CTX_get_current_cert(in_storeCtx);
        settings->m_peerCertificateNames = certificate ? CertificateNames(certificate) : std::string();
    }
    Support::ILogger* logger = settings->m_logger;
    if (logger)
    {
        DEBUG_LOG(logger, NS, CLS, "SslVerifyCertCallback",
            "The X509_STORE_CTX_get_error of SSL verification is: %d", errorCode);
        DEBUG_LOG(logger, NS, CLS, "SslVerifyCertCallback", "Error depth: %d",
            X509_STORE_CTX_get_error_depth(in_storeCtx));
    }

    bool accept = false;
    // Only the codes listed can be overruled. For any other, accept stays false and OpenSSL's own
    // verdict is returned.
    switch (errorCode)
    {
        case X509_V_ERR_UNABLE_TO_GET_CRL:
            if (settings->m_acceptUndeterminedRevocation)
            {
                if (logger)
                {
                    DEBUG_LOG(logger, NS, CLS, "SslVerifyCertCallback",
                        "AcceptUnderterminedREvocation is enabled. Accepted a cert with undeterminded revocation "
                        "status");
                }
                accept = true;
            }
            else
            {
                X509* current = X509_STORE_CTX_get_current_cert(in_storeCtx);
                X509* issuer = nullptr;
                // Without the setting, a missing revocation list is accepted only for a
                // certificate that is its own issuer, as a root is. A server certificate issued by
                // an intermediate compares unequal and stays refused. The issuer comes with a
                // reference of its own, hence the X509_free.
                if (current && 1 == X509_STORE_CTX_get1_issuer(&issuer, in_storeCtx, current) && issuer)
                {
                    accept = (0 == X509_cmp(issuer, current));
                }
                if (issuer)
                {
                    X509_free(issuer);
                }
            }
            break;
        case X509_V_ERR_INVALID_CA:
        case X509_V_ERR_INVALID_PURPOSE:
            accept = settings->m_allowInvalidCACert;
            break;
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
            accept = settings->m_allowSelfSignedServerCert;
            break;
        default:
            break;
    }
    if (accept)
    {
        // Returning 1 alone would let the handshake continue but leave the error as the final
        // verification result, which libcurl reads afterwards.
        X509_STORE_CTX_set_error(in_storeCtx, X509_V_OK);
        return 1;
    }
    if (!in_preverifyOk)
    {
        settings->m_peerRefused = true;
    }
    return in_preverifyOk;
}

void CheckAndCacheSSLErrorStatusCode(X509_STORE_CTX* in_storeCtx, int in_errorCode)
{
    SSL* ssl = GetSsl(in_storeCtx);
    if (!ssl)
    {
        return;
    }
    DSSSLSettings* settings = GetSettings(ssl);
    if (!settings)
    {
        return;
    }
    // Stored before the logger is looked at, so the code is kept without logging too. A later
    // error in the same handshake replaces it.
    settings->m_lastVerifyError = in_errorCode;
    if (!settings->m_logger)
    {
        return;
    }
    // Borrowed from the store context, so neither the chain nor its certificates are freed here.
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(in_storeCtx);
    if (!chain)
    {
        return;
    }
    std::string text("Certificate chain:");
    const int count = sk_X509_num(chain);
    for (int i = 0; i < count; ++i)
    {
        X509* certificate = sk_X509_value(chain, i);
        if (!certificate)
        {
            continue;
        }
        text += "\n\tCert chain[" + std::to_string(i) + "]\n\t\tsubject: " +
                NameText(X509_get_subject_name(certificate)) + ",\n\t\tissuer: " +
                NameText(X509_get_issuer_name(certificate));
    }
    DEBUG_LOG(settings->m_logger, NS, CLS, "CheckAndCacheSSLErrorStatusCode", "%s", text.c_str());
}

// Returns when standardization is off or the code has no standard error here, which leaves the
// failure to the caller; otherwise it throws.
void CheckAndThrowStandardizedError(CURLcode in_code, const DSSSLSettings& in_settings, Support::ILogger* in_logger,
                                    const char* in_errorBuffer)
{
    ENTRANCE_LOG(in_logger, NS, CLS, "CheckAndThrowStandardizedError");
    if (!in_settings.m_enableErrorMessageStandardization)
    {
        return;
    }
    switch (in_code)
    {
        case CURLE_SSL_CONNECT_ERROR:
            // This overload is declared noreturn, so control does not reach the next case.
            DSCommonSSLUtils::ThrowStandardizedSslConnectError(in_settings);
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
            if (in_settings.m_ssl)
            {
                return;
            }
            Raise("DSCurlRecvError");
        case CURLE_SSL_CERTPROBLEM:
            Raise("DSClientCertOrKeyFileLoadError");
        case CURLE_PEER_FAILED_VERIFICATION:
        {
            if (!in_settings.m_useSystemTrustStore)
            {
                // Opened only to tell an unreadable certificate file from a refused certificate,
                // since both arrive under the same libcurl code. The system store has no such file
                // to test.
                FILE* file = std::fopen(in_settings.m_trustedCerts.c_str(), "r");
                if (!file)
                {
                    Raise("DSSslNoCaError");
                }
                std::fclose(file);
            }
            // libcurl's own text takes precedence over the errors below, which are reached only
            // when the setting is off or no buffer was given.
            if (in_settings.m_allowSSlNewErrorMessage && in_errorBuffer)
            {
                Support::orvex_wstring text;
                text.SetFromUTF8(in_errorBuffer);
                Raise("DSSLError", {text});
            }
            const DSSSLSettings copy(in_settings);
            // Returns only when no verification error was cached, so the host mismatch below is
            // considered after chain errors.
            DSCommonSSLUtils::CheckAndThrowDetailedSSLErrorException(copy);
            if (!in_settings.m_peerCertificateNames.empty())
            {
                // The chain was trusted: the certificate does not name the host.
                Raise("DSSslHostNameMismatch", {Support::orvex_wstring().SetFromUTF8(in_settings.m_peerHostName),
                    Support::orvex_wstring().SetFromUTF8(in_settings.m_peerCertificateNames)});
            }
            // Left for a failure with neither a cached verification error nor any certificate
            // names recorded.
            Raise("DSSLError", {Support::orvex_wstring("undetermined error.")});
        }
        case CURLE_SSL_CACERT_BADFILE:
            // Also the code SslCtx_Callback returns when the system's certificate paths cannot be
            // set.
            Raise("DSCaCertsFileLoadError");
        default:
            return;
    }
}

} // namespace DriverSupport
} // namespace Orvex
