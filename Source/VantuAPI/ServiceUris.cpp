/*
 * Works out the endpoints of one connection and rejects those that do not fit. The Builder
 * collects either explicit entries, through ParseUris, or a private-service name and a universe
 * domain; whichever was set last decides, because each path clears the other's state. Build hands
 * the builder to the ServiceUris constructor, which copies the explicit URIs or generates hosts
 * from labels, then runs ValidateUris, so a bad endpoint surfaces as an exception from Build. The
 * domain checks at the end are static and compare any two URIs by the domain part of their hosts.
 */
#include "ServiceUris.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/StringHelpers.h"
#include "Source/VantuAPI/UriFactory.h"

#include <strings.h>

using Orvex::DriverSupport::Uri;
using namespace Orvex::Support;

namespace Orvex {
namespace VantuApi {

namespace ServiceNames {
const char* const CORVANTA = "corvanta";
const char* const IAM = "iam";
const char* const OAUTH2 = "oauth2";
const char* const STS = "sts";
const char* const READ_API = "read_api";
} // namespace ServiceNames

namespace HostLabels {
const char* const CORVANTA = "corvanta";
// The label differs from the service name here and for READ_API: entries are looked up by name,
// hosts are generated from the label.
const char* const IAM = "iamcredentials";
const char* const OAUTH2 = "oauth2";
const char* const STS = "sts";
const char* const READ_API = "corvantastorage";
} // namespace HostLabels

const char* const DEFAULT_UNIVERSE_DOMAIN = "yondarapis.com";

namespace {

const std::regex& ValidHttpsUrlRegex()
{
    // Anchored at the start only, so it tests the scheme and leaves the rest of the URI unchecked.
    static const std::regex s_regex("^https://", std::regex::ECMAScript);
    return s_regex;
}

const std::regex& ValidStorageApiAuthorityRegex()
{
    // Anchored at both ends: an optional scheme or "//", a host that begins with the storage
    // label, and an optional port of one to five digits without a leading zero. A path after the
    // host makes it fail.
    static const std::regex s_regex(
        std::string("^(http://|https://|//)?") + HostLabels::READ_API + "[A-Za-z0-9.-]*(:[1-9][0-9]{0,4})?$",
        std::regex::ECMAScript);
    return s_regex;
}

std::string LabelOf(const std::string& in_service)
{
    if (in_service == ServiceNames::CORVANTA)
    {
        return HostLabels::CORVANTA;
    }
    if (in_service == ServiceNames::IAM)
    {
        return HostLabels::IAM;
    }
    if (in_service == ServiceNames::OAUTH2)
    {
        return HostLabels::OAUTH2;
    }
    if (in_service == ServiceNames::STS)
    {
        return HostLabels::STS;
    }
    // Any name that equals none of the four above, case included, ends up with the storage label.
    return HostLabels::READ_API;
}

std::vector<orvex_wstring> Params(const std::vector<std::string>& in_texts)
{
    std::vector<orvex_wstring> params;
    for (const std::string& text : in_texts)
    {
        orvex_wstring param;
        param.SetFromUTF8(text);
        params.push_back(param);
    }
    return params;
}

} // namespace

bool CaseInsensitiveComparator::operator()(const std::string& in_a, const std::string& in_b) const
{
    // Names that differ only in case are one key in the builder's maps, so "IAM=..." sets the
    // entry that is looked up as "iam".
    return strcasecmp(in_a.c_str(), in_b.c_str()) < 0;
}

ServiceUris::DomainMismatchException::DomainMismatchException(const std::string& in_first, const std::string& in_second) :
    ErrorException(DIAG_GENERAL_ERROR, Vantu::V_ERROR, orvex_wstring("DomainMismatch"), Params({in_first, in_second}))
{
}

ServiceUris::InvalidUriException::InvalidUriException(const std::string& in_endpoint) :
    ErrorException(DIAG_GENERAL_ERROR, Vantu::V_ERROR, orvex_wstring("InvalidUri"), Params({in_endpoint}))
{
}

std::string ServiceUris::DefaultUriText(const std::string& in_service)
{
    const std::string host = LabelOf(in_service) + "." + DEFAULT_UNIVERSE_DOMAIN;
    // The storage endpoint is an authority, with a port and no scheme; the other defaults are
    // HTTPS URIs without a port.
    if (in_service == ServiceNames::READ_API)
    {
        return host + ":443";
    }
    return "https://" + host;
}

ServiceUris::Builder& ServiceUris::Builder::SetPrivateService(const std::string& in_name)
{
    // The constructor takes the explicit branch whenever this map has entries, so without the
    // clearing the new name would have no effect.
    m_uris.clear();
    m_privateService = in_name;
    return *this;
}

ServiceUris::Builder& ServiceUris::Builder::SetUniverseDomain(const std::string& in_domain)
{
    m_uris.clear();
    m_universeDomain = in_domain;
    return *this;
}

void ServiceUris::Builder::SetUri(
    const std::string& in_service,
    const GivenTexts& in_given,
    const std::string& in_default,
    UriMap& io_uris)
{
    const auto found = in_given.find(in_service);
    io_uris[in_service] = UriFactory::ParseUri(found == in_given.end() ? in_default : found->second);
}

ServiceUris::Builder& ServiceUris::Builder::ParseUris(const std::vector<std::string>& in_entries)
{
    m_privateService.clear();
    m_universeDomain.clear();
    m_uris.clear();
    GivenTexts given;
    for (const std::string& entry : in_entries)
    {
        // The split is at every "=", so a URI that itself contains one, as in a query, yields more
        // than two pieces and its entry is dropped.
        const std::vector<std::string> pieces = Support::SplitAll(entry, '=');
        if (pieces.size() == 2)
        {
            // When a service is named twice, the later entry wins.
            given[pieces[0]] = pieces[1];
        }
    }
    // Every service gets an entry, given or default, even for an empty list. The constructor
    // relies on this: it reads the map with at(), which raises for a missing key.
    for (const char* service : {ServiceNames::CORVANTA, ServiceNames::IAM, ServiceNames::OAUTH2, ServiceNames::STS})
    {
        SetUri(service, given, DefaultUriText(service), m_uris);
    }
    const auto readApi = given.find(ServiceNames::READ_API);
    std::string text = (readApi == given.end()) ? DefaultUriText(ServiceNames::READ_API) : readApi->second;
    // Drops a scheme in front of the first slash, so that what is parsed starts at "//". A text
    // without a slash, like the default, is parsed whole.
    const std::string::size_type slash = text.find('/');
    if (slash != std::string::npos)
    {
        text = text.substr(slash);
    }
    Uri::Authority authority;
    authority.ParseAuthority(text, 0);
    // Port 0 counts as not given; any other port is kept.
    if (authority.GetPort() == 0)
    {
        authority.SetPort(443);
    }
    Uri readUri;
    // The map holds whole URIs, so the authority is wrapped in one without a scheme; the
    // constructor takes only the authority back out.
    readUri.SetScheme(Uri::NONE);
    readUri.SetAuthority(authority);
    m_uris[ServiceNames::READ_API] = readUri;
    return *this;
}

std::unique_ptr<ServiceUris> ServiceUris::Builder::Build() const
{
    return std::unique_ptr<ServiceUris>(new ServiceUris(*this));
}

ServiceUris::ServiceUris(const Builder& in_builder)
{
    const Builder::UriMap& uris = in_builder.GetUris();
    if (!uris.empty())
    {
        m_restApiUri = uris.at(ServiceNames::CORVANTA);
        m_iamUri = uris.at(ServiceNames::IAM);
        m_oauth2Uri = uris.at(ServiceNames::OAUTH2);
        m_stsUri = uris.at(ServiceNames::STS);
        m_readApiAuthority = uris.at(ServiceNames::READ_API).GetAuthority();
        // The IAM host alone supplies the domain: "iam.example.com" gives "example.com". It has to
        // be set before the next line, which compares m_universeDomain with the default.
        m_universeDomain = std::get<2>(GetServiceAndDomainFromAuthority(m_iamUri.GetAuthority()));
        m_isDefaultUniverseDomain = HasDefaultUniverseDomain();
        ValidateUris();
        return;
    }
    std::string suffix;
    if (!in_builder.GetPrivateService().empty())
    {
        // A private service "abc" turns the host into label, "-abc.p.", domain. The ".p." is the
        // separator that GetServiceAndDomainFromAuthority looks for first.
        suffix = "-" + in_builder.GetPrivateService() + ".p";
    }
    m_universeDomain =
        in_builder.GetUniverseDomain().empty() ? std::string(DEFAULT_UNIVERSE_DOMAIN) : in_builder.GetUniverseDomain();
    m_isDefaultUniverseDomain = HasDefaultUniverseDomain();
    const std::pair<Uri*, const char*> rest[] = {
        {&m_restApiUri, HostLabels::CORVANTA},
        {&m_iamUri, HostLabels::IAM},
        {&m_oauth2Uri, HostLabels::OAUTH2},
        {&m_stsUri, HostLabels::STS},
    };
    // Pointers to the members let one loop fill the four HTTPS URIs in place; the storage endpoint
    // follows separately because it has no scheme and needs its port.
    for (const auto& entry : rest)
    {
        entry.first->SetScheme(Uri::HTTPS);
        entry.first->ParseAuthority(std::string(entry.second) + suffix + "." + m_universeDomain, 0);
    }
    m_readApiAuthority.ParseAuthority(std::string(HostLabels::READ_API) + suffix + "." + m_universeDomain, 0);
    m_readApiAuthority.SetPort(443);
    ValidateUris();
}

void ServiceUris::ValidateUris() const
{
    // The order decides which endpoint the exception names when several fail. Explicit URIs come
    // through here too, so one with plain HTTP is refused.
    for (const Uri* uri : {&m_restApiUri, &m_oauth2Uri, &m_iamUri, &m_stsUri})
    {
        ServiceUrisInternal::ValidateUri(uri->ToString(false), ValidHttpsUrlRegex());
    }
    ServiceUrisInternal::ValidateUri(m_readApiAuthority.ToString(false), ValidStorageApiAuthorityRegex());
}

std::tuple<std::string, std::string, std::string> ServiceUris::GetServiceAndDomainFromAuthority(
    const Uri::Authority& in_authority)
{
    const std::string& host = in_authority.GetHost();
    // Searched before the plain dot: "iam-abc.p.example.com" has to give the domain "example.com",
    // while a split at its first dot would give "p.example.com". A host without a dot gives three
    // empty strings.
    std::string::size_type at = host.find(".p.");
    if (at != std::string::npos)
    {
        return std::make_tuple(host.substr(0, at), std::string(".p."), host.substr(at + 3));
    }
    at = host.find('.');
    if (at != std::string::npos)
    {
        return std::make_tuple(host.substr(0, at), std::string("."), host.substr(at + 1));
    }
    return std::make_tuple(std::string(), std::string(), std::string());
}

void ServiceUris::ValidateDomains(const Uri& in_first, const Uri& in_second)
{
    const std::string& first = in_first.GetAuthority().GetHost();
    const std::string& second = in_second.GetAuthority().GetHost();
    // Exactly one empty host is a mismatch; two empty hosts are equal and pass at the next test.
    if (first.empty() != second.empty())
    {
        throw DomainMismatchException(in_first.ToString(false), in_second.ToString(false));
    }
    if (first == second)
    {
        return;
    }
    // Only the domains count here, so "sts.example.com" and "iam-abc.p.example.com" agree although
    // one is a private-service host.
    if (std::get<2>(GetServiceAndDomainFromAuthority(in_first.GetAuthority())) !=
        std::get<2>(GetServiceAndDomainFromAuthority(in_second.GetAuthority())))
    {
        throw DomainMismatchException(in_first.ToString(false), in_second.ToString(false));
    }
}

void ServiceUris::ValidateEndpoint(const Uri& in_endpoint, const Uri& in_service)
{
    // A request there carries a credential: never in the clear.
    if ((Uri::HTTPS == in_service.GetScheme()) && (Uri::HTTPS != in_endpoint.GetScheme()))
    {
        // Thrown before the domains are compared, so an endpoint that breaks both rules is
        // reported as an invalid URI.
        throw InvalidUriException(in_endpoint.ToString(false));
    }
    ValidateDomains(in_endpoint, in_service);
}

bool ServiceUris::HasDefaultUniverseDomain() const
{
    return m_universeDomain == DEFAULT_UNIVERSE_DOMAIN;
}

namespace ServiceUrisInternal {

void ValidateUri(const std::string& in_text, const std::regex& in_expression)
{
    // regex_search accepts a match at any position, so a pattern passed here has to carry its own
    // anchors.
    if (!std::regex_search(in_text, in_expression))
    {
        throw ServiceUris::InvalidUriException(in_text);
    }
}

} // namespace ServiceUrisInternal

} // namespace VantuApi
} // namespace Orvex
