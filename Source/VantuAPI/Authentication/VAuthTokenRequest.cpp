#include "Source/VantuAPI/Authentication/VAuthTokenRequest.h"

#include "DriverSupport/HTTP/Uri.h"
#include "Source/VantuAPI/Authentication/VAbstractAuth.h"

namespace Orvex {
namespace Vantu {
namespace Authentication {

VAuthTokenRequest::VAuthTokenRequest(Support::ILogger* in_log, DriverSupport::HTTPRequestType in_requestType,
                                     DriverSupport::HTTPContentType in_contentType, const std::string& in_url,
                                     const std::string& in_endpoint) :
    VHTTPRequest(in_log, in_requestType, in_contentType, std::string(), std::string())
{
    DriverSupport::Uri uri = DriverSupport::Uri::ParseUri(in_url);
    if (in_endpoint.empty() || VAbstractAuth::UrlHasEndpoint(uri.GetPath(), in_endpoint))
    {
        const std::string path = uri.GetPath();
        DriverSupport::Uri bare(uri);
        bare.SetPath(std::string());
        std::string base = bare.ToString(false);
        // The rendered URL without its path ("/" is what an empty path renders as).
        if (!base.empty() && ('/' == base.back()))
        {
            base.pop_back();
        }
        SetBaseURL(base);
        // The base URL now ends with "/": the service path goes on without its own leading one.
        m_servicePath = (!path.empty() && ('/' == path.front())) ? path.substr(1) : path;
    }
    else
    {
        SetBaseURL(in_url);
        m_servicePath = in_endpoint;
    }
}

VAuthTokenRequest::~VAuthTokenRequest() {}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
