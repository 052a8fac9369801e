#pragma once

// The HTTP proxy through which the driver reaches the network: a URI holding scheme, host, port,
// user name and password, an authentication type, an ignore list and Kerberos parameters (the
// last two are carried only).

#include "DriverSupport/Core/DSUidPwdSettings.h"
#include "DSI/DSIConnSettingMaps.h"
#include "DriverSupport/HTTP/Uri.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}

namespace DriverSupport {

struct ProxySchemeStrings
{
    static const std::string HTTP;
    static const std::string HTTPS;
    static const std::string SOCKS5;
};

class Proxy
{
public:
    enum AuthType : std::int32_t
    {
        NONE = 0,
        UIDPWD = 1,
        KERBEROS = 2
    };

    // Scheme HTTP, nothing else set.
    Proxy();

    // The host text may name a scheme in front ("http://"), user info and a port; a port argument
    // always wins over a port in the text, 0 meaning none.
    Proxy(const std::string& in_host, std::uint32_t in_port);
    Proxy(const std::string& in_host, std::uint32_t in_port, const std::string& in_uid, const std::string& in_pwd);
    Proxy(const std::string& in_host, std::uint32_t in_port, const DSUidPwdSettings& in_userInfo);
    explicit Proxy(const Uri& in_uri);
    // The scheme must be supported for a proxy (HTTP, HTTPS), else UnsupportedSchemeError.
    Proxy(Uri::Scheme in_scheme, const std::string& in_host, std::uint32_t in_port);
    Proxy(Uri::Scheme in_scheme, const std::string& in_host, std::uint32_t in_port, const std::string& in_uid,
          const std::string& in_pwd);
    Proxy(Uri::Scheme in_scheme, const std::string& in_host, std::uint32_t in_port,
          const DSUidPwdSettings& in_userInfo);
    Proxy(const std::string& in_scheme, const std::string& in_host, std::uint32_t in_port);
    Proxy(const std::string& in_scheme, const std::string& in_host, std::uint32_t in_port,
          const std::string& in_uid, const std::string& in_pwd);
    Proxy(const std::string& in_scheme, const std::string& in_host, std::uint32_t in_port,
          const DSUidPwdSettings& in_userInfo);

    AuthType GetAuthType() const { return m_authType; }
    Uri::Scheme GetScheme() const { return m_uri.GetScheme(); }
    const std::string& GetHost() const { return m_uri.GetAuthority().GetHost(); }
    std::uint32_t GetPort() const { return m_uri.GetAuthority().GetPort(); }
    const std::string& GetUid() const { return m_uri.GetAuthority().GetUserInfo().m_uid; }
    const std::string& GetPwd() const { return m_uri.GetAuthority().GetUserInfo().m_pwd; }
    const std::string& GetIgnoreList() const { return m_ignoreList; }
    const std::string& GetKrbHostFQDN() const { return m_krbHostFQDN; }
    const std::string& GetKrbRealm() const { return m_krbRealm; }
    const std::string& GetKrbServiceName() const { return m_krbServiceName; }
    const Uri& GetUri() const { return m_uri; }
    std::string GetSchemeString() const;

    // The URI's text; credentials, percent-encoded, only when asked for and the type is UIDPWD.
    std::string PrettyPrint(bool in_includeCredentials) const;

    Proxy& SetScheme(Uri::Scheme in_scheme);
    // A text not in s_schemeStringsToEnumsMap leaves the proxy unchanged.
    Proxy& SetScheme(const std::string& in_scheme);
    Proxy& SetHost(const std::string& in_host);
    Proxy& SetPort(std::uint32_t in_port);
    Proxy& SetPwd(const std::string& in_pwd);
    // These two set the type from the user name (UIDPWD or NONE).
    Proxy& SetUid(const std::string& in_uid);
    Proxy& SetUserInfo(const DSUidPwdSettings& in_userInfo);
    Proxy& SetAuthType(AuthType in_authType);
    Proxy& SetIgnoreList(const std::string& in_ignoreList);
    Proxy& SetKrbHostFQDN(const std::string& in_fqdn);
    Proxy& SetKrbRealm(const std::string& in_realm);
    Proxy& SetKrbServiceName(const std::string& in_serviceName);

    static bool IsSupportedProxyScheme(Uri::Scheme in_scheme);
    static bool IsSupportedProxyScheme(const std::string& in_scheme);

    // From "HTTP_PROXY"; null when it is unset or empty.
    static std::shared_ptr<Proxy> GetProxyFromEnvironment();
    static std::shared_ptr<Proxy> GetDefaultSystemProxy();

    // From the connection settings with the default keys and the legacy credential aliases.
    static std::shared_ptr<Proxy> ReadProxyConnectionSettings(const DSI::DSIConnSettingRequestMap& in_settings,
                                                              Support::ILogger* in_logger);

    static const std::set<Uri::Scheme> s_supportedSchemes;
    static const std::map<Uri::Scheme, std::string> s_schemeEnumToStringsMap;
    static const std::map<std::string, Uri::Scheme> s_schemeStringsToEnumsMap;

private:
    // Host, port and user info from the text (its scheme too when asked), then the type.
    void SetFromHostText(const std::string& in_host, std::uint32_t in_port, bool in_parseScheme);
    // Changes a copy of the authority and stores it back in the URI.
    template <class Change>
    void ChangeAuthority(Change in_change);
    void SetSupportedScheme(Uri::Scheme in_scheme);
    void SetSupportedScheme(const std::string& in_scheme);
    void SetAuthTypeFromUid();

    Uri m_uri;
    std::string m_ignoreList;
    std::string m_krbServiceName;
    std::string m_krbRealm;
    std::string m_krbHostFQDN;
    AuthType m_authType;
};

// The authentication types and the URIs; the ignore list and the Kerberos fields take no part.
bool operator==(const Proxy& in_a, const Proxy& in_b);
bool operator!=(const Proxy& in_a, const Proxy& in_b);

} // namespace DriverSupport
} // namespace Orvex
