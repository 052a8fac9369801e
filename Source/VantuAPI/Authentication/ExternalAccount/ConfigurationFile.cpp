#include "Source/VantuAPI/Authentication/ExternalAccount/ConfigurationFile.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <cmath>

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

namespace {
const char* const DEFAULT_SUBJECT_TOKEN_TYPE = "urn:ietf:params:oauth:token-type:id_token";

void AddObject(VJsonValue& io_object, const char* in_name, VJsonValue in_value)
{
    rapidjson::CrtAllocator allocator;
    io_object.AddMember(VJsonValue(in_name, allocator), in_value, allocator);
}
} // namespace

const char* const ConfigurationFile::Keys::AUDIENCE = "audience";
const char* const ConfigurationFile::Keys::TOKEN_URL = "token_url";
const char* const DefaultConfigurationFile::Keys::CREDENTIAL_SOURCE = "credential_source";
const char* const DefaultConfigurationFile::Keys::SUBJECT_TOKEN_TYPE = "subject_token_type";
const char* const AuthorizedUserConfigurationFile::Keys::CLIENT_ID = "client_id";
const char* const AuthorizedUserConfigurationFile::Keys::CLIENT_SECRET = "client_secret";
const char* const AuthorizedUserConfigurationFile::Keys::REFRESH_TOKEN = "refresh_token";

std::string to_string(ConfigurationFileType in_type)
{
    switch (in_type)
    {
        case ConfigurationFileType::EXTERNAL_ACCOUNT:
            return "external_account";
        case ConfigurationFileType::EXTERNAL_ACCOUNT_AUTHORIZED_USER:
            return "external_account_authorized_user";
        default:
            return "INVALID";
    }
}

ConfigurationFileType to_configuration_file_type(const std::string& in_text)
{
    if ("external_account" == in_text)
    {
        return ConfigurationFileType::EXTERNAL_ACCOUNT;
    }
    if ("external_account_authorized_user" == in_text)
    {
        return ConfigurationFileType::EXTERNAL_ACCOUNT_AUTHORIZED_USER;
    }
    return ConfigurationFileType::INVALID;
}

ServiceAccountImpersonation& ServiceAccountImpersonation::ParseJson(const VJsonValue& in_value)
{
    const VJsonValue* const lifetime = VJsonFields::Find(in_value, "token_lifetime_seconds");
    if ((nullptr != lifetime) && lifetime->IsNumber())
    {
        // Whole numbers keep their low 32 bits; a fraction or exponent is cut to its integer part,
        // whose low 32 bits are kept however large it is.
        if (lifetime->IsUint64() || lifetime->IsInt64())
        {
            const std::uint64_t whole = lifetime->IsUint64() ? lifetime->GetUint64()
                                                             : static_cast<std::uint64_t>(lifetime->GetInt64());
            token_lifetime_seconds = static_cast<std::uint32_t>(whole & 0xFFFFFFFFu);
        }
        else
        {
            const double span = 4294967296.0;
            const double low = std::fmod(std::trunc(lifetime->GetDouble()), span);
            token_lifetime_seconds = static_cast<std::uint32_t>((low < 0) ? low + span : low);
        }
    }
    return *this;
}

VJsonValue ServiceAccountImpersonation::ToJson() const
{
    rapidjson::CrtAllocator allocator;
    VJsonValue object(rapidjson::kObjectType);
    object.AddMember(VJsonValue("token_lifetime_seconds", allocator), VJsonValue(token_lifetime_seconds), allocator);
    return object;
}

ConfigurationFile& ConfigurationFile::ParseJson(const VJsonValue& in_value)
{
    AuthJsonModel::ParseJson(in_value);
    ReadString(in_value, Keys::AUDIENCE, audience);
    ReadString(in_value, Keys::TOKEN_URL, token_url);
    ReadString(in_value, "service_account_impersonation_url", service_account_impersonation_url);
    const VJsonValue* const options = VJsonFields::Find(in_value, "service_account_impersonation");
    if ((nullptr != options) && options->IsObject())
    {
        service_account_impersonation = std::make_shared<ServiceAccountImpersonation>();
        service_account_impersonation->ParseJson(*options);
    }
    ReadString(in_value, "universe_domain", universe_domain);
    return *this;
}

VJsonValue ConfigurationFile::ToJson() const
{
    VJsonValue object = AuthJsonModel::ToJson();
    WriteString(object, Keys::AUDIENCE, audience);
    WriteString(object, Keys::TOKEN_URL, token_url);
    WriteString(object, "service_account_impersonation_url", service_account_impersonation_url);
    if (service_account_impersonation)
    {
        AddObject(object, "service_account_impersonation", service_account_impersonation->ToJson());
    }
    WriteString(object, "universe_domain", universe_domain);
    return object;
}

DefaultConfigurationFile::DefaultConfigurationFile() : subject_token_type(DEFAULT_SUBJECT_TOKEN_TYPE)
{
    type = "external_account";
}

DefaultConfigurationFile& DefaultConfigurationFile::ParseJson(const VJsonValue& in_value)
{
    ConfigurationFile::ParseJson(in_value);
    const VJsonValue* const tokenType = VJsonFields::Find(in_value, Keys::SUBJECT_TOKEN_TYPE);
    subject_token_type = ((nullptr != tokenType) && tokenType->IsString())
        ? std::string(tokenType->GetString(), tokenType->GetStringLength())
        : std::string(DEFAULT_SUBJECT_TOKEN_TYPE);
    const VJsonValue* const source = VJsonFields::Find(in_value, Keys::CREDENTIAL_SOURCE);
    if ((nullptr != source) && source->IsObject())
    {
        credential_source.reset();
        if (source->HasMember("file"))
        {
            credential_source = std::make_shared<FileCredentialSource>();
        }
        else if (source->HasMember("url"))
        {
            if (source->HasMember("environment_id"))
            {
                credential_source = std::make_shared<AwsCredentialSource>();
            }
            else
            {
                credential_source = std::make_shared<UrlCredentialSource>();
            }
        }
        if (credential_source)
        {
            credential_source->ParseJson(*source);
        }
    }
    ReadString(in_value, "workforce_pool_user_project", workforce_pool_user_project);
    return *this;
}

VJsonValue DefaultConfigurationFile::ToJson() const
{
    VJsonValue object = ConfigurationFile::ToJson();
    if (credential_source)
    {
        AddObject(object, Keys::CREDENTIAL_SOURCE, credential_source->ToJson());
    }
    WriteString(object, Keys::SUBJECT_TOKEN_TYPE, subject_token_type);
    WriteString(object, "workforce_pool_user_project", workforce_pool_user_project);
    return object;
}

AuthorizedUserConfigurationFile::AuthorizedUserConfigurationFile()
{
    type = "external_account_authorized_user";
}

AuthorizedUserConfigurationFile& AuthorizedUserConfigurationFile::ParseJson(const VJsonValue& in_value)
{
    ConfigurationFile::ParseJson(in_value);
    ReadString(in_value, Keys::CLIENT_ID, client_id);
    ReadString(in_value, Keys::CLIENT_SECRET, client_secret);
    ReadString(in_value, Keys::REFRESH_TOKEN, refresh_token);
    ReadString(in_value, "token_info_url", token_info_url);
    return *this;
}

VJsonValue AuthorizedUserConfigurationFile::ToJson() const
{
    VJsonValue object = ConfigurationFile::ToJson();
    WriteString(object, Keys::CLIENT_ID, client_id);
    WriteString(object, Keys::CLIENT_SECRET, client_secret);
    WriteString(object, Keys::REFRESH_TOKEN, refresh_token);
    WriteString(object, "token_info_url", token_info_url);
    return object;
}

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
