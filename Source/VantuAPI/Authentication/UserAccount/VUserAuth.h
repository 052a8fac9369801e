// The refresh-token authenticator of a user account.
#pragma once

#include "Source/VantuAPI/Authentication/UserAccount/AuthorizedUserKeyFile.h"
#include "Source/VantuAPI/Authentication/VAbstractAuth.h"

#include <boost/filesystem/path.hpp>

#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace UserAccount {

class VUserAuth : public VAbstractAuth
{
public:
    struct Constants
    {
        static const char* const CLIENT_ID_KEY;     // "client_id"
        static const char* const CLIENT_SECRET_KEY; // "client_secret"
        static const char* const GRANT_TYPE_KEY;    // "grant_type"
    };

    class Builder : public VAbstractAuth::AbstractBuilder
    {
    public:
        Builder(Support::ILogger* in_logger, const VantuSettings& in_settings);
        Builder(Support::ILogger* in_logger, const VantuSettings& in_settings, AuthorizedUserKeyFile in_keyFile);
        ~Builder() override = default;

        std::shared_ptr<IAuth> BuildAuth() const override;

        Builder& SetClientId(std::string in_clientId);
        Builder& SetClientSecret(std::string in_clientSecret);
        Builder& SetRefreshToken(std::string in_refreshToken);

        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const AuthorizedUserKeyFile& in_keyFile);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_value);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const std::string& in_text);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const boost::filesystem::path& in_path);

        const AuthorizedUserKeyFile& GetKeyFile() const { return m_keyFile; }

    private:
        AuthorizedUserKeyFile m_keyFile;
    };

    explicit VUserAuth(const Builder& in_builder);
    ~VUserAuth() override = default;

    void RefreshCredential() override;

    const std::string& GetTokenPath() const { return m_tokenPath; }

protected:
    AuthorizedUserKeyFile m_keyFile;
    std::string m_tokenPath;
};

} // namespace UserAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
