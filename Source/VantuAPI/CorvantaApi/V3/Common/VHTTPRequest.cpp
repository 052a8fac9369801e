/*
 * Assembles a request's URL from base URL, service path and resource path, and holds its headers,
 * cancel state and credential. The URL getters compute their text anew on each call, and the
 * resource path comes from a virtual method, so an operation changes its URL by overriding that
 * one. The base URL is kept with a final slash, on which the plain joining of the parts relies.
 * GetSecrets reads the credential and body held at the time of the call.
 */
#include "VHTTPRequest.h"

#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/StringHelpers.h"
#include "Source/Utils/VUtilities.h"

using namespace Orvex::DriverSupport;
using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VHTTPRequest";
} // namespace

const char* const VHTTPRequest::DEFAULT_SERVICE_PATH = "corvanta/v2";

VHTTPRequest::VHTTPRequest(ILogger* in_log, HTTPRequestType in_requestType, HTTPContentType in_contentType,
                           const std::string& in_baseURL, const std::string& in_endpoint) :
    HTTPRequest(in_requestType, in_contentType, in_baseURL, in_endpoint),
    m_isCancelled(false),
    m_operationCancelled(nullptr),
    m_log(in_log),
    m_servicePath(DEFAULT_SERVICE_PATH),
    m_vheaders(new VHTTPHeaders()),
    m_baseURLText(in_baseURL),
    m_endpointText(in_endpoint)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VHTTPRequest");
    // An empty base URL stays empty: a slash added to it would put "/" in front of the service
    // path.
    if (!m_baseURLText.empty())
    {
        NormaliseUrl(m_baseURLText);
    }
}

VHTTPRequest::~VHTTPRequest() {}

VHTTPRequest& VHTTPRequest::AddHeader(const std::string& in_line)
{
    m_vheaders->Add(in_line);
    return *this;
}

VHTTPRequest& VHTTPRequest::AddHeader(const std::string& in_name, const std::string& in_value)
{
    // Add is given one whole line, so the pair is joined here: "Accept" and "text/plain" become
    // "Accept: text/plain".
    m_vheaders->Add(in_name + ": " + in_value);
    return *this;
}

const std::vector<std::string>& VHTTPRequest::GetHeaders() const
{
    return m_vheaders->GetHeaders();
}

VHTTPRequest& VHTTPRequest::SetHeader(const std::string& in_line)
{
    m_vheaders->Set(in_line);
    return *this;
}

VHTTPRequest& VHTTPRequest::SetHeader(const std::string& in_name, const std::string& in_value)
{
    m_vheaders->Set(in_name, in_value);
    return *this;
}

VHTTPRequest& VHTTPRequest::SetEndpoint(const std::string& in_endpoint)
{
    HTTPRequest::SetEndpoint(in_endpoint);
    // Both copies are set together; BuildApiEndpoint writes this one.
    m_endpointText = in_endpoint;
    return *this;
}

void VHTTPRequest::NormaliseUrl(std::string& io_url)
{
    if (io_url.empty() || ('/' != io_url.back()))
    {
        io_url.push_back('/');
    }
}

VHTTPRequest& VHTTPRequest::SetBaseURL(const std::string& in_baseURL)
{
    m_baseURLText = in_baseURL;
    if (!m_baseURLText.empty())
    {
        NormaliseUrl(m_baseURLText);
    }
    HTTPRequest::SetBaseURL(m_baseURLText);
    return *this;
}

std::string VHTTPRequest::GetEndpoint() const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetEndpoint");
    const std::string resource = BuildApiEndpoint();
    std::string endpoint = m_servicePath;
    // "corvanta/v2" and "projects" give "corvanta/v2/projects"; with "/projects" no slash is
    // added, and an empty resource leaves the service path without a final one.
    if (!m_servicePath.empty() && ('/' != m_servicePath.back()) && !resource.empty() && ('/' != resource.front()))
    {
        endpoint.push_back('/');
    }
    endpoint += resource;
    return endpoint;
}

std::string VHTTPRequest::GetCompleteURL() const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetCompleteURL");
    // No separator is needed, as a base URL that is not empty ends with "/".
    return m_baseURLText + GetEndpoint();
}

std::string VHTTPRequest::BuildApiEndpoint() const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "BuildApiEndpoint");
    std::ostringstream stream;
    // The virtual overload: what an override writes reaches GetEndpoint and GetCompleteURL through
    // here.
    BuildApiEndpoint(stream);
    return stream.str();
}

void VHTTPRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "BuildApiEndpoint");
    if (!m_endpointText.empty())
    {
        out_stream << m_endpointText;
    }
}

void VHTTPRequest::SetPrettyPrintFalse()
{
    AddParameter("prettyPrint", "false");
}

void VHTTPRequest::Cancel()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Cancel");
    // An atomic flag, so another thread may set it while a transfer runs; this class does not
    // clear it again.
    m_isCancelled = true;
}

bool VHTTPRequest::IsCancelled() const
{
    // The operation's flag is only read, so cancelling this request leaves others tied to the same
    // flag running.
    return m_isCancelled || ((nullptr != m_operationCancelled) && m_operationCancelled->load());
}

void VHTTPRequest::SetAuthCredentials(const VHttpCredentials& in_credentials)
{
    m_credentials = in_credentials;
}

std::vector<std::string> VHTTPRequest::GetSecrets() const
{
    static const char* const SECRET_FIELDS[] = {
        "assertion", "client_id", "client_secret", "code", "code_verifier", "refresh_token", "subject_token"};
    const std::string::size_type SHORTEST = 8;
    std::vector<std::string> secrets;
    const HttpCredentialsType kind = m_credentials.GetKind();
    // The minimum length below applies to form fields only; a basic or bearer value is listed
    // whatever its length.
    if (((HTTP_CREDENTIALS_BASIC == kind) || (HTTP_CREDENTIALS_BEARER == kind)) &&
        !m_credentials.GetValueText().empty())
    {
        secrets.push_back(m_credentials.GetValueText());
    }
    if (HTTPContentType::HTTP_CONTENT_FORM_URLENCODED != GetContentType())
    {
        return secrets;
    }
    for (const std::string& field : SplitAll(GetBody(), '&'))
    {
        // Only the first "=" divides name from value, so padding stays: "code=abcdefg==" has the
        // value "abcdefg==". A field without "=" has no value to hide.
        const std::string::size_type equals = field.find('=');
        if (std::string::npos == equals)
        {
            continue;
        }
        const std::string name = field.substr(0, equals);
        for (const char* secret : SECRET_FIELDS)
        {
            if (name == secret)
            {
                const std::string sent = field.substr(equals + 1);
                const std::string decoded = VUtilities::UrlDecode(sent);
                // The decoded length counts: "a%2Fb%2Fc" is 9 bytes as sent but 5 decoded, and is
                // left out.
                if (decoded.size() >= SHORTEST)
                {
                    secrets.push_back(sent);
                    // Either form may turn up in a message: "ab%2Fcdefg" is listed along with
                    // "ab/cdefg", while a value that decodes to itself is listed once.
                    if (decoded != sent)
                    {
                        secrets.push_back(decoded);
                    }
                }
                break;
            }
        }
    }
    return secrets;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
