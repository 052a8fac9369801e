// An http or https URL split by plain text searches into scheme, user name, password, host, port,
// path and query parameters; the password is held in a codec's protected form.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
class ICodec;
namespace CorvantaApi {
namespace V3 {

class VUri
{
public:
    typedef std::multimap<std::string, std::string> QueryParams;

    explicit VUri(std::shared_ptr<ICodec> in_codec);

    static VUri ParseUri(const std::string& in_text, std::shared_ptr<ICodec> in_codec);

    const std::string& GetHost() const { return m_host; }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetPort() const { return m_port; }
    const std::string& GetScheme() const { return m_scheme; }
    const std::string& GetUid() const { return m_uid; }
    const QueryParams& GetQueryParams() const { return m_queryParams; }

    // The password as given to SetPwd.
    std::string GetPwd() const;

    // The stored form (protected when a codec is held).
    const std::string& GetStoredPwd() const { return m_pwd; }

    VUri& SetHost(const std::string& in_host);
    VUri& SetPath(const std::string& in_path);
    VUri& SetPort(const std::string& in_port);
    VUri& SetScheme(const std::string& in_scheme);
    VUri& SetUid(const std::string& in_uid);
    VUri& SetPwd(const std::string& in_pwd);

    void AddQueryParam(const std::string& in_name, const std::string& in_value);
    void ClearQueryParams();

    // Pieces split at "&" (empty ones skipped), each at its first "="; nothing is decoded.
    void ParseQueryParameters(const std::string& in_query);

private:
    std::shared_ptr<ICodec> m_codec;
    QueryParams m_queryParams;
    std::string m_host;
    std::string m_path;
    std::string m_port;
    std::string m_scheme;
    std::string m_uid;
    std::string m_pwd;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
