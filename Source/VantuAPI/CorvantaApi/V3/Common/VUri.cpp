#include "VUri.h"

#include "Support/StringHelpers.h"
#include "Source/Utils/ICodec.h"

#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const HTTP_SCHEME = "http://";
const char* const HTTPS_SCHEME = "https://";
} // namespace

VUri::VUri(std::shared_ptr<ICodec> in_codec) : m_codec(std::move(in_codec)) {}

VUri VUri::ParseUri(const std::string& in_text, std::shared_ptr<ICodec> in_codec)
{
    VUri uri(std::move(in_codec));
    if (in_text.empty())
    {
        return uri;
    }
    std::string rest;
    if (0 == in_text.compare(0, 7, HTTP_SCHEME))
    {
        uri.m_scheme = HTTP_SCHEME;
        rest = in_text.substr(7);
    }
    else if (0 == in_text.compare(0, 8, HTTPS_SCHEME))
    {
        uri.m_scheme = HTTPS_SCHEME;
        rest = in_text.substr(8);
    }
    else
    {
        rest = in_text;
    }

    const std::string::size_type at = rest.find('@');
    if (std::string::npos != at)
    {
        const std::vector<std::string> userInfo = Support::SplitAll(rest.substr(0, at), ':');
        uri.m_uid = userInfo[0];
        if (userInfo.size() >= 2)
        {
            uri.SetPwd(userInfo[1]);
        }
        rest = rest.substr(at);
    }

    std::string hostAndPort;
    const std::string::size_type slash = rest.find('/');
    if (std::string::npos != slash)
    {
        hostAndPort = rest.substr(0, slash);
        const std::string pathAndQuery = rest.substr(slash);
        const std::string::size_type question = pathAndQuery.find('?');
        if (std::string::npos != question)
        {
            uri.m_path = pathAndQuery.substr(0, question);
            uri.ClearQueryParams();
            uri.ParseQueryParameters(pathAndQuery.substr(question + 1));
        }
        else
        {
            uri.m_path = pathAndQuery;
        }
    }
    else
    {
        hostAndPort = rest;
    }

    if (!hostAndPort.empty())
    {
        if ('@' == hostAndPort.front())
        {
            hostAndPort.erase(0, 1);
        }
        const std::vector<std::string> pieces = Support::SplitAll(hostAndPort, ':');
        uri.m_host = pieces[0];
        if (pieces.size() >= 2)
        {
            uri.m_port = pieces[1];
        }
    }
    return uri;
}

std::string VUri::GetPwd() const
{
    return m_codec ? m_codec->Decrypt(m_pwd) : m_pwd;
}

VUri& VUri::SetHost(const std::string& in_host)
{
    m_host = in_host;
    return *this;
}

VUri& VUri::SetPath(const std::string& in_path)
{
    m_path = in_path;
    return *this;
}

VUri& VUri::SetPort(const std::string& in_port)
{
    m_port = in_port;
    return *this;
}

VUri& VUri::SetScheme(const std::string& in_scheme)
{
    m_scheme = in_scheme;
    return *this;
}

VUri& VUri::SetUid(const std::string& in_uid)
{
    m_uid = in_uid;
    return *this;
}

VUri& VUri::SetPwd(const std::string& in_pwd)
{
    m_pwd = m_codec ? m_codec->Encrypt(in_pwd) : in_pwd;
    return *this;
}

void VUri::AddQueryParam(const std::string& in_name, const std::string& in_value)
{
    m_queryParams.emplace(in_name, in_value);
}

void VUri::ClearQueryParams()
{
    m_queryParams.clear();
}

void VUri::ParseQueryParameters(const std::string& in_query)
{
    for (const std::string& piece : Support::SplitAll(in_query, '&'))
    {
        if (piece.empty())
        {
            continue;
        }
        const std::string::size_type equals = piece.find('=');
        if (std::string::npos == equals)
        {
            AddQueryParam(piece, std::string());
        }
        else
        {
            AddQueryParam(piece.substr(0, equals), piece.substr(equals + 1));
        }
    }
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
