#include "DriverSupport/HTTP/DSSSLSettings.h"

#include "DriverSupport/Product/DSProductHelper.h"

#include <openssl/x509.h>

namespace Orvex {
namespace DriverSupport {

CRL_DATA::~CRL_DATA()
{
    if (m_crl)
    {
        X509_CRL_free(m_crl);
    }
}

DSSSLSettings::DSSSLSettings() :
    m_minTlsVersion(DSMinTLSVersion::TLS_1_2),
    m_logger(nullptr),
    m_enableCRLCache(true),
    m_ssl(false),
    m_twoWaySsl(false),
    m_allowInvalidCACert(false),
    m_allowSelfSignedServerCert(false),
    m_isSystemTrustStoreAlwaysAllowSelfSigned(false),
    m_allowHostNameCNMismatch(false),
    m_useSystemTrustStore(DSProductHelper::GetUseSystemTrustStoreDefaultSetting()),
    m_useWincrypt(true),
    m_checkCertRevocation(DSProductHelper::GetCheckCertRevocationDefaultSetting()),
    m_acceptUndeterminedRevocation(false),
    m_allowMissingCRLDistributionPoints(false),
    m_enableErrorMessageStandardization(true),
    m_allowDetailedSSLErrorMessages(false),
    m_lastVerifyError(0),
    m_peerRefused(false),
    m_connectionSocket(-1),
    m_allowSSlNewErrorMessage(false),
    m_crlCacheLock(nullptr),
    m_crlCache(nullptr)
{
}

} // namespace DriverSupport
} // namespace Orvex
