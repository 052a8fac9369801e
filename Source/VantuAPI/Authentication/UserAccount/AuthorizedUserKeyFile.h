// The model of an authorized-user credential file.
#pragma once

#include "Source/VantuAPI/Authentication/AuthJsonModel.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace UserAccount {

class AuthorizedUserKeyFile : public AuthJsonModel
{
public:
    struct Keys
    {
        static const char* const CLIENT_ID;     // "client_id"
        static const char* const CLIENT_SECRET; // "client_secret"
        static const char* const REFRESH_TOKEN; // "refresh_token"
        static const char* const TOKEN_URI;     // "token_uri"
    };

    AuthorizedUserKeyFile() = default;
    ~AuthorizedUserKeyFile() override = default;

    AuthorizedUserKeyFile& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::string client_id;
    std::string client_secret;
    std::string refresh_token;
    std::string token_uri;
};

class AuthorizedUserKeyFileValidator : public AuthJsonValidator
{
public:
    ~AuthorizedUserKeyFileValidator() override = default;

    // "type" compared without regard to case; the members must be present.
    void operator()(const VJsonValue& in_value) const override;

    // "type" compared exactly; the members must not be empty.
    void operator()(const AuthorizedUserKeyFile& in_keyFile) const;
};

} // namespace UserAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
