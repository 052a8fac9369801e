#include "Source/VantuAPI/Authentication/CloudEngineAuth.h"

#include "Support/ILogger.h"
#include "Support/StringHelpers.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"
#include "Source/VantuAPI/UriFactory.h"

#include <cstring>
#include <fstream>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace Authentication {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "CloudEngineAuth";
const char* const DEFAULT_METADATA_URL = "http://metadata.yondar.internal";
const char* const TOKEN_PATH = "/computeMetadata/v1/instance/service-accounts/default/token";
const char* const FLAVOR_NAME = "Metadata-Flavor";
const char* const FLAVOR_VALUE = "Yondar";
const std::int64_t PING_TIMEOUT_MS = 500;
} // namespace

const char* CloudEngineAuth::Builder::PRODUCT_NAME_FILE = "/sys/class/dmi/id/product_name";

DriverSupport::Uri CloudEngineAuth::GetMetadataServerUrl()
{
    DriverSupport::Uri uri = VantuApi::UriFactory::ParseUri(DEFAULT_METADATA_URL);
    const std::unique_ptr<std::string> host = VUtilities::GetEnvVariable("YCE_METADATA_HOST");
    // An empty value keeps the default host.
    if (host && !host->empty())
    {
        DriverSupport::Uri::Authority authority;
        authority.ParseAuthority(*host, 0);
        uri.SetAuthority(authority);
    }
    return uri;
}

DriverSupport::Uri CloudEngineAuth::GetTokenServiceUrl()
{
    DriverSupport::Uri uri = GetMetadataServerUrl();
    uri.SetPath(TOKEN_PATH);
    return uri;
}

CloudEngineAuth::TokenRequest::TokenRequest(ILogger* in_logger, const DriverSupport::Uri& in_tokenUrl) :
    VHTTPRequest(in_logger, DriverSupport::HTTPRequestType::HTTP_GET, DriverSupport::HTTPContentType::HTTP_CONTENT_JSON,
                 std::string(), std::string())
{
    SetBaseURL(DriverSupport::Uri::GetSchemeName(in_tokenUrl.GetScheme()) + ":" +
        in_tokenUrl.GetAuthority().ToString(false));
    m_servicePath.clear();
    const std::string& path = in_tokenUrl.GetPath();
    SetEndpoint((!path.empty() && ('/' == path.front())) ? path.substr(1) : path);
    AddHeader(FLAVOR_NAME, FLAVOR_VALUE);
}

CloudEngineAuth::TokenRequest::~TokenRequest() {}

CloudEngineAuth::Builder::Builder(ILogger* in_logger, const VantuSettings& in_settings) :
    AbstractBuilder(in_logger, in_settings)
{
    m_authType = CLOUD_ENGINE;
}

std::shared_ptr<IAuth> CloudEngineAuth::Builder::BuildAuth() const
{
    return std::make_shared<CloudEngineAuth>(*this);
}

bool CloudEngineAuth::Builder::ValidateYceEnvironment() const
{
    try
    {
        return PingMetadataServer();
    }
    catch (const Orvex::VantuApiExceptions::VApiErrorException& e)
    {
        const std::string text = e.ToString().GetAsUTF8();
        WARNING_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "ValidateYceEnvironment",
            "Could not ping the metadata server. Ping error: %s.", text.c_str());
        return CheckStaticYceEnvironment();
    }
}

bool CloudEngineAuth::Builder::PingMetadataServer() const
{
    VApiClient client(m_settings, m_logger, VUtilities::GetUserAgentString());
    VHTTPRequest request(m_logger, DriverSupport::HTTPRequestType::HTTP_GET,
        DriverSupport::HTTPContentType::HTTP_CONTENT_ANY, GetMetadataServerUrl().ToString(false), std::string());
    request.AddHeader(FLAVOR_NAME, FLAVOR_VALUE);
    request.SetTimeout(PING_TIMEOUT_MS);
    VHTTPResponse response(m_logger, request);
    try
    {
        client.Execute(request, response);
        for (const std::string& line : response.GetHeaders())
        {
            if (0 != line.compare(0, std::strlen(FLAVOR_NAME), FLAVOR_NAME))
            {
                continue;
            }
            std::vector<std::string> pieces;
            Orvex::Support::Split(line, ':', pieces);
            if (pieces.size() < 2)
            {
                return false;
            }
            std::string value = pieces[1];
            Orvex::Support::RTrim(Orvex::Support::LTrim(value));
            return value == FLAVOR_VALUE;
        }
        return false;
    }
    catch (...)
    {
        return false;
    }
}

bool CloudEngineAuth::Builder::CheckStaticYceEnvironment() const
{
    std::ifstream file(PRODUCT_NAME_FILE);
    if (!file.is_open())
    {
        ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "CheckStaticYceEnvironment", "%s",
            "Cannot open the product name file.");
        return false;
    }
    std::string text;
    std::string line;
    while (std::getline(file, line))
    {
        text += line;
    }
    if (0 == text.compare(0, std::strlen(FLAVOR_VALUE), FLAVOR_VALUE))
    {
        return true;
    }
    WARNING_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "CheckStaticYceEnvironment", "%s",
        "The product name does not indicate a Yondar Cloud Engine environment.");
    return false;
}

CloudEngineAuth::CloudEngineAuth(const Builder& in_builder) : VAbstractAuth(in_builder) {}

CloudEngineAuth::~CloudEngineAuth() {}

void CloudEngineAuth::RefreshCredential()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RefreshCredential");
    TokenRequest request(m_logger, GetTokenServiceUrl());
    VAuthTokenResponse response(m_logger, request.GetCompleteURL());
    ExchangeForCredential(request, response);
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
