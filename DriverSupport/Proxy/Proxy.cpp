#include "DriverSupport/Proxy/Proxy.h"

#include "DriverSupport/Proxy/ConnectionStringProxyBuilder.h"

#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"

#include <cstdlib>

namespace Orvex {
namespace DriverSupport {

const std::string ProxySchemeStrings::HTTP("http");
const std::string ProxySchemeStrings::HTTPS("https");
const std::string ProxySchemeStrings::SOCKS5("socks5");

const std::set<Uri::Scheme> Proxy::s_supportedSchemes = {Uri::HTTP, Uri::HTTPS};

const std::map<Uri::Scheme, std::string> Proxy::s_schemeEnumToStringsMap = {
    {Uri::HTTP, ProxySchemeStrings::HTTP},
    {Uri::HTTPS, ProxySchemeStrings::HTTPS},
    {Uri::SOCKS5, ProxySchemeStrings::SOCKS5}};

const std::map<std::string, Uri::Scheme> Proxy::s_schemeStringsToEnumsMap = {
    {ProxySchemeStrings::HTTP, Uri::HTTP},
    {ProxySchemeStrings::HTTP + ":", Uri::HTTP},
    {ProxySchemeStrings::HTTP + "://", Uri::HTTP},
    {ProxySchemeStrings::HTTPS, Uri::HTTPS},
    {ProxySchemeStrings::HTTPS + ":", Uri::HTTPS},
    {ProxySchemeStrings::HTTPS + "://", Uri::HTTPS},
    {ProxySchemeStrings::SOCKS5, Uri::SOCKS5},
    {ProxySchemeStrings::SOCKS5 + ":", Uri::SOCKS5},
    {ProxySchemeStrings::SOCKS5 + "://", Uri::SOCKS5}};

Proxy::Proxy() : m_authType(NONE)
{
    m_uri.SetScheme(Uri::HTTP);
}

// The host-text forms: the scheme from the text, an argument or a scheme text; the forms with
// credentials then replace the user info that the text gave.
Proxy::Proxy(const std::string& in_host, std::uint32_t in_port) : Proxy()
{
    SetFromHostText(in_host, in_port, true);
}

Proxy::Proxy(const std::string& in_host, std::uint32_t in_port, const std::string& in_uid,
             const std::string& in_pwd) :
    Proxy(in_host, in_port, DSUidPwdSettings{in_uid, in_pwd})
{
}

Proxy::Proxy(const std::string& in_host, std::uint32_t in_port, const DSUidPwdSettings& in_userInfo) :
    Proxy(in_host, in_port)
{
    SetUserInfo(in_userInfo);
}

Proxy::Proxy(const Uri& in_uri) : m_uri(in_uri), m_authType(NONE)
{
    SetAuthTypeFromUid();
}

Proxy::Proxy(Uri::Scheme in_scheme, const std::string& in_host, std::uint32_t in_port) : Proxy()
{
    SetSupportedScheme(in_scheme);
    SetFromHostText(in_host, in_port, false);
}

Proxy::Proxy(Uri::Scheme in_scheme, const std::string& in_host, std::uint32_t in_port, const std::string& in_uid,
             const std::string& in_pwd) :
    Proxy(in_scheme, in_host, in_port, DSUidPwdSettings{in_uid, in_pwd})
{
}

Proxy::Proxy(Uri::Scheme in_scheme, const std::string& in_host, std::uint32_t in_port,
             const DSUidPwdSettings& in_userInfo) :
    Proxy(in_scheme, in_host, in_port)
{
    SetUserInfo(in_userInfo);
}

Proxy::Proxy(const std::string& in_scheme, const std::string& in_host, std::uint32_t in_port) : Proxy()
{
    SetSupportedScheme(in_scheme);
    SetFromHostText(in_host, in_port, false);
}

Proxy::Proxy(const std::string& in_scheme, const std::string& in_host, std::uint32_t in_port,
             const std::string& in_uid, const std::string& in_pwd) :
    Proxy(in_scheme, in_host, in_port, DSUidPwdSettings{in_uid, in_pwd})
{
}

Proxy::Proxy(const std::string& in_scheme, const std::string& in_host, std::uint32_t in_port,
             const DSUidPwdSettings& in_userInfo) :
    Proxy(in_scheme, in_host, in_port)
{
    SetUserInfo(in_userInfo);
}

void Proxy::SetFromHostText(const std::string& in_host, std::uint32_t in_port, bool in_parseScheme)
{
    if (in_parseScheme)
    {
        m_uri.ParseScheme(in_host, 0);
    }
    Uri::Authority authority;
    authority.ParseAuthority(in_host, 0);
    authority.SetPort(in_port);
    m_uri.SetAuthority(authority);
    SetAuthTypeFromUid();
}

void Proxy::SetSupportedScheme(Uri::Scheme in_scheme)
{
    if (!IsSupportedProxyScheme(in_scheme))
    {
        ORVEX_THROW(Uri::UnsupportedSchemeError(Uri::GetSchemeName(in_scheme).c_str()));
    }
    m_uri.SetScheme(in_scheme);
}

void Proxy::SetSupportedScheme(const std::string& in_scheme)
{
    if (!IsSupportedProxyScheme(in_scheme))
    {
        ORVEX_THROW(Uri::UnsupportedSchemeError(in_scheme.c_str()));
    }
    m_uri.SetScheme(in_scheme);
}

void Proxy::SetAuthTypeFromUid()
{
    m_authType = GetUid().empty() ? NONE : UIDPWD;
}

std::string Proxy::GetSchemeString() const
{
    return Uri::GetSchemeName(m_uri.GetScheme());
}

std::string Proxy::PrettyPrint(bool in_includeCredentials) const
{
    if (!in_includeCredentials || (UIDPWD != m_authType))
    {
        return m_uri.ToString(false);
    }
    // Percent-encoded, so that a ":", "@" or "/" in a user name or password stays in the user
    // information and cannot move the text's host.
    Uri uri(m_uri);
    Uri::Authority authority = uri.GetAuthority();
    authority.SetUserInfo(DSUidPwdSettings{Uri::PercentEncode(GetUid()), Uri::PercentEncode(GetPwd())});
    uri.SetAuthority(authority);
    return uri.ToString(true);
}

Proxy& Proxy::SetScheme(Uri::Scheme in_scheme)
{
    m_uri.SetScheme(in_scheme);
    return *this;
}

Proxy& Proxy::SetScheme(const std::string& in_scheme)
{
    const auto found = s_schemeStringsToEnumsMap.find(in_scheme);
    if (s_schemeStringsToEnumsMap.end() != found)
    {
        m_uri.SetScheme(found->second);
    }
    return *this;
}

template <class Change>
void Proxy::ChangeAuthority(Change in_change)
{
    Uri::Authority authority = m_uri.GetAuthority();
    in_change(authority);
    m_uri.SetAuthority(authority);
}

Proxy& Proxy::SetHost(const std::string& in_host)
{
    ChangeAuthority([&](Uri::Authority& io_authority) { io_authority.SetHost(in_host); });
    return *this;
}

Proxy& Proxy::SetPort(std::uint32_t in_port)
{
    ChangeAuthority([&](Uri::Authority& io_authority) { io_authority.SetPort(in_port); });
    return *this;
}

Proxy& Proxy::SetPwd(const std::string& in_pwd)
{
    ChangeAuthority([&](Uri::Authority& io_authority) { io_authority.SetPwd(in_pwd); });
    return *this;
}

Proxy& Proxy::SetUid(const std::string& in_uid)
{
    ChangeAuthority([&](Uri::Authority& io_authority) { io_authority.SetUid(in_uid); });
    SetAuthTypeFromUid();
    return *this;
}

Proxy& Proxy::SetUserInfo(const DSUidPwdSettings& in_userInfo)
{
    ChangeAuthority([&](Uri::Authority& io_authority) { io_authority.SetUserInfo(in_userInfo); });
    SetAuthTypeFromUid();
    return *this;
}

Proxy& Proxy::SetAuthType(AuthType in_authType)
{
    m_authType = in_authType;
    return *this;
}

Proxy& Proxy::SetIgnoreList(const std::string& in_ignoreList)
{
    m_ignoreList = in_ignoreList;
    return *this;
}

Proxy& Proxy::SetKrbHostFQDN(const std::string& in_fqdn)
{
    m_krbHostFQDN = in_fqdn;
    return *this;
}

Proxy& Proxy::SetKrbRealm(const std::string& in_realm)
{
    m_krbRealm = in_realm;
    return *this;
}

Proxy& Proxy::SetKrbServiceName(const std::string& in_serviceName)
{
    m_krbServiceName = in_serviceName;
    return *this;
}

bool Proxy::IsSupportedProxyScheme(Uri::Scheme in_scheme)
{
    return s_supportedSchemes.end() != s_supportedSchemes.find(in_scheme);
}

bool Proxy::IsSupportedProxyScheme(const std::string& in_scheme)
{
    const auto found = s_schemeStringsToEnumsMap.find(in_scheme);
    return s_schemeStringsToEnumsMap.end() != found && IsSupportedProxyScheme(found->second);
}

std::shared_ptr<Proxy> Proxy::GetProxyFromEnvironment()
{
    const char* value = std::getenv("HTTP_PROXY");
    if (!value || !*value)
    {
        return std::shared_ptr<Proxy>();
    }
    const Uri uri = Uri::ParseUri(value);
    if (!IsSupportedProxyScheme(uri.GetScheme()))
    {
        ORVEX_THROW(Uri::UnsupportedSchemeError(Uri::GetSchemeName(uri.GetScheme()).c_str()));
    }
    return std::make_shared<Proxy>(uri);
}

std::shared_ptr<Proxy> Proxy::GetDefaultSystemProxy()
{
    return GetProxyFromEnvironment();
}

std::shared_ptr<Proxy> Proxy::ReadProxyConnectionSettings(const DSI::DSIConnSettingRequestMap& in_settings,
                                                          Support::ILogger* in_logger)
{
    ENTRANCE_LOG(in_logger, "Orvex::DriverSupport", "Proxy", "ReadProxyConnectionSettings");
    DSConnectionSettingProperties aliases;
    aliases.m_aliasKeys[Support::orvex_wstring("ProxyUID")].push_back(Support::orvex_wstring("ProxyUsername"));
    aliases.m_aliasKeys[Support::orvex_wstring("ProxyPWD")].push_back(Support::orvex_wstring("ProxyPassword"));
    ConnectionStringProxyBuilder builder(
        in_logger, in_settings, ConnectionStringProxyBuilder::DEFAULT_PROXY_PROPERTIES, aliases);
    return std::shared_ptr<Proxy>(builder.Build());
}

bool operator==(const Proxy& in_a, const Proxy& in_b)
{
    return in_a.GetAuthType() == in_b.GetAuthType() && in_a.GetUri() == in_b.GetUri();
}

bool operator!=(const Proxy& in_a, const Proxy& in_b)
{
    return !(in_a == in_b);
}

} // namespace DriverSupport
} // namespace Orvex
