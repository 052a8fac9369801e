// Application default credentials: the credentials file of the environment variable or of the
// home directory, else the metadata server. The builder hands out the discovered authenticator.
#pragma once

#include "Source/VantuAPI/Authentication/IAuth.h"

#include <boost/filesystem/path.hpp>

#include <memory>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
struct VantuSettings;
namespace Authentication {

class VApplicationDefaultCredentialsAuth : public IAuth
{
public:
    class Builder : public IAuth::IBuilder
    {
    public:
        // Runs the discovery.
        Builder(Support::ILogger* in_logger, const VantuSettings& in_settings);
        ~Builder() override = default;

        std::shared_ptr<IAuth> BuildAuth() const override;
        Builder& SetAutoRefresh(bool in_autoRefresh) override;
        Builder& SetBaseUrl(std::string in_baseUrl) override;
        Builder& SetUniverseDomain(std::string in_universeDomain) override;

        // Only for service-account and external-account files; otherwise a WARNING line.
        Builder& AddScope(std::string in_scope);

        const VAuthType& GetDiscoveredType() const { return m_type; }
        const std::shared_ptr<IAuth::IBuilder>& GetInnerBuilder() const { return m_innerBuilder; }

        static boost::filesystem::path GetCredentialsFile();
        static boost::filesystem::path GetCredentialsFileFromEnvironment();
        static boost::filesystem::path GetCredentialsFileFromFileSystem();

    private:
        void DiscoverFromFile(const VantuSettings& in_settings);

        Support::ILogger* m_logger;
        std::shared_ptr<IAuth::IBuilder> m_innerBuilder;
        VAuthType m_type;
    };

    // Every operation raises VNotImplementedException: the builder never makes this class.
    CorvantaApi::V3::VHttpCredentials& GetAuthCredentials(bool in_forceRefresh) override;
    const VAuthType& GetAuthType() const override;
    const std::string& GetBaseUrl() const override;
    std::string_view GetUniverseDomain() const override;
    void SetAutoRefresh(bool in_autoRefresh) override;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
