// The endpoint set of a connection: generated, explicit and private-service modes, the domain
// rule and the lenient URI parser.
#include "Source/VantuAPI/ServiceUris.h"
#include "Source/VantuAPI/UriFactory.h"
#include "DriverSupport/Core/ITranslatableException.h"

#include <gtest/gtest.h>

using Orvex::DriverSupport::Uri;
using namespace Orvex::VantuApi;

namespace {

// Plain text of one endpoint set, so that expectations compare strings. Render fills it by
// position with a brace list, so the member order here has to match the order of the getters
// there. Six members in a row are strings: swapping two of them would still compile and put the
// wrong endpoint under a name.
struct Rendered
{
    std::string m_rest;
    std::string m_iam;
    std::string m_oauth2;
    std::string m_sts;
    std::string m_read;
    std::string m_domain;
    bool m_default;
};

Rendered Render(const ServiceUris& in_uris)
{
    return {in_uris.GetRestApiUri().ToString(false), in_uris.GetIamUri().ToString(false),
        in_uris.GetOAuth2Uri().ToString(false), in_uris.GetStsUri().ToString(false),
        in_uris.GetReadApiAuthority().ToString(false), in_uris.GetUniverseDomain(), in_uris.HasDefaultUniverseDomain()};
}

// The key text of an error raised by building, or "" when it built.
std::string BuildError(const ServiceUris::Builder& in_builder, std::string* out_param = nullptr)
{
    // The built object is dropped, since only the outcome counts. An ErrorException yields its
    // message key. Another standard exception comes back with a "std: " prefix, which matches none
    // of the expected keys and so shows up as a failed comparison instead of ending the test.
    try
    {
        in_builder.Build();
        return "";
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        // Only the first parameter is handed out. When the error has none, the caller's string
        // keeps the value it had before.
        if (out_param && !e.GetMessageParams().empty())
        {
            *out_param = e.GetMessageParams().front().GetAsUTF8();
        }
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    catch (const std::exception& e)
    {
        return std::string("std: ") + e.what();
    }
}

} // namespace

TEST(ServiceUris, GeneratedModes)
{
    {
        const Rendered r = Render(*ServiceUris::Builder().Build());
        EXPECT_TRUE(r.m_default);
        EXPECT_EQ("yondarapis.com", r.m_domain);
        // Finding the text at position 0 is a prefix check: a port or path after the host is left
        // open here. The read endpoint below is compared whole, since it is an authority without a
        // scheme and with its port written out.
        EXPECT_EQ(0u, r.m_rest.find("https://corvanta.yondarapis.com"));
        EXPECT_EQ(0u, r.m_iam.find("https://iamcredentials.yondarapis.com"));
        EXPECT_EQ(0u, r.m_oauth2.find("https://oauth2.yondarapis.com"));
        EXPECT_EQ(0u, r.m_sts.find("https://sts.yondarapis.com"));
        EXPECT_EQ("//corvantastorage.yondarapis.com:443", r.m_read);
    }
    {
        ServiceUris::Builder builder;
        builder.SetUniverseDomain("other.example");
        const Rendered r = Render(*builder.Build());
        EXPECT_FALSE(r.m_default);
        EXPECT_EQ(0u, r.m_rest.find("https://corvanta.other.example"));
        EXPECT_EQ("//corvantastorage.other.example:443", r.m_read);
    }
    {
        ServiceUris::Builder builder;
        // The private service name goes between the service and the domain, as in
        // "sts-ps1.p.other.example". The reported universe domain stays "other.example", without
        // the "ps1.p" part.
        builder.SetPrivateService("ps1").SetUniverseDomain("other.example");
        const Rendered r = Render(*builder.Build());
        EXPECT_EQ(0u, r.m_sts.find("https://sts-ps1.p.other.example"));
        EXPECT_EQ("//corvantastorage-ps1.p.other.example:443", r.m_read);
        EXPECT_EQ("other.example", r.m_domain);
    }
    {
        // A port carried by the domain is replaced by 443 on the read endpoint.
        ServiceUris::Builder builder;
        builder.SetUniverseDomain("other.example:8443");
        EXPECT_EQ("//corvantastorage.other.example:443", Render(*builder.Build()).m_read);
    }
}

TEST(ServiceUris, ExplicitEntries)
{
    {
        ServiceUris::Builder builder;
        builder.SetUniverseDomain("ignored.example");
        // The domain set before is not used once entries are parsed: the result reports
        // "test.localhost", which is the iam host "iam.test.localhost" without its first label.
        // The upper-case CORVANTA entry shows that names match in either case.
        builder.ParseUris({"CORVANTA=https://corvanta.localhost:8443/base", "iam=https://iam.test.localhost:1",
            " oauth2=https://o.localhost", "sts=https://sts.localhost?a=b=c", "read_api=https://corvantastorage.localhost:9443"});
        const Rendered r = Render(*builder.Build());
        EXPECT_EQ("https://corvanta.localhost:8443/base", r.m_rest);
        EXPECT_EQ("test.localhost", r.m_domain);
        EXPECT_FALSE(r.m_default);
        // An entry whose name begins with a blank, or whose URI holds "=", takes the default.
        EXPECT_EQ(0u, r.m_oauth2.find("https://oauth2.yondarapis.com"));
        EXPECT_EQ(0u, r.m_sts.find("https://sts.yondarapis.com"));
        EXPECT_EQ("//corvantastorage.localhost:9443", r.m_read);
    }
    // An explicit read_api entry may come with or without a scheme and gives the same authority. A
    // port in the entry is kept, and without one 443 is filled in.
    const struct
    {
        const char* m_readApi;
        const char* m_rendered;
    } reads[] = {
        {"read_api=corvantastorage.localhost:7000", "//corvantastorage.localhost:7000"},
        {"read_api=https://corvantastorage.localhost:7000", "//corvantastorage.localhost:7000"},
        {"read_api=corvantastorage.localhost", "//corvantastorage.localhost:443"},
    };
    for (const auto& row : reads)
    {
        ServiceUris::Builder builder;
        builder.ParseUris({row.m_readApi});
        EXPECT_EQ(row.m_rendered, Render(*builder.Build()).m_read) << row.m_readApi;
    }
    // Without an iam entry the domain is the default one.
    ServiceUris::Builder builder;
    builder.ParseUris({"corvanta=https://corvanta.localhost:1"});
    EXPECT_TRUE(builder.Build()->HasDefaultUniverseDomain());
}

TEST(ServiceUris, InvalidEndpoints)
{
    // A row gives either entries to parse or, when m_privateService is not null, a private service
    // name for the generated mode. An empty m_param means that the parameter of the error is not
    // compared.
    const struct
    {
        std::vector<std::string> m_entries;
        const char* m_privateService;
        std::string m_key;
        std::string m_param;
    } cases[] = {
        {{"corvanta=http://corvanta.localhost"}, nullptr, "InvalidUri", "http://corvanta.localhost"},
        {{"iam=iam.localhost:8"}, nullptr, "InvalidUri", ""},
        {{"read_api=127.0.0.1:9"}, nullptr, "InvalidUri", "//127.0.0.1:9"},
        {{"sts=ftp://sts.localhost"}, nullptr, "UnsupportedUriSchemeErr", ""},
        {{}, "bad name", "InvalidUri", "//corvantastorage-bad name.p.yondarapis.com:443"},
    };
    for (const auto& row : cases)
    {
        ServiceUris::Builder builder;
        std::string key;
        std::string param;
        // The try block covers the setters as well as the build, because an entry can be refused
        // while it is parsed, before BuildError is reached.
        try
        {
            if (row.m_privateService)
            {
                builder.SetPrivateService(row.m_privateService);
            }
            else
            {
                builder.ParseUris(row.m_entries);
            }
            key = BuildError(builder, &param);
        }
        catch (const Orvex::DriverSupport::ITranslatableException& e)
        {
            try
            {
                // Rethrowing as an ErrorException lets the key be read in the same way as for a
                // build error. The parameter is not taken on this path, so a row that expects one
                // must fail inside BuildError.
                e.ThrowAsErrorException();
            }
            catch (const Orvex::Support::ErrorException& error)
            {
                key = error.GetMessageKeyOrText().GetAsUTF8();
            }
        }
        // The label falls back to the private service name when there are no entries, so a row
        // without entries needs such a name.
        EXPECT_EQ(row.m_key, key) << (row.m_entries.empty() ? row.m_privateService : row.m_entries[0]);
        if (!row.m_param.empty())
        {
            EXPECT_EQ(row.m_param, param);
        }
    }
}

TEST(ServiceUris, DomainRule)
{
    // Two hosts agree when what follows the service part is equal. Private services with different
    // names agree within one domain, and hosts of a single label agree with each other. The
    // comparison is case-sensitive, so "Example.com" and "example.com" differ. An empty URI agrees
    // with another empty one but not with a host that has a domain.
    const struct
    {
        const char* m_first;
        const char* m_second;
        bool m_agree;
    } cases[] = {
        {"https://a.example.com", "https://a.example.com", true},
        {"https://oauth2.example.com", "https://corvanta.example.com/x", true},
        {"https://sts-ps.p.example.com", "https://corvanta-other.p.example.com", true},
        {"https://localhost", "https://otherhost", true},
        {"https://a.example.com", "https://a.example.org", false},
        {"https://a.Example.com", "https://b.example.com", false},
        {"https://a.example.com", "", false},
        {"", "", true},
    };
    for (const auto& row : cases)
    {
        bool agree = true;
        try
        {
            ServiceUris::ValidateDomains(UriFactory::ParseUri(row.m_first), UriFactory::ParseUri(row.m_second));
        }
        catch (const ServiceUris::DomainMismatchException& e)
        {
            // Only the mismatch exception clears the flag. An exception of another type leaves the
            // loop and fails the test, so it cannot pass for a disagreement.
            agree = false;
            EXPECT_EQ("DomainMismatch", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ(2u, e.GetMessageParams().size());
        }
        EXPECT_EQ(row.m_agree, agree) << row.m_first << " / " << row.m_second;
    }
    // The split returns the separator as a part of its own: "svc-x.p.dom.example" gives "svc-x",
    // ".p." and "dom.example", so the three parts joined make up the host again.
    const auto parts = ServiceUris::GetServiceAndDomainFromAuthority(Uri::Authority("svc-x.p.dom.example"));
    EXPECT_EQ("svc-x", std::get<0>(parts));
    EXPECT_EQ(".p.", std::get<1>(parts));
    EXPECT_EQ("dom.example", std::get<2>(parts));
}

TEST(ServiceUris, EndpointRule)
{
    // "" passes, "InvalidUri" or "DomainMismatch" is the refusal's key.
    const struct
    {
        // The port and the path of an endpoint may differ from the service's. Plain http is
        // refused for an https service but passes when the service itself is http. The
        // iamcredentials row breaks both rules, with http and another domain, and expects
        // "InvalidUri": the scheme is judged before the domain.
        const char* m_endpoint;
        const char* m_service;
        const char* m_refusal;
    } cases[] = {
        {"https://oauth2.example.com/token", "https://oauth2.example.com", ""},
        {"https://oauth2.example.com:8443/token", "https://oauth2.example.com", ""},
        {"http://oauth2.example.com/token", "https://oauth2.example.com", "InvalidUri"},
        {"http://sts.example.com/v1/token", "https://sts.example.com", "InvalidUri"},
        {"https://sts.example.org/v1/token", "https://sts.example.com", "DomainMismatch"},
        {"http://iamcredentials.example.org/x", "https://iamcredentials.example.com", "InvalidUri"},
        {"http://metadata.example.com", "http://metadata.example.com", ""},
    };
    for (const auto& row : cases)
    {
        std::string refusal;
        try
        {
            ServiceUris::ValidateEndpoint(UriFactory::ParseUri(row.m_endpoint), UriFactory::ParseUri(row.m_service));
        }
        catch (const Orvex::Support::ErrorException& e)
        {
            refusal = e.GetMessageKeyOrText().GetAsUTF8();
            if ("InvalidUri" == refusal)
            {
                // The size is asserted before the element is read. The single parameter has to be
                // the text of the refused endpoint, not that of the service it was compared with.
                ASSERT_EQ(1u, e.GetMessageParams().size());
                EXPECT_EQ(UriFactory::ParseUri(row.m_endpoint).ToString(false), e.GetMessageParams()[0].GetAsUTF8());
            }
        }
        EXPECT_EQ(row.m_refusal, refusal) << row.m_endpoint << " / " << row.m_service;
    }
}

TEST(ServiceUris, LenientParser)
{
    // Port 0 stands for no port in the text. Without a scheme the parser does not throw:
    // "host.example:8443" gives an empty host, port 0 and HTTPS. Several slashes before the path
    // become one, so "///a/b" is read as "/a/b", and the query and fragment stay out of the path.
    const struct
    {
        const char* m_text;
        const char* m_host;
        std::uint32_t m_port;
        const char* m_path;
        Uri::Scheme m_scheme;
    } cases[] = {
        {"host.example:8443", "", 0, "", Uri::HTTPS},
        {"https://h.example:99///a/b?x=1#frag", "h.example", 99, "/a/b", Uri::HTTPS},
        {"http://h.example", "h.example", 0, "", Uri::HTTP},
        {"https://h.example/p?", "h.example", 0, "/p", Uri::HTTPS},
    };
    for (const auto& row : cases)
    {
        const Uri uri = UriFactory::ParseUri(row.m_text);
        EXPECT_EQ(row.m_host, uri.GetAuthority().GetHost()) << row.m_text;
        EXPECT_EQ(row.m_port, uri.GetAuthority().GetPort()) << row.m_text;
        EXPECT_EQ(row.m_path, uri.GetPath()) << row.m_text;
        EXPECT_EQ(row.m_scheme, uri.GetScheme()) << row.m_text;
    }
    const Uri withQuery = UriFactory::ParseUri("https://h.example/a?x=1&y=2#f");
    // The parameters are split at "&" and keep their order, so index 1 is "y". The assertion on
    // the size guards that access.
    ASSERT_EQ(2u, withQuery.GetQuery().GetQueryParams().size());
    EXPECT_EQ("y", withQuery.GetQuery().GetQueryParams()[1].first);
}
