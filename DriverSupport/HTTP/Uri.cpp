#include "DriverSupport/HTTP/Uri.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"
#include "Support/StringHelpers.h"
#include "Support/orvex_wstring.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace Orvex {
namespace DriverSupport {

namespace {

const int DS_ERROR_COMPONENT = 110;

Support::orvex_wstring FromUtf8(const std::string& in_text)
{
    Support::orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

std::vector<std::string> SplitAll(const std::string& in_text, char in_separator)
{
    std::vector<std::string> pieces;
    Support::Split(in_text, in_separator, pieces);
    return pieces;
}

bool IsAtOrBeyondLast(const std::string& in_text, Uri::Position in_offset)
{
    return in_text.empty() || in_offset >= in_text.size() - 1;
}

Uri::Position FindFirst(const std::string& in_text, char in_char, std::string::size_type in_from)
{
    const std::string::size_type found = in_text.find(in_char, in_from);
    return (std::string::npos == found) ? Uri::npos : static_cast<Uri::Position>(found);
}

// The standard unsigned conversion limited to 32 bits.
std::uint32_t ToPort(const std::string& in_text)
{
    const unsigned long value = std::stoul(in_text);
    if (value > std::numeric_limits<std::uint32_t>::max())
    {
        throw std::out_of_range("stoul");
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::string Uri::HideUserInfo(const std::string& in_text)
{
    const std::string::size_type marker = in_text.find("//");
    const std::string::size_type begin = (std::string::npos == marker) ? 0 : marker + 2;
    const std::string::size_type end = std::min(in_text.find_first_of("/?#", begin), in_text.size());
    const std::string::size_type at = (end > begin) ? in_text.rfind('@', end - 1) : std::string::npos;
    if ((std::string::npos == at) || (at < begin))
    {
        return in_text;
    }
    return in_text.substr(0, begin) + "***" + in_text.substr(at);
}

std::string Uri::HideHostUserInfo(const std::string& in_text)
{
    const std::string::size_type marker = in_text.find("://");
    const std::string::size_type begin = (std::string::npos == marker) ? 0 : marker + 3;
    const std::string::size_type at = in_text.rfind('@');
    if ((std::string::npos == at) || (at < begin))
    {
        return in_text;
    }
    return in_text.substr(0, begin) + "***" + in_text.substr(at);
}

// Scheme names ------------------------------------------------------------------------------------

namespace internal {

const std::string SchemeNames::NONE("");
const std::string SchemeNames::HTTP("http");
const std::string SchemeNames::HTTPS("https");
const std::string SchemeNames::SOCKS5("socks5");

const std::map<Uri::Scheme, std::string> SchemeNames::s_schemeToNameMap = {
    {Uri::NONE, SchemeNames::NONE},
    {Uri::HTTP, SchemeNames::HTTP},
    {Uri::HTTPS, SchemeNames::HTTPS},
    {Uri::SOCKS5, SchemeNames::SOCKS5}};

const std::map<std::string, Uri::Scheme> SchemeNames::s_nameToSchemeMap = {
    {SchemeNames::NONE, Uri::NONE},
    {SchemeNames::HTTP, Uri::HTTP},
    {SchemeNames::HTTPS, Uri::HTTPS},
    {SchemeNames::SOCKS5, Uri::SOCKS5}};

} // namespace internal

const Uri::Position Uri::npos;

// Authority ---------------------------------------------------------------------------------------

Uri::Position Uri::Authority::ParseAuthority(const std::string& in_text, Position in_offset)
{
    std::string::size_type begin = 0;
    const std::string::size_type marker = in_text.find("//", in_offset);
    if (std::string::npos != marker)
    {
        begin = marker + 2;
    }
    std::string::size_type end = in_text.find('/', begin);
    if (std::string::npos == end)
    {
        end = in_text.find('?', begin);
    }
    if (std::string::npos == end)
    {
        end = in_text.find('#', begin);
    }
    if (std::string::npos == end)
    {
        end = in_text.size();
    }
    const std::string authority = in_text.substr(begin, end - begin);

    std::string hostAndPort = authority;
    if (std::string::npos != authority.find('@'))
    {
        const std::vector<std::string> pieces = SplitAll(authority, '@');
        if (2 != pieces.size())
        {
            ORVEX_THROW(ParseException(in_text, "Authority separator `@` specified, but too many authority strings."));
        }
        hostAndPort = pieces[1];
        if (!pieces[0].empty())
        {
            const std::vector<std::string> userInfo = SplitAll(pieces[0], ':');
            if (userInfo.empty() || userInfo[0].empty())
            {
                ORVEX_THROW(ParseException(in_text, "Userinfo separator `:` specified, but missing username."));
            }
            m_userInfo.m_uid = userInfo[0];
            if (userInfo.size() > 1 && !userInfo[1].empty())
            {
                m_userInfo.m_pwd = userInfo[1];
            }
        }
    }

    if (hostAndPort.empty())
    {
        ORVEX_THROW(ParseException(in_text, "Host cannot be empty."));
    }
    const std::vector<std::string> hostPieces = SplitAll(hostAndPort, ':');
    if (hostPieces.empty() || hostPieces[0].empty())
    {
        ORVEX_THROW(ParseException(in_text, "Host cannot be empty."));
    }
    m_host = hostPieces[0];
    if (2 == hostPieces.size() && !hostPieces[1].empty())
    {
        m_port = ToPort(hostPieces[1]);
    }
    return (end >= in_text.size()) ? npos : static_cast<Position>(end);
}

std::string Uri::Authority::ToString(bool in_includeCredentials) const
{
    if (m_host.empty())
    {
        return std::string();
    }
    std::string text("//");
    if (in_includeCredentials && !m_userInfo.m_uid.empty())
    {
        text += m_userInfo.m_uid;
        if (!m_userInfo.m_pwd.empty())
        {
            text += ":";
            text += m_userInfo.m_pwd;
        }
        text += "@";
    }
    text += m_host;
    if (0 != m_port)
    {
        text += ":";
        text += std::to_string(m_port);
    }
    return text;
}

// Query -------------------------------------------------------------------------------------------

void Uri::Query::Remove(const std::string& in_key, const std::string& in_value)
{
    QueryParams kept;
    for (const auto& pair : m_queryParams)
    {
        if (!(pair.first == in_key && pair.second == in_value))
        {
            kept.push_back(pair);
        }
    }
    m_queryParams.swap(kept);
}

void Uri::Query::RemoveAll(const std::string& in_key)
{
    QueryParams kept;
    for (const auto& pair : m_queryParams)
    {
        if (pair.first != in_key)
        {
            kept.push_back(pair);
        }
    }
    m_queryParams.swap(kept);
}

Uri::Position Uri::Query::ParseQuery(const std::string& in_text, Position in_offset)
{
    std::string::size_type question = in_offset;
    if (in_offset >= in_text.size() || '?' != in_text[in_offset])
    {
        question = in_text.find('?', static_cast<std::string::size_type>(in_offset) + 1);
        if (std::string::npos == question)
        {
            return npos;
        }
    }
    std::string::size_type end = in_text.find('#');
    if (std::string::npos == end || end < question)
    {
        end = in_text.size();
    }
    const std::string queryText = in_text.substr(question + 1, end - question - 1);
    for (const std::string& item : SplitAll(queryText, '&'))
    {
        // An empty item (two "&" in a row, or one at either end) has no key: it is skipped.
        if (item.empty())
        {
            continue;
        }
        const std::vector<std::string> pieces = SplitAll(item, '=');
        if (pieces.empty() || pieces[0].empty())
        {
            ORVEX_THROW(ParseException(in_text, "Query parameters must have at least a key."));
        }
        if (2 == pieces.size())
        {
            AddParam(pieces[0], pieces[1]);
        }
        else
        {
            AddParam(pieces[0], std::string());
        }
    }
    return (end >= in_text.size()) ? npos : static_cast<Position>(end);
}

std::string Uri::Query::ToString() const
{
    if (m_queryParams.empty())
    {
        return std::string();
    }
    std::string text("?");
    bool first = true;
    for (const auto& pair : m_queryParams)
    {
        if (!first)
        {
            text += "&";
        }
        first = false;
        text += pair.first;
        if (!pair.second.empty())
        {
            text += "=";
            text += pair.second;
        }
    }
    return text;
}

// Exceptions --------------------------------------------------------------------------------------

const char* const Uri::ParseException::s_cannotCopyUriMsg = "{Unable to copy the URI.}";
const char* const Uri::ParseException::s_cannotCopyReasonMsg = "{Unable to copy the error reason.}";
const char* const Uri::UnsupportedSchemeError::s_cannotCopySchemeMsg = "{Unable to copy scheme.}";

Uri::ParseException::ParseException(const std::string& in_uri, const std::string& in_reason) :
    m_uri(HideUserInfo(in_uri)), m_reason(in_reason)
{
}

Uri::ParseException::ParseException(const ParseException& in_other) noexcept :
    AbstractTranslatableException<std::runtime_error>()
{
    try
    {
        m_uri = in_other.m_uri;
    }
    catch (...)
    {
        try
        {
            if (m_uri.empty())
            {
                m_uri = s_cannotCopyUriMsg;
            }
        }
        catch (...)
        {
        }
    }
    try
    {
        m_reason = in_other.m_reason;
    }
    catch (...)
    {
        try
        {
            if (m_reason.empty() && !in_other.m_reason.empty())
            {
                m_reason = s_cannotCopyReasonMsg;
            }
        }
        catch (...)
        {
        }
    }
}

Uri::ParseException::ParseException(ParseException&& io_other) noexcept :
    m_uri(std::move(io_other.m_uri)), m_reason(std::move(io_other.m_reason))
{
    io_other.m_uri.clear();
    io_other.m_reason.clear();
}

void Uri::ParseException::ThrowAsErrorException() const
{
    std::vector<Support::orvex_wstring> parameters;
    parameters.push_back(FromUtf8(m_uri));
    if (m_reason.empty())
    {
        ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, DS_ERROR_COMPONENT,
            Support::orvex_wstring("UriParseExceptionErr"), parameters));
    }
    parameters.push_back(FromUtf8(m_reason));
    ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, DS_ERROR_COMPONENT,
        Support::orvex_wstring("UriParseExceptionErrWithReason"), parameters));
}

std::string Uri::ParseException::GetErrorMessage() const
{
    std::string message = "Invalid URI: " + m_uri + ".";
    if (!m_reason.empty())
    {
        message += " Reason: " + m_reason + ".";
    }
    return message;
}

Uri::UnsupportedSchemeError::UnsupportedSchemeError(const char* in_scheme) : m_scheme(in_scheme ? in_scheme : "")
{
}

Uri::UnsupportedSchemeError::UnsupportedSchemeError(const UnsupportedSchemeError& in_other) noexcept :
    AbstractTranslatableException<std::runtime_error>()
{
    try
    {
        m_scheme = in_other.m_scheme;
    }
    catch (...)
    {
        try
        {
            m_scheme = s_cannotCopySchemeMsg;
        }
        catch (...)
        {
        }
    }
}

Uri::UnsupportedSchemeError::UnsupportedSchemeError(UnsupportedSchemeError&& io_other) noexcept :
    m_scheme(std::move(io_other.m_scheme))
{
    io_other.m_scheme.clear();
}

void Uri::UnsupportedSchemeError::ThrowAsErrorException() const
{
    std::vector<Support::orvex_wstring> parameters;
    parameters.push_back(FromUtf8(m_scheme));
    ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, DS_ERROR_COMPONENT,
        Support::orvex_wstring("UnsupportedUriSchemeErr"), parameters));
}

std::string Uri::UnsupportedSchemeError::GetErrorMessage() const
{
    return "Unsupported scheme: " + m_scheme;
}

// Uri ---------------------------------------------------------------------------------------------

void Uri::SetScheme(const std::string& in_scheme)
{
    const std::string name = in_scheme.substr(0, in_scheme.find(':'));
    const auto found = internal::SchemeNames::s_nameToSchemeMap.find(name);
    if (internal::SchemeNames::s_nameToSchemeMap.end() == found)
    {
        ORVEX_THROW(UnsupportedSchemeError(in_scheme.c_str()));
    }
    m_scheme = found->second;
}

void Uri::SetPath(const std::string& in_path)
{
    m_path = in_path;
    NormalisePath(m_path);
}

void Uri::SetFragment(const std::string& in_fragment)
{
    m_fragment = in_fragment;
    NormaliseFragment(m_fragment);
}

std::string Uri::ToString(bool in_includeCredentials) const
{
    std::string text;
    if (NONE != m_scheme)
    {
        text += GetSchemeName(m_scheme);
        text += ":";
    }
    if (!m_authority.GetHost().empty())
    {
        text += m_authority.ToString(in_includeCredentials);
    }
    text += m_path;
    if (!m_query.IsEmpty())
    {
        text += m_query.ToString();
    }
    text += m_fragment;
    return text;
}

std::string Uri::PercentEncode(const std::string& in_text)
{
    static const char* const HEX = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : in_text)
    {
        const bool unreserved = ((c >= 'A') && (c <= 'Z')) || ((c >= 'a') && (c <= 'z')) || ((c >= '0') && (c <= '9')) ||
                                ('-' == c) || ('.' == c) || ('_' == c) || ('~' == c);
        if (unreserved)
        {
            out.push_back(static_cast<char>(c));
        }
        else
        {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0x0F]);
        }
    }
    return out;
}

const std::string& Uri::GetSchemeName(Scheme in_scheme)
{
    return internal::SchemeNames::s_schemeToNameMap.at(in_scheme);
}

Uri Uri::ParseUri(const std::string& in_text)
{
    Uri uri;
    if (in_text.empty())
    {
        return uri;
    }
    std::string work(in_text);
    const bool hasScheme = !IsAtOrBeyondLast(work, 0) && std::string::npos != work.find(':');
    Position position = uri.ParseScheme(work, 0);
    if (!hasScheme)
    {
        if (std::isalnum(static_cast<unsigned char>(in_text[0])))
        {
            work.insert(0, "//");
        }
        position = 0;
    }
    while (npos != position && position < work.size())
    {
        const char current = work[position];
        if ('/' == current && 0 == work.compare(position, 2, "//"))
        {
            position = uri.ParseAuthority(work, position);
        }
        else if ('/' == current)
        {
            position = uri.ParsePath(work, position);
        }
        else if ('?' == current)
        {
            position = uri.ParseQueryParameters(work, position);
        }
        else if ('#' == current)
        {
            position = uri.ParseFragment(work, position);
        }
        else
        {
            ORVEX_THROW(ParseException(work, std::string("Invalid character when parsing: ") + current));
        }
    }
    return uri;
}

Uri::Position Uri::ParseScheme(const std::string& in_text, Position in_offset)
{
    if (IsAtOrBeyondLast(in_text, in_offset))
    {
        return npos;
    }
    const Position colon = FindFirst(in_text, ':', in_offset);
    if (npos == colon)
    {
        return npos;
    }
    SetScheme(in_text.substr(in_offset, colon - in_offset));
    return (colon + 1 >= in_text.size()) ? npos : colon + 1;
}

Uri::Position Uri::ParseAuthority(const std::string& in_text, Position in_offset)
{
    if (IsAtOrBeyondLast(in_text, in_offset))
    {
        return npos;
    }
    Authority authority;
    const Position end = authority.ParseAuthority(in_text, in_offset);
    SetAuthority(authority);
    return end;
}

Uri::Position Uri::ParsePath(const std::string& in_text, Position in_offset)
{
    if (IsAtOrBeyondLast(in_text, in_offset))
    {
        SetPath(std::string());
        return npos;
    }
    Position start = ('/' == in_text[in_offset]) ? in_offset : FindFirst(in_text, '/', in_offset + 1);
    if (npos == start)
    {
        SetPath(std::string());
        return npos;
    }
    if (0 == in_text.compare(in_offset, 2, "//"))
    {
        start = FindFirst(in_text, '/', in_offset + 2);
        if (npos == start)
        {
            SetPath(std::string());
            Position next = FindFirst(in_text, '?', 0);
            return (npos != next) ? next : FindFirst(in_text, '#', 0);
        }
    }
    std::string::size_type end = in_text.find('?');
    if (std::string::npos == end)
    {
        end = in_text.find('#');
    }
    if (std::string::npos == end || end < start)
    {
        end = in_text.size();
    }
    SetPath(in_text.substr(start, end - start));
    return (end >= in_text.size()) ? npos : static_cast<Position>(end);
}

Uri::Position Uri::ParseQueryParameters(const std::string& in_text, Position in_offset)
{
    if (IsAtOrBeyondLast(in_text, in_offset))
    {
        SetQuery(Query());
        return npos;
    }
    Query query;
    const Position end = query.ParseQuery(in_text, in_offset);
    SetQuery(query);
    return end;
}

Uri::Position Uri::ParseFragment(const std::string& in_text, Position in_offset)
{
    const std::string::size_type hash =
        IsAtOrBeyondLast(in_text, in_offset) ? std::string::npos : in_text.find('#', in_offset);
    SetFragment((std::string::npos == hash) ? std::string() : in_text.substr(hash));
    return npos;
}

void Uri::NormaliseUriSegmentWithSeparator(std::string& io_segment, char in_separator)
{
    if (!io_segment.empty() && in_separator != io_segment[0])
    {
        io_segment.insert(io_segment.begin(), in_separator);
    }
}

void Uri::NormalisePath(std::string& io_segment)
{
    NormaliseUriSegmentWithSeparator(io_segment, '/');
    if (io_segment.empty())
    {
        io_segment = "/";
    }
}

void Uri::NormaliseFragment(std::string& io_segment)
{
    NormaliseUriSegmentWithSeparator(io_segment, '#');
}

bool operator==(const Uri::Authority& in_a, const Uri::Authority& in_b)
{
    return in_a.GetHost() == in_b.GetHost() && in_a.GetPort() == in_b.GetPort() &&
           in_a.GetUserInfo().m_uid == in_b.GetUserInfo().m_uid &&
           in_a.GetUserInfo().m_pwd == in_b.GetUserInfo().m_pwd;
}

bool operator!=(const Uri::Authority& in_a, const Uri::Authority& in_b)
{
    return !(in_a == in_b);
}

bool operator==(const Uri& in_a, const Uri& in_b)
{
    return in_a.GetScheme() == in_b.GetScheme() && in_a.GetPath() == in_b.GetPath() &&
           in_a.GetQuery().GetQueryParams() == in_b.GetQuery().GetQueryParams() &&
           in_a.GetAuthority() == in_b.GetAuthority();
}

} // namespace DriverSupport
} // namespace Orvex
