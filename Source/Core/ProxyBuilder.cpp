/*
 * Fills one proxy URI from the first of three sources that names a host, then turns it into a
 * proxy object. ReadProxySettings tries the connection's keys, the driver-wide properties and the
 * HTTP_PROXY variable in that order, and the host held in m_uri is the signal that a later source
 * must be skipped. BuildProxy has to be called after it and gives null while the host is still
 * empty.
 */
#include "ProxyBuilder.h"

#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/Proxy/Proxy.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Source/Utils/VUtilities.h"

using namespace Orvex::Support;
using namespace Orvex::DriverSupport;

namespace Orvex {
namespace Vantu {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "ProxyBuilder";
} // namespace

void ProxyBuilder::ReadProxySettings(
    const DSI::DSIConnSettingRequestMap& in_settings,
    const VDriverPropertyMap& in_driverProperties,
    const std::shared_ptr<ICodec>& in_codec,
    ILogger* in_logger)
{
    ENTRANCE_LOG(in_logger, LOG_NAMESPACE, LOG_CLASS, "ReadProxySettings");
    // An unusable port fails the connect with the number-conversion error.
    DSConnectionSettingProperties properties;
    // Without this flag the reads below would not be asked to raise on a value they cannot
    // convert.
    properties.m_throwOnInvalidValue = true;

    // The connection's keys.
    Variant hostValue;
    // An empty ProxyHost counts as not given, so the driver-wide keys still get their turn.
    if (DSConnectionUtils::ReadSetting(orvex_wstring(L"ProxyHost"), in_settings, hostValue, in_logger, false, properties) &&
        hostValue.GetWStringValue().GetLength() > 0)
    {
        // The setting may be a whole URI; what goes on from here is its host part, which is also
        // what the log line shows.
        const std::string host = Uri::ParseUri(hostValue.GetStringValue()).GetAuthority().GetHost();
        m_uri.SetScheme(Uri::HTTP);
        m_uri.ParseScheme(host, 0);
        Uri::Authority authority;
        authority.ParseAuthority(host, 0);
        // A port has 16 bits: a larger number fails here, not at the first request.
        std::uint16_t port = 0;
        DSConnectionUtils::ReadUInt16Setting(orvex_wstring(L"ProxyPort"), in_settings, port, true, in_logger, properties);
        authority.SetPort(port);
        INFO_LOG(in_logger, LOG_NAMESPACE, LOG_CLASS, "ReadProxySettings", "Using proxy from connection properties to %s:%u",
            host.c_str(), static_cast<unsigned>(port));
        Variant uid;
        // The password keys are consulted for a non-empty user name, so a password given alone has
        // no effect.
        if (DSConnectionUtils::ReadSetting(orvex_wstring(L"ProxyUid"), in_settings, uid, in_logger, false, properties) &&
            uid.GetWStringValue().GetLength() > 0)
        {
            authority.SetUid(uid.GetStringValue());
            Variant pwd;
            DSConnectionUtils::ReadSetting(orvex_wstring(L"ProxyPwd"), in_settings, pwd, in_logger, false, properties);
            if (pwd.GetWStringValue().GetLength() > 0)
            {
                authority.SetPwd(pwd.GetStringValue());
            }
            else if (in_codec)
            {
                // The plain password wins. The encrypted one is decrypted when the plain text is
                // empty and a codec is at hand.
                Variant encrypted;
                DSConnectionUtils::ReadSetting(
                    orvex_wstring(L"ProxyPwd_Enc"), in_settings, encrypted, in_logger, false, properties);
                authority.SetPwd(in_codec->Decrypt(encrypted.GetStringValue()));
            }
        }
        // The authority is handed over last, once port and credentials have been put into it.
        m_uri.SetAuthority(authority);
    }

    // The driver-wide keys.
    if (m_uri.GetAuthority().GetHost().empty())
    {
        // Reached when the connection's keys gave no host. Host, port and credentials then come
        // from the driver-wide properties together; nothing is mixed in from the connection's
        // ProxyUid or ProxyPwd.
        const std::string host = in_driverProperties.at(DRIVER_PROXY_HOST).GetValue().GetStringValue();
        if (!host.empty())
        {
            const std::uint32_t port = in_driverProperties.at(DRIVER_PROXY_PORT).GetValue().GetUInt32Value();
            m_uri.SetScheme(Uri::HTTP);
            m_uri.ParseScheme(host, 0);
            Uri::Authority authority;
            authority.ParseAuthority(host, 0);
            authority.SetPort(port);
            INFO_LOG(in_logger, LOG_NAMESPACE, LOG_CLASS, "ReadProxySettings", "Using proxy from driver-wide settings to %s:%u",
                host.c_str(), port);
            const std::string uid = in_driverProperties.at(DRIVER_PROXY_UID).GetValue().GetStringValue();
            if (!uid.empty())
            {
                authority.SetUid(uid);
                authority.SetPwd(in_driverProperties.at(DRIVER_PROXY_PWD).GetValue().GetStringValue());
            }
            m_uri.SetAuthority(authority);
        }
    }

    // The environment.
    if (m_uri.GetAuthority().GetHost().empty())
    {
        const std::unique_ptr<std::string> environment = VUtilities::GetEnvVariable("HTTP_PROXY");
        if (environment && !environment->empty())
        {
            const Uri parsed = Uri::ParseUri(*environment);
            // The two earlier sources start from the HTTP scheme, whereas the variable brings a
            // scheme of its own, so it is checked here before the URI is accepted. An unsupported
            // one fails the connect instead of being skipped.
            if (!Proxy::IsSupportedProxyScheme(parsed.GetScheme()))
            {
                ORVEX_THROW(Uri::UnsupportedSchemeError(Uri::GetSchemeName(parsed.GetScheme()).c_str()));
            }
            m_uri = parsed;
        }
    }
}

std::shared_ptr<Proxy> ProxyBuilder::BuildProxy() const
{
    if (m_uri.GetAuthority().GetHost().empty())
    {
        return std::shared_ptr<Proxy>();
    }
    // Each call makes a new object from the stored URI; the caller shares its ownership.
    return std::make_shared<Proxy>(m_uri);
}

} // namespace Vantu
} // namespace Orvex
