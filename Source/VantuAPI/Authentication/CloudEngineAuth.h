// The authenticator of the virtual machine's metadata server (plain HTTP, flavour header).
#pragma once

#include "DriverSupport/HTTP/Uri.h"
#include "Source/VantuAPI/Authentication/VAbstractAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

namespace Orvex {
namespace Vantu {
namespace Authentication {

class CloudEngineAuth : public VAbstractAuth
{
public:
    class Builder : public VAbstractAuth::AbstractBuilder
    {
    public:
        Builder(Support::ILogger* in_logger, const VantuSettings& in_settings);
        ~Builder() override = default;

        std::shared_ptr<IAuth> BuildAuth() const override;

        // The ping, or the product name when the ping raises an API error before the exchange.
        bool ValidateYceEnvironment() const;
        // True when the metadata server answers with its flavour header.
        bool PingMetadataServer() const;
        // True when the product-name file begins with the vendor's name.
        bool CheckStaticYceEnvironment() const;

        // The product-name file read by CheckStaticYceEnvironment.
        static const char* PRODUCT_NAME_FILE;
    };

    // GET of the token URL with the flavour header and no credential.
    class TokenRequest : public CorvantaApi::V3::VHTTPRequest
    {
    public:
        TokenRequest(Support::ILogger* in_logger, const DriverSupport::Uri& in_tokenUrl);
        ~TokenRequest() override;
    };

    explicit CloudEngineAuth(const Builder& in_builder);
    ~CloudEngineAuth() override;

    void RefreshCredential() override;

    // HTTP and the metadata host, or the authority of YCE_METADATA_HOST.
    static DriverSupport::Uri GetMetadataServerUrl();
    static DriverSupport::Uri GetTokenServiceUrl();
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
