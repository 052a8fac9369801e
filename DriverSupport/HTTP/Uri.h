#pragma once

// A URI held in parts: scheme, authority (host, port, user name and password), path, ordered query
// pairs and fragment. Parsed with a small grammar of its own (no percent-decoding, no bracketed
// IPv6 hosts), rendered with or without the credentials, and compared.

#include "DriverSupport/Core/AbstractTranslatableException.h"
#include "DriverSupport/Core/DSUidPwdSettings.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Orvex {
namespace DriverSupport {

class Uri
{
public:
    enum Scheme : std::int32_t
    {
        NONE = 0,
        HTTP = 1,
        HTTPS = 2,
        SOCKS5 = 3
    };

    // Text positions; npos means that no further part follows.
    typedef std::uint32_t Position;
    static const Position npos = static_cast<Position>(-1);

    class Authority
    {
    public:
        Authority() : m_port(0) {}
        explicit Authority(const std::string& in_host) : m_host(in_host), m_port(0) {}
        Authority(const std::string& in_host, std::uint32_t in_port) : m_host(in_host), m_port(in_port) {}
        Authority(const std::string& in_host, const DSUidPwdSettings& in_userInfo) :
            m_host(in_host), m_port(0), m_userInfo(in_userInfo)
        {
        }
        Authority(const std::string& in_host, std::uint32_t in_port, const DSUidPwdSettings& in_userInfo) :
            m_host(in_host), m_port(in_port), m_userInfo(in_userInfo)
        {
        }

        const std::string& GetHost() const { return m_host; }
        std::uint32_t GetPort() const { return m_port; }
        const DSUidPwdSettings& GetUserInfo() const { return m_userInfo; }

        void SetHost(const std::string& in_host) { m_host = in_host; }
        void SetPort(std::uint32_t in_port) { m_port = in_port; }
        void SetUserInfo(const DSUidPwdSettings& in_userInfo) { m_userInfo = in_userInfo; }
        void SetUid(const std::string& in_uid) { m_userInfo.m_uid = in_uid; }
        void SetPwd(const std::string& in_pwd) { m_userInfo.m_pwd = in_pwd; }

        // Fills this authority from the text; returns where the authority ended (npos: at the end).
        Position ParseAuthority(const std::string& in_text, Position in_offset);

        std::string ToString(bool in_includeCredentials) const;

    private:
        std::string m_host;
        // 0 means no port.
        std::uint32_t m_port;
        DSUidPwdSettings m_userInfo;
    };

    class Query
    {
    public:
        typedef std::vector<std::pair<std::string, std::string> > QueryParams;

        Query() {}
        explicit Query(QueryParams in_params) : m_queryParams(std::move(in_params)) {}

        void AddParam(const std::string& in_key, const std::string& in_value)
        {
            m_queryParams.emplace_back(in_key, in_value);
        }
        const QueryParams& GetQueryParams() const { return m_queryParams; }
        bool IsEmpty() const { return m_queryParams.empty(); }
        void Clear() { m_queryParams.clear(); }

        // Every pair with this key and value.
        void Remove(const std::string& in_key, const std::string& in_value);
        // Every pair with this key.
        void RemoveAll(const std::string& in_key);

        // Appends the pairs of the query found in the text; returns where the query ended.
        Position ParseQuery(const std::string& in_text, Position in_offset);

        std::string ToString() const;

    private:
        QueryParams m_queryParams;
    };

    // The text with the user information of its authority (up to the authority's last '@') shown
    // as three asterisks; a text without a scheme is taken as an authority first.
    static std::string HideUserInfo(const std::string& in_text);

    // A host setting's value (an optional scheme, then user information up to the value's last '@'
    // and the host) with its user information shown as three asterisks.
    static std::string HideHostUserInfo(const std::string& in_text);

    // A malformed URI text.
    class ParseException : public AbstractTranslatableException<std::runtime_error>
    {
    public:
        // The URI is kept with the user information of its authority hidden.
        ParseException(const std::string& in_uri, const std::string& in_reason);
        ParseException(const ParseException& in_other) noexcept;
        ParseException(ParseException&& io_other) noexcept;
        virtual ~ParseException() {}

        const std::string& GetUri() const { return m_uri; }
        const std::string& GetReason() const { return m_reason; }

        [[noreturn]] void ThrowAsErrorException() const override;
        std::string GetErrorMessage() const override;

        static const char* const s_cannotCopyUriMsg;
        static const char* const s_cannotCopyReasonMsg;

    private:
        std::string m_uri;
        std::string m_reason;
    };

    // A scheme name outside the known ones.
    class UnsupportedSchemeError : public AbstractTranslatableException<std::runtime_error>
    {
    public:
        explicit UnsupportedSchemeError(const char* in_scheme);
        UnsupportedSchemeError(const UnsupportedSchemeError& in_other) noexcept;
        UnsupportedSchemeError(UnsupportedSchemeError&& io_other) noexcept;
        virtual ~UnsupportedSchemeError() {}

        const std::string& GetScheme() const { return m_scheme; }

        [[noreturn]] void ThrowAsErrorException() const override;
        std::string GetErrorMessage() const override;

        static const char* const s_cannotCopySchemeMsg;

    private:
        std::string m_scheme;
    };

    // Scheme HTTPS, everything else empty.
    Uri() : m_scheme(HTTPS) {}

    Scheme GetScheme() const { return m_scheme; }
    const Authority& GetAuthority() const { return m_authority; }
    const std::string& GetPath() const { return m_path; }
    const Query& GetQuery() const { return m_query; }
    const std::string& GetFragment() const { return m_fragment; }

    void SetScheme(Scheme in_scheme) { m_scheme = in_scheme; }
    // The part before the first ":" is looked up exactly; a miss raises UnsupportedSchemeError.
    void SetScheme(const std::string& in_scheme);
    void SetAuthority(const Authority& in_authority) { m_authority = in_authority; }
    // Never empty afterwards, always beginning with "/".
    void SetPath(const std::string& in_path);
    void SetQuery(const Query& in_query) { m_query = in_query; }
    void AddQueryParam(const std::string& in_key, const std::string& in_value) { m_query.AddParam(in_key, in_value); }
    void ClearQueryParams() { m_query.Clear(); }
    // Empty or beginning with "#" afterwards.
    void SetFragment(const std::string& in_fragment);

    std::string ToString(bool in_includeCredentials) const;

    // The text name; a value outside the enumeration raises std::out_of_range.
    static const std::string& GetSchemeName(Scheme in_scheme);

    static Uri ParseUri(const std::string& in_text);

    // Every byte but the unreserved characters (letters, digits, "-", ".", "_", "~") as "%XX".
    static std::string PercentEncode(const std::string& in_text);

    // Part parsers: each returns the position where the next part begins, or npos.
    Position ParseScheme(const std::string& in_text, Position in_offset);
    Position ParseAuthority(const std::string& in_text, Position in_offset);
    Position ParsePath(const std::string& in_text, Position in_offset);
    Position ParseQueryParameters(const std::string& in_text, Position in_offset);
    Position ParseFragment(const std::string& in_text, Position in_offset);

    static void NormaliseUriSegmentWithSeparator(std::string& io_segment, char in_separator);
    static void NormalisePath(std::string& io_segment);
    static void NormaliseFragment(std::string& io_segment);

private:
    Scheme m_scheme;
    Authority m_authority;
    std::string m_path;
    Query m_query;
    std::string m_fragment;
};

bool operator==(const Uri::Authority& in_a, const Uri::Authority& in_b);
bool operator!=(const Uri::Authority& in_a, const Uri::Authority& in_b);
// The fragment takes no part.
bool operator==(const Uri& in_a, const Uri& in_b);

namespace internal {

struct SchemeNames
{
    static const std::string NONE;
    static const std::string HTTP;
    static const std::string HTTPS;
    static const std::string SOCKS5;
    static const std::map<Uri::Scheme, std::string> s_schemeToNameMap;
    static const std::map<std::string, Uri::Scheme> s_nameToSchemeMap;
};

} // namespace internal

} // namespace DriverSupport
} // namespace Orvex
