#pragma once

// The code that runs inside the HTTP library's TLS stack, and the mapping of its failures to the
// standard TLS errors.

#include "DriverSupport/HTTP/DSSSLSettings.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace Orvex {
namespace Support {
class ILogger;
}

namespace DriverSupport {

// libcurl's TLS-context callback; in_userData points at the DSSSLSettings of the client.
// Excludes the versions below the minimum, attaches the record, installs the verify callback and,
// once a handshake is done, the read filter that takes each record in one read (DSRecordReadAhead),
// which reads ahead from the connection's socket when SslSocket_Callback has told it.
CURLcode SslCtx_Callback(CURL* in_curl, void* in_sslCtx, void* in_userData);

// libcurl's socket-options callback; in_userData points at the DSSSLSettings of the client, which
// keeps the socket. Sets no option.
int SslSocket_Callback(void* in_userData, curl_socket_t in_socket, curlsocktype in_purpose);

// OpenSSL's verify callback: tolerates what the record allows and caches the last error.
int SslVerifyCertCallback(int in_preverifyOk, X509_STORE_CTX* in_storeCtx);

void CheckAndCacheSSLErrorStatusCode(X509_STORE_CTX* in_storeCtx, int in_errorCode);

// Raises a standard TLS error for the TLS-related libcurl codes; returns for all others.
void CheckAndThrowStandardizedError(CURLcode in_code, const DSSSLSettings& in_settings,
                                    Support::ILogger* in_logger, const char* in_errorBuffer);

} // namespace DriverSupport
} // namespace Orvex
