#include "Source/VantuAPI/Authentication/ImpersonatedServiceAccountKeyFile.h"

#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/ConfigurationFile.h"
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/KeyFile.h"
#include "Source/VantuAPI/Authentication/UserAccount/AuthorizedUserKeyFile.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"

#include <strings.h>

namespace Orvex {
namespace Vantu {
namespace Authentication {

const char* const ImpersonatedServiceAccountKeyFile::Keys::SERVICE_ACCOUNT_IMPERSONATION_URL =
    "service_account_impersonation_url";
const char* const ImpersonatedServiceAccountKeyFile::Keys::SOURCE_CREDENTIALS = "source_credentials";

ImpersonatedServiceAccountKeyFile& ImpersonatedServiceAccountKeyFile::ParseJson(const VJsonValue& in_value)
{
    AuthJsonModel::ParseJson(in_value);
    ReadString(in_value, Keys::SERVICE_ACCOUNT_IMPERSONATION_URL, service_account_impersonation_url);
    if (in_value.IsObject() && in_value.HasMember(Keys::SOURCE_CREDENTIALS) &&
        in_value[Keys::SOURCE_CREDENTIALS].IsObject())
    {
        const VJsonValue& source = in_value[Keys::SOURCE_CREDENTIALS];
        if (source.HasMember("type") && source["type"].IsString())
        {
            const char* const type = source["type"].GetString();
            source_credentials.reset();
            if (0 == strcasecmp(type, "service_account"))
            {
                source_credentials = std::make_shared<ServiceAccount::KeyFile>();
            }
            else if (0 == strcasecmp(type, "authorized_user"))
            {
                source_credentials = std::make_shared<UserAccount::AuthorizedUserKeyFile>();
            }
            else if (0 == strcasecmp(type, "external_account"))
            {
                source_credentials = std::make_shared<ExternalAccount::DefaultConfigurationFile>();
            }
            else if (0 == strcasecmp(type, "external_account_authorized_user"))
            {
                source_credentials = std::make_shared<ExternalAccount::AuthorizedUserConfigurationFile>();
            }
            if (source_credentials)
            {
                source_credentials->ParseJson(source);
            }
        }
    }
    if (in_value.IsObject() && in_value.HasMember("delegates") && in_value["delegates"].IsArray())
    {
        delegates.clear();
        for (const VJsonValue& element : in_value["delegates"].GetArray())
        {
            if (element.IsString())
            {
                delegates.emplace_back(element.GetString(), element.GetStringLength());
            }
        }
    }
    return *this;
}

VJsonValue ImpersonatedServiceAccountKeyFile::ToJson() const
{
    rapidjson::CrtAllocator allocator;
    VJsonValue object = AuthJsonModel::ToJson();
    WriteString(object, Keys::SERVICE_ACCOUNT_IMPERSONATION_URL, service_account_impersonation_url);
    if (source_credentials)
    {
        object.AddMember(VJsonValue(Keys::SOURCE_CREDENTIALS, allocator), source_credentials->ToJson(), allocator);
    }
    if (!delegates.empty())
    {
        VJsonValue array(rapidjson::kArrayType);
        for (const std::string& delegate : delegates)
        {
            array.PushBack(VJsonValue(delegate.c_str(), static_cast<rapidjson::SizeType>(delegate.size()), allocator),
                allocator);
        }
        object.AddMember(VJsonValue("delegates", allocator), array, allocator);
    }
    return object;
}

void ImpersonatedServiceAccountKeyFileValidator::operator()(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    const bool isObject = in_value.IsObject();
    if (!isObject || !in_value.HasMember("type"))
    {
        missing.emplace_back("type");
    }
    else if (!in_value["type"].IsString())
    {
        ORVEX_THROW(InvalidJsonException("Field `type` is not a string.", Support::DIAG_INVALID_AUTH_SPEC));
    }
    else if (0 == in_value["type"].GetStringLength())
    {
        missing.emplace_back("type");
    }
    else if (0 != strcasecmp(in_value["type"].GetString(), "impersonated_service_account"))
    {
        ORVEX_THROW(KeyFileInvalidAccountTypeException(in_value["type"].GetString()));
    }
    for (const char* key : {ImpersonatedServiceAccountKeyFile::Keys::SERVICE_ACCOUNT_IMPERSONATION_URL,
             ImpersonatedServiceAccountKeyFile::Keys::SOURCE_CREDENTIALS})
    {
        if (!isObject || !in_value.HasMember(key))
        {
            missing.emplace_back(key);
        }
    }
    if (!missing.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(missing));
    }
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
