#include "DriverSupport/HTTP/HTTPHeaders.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"
#include "Support/StringHelpers.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DriverSupport {

namespace {

const char* const WHITE_SPACE = " \v\n\t\r\f";

std::string TrimWhiteSpace(const std::string& in_text)
{
    const std::string::size_type first = in_text.find_first_not_of(WHITE_SPACE);
    if (std::string::npos == first)
    {
        return std::string();
    }
    const std::string::size_type last = in_text.find_last_not_of(WHITE_SPACE);
    return in_text.substr(first, last - first + 1);
}

std::string TrimAsWide(const std::string& in_text)
{
    Support::orvex_wstring text;
    text.SetFromUTF8(in_text);
    text.Trim();
    return text.GetAsUTF8();
}

} // namespace

HTTPHeaders& HTTPHeaders::Add(const std::string& in_line)
{
    m_headers.push_back(in_line);
    return *this;
}

std::map<std::string, std::string> HTTPHeaders::GetHeadersMap() const
{
    std::map<std::string, std::string> headers;
    for (const std::string& line : m_headers)
    {
        const std::string::size_type colon = line.find(':');
        if (std::string::npos == colon)
        {
            continue;
        }
        const std::string name = TrimAsWide(line.substr(0, colon));
        const std::string value = TrimAsWide(line.substr(colon + 1));
        auto found = headers.find(name);
        if (headers.end() == found)
        {
            headers.emplace(name, value);
        }
        else if (found->second.empty())
        {
            found->second = value;
        }
        else if (!value.empty())
        {
            found->second += "; " + value;
        }
    }
    return headers;
}

HTTPHeaders& HTTPHeaders::Set(const std::string& in_line)
{
    std::vector<std::string> pieces;
    Support::Split(in_line, ':', pieces);
    if (2 != pieces.size())
    {
        // A credential's value stays out of the error text.
        const std::string name = pieces.empty() ? std::string() : TrimWhiteSpace(pieces[0]);
        const bool credential = Support::IsEqualCI(name, std::string("Authorization")) ||
            Support::IsEqualCI(name, std::string("Proxy-Authorization"));
        Support::orvex_wstring parameter;
        parameter.SetFromUTF8(credential ? name + ": ***" : in_line);
        ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, 110,
            Support::orvex_wstring("DSHTTPInvalidHeaderStringError"), std::vector<Support::orvex_wstring>{parameter}));
    }
    return Set(TrimWhiteSpace(pieces[0]), TrimWhiteSpace(pieces[1]));
}

HTTPHeaders& HTTPHeaders::Set(const std::string& in_name, const std::string& in_value)
{
    const std::string marker = in_name + ":";
    std::vector<std::string> kept;
    for (const std::string& line : m_headers)
    {
        if (std::string::npos == line.find(marker))
        {
            kept.push_back(line);
        }
    }
    m_headers.swap(kept);
    return Add(in_name + ": " + in_value);
}

} // namespace DriverSupport
} // namespace Orvex
