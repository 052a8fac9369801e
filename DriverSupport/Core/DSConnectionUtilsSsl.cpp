// The TLS readers of the setting-reader class, and the process-wide revocation-list cache.

#include "DriverSupport/Core/DSConnectionUtils.h"

#include "DriverSupport/Core/DSUidPwdProperties.h"
#include "DriverSupport/Core/DSUidPwdSettings.h"
#include "DSI/DSIConnection.h"
#include "DriverSupport/HTTP/DSCommonSSLUtils.h"
#include "DriverSupport/HTTP/DSMinTLSVersion.h"
#include "DriverSupport/HTTP/DSSSLProperties.h"
#include "DriverSupport/HTTP/DSSSLSettings.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "DriverSupport/Proxy/DSHttpProxyProperties.h"
#include "DriverSupport/Proxy/Proxy.h"

#include "Support/CriticalSection.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"

namespace Orvex {
namespace DriverSupport {

namespace {

// Reads the TLS settings of a connection into a DSSSLSettings record and checks which TLS keys are
// still missing. The full reader decides first whether TLS is on, then reads certificate checks,
// proxy, trust source, minimum version and client certificate, in an order where defaults come
// before overrides. SslKey gives each setting its prefixed name and alias. The reader ends by
// pointing the record at a revocation-list cache and lock that all records in the process share.
const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DSConnectionUtils";

// The revocation-list cache: nothing in this library fills it; records only point at it.
DSCRLCache s_crls;
// Goes with s_crls: each record receives the addresses of both, so code using the cache through a
// record has the matching lock at hand.
Support::CriticalSection s_csCRL;

// The prefixed key and its alias (null unless an alias prefix is given).
struct SslKey
{
    SslKey(const DSSSLProperties& in_properties, const char* in_name) :
        m_key(in_properties.m_keyPrefix + Support::orvex_wstring(in_name))
    {
        // The test is for null, not for empty: an empty alias prefix still produces an alias,
        // equal to the bare name. With key prefix "Proxy_" the name "SSL" becomes "Proxy_SSL".
        if (!in_properties.m_aliasPrefix.IsNull())
        {
            m_alias = in_properties.m_aliasPrefix + Support::orvex_wstring(in_name);
        }
    }

    Support::orvex_wstring m_key;
    Support::orvex_wstring m_alias;
};

} // namespace

// Fills the record from the settings, with each key carrying the prefix from in_sslProperties.
// Throws if two-way TLS is requested without client key properties. A null in_proxyProperties
// means that no proxy is read.
void DSConnectionUtils::ReadSslConnectionSettings(const Settings& in_settings,
                                                  DSSSLSettings& out_sslSettings,
                                                  Support::ILogger* in_log,
                                                  const DSSSLProperties& in_sslProperties,
                                                  bool in_forceSsl,
                                                  const DSConnectionSettingProperties& in_properties,
                                                  const DSHttpProxyProperties* in_proxyProperties)
{
    ENTRANCE_LOG(in_log, NS, CLS, "ReadSslConnectionSettings");
    // The logger and the default for detailed messages are set before TLS is decided, so they are
    // filled in even when TLS turns out to be off.
    out_sslSettings.m_logger = in_log;
    out_sslSettings.m_allowDetailedSSLErrorMessages = in_sslProperties.m_allowDetailedSSLErrorMessagesDefault;

    // When TLS is forced the SSL key is not read at all, so a connection that sets it to 0 cannot
    // turn TLS off.
    if (in_forceSsl)
    {
        out_sslSettings.m_ssl = true;
    }
    else
    {
        ReadBooleanSetting(SslKey(in_sslProperties, "SSL").m_key, in_settings, out_sslSettings.m_ssl, false, in_log,
            in_properties);
    }
    // With TLS off nothing below runs, including the step that attaches the revocation-list cache;
    // those fields keep the values the caller passed in.
    if (!out_sslSettings.m_ssl)
    {
        return;
    }

    // The record's own field is passed in, so defaults have to be in place before the call, as is
    // done for UseWincrypt.
    auto readBool = [&](const char* in_name, bool& io_value) {
        const SslKey key(in_sslProperties, in_name);
        ReadBooleanSetting(key.m_key, in_settings, io_value, false, in_log, in_properties, key.m_alias);
    };
    auto readText = [&](const char* in_name, std::string& io_value, bool in_required) {
        const SslKey key(in_sslProperties, in_name);
        ReadUTF8StringSetting(key.m_key, in_settings, io_value, in_required, in_log, in_properties, key.m_alias);
    };

    readBool("AllowSelfSignedServerCert", out_sslSettings.m_allowSelfSignedServerCert);
    readBool("AllowHostNameCNMismatch", out_sslSettings.m_allowHostNameCNMismatch);
    readBool("UseSystemTrustStore", out_sslSettings.m_useSystemTrustStore);
    readBool("IsSystemTrustStoreAlwaysAllowSelfSigned", out_sslSettings.m_isSystemTrustStoreAlwaysAllowSelfSigned);
    readBool("AllowInvalidCACert", out_sslSettings.m_allowInvalidCACert);
    readBool("CheckCertRevocation", out_sslSettings.m_checkCertRevocation);
    // The rule for undetermined results matters only while revocation is checked, so otherwise the
    // field is left alone.
    if (out_sslSettings.m_checkCertRevocation)
    {
        readBool("AcceptUndeterminedRevocation", out_sslSettings.m_acceptUndeterminedRevocation);
    }
    readBool("AllowMissingCRLDistributionPoints", out_sslSettings.m_allowMissingCRLDistributionPoints);
    readBool("AllowDetailedSSLErrorMessages", out_sslSettings.m_allowDetailedSSLErrorMessages);
    readBool("AllowSSlNewErrorMessage", out_sslSettings.m_allowSSlNewErrorMessage);

    if (in_proxyProperties)
    {
        out_sslSettings.m_proxy = ReadHttpProxySettings(in_settings, in_log, *in_proxyProperties, in_properties);
    }

    // The two trust sources exclude each other: TrustedCerts is not looked at when the system
    // store is used, and the Wincrypt and CRL cache keys are not looked at otherwise.
    if (out_sslSettings.m_useSystemTrustStore)
    {
        out_sslSettings.m_useWincrypt = in_sslProperties.m_useWincryptDefault;
        readBool("UseWincrypt", out_sslSettings.m_useWincrypt);
        // EnableCRLCache is read only on the path that uses the system store without Wincrypt.
        if (!out_sslSettings.m_useWincrypt)
        {
            readBool("EnableCRLCache", out_sslSettings.m_enableCRLCache);
        }
    }
    else
    {
        readText("TrustedCerts", out_sslSettings.m_trustedCerts, false);
        // A missing or empty TrustedCerts falls back to cacerts.pem in the product directory. The
        // name is appended directly, so GetDirectoryPath has to supply the trailing separator.
        if (out_sslSettings.m_trustedCerts.empty())
        {
            const Support::orvex_wstring path =
                DSProductHelper::GetDirectoryPath() + Support::orvex_wstring("cacerts.pem");
            out_sslSettings.m_trustedCerts = path.GetAsAnsiString(Support::orvex_wstring::s_appCharEncoding);
        }
    }

    // This must follow the read of AllowSelfSignedServerCert, because it overrides it: with both
    // system store flags on, a connection that sets that key to 0 still ends up with true.
    if (out_sslSettings.m_useSystemTrustStore && out_sslSettings.m_isSystemTrustStoreAlwaysAllowSelfSigned)
    {
        out_sslSettings.m_allowSelfSignedServerCert = true;
    }

    readBool("EnableErrorMessageStandardization", out_sslSettings.m_enableErrorMessageStandardization);

    // The product default goes in first, and Min_TLS replaces it only when the setting is present.
    DSCommonSSLUtils::GetDefaultMinTlsFromDID(out_sslSettings.m_minTlsVersion);
    {
        const SslKey key(in_sslProperties, "Min_TLS");
        Support::Variant value;
        if (ReadSetting(key.m_key, in_settings, value, in_log, false, in_properties, key.m_alias))
        {
            DSCommonSSLUtils::ParseMinTlsVersion(value.GetWStringValue(), out_sslSettings.m_minTlsVersion);
        }
    }

    if (in_sslProperties.m_supportsTwoWaySsl)
    {
        readBool("TwoWaySSL", out_sslSettings.m_twoWaySsl);
        if (out_sslSettings.m_twoWaySsl)
        {
            // Without these properties there are no key names to read the private key by, so the
            // call stops before it reads the certificate.
            if (!in_sslProperties.m_clientKeyProperties)
            {
                ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, 110,
                    Support::orvex_wstring("DSClientPrivateKeyPropsNeededError")));
            }
            readText("ClientCert", out_sslSettings.m_clientCert, true);
            // The user and password reader is reused for the client key: its user name field
            // carries the private key and its password field the key's password.
            DSUidPwdSettings clientKey;
            ReadUidPwdConnectionSettings(in_settings, clientKey, in_log, *in_sslProperties.m_clientKeyProperties,
                in_properties);
            out_sslSettings.m_clientPrivateKey = clientKey.m_uid;
            out_sslSettings.m_clientPrivateKeyPwd = clientKey.m_pwd;
        }
    }

    ApplyCRLCacheToSSLSettings(out_sslSettings);
}

// Uses default TLS properties and no proxy properties, so m_proxy is not assigned.
void DSConnectionUtils::ReadSslConnectionSettings(const Settings& in_settings,
                                                  DSSSLSettings& out_sslSettings,
                                                  Support::ILogger* in_log,
                                                  bool in_forceSsl,
                                                  const DSConnectionSettingProperties& in_properties)
{
    ReadSslConnectionSettings(in_settings, out_sslSettings, in_log, DSSSLProperties(), in_forceSsl, in_properties,
        nullptr);
}

// Reads the minimum version alone, under the plain name "Min_TLS" with no prefix or alias. The
// default is stored first and stands when the setting is absent.
void DSConnectionUtils::ReadMinTlsConnectionSettings(const Settings& in_settings,
                                                     DSMinTLSVersion& io_minTls,
                                                     Support::ILogger* in_log)
{
    ENTRANCE_LOG(in_log, NS, CLS, "ReadMinTlsConnectionSettings");
    DSCommonSSLUtils::GetDefaultMinTlsFromDID(io_minTls);
    const Support::Variant* value = nullptr;
    if (DSI::DSIConnection::GetOptionalSetting(Support::orvex_wstring("Min_TLS"), in_settings, &value) && value)
    {
        DSCommonSSLUtils::ParseMinTlsVersion(value->GetWStringValue(), io_minTls);
    }
}

// Reports TLS keys into io_missingSettings without filling a TLS record. The general keys are
// checked as optional whether or not TLS is on; the client certificate keys depend on two-way
// support and on the TwoWaySSL switch.
void DSConnectionUtils::UpdateSslConnectionSettings(const Settings& in_settings,
                                                    MissingSettings& io_missingSettings,
                                                    Support::ILogger* in_log,
                                                    const DSSSLProperties& in_sslProperties,
                                                    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(in_log, NS, CLS, "UpdateSslConnectionSettings");
    static const char* const OPTIONAL_KEYS[] = {"SSL", "AllowSelfSignedServerCert", "AllowHostNameCNMismatch",
        "TrustedCerts", "UseSystemTrustStore", "CheckCertRevocation"};
    for (const char* name : OPTIONAL_KEYS)
    {
        DSI::DSIConnection::VerifyOptionalSetting(
            SslKey(in_sslProperties, name).m_key, in_settings, io_missingSettings, true);
    }
    if (!in_sslProperties.m_supportsTwoWaySsl)
    {
        return;
    }
    const SslKey twoWay(in_sslProperties, "TwoWaySSL");
    DSI::DSIConnection::VerifyOptionalSetting(twoWay.m_key, in_settings, io_missingSettings, true);
    // The false start value keeps the certificate and key from being demanded unless the settings
    // ask for two-way TLS.
    bool twoWaySsl = false;
    ReadBooleanSetting(twoWay.m_key, in_settings, twoWaySsl, false, in_log, in_properties, twoWay.m_alias);
    if (twoWaySsl)
    {
        const SslKey cert(in_sslProperties, "ClientCert");
        const SslKey key(in_sslProperties, "ClientPrivateKey");
        VerifyRequiredSetting(cert.m_key, in_settings, io_missingSettings, in_log, in_properties, cert.m_alias);
        VerifyRequiredSetting(key.m_key, in_settings, io_missingSettings, in_log, in_properties, key.m_alias);
        // The password is only optional, since a private key may be stored without one.
        DSI::DSIConnection::VerifyOptionalSetting(
            SslKey(in_sslProperties, "ClientPrivateKeyPWD").m_key, in_settings, io_missingSettings, true);
    }
}

void DSConnectionUtils::UpdateSslConnectionSettings(const Settings& in_settings,
                                                    MissingSettings& io_missingSettings,
                                                    Support::ILogger* in_log)
{
    UpdateSslConnectionSettings(in_settings, io_missingSettings, in_log, DSSSLProperties(),
        DSConnectionSettingProperties());
}

// Stores addresses, not copies, so all records share one cache and must use the one lock. Both
// objects are static, so the pointers hold for as long as the process runs normally, and the
// record must not free them.
void DSConnectionUtils::ApplyCRLCacheToSSLSettings(DSSSLSettings& io_sslSettings)
{
    io_sslSettings.m_crlCacheLock = &s_csCRL;
    io_sslSettings.m_crlCache = &s_crls;
}

} // namespace DriverSupport
} // namespace Orvex
