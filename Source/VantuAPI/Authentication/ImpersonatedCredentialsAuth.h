// An authenticator that exchanges the token of another one (its source) for a token of a target
// service account at the credentials service's generateAccessToken method.
#pragma once

#include "DriverSupport/HTTP/Uri.h"
#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsRequest.h"
#include "Source/VantuAPI/Authentication/ImpersonatedServiceAccountKeyFile.h"
#include "Source/VantuAPI/Authentication/VAbstractAuth.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class ImpersonatedCredentialsAuth : public VAbstractAuth
{
public:
    class Builder : public VAbstractAuth::AbstractBuilder
    {
    public:
        Builder(Support::ILogger* in_logger, const VantuSettings& in_settings, std::shared_ptr<IAuth> in_source);
        ~Builder() override = default;

        std::shared_ptr<IAuth> BuildAuth() const override;

        // The target URL's path becomes the generateAccessToken path of the e-mail.
        Builder& SetEmail(const std::string& in_email);
        Builder& SetUrl(const DriverSupport::Uri& in_url);
        Builder& SetTokenLifetime(std::int64_t in_seconds);
        Builder& AddScope(const std::string& in_scope);
        Builder& AddDelegate(const std::string& in_delegate);

        static std::string GetEndpointFromEmail(const std::string& in_email);

        // A builder over the source credentials of an impersonated-service-account file.
        static std::shared_ptr<Builder> FromJson(Support::ILogger* in_logger, const VantuSettings& in_settings,
            const ImpersonatedServiceAccountKeyFile& in_keyFile);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_value);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const boost::filesystem::path& in_path);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const std::string& in_text);

        const std::shared_ptr<IAuth>& GetSource() const { return m_source; }
        const DriverSupport::Uri& GetUrl() const { return m_url; }
        const ImpersonatedCredentialsRequest::BodyJson& GetBody() const { return m_body; }

    private:
        std::shared_ptr<IAuth> m_source;
        DriverSupport::Uri m_url;
        ImpersonatedCredentialsRequest::BodyJson m_body;
    };

    explicit ImpersonatedCredentialsAuth(const Builder& in_builder);
    ~ImpersonatedCredentialsAuth() override = default;

    void RefreshCredential() override;

    const DriverSupport::Uri& GetTargetUrl() const { return m_url; }

private:
    std::shared_ptr<IAuth> m_source;
    DriverSupport::Uri m_url;
    ImpersonatedCredentialsRequest::BodyJson m_body;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
