// The model of a service-account key file.
#pragma once

#include "Source/VantuAPI/Authentication/AuthJsonModel.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ServiceAccount {

class KeyFile : public AuthJsonModel
{
public:
    struct Keys
    {
        static const char* const CLIENT_EMAIL;                // "client_email"
        static const char* const PRIVATE_KEY;                 // "private_key"
        static const char* const PRIVATE_KEY_ID;              // "private_key_id"
        static const char* const TOKEN_URI;                   // "token_uri"
        static const char* const UNIVERSE_DOMAIN;             // "universe_domain"
        static const char* const AUTH_URI;                    // "auth_uri"
        static const char* const AUTH_PROVIDER_X509_CERT_URL; // "auth_provider_x509_cert_url"
        static const char* const CLIENT_ID;                   // "client_id"
        static const char* const CLIENT_X509_CERT_URL;        // "client_x509_cert_url"
        static const char* const PROJECT_ID;                  // "project_id"
    };

    // The private key holds the fixed PKCS#12 password text; every other member is empty.
    KeyFile();
    KeyFile(const KeyFile&) = default;
    KeyFile& operator=(const KeyFile&) = default;
    KeyFile(KeyFile&& io_other) noexcept;
    KeyFile& operator=(KeyFile&& io_other) noexcept;
    ~KeyFile() override = default;

    // String members only, up to a NUL; others leave the field.
    KeyFile& ParseJson(const VJsonValue& in_value) override;

    // Every member that is not empty, as a string.
    VJsonValue ToJson() const override;

    std::string client_email;
    std::string private_key;
    std::string private_key_id;
    std::string token_uri;
    std::string universe_domain;
    std::string auth_uri;
    std::string auth_provider_x509_cert_url;
    std::string client_id;
    std::string client_x509_cert_url;
    std::string project_id;

    static const char* const DEFAULT_PRIVATE_KEY; // "plumcordex"
};

} // namespace ServiceAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
