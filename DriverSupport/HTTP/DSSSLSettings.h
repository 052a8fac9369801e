#pragma once

// Everything an HTTPS connection needs to know about TLS, copied by value into every HTTP client
// and handed to the TLS-context callbacks.

#include "DriverSupport/HTTP/DSMinTLSVersion.h"
#include "DriverSupport/HTTP/DSSSLWinHttpRetryInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

typedef struct X509_crl_st X509_CRL;

namespace Orvex {
namespace Support {
class CriticalSection;
class ILogger;
}

namespace DriverSupport {

class Proxy;

// One entry of the revocation-list cache: owns its list.
class CRL_DATA
{
public:
    explicit CRL_DATA(X509_CRL* in_crl = nullptr) : m_crl(in_crl) {}
    ~CRL_DATA();

    CRL_DATA(CRL_DATA&& io_other) noexcept : m_crl(io_other.m_crl) { io_other.m_crl = nullptr; }
    CRL_DATA(const CRL_DATA&) = delete;
    CRL_DATA& operator=(const CRL_DATA&) = delete;

    X509_CRL* Get() const { return m_crl; }

private:
    X509_CRL* m_crl;
};

typedef std::map<std::string, CRL_DATA> DSCRLCache;

class DSSSLSettings
{
public:
    // The defaults; the system trust store and the revocation check follow the product defaults.
    DSSSLSettings();

    DSSSLWinHttpRetryInfo m_retryInfo;
    std::string m_trustedCerts;
    std::string m_clientCert;
    std::string m_clientPrivateKey;
    std::string m_clientPrivateKeyPwd;
    DSMinTLSVersion m_minTlsVersion;
    std::shared_ptr<Proxy> m_proxy;
    // Not owned; may be null.
    Support::ILogger* m_logger;
    bool m_enableCRLCache;
    bool m_ssl;
    bool m_twoWaySsl;
    bool m_allowInvalidCACert;
    bool m_allowSelfSignedServerCert;
    bool m_isSystemTrustStoreAlwaysAllowSelfSigned;
    bool m_allowHostNameCNMismatch;
    bool m_useSystemTrustStore;
    bool m_useWincrypt;
    bool m_checkCertRevocation;
    bool m_acceptUndeterminedRevocation;
    bool m_allowMissingCRLDistributionPoints;
    bool m_enableErrorMessageStandardization;
    bool m_allowDetailedSSLErrorMessages;
    // The last certificate-verification error of a handshake (0 = none).
    std::int32_t m_lastVerifyError;
    // Whether the verification of the last handshake refused the server certificate.
    bool m_peerRefused;
    // The host of the last TLS connection and the names its server certificate holds (its DNS
    // names and addresses, else its common name), so that a host-name mismatch can name both.
    std::string m_peerHostName;
    std::string m_peerCertificateNames;
    // The socket the HTTP library opened last for the client (SslSocket_Callback), and once the
    // TLS-context callback has seen that it carries the connection being made, that connection's
    // socket; -1 when not known.
    int m_connectionSocket;
    bool m_allowSSlNewErrorMessage;
    // Not owned: the process-wide revocation-list cache and its lock.
    Support::CriticalSection* m_crlCacheLock;
    DSCRLCache* m_crlCache;
};

} // namespace DriverSupport
} // namespace Orvex
