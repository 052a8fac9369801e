// Credential sources of an external-account configuration: where the subject token comes from,
// and the format of the content read there.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

enum class CredentialSourceType : std::int32_t
{
    EXECUTABLE = 0,
    FILE = 1,
    URL = 2,
    AWS = 3
};

class CredentialSourceFormat : public IJsonModel
{
public:
    CredentialSourceFormat& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::string type;
};

class CredentialSource : public IJsonModel
{
public:
    explicit CredentialSource(CredentialSourceType in_kind) : m_kind(in_kind) {}

    virtual CredentialSourceType GetType() const { return m_kind; }

private:
    CredentialSourceType m_kind;
};

class FileCredentialSource : public CredentialSource
{
public:
    class PlainTextFileFormat : public CredentialSourceFormat
    {
    };

    class JsonFileFormat : public CredentialSourceFormat
    {
    public:
        struct Keys
        {
            static const char* const SUBJECT_TOKEN_FIELD_NAME; // "subject_token_field_name"
        };
        JsonFileFormat& ParseJson(const VJsonValue& in_value) override;
        VJsonValue ToJson() const override;

        std::string subject_token_field_name;
    };

    FileCredentialSource() : CredentialSource(CredentialSourceType::FILE) {}

    FileCredentialSource& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::string file;
    std::shared_ptr<CredentialSourceFormat> format;
};

class UrlCredentialSource : public CredentialSource
{
public:
    class PlainTextResponseFormat : public CredentialSourceFormat
    {
    };

    class JsonResponseFormat : public CredentialSourceFormat
    {
    public:
        struct Keys
        {
            static const char* const SUBJECT_TOKEN_FIELD_NAME; // "subject_token_field_name"
        };
        JsonResponseFormat& ParseJson(const VJsonValue& in_value) override;
        VJsonValue ToJson() const override;

        std::string subject_token_field_name;
    };

    UrlCredentialSource() : CredentialSource(CredentialSourceType::URL) {}

    UrlCredentialSource& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::string url;
    std::map<std::string, std::string> headers;
    std::shared_ptr<CredentialSourceFormat> format;
};

class AwsCredentialSource : public CredentialSource
{
public:
    struct Keys
    {
        static const char* const ENVIRONMENT_ID;                 // "environment_id"
        static const char* const REGIONAL_CRED_VERIFICATION_URL; // "regional_cred_verification_url"
    };

    AwsCredentialSource() : CredentialSource(CredentialSourceType::AWS) {}

    AwsCredentialSource& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::string environment_id;
    std::string regional_cred_verification_url;
    std::string imdsv2_session_token_url;
    std::string region_url;
    std::string url;
};

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
