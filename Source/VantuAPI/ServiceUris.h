// The validated endpoints of one connection's five services, from explicit per-service URIs or
// generated from a universe domain and an optional private-service name; and the domain rule.
#pragma once

#include "DriverSupport/HTTP/Uri.h"
#include "Support/ErrorException.h"

#include <map>
#include <regex>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Orvex {
namespace VantuApi {

// Byte-wise comparison after ASCII case folding.
struct CaseInsensitiveComparator
{
    bool operator()(const std::string& in_a, const std::string& in_b) const;
};

namespace ServiceNames {
extern const char* const CORVANTA;
extern const char* const IAM;
extern const char* const OAUTH2;
extern const char* const STS;
extern const char* const READ_API;
} // namespace ServiceNames

// Host labels and the default universe domain of the generated endpoints.
namespace HostLabels {
extern const char* const CORVANTA;
extern const char* const IAM;
extern const char* const OAUTH2;
extern const char* const STS;
extern const char* const READ_API;
} // namespace HostLabels

extern const char* const DEFAULT_UNIVERSE_DOMAIN;

class ServiceUris
{
public:
    class DomainMismatchException : public Support::ErrorException
    {
    public:
        DomainMismatchException(const std::string& in_first, const std::string& in_second);
    };

    class InvalidUriException : public Support::ErrorException
    {
    public:
        explicit InvalidUriException(const std::string& in_endpoint);
    };

    class Builder
    {
    public:
        typedef std::map<std::string, DriverSupport::Uri, CaseInsensitiveComparator> UriMap;
        typedef std::map<std::string, std::string, CaseInsensitiveComparator> GivenTexts;

        Builder() = default;

        // Each setter empties what the explicit entries filled, and ParseUris empties both.
        Builder& SetPrivateService(const std::string& in_name);
        Builder& SetUniverseDomain(const std::string& in_domain);

        // Entries "service=uri"; entries without exactly one "=" are ignored.
        Builder& ParseUris(const std::vector<std::string>& in_entries);

        static void SetUri(
            const std::string& in_service,
            const GivenTexts& in_given,
            const std::string& in_default,
            UriMap& io_uris);

        std::unique_ptr<ServiceUris> Build() const;

        const UriMap& GetUris() const { return m_uris; }
        const std::string& GetPrivateService() const { return m_privateService; }
        const std::string& GetUniverseDomain() const { return m_universeDomain; }

    private:
        UriMap m_uris;
        std::string m_privateService;
        std::string m_universeDomain;
    };

    explicit ServiceUris(const Builder& in_builder);

    // Raises InvalidUriException with the first endpoint text that fails its pattern.
    void ValidateUris() const;

    // Raises DomainMismatchException unless the two hosts are equal or share their domain part.
    static void ValidateDomains(const DriverSupport::Uri& in_first, const DriverSupport::Uri& in_second);

    // An endpoint that a credential file or setting names for a service: InvalidUriException unless
    // it is HTTPS where the service is, then ValidateDomains.
    static void ValidateEndpoint(const DriverSupport::Uri& in_endpoint, const DriverSupport::Uri& in_service);

    // Service part, separator (".p." or ".") and domain of the authority's host.
    static std::tuple<std::string, std::string, std::string> GetServiceAndDomainFromAuthority(
        const DriverSupport::Uri::Authority& in_authority);

    bool HasDefaultUniverseDomain() const;

    const std::string& GetUniverseDomain() const { return m_universeDomain; }
    bool IsDefaultUniverseDomain() const { return m_isDefaultUniverseDomain; }
    const DriverSupport::Uri& GetRestApiUri() const { return m_restApiUri; }
    const DriverSupport::Uri::Authority& GetReadApiAuthority() const { return m_readApiAuthority; }
    const DriverSupport::Uri& GetIamUri() const { return m_iamUri; }
    const DriverSupport::Uri& GetOAuth2Uri() const { return m_oauth2Uri; }
    const DriverSupport::Uri& GetStsUri() const { return m_stsUri; }

    // The default endpoint text of a service.
    static std::string DefaultUriText(const std::string& in_service);

    std::string m_universeDomain;
    bool m_isDefaultUniverseDomain = true;
    DriverSupport::Uri m_restApiUri;
    DriverSupport::Uri::Authority m_readApiAuthority;
    DriverSupport::Uri m_iamUri;
    DriverSupport::Uri m_oauth2Uri;
    DriverSupport::Uri m_stsUri;
};

namespace ServiceUrisInternal {

// Raises InvalidUriException with the text when the expression matches nowhere in it.
void ValidateUri(const std::string& in_text, const std::regex& in_expression);

} // namespace ServiceUrisInternal

} // namespace VantuApi
} // namespace Orvex
