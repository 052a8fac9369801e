#include "Source/VantuAPI/Authentication/ExternalAccount/CredentialSource.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include "Source/VantuAPI/Authentication/AuthJsonModel.h"

#include <strings.h>

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

namespace {
const char* const FIELD_NAME = "subject_token_field_name";

void AddObject(VJsonValue& io_object, const char* in_name, VJsonValue in_value)
{
    rapidjson::CrtAllocator allocator;
    io_object.AddMember(VJsonValue(in_name, allocator), in_value, allocator);
}

std::string FormatType(const VJsonValue& in_format)
{
    return VJsonFields::StringOf(in_format, "type");
}
} // namespace

const char* const FileCredentialSource::JsonFileFormat::Keys::SUBJECT_TOKEN_FIELD_NAME = FIELD_NAME;
const char* const UrlCredentialSource::JsonResponseFormat::Keys::SUBJECT_TOKEN_FIELD_NAME = FIELD_NAME;
const char* const AwsCredentialSource::Keys::ENVIRONMENT_ID = "environment_id";
const char* const AwsCredentialSource::Keys::REGIONAL_CRED_VERIFICATION_URL = "regional_cred_verification_url";

CredentialSourceFormat& CredentialSourceFormat::ParseJson(const VJsonValue& in_value)
{
    AuthJsonModel::ReadString(in_value, "type", type);
    return *this;
}

VJsonValue CredentialSourceFormat::ToJson() const
{
    VJsonValue object(rapidjson::kObjectType);
    AuthJsonModel::WriteString(object, "type", type);
    return object;
}

FileCredentialSource::JsonFileFormat& FileCredentialSource::JsonFileFormat::ParseJson(const VJsonValue& in_value)
{
    CredentialSourceFormat::ParseJson(in_value);
    AuthJsonModel::ReadString(in_value, FIELD_NAME, subject_token_field_name);
    return *this;
}

VJsonValue FileCredentialSource::JsonFileFormat::ToJson() const
{
    VJsonValue object = CredentialSourceFormat::ToJson();
    AuthJsonModel::WriteString(object, FIELD_NAME, subject_token_field_name);
    return object;
}

UrlCredentialSource::JsonResponseFormat& UrlCredentialSource::JsonResponseFormat::ParseJson(const VJsonValue& in_value)
{
    CredentialSourceFormat::ParseJson(in_value);
    AuthJsonModel::ReadString(in_value, FIELD_NAME, subject_token_field_name);
    return *this;
}

VJsonValue UrlCredentialSource::JsonResponseFormat::ToJson() const
{
    VJsonValue object = CredentialSourceFormat::ToJson();
    AuthJsonModel::WriteString(object, FIELD_NAME, subject_token_field_name);
    return object;
}

FileCredentialSource& FileCredentialSource::ParseJson(const VJsonValue& in_value)
{
    AuthJsonModel::ReadString(in_value, "file", file);
    const VJsonValue* const formatValue = VJsonFields::Find(in_value, "format");
    if ((nullptr != formatValue) && formatValue->IsObject())
    {
        const std::string type = FormatType(*formatValue);
        std::shared_ptr<CredentialSourceFormat> made;
        if ("json" == type)
        {
            made = std::make_shared<JsonFileFormat>();
        }
        else if ("text" == type)
        {
            made = std::make_shared<PlainTextFileFormat>();
        }
        if (made)
        {
            made->type = type;
            made->ParseJson(*formatValue);
            format = made;
        }
    }
    return *this;
}

VJsonValue FileCredentialSource::ToJson() const
{
    VJsonValue object(rapidjson::kObjectType);
    AuthJsonModel::WriteString(object, "file", file);
    if (format)
    {
        AddObject(object, "format", format->ToJson());
    }
    return object;
}

UrlCredentialSource& UrlCredentialSource::ParseJson(const VJsonValue& in_value)
{
    AuthJsonModel::ReadString(in_value, "url", url);
    const VJsonValue* const headerValue = VJsonFields::Find(in_value, "headers");
    if ((nullptr != headerValue) && headerValue->IsObject())
    {
        headers.clear();
        for (const auto& member : headerValue->GetObject())
        {
            if (member.value.IsString())
            {
                headers[std::string(member.name.GetString(), member.name.GetStringLength())] =
                    std::string(member.value.GetString(), member.value.GetStringLength());
            }
        }
    }
    const VJsonValue* const formatValue = VJsonFields::Find(in_value, "format");
    if ((nullptr != formatValue) && formatValue->IsObject())
    {
        format.reset();
        const std::string type = FormatType(*formatValue);
        if (0 == strcasecmp(type.c_str(), "text"))
        {
            format = std::make_shared<PlainTextResponseFormat>();
        }
        else if (0 == strcasecmp(type.c_str(), "json"))
        {
            format = std::make_shared<JsonResponseFormat>();
        }
        if (format)
        {
            format->ParseJson(*formatValue);
        }
    }
    return *this;
}

VJsonValue UrlCredentialSource::ToJson() const
{
    rapidjson::CrtAllocator allocator;
    VJsonValue object(rapidjson::kObjectType);
    object.AddMember(VJsonValue("url", allocator),
        VJsonValue(url.c_str(), static_cast<rapidjson::SizeType>(url.size()), allocator), allocator);
    if (!headers.empty())
    {
        VJsonValue map(rapidjson::kObjectType);
        for (const auto& header : headers)
        {
            map.AddMember(
                VJsonValue(header.first.c_str(), static_cast<rapidjson::SizeType>(header.first.size()), allocator),
                VJsonValue(header.second.c_str(), static_cast<rapidjson::SizeType>(header.second.size()), allocator),
                allocator);
        }
        AddObject(object, "headers", std::move(map));
    }
    if (format)
    {
        AddObject(object, "format", format->ToJson());
    }
    return object;
}

AwsCredentialSource& AwsCredentialSource::ParseJson(const VJsonValue& in_value)
{
    AuthJsonModel::ReadString(in_value, Keys::ENVIRONMENT_ID, environment_id);
    AuthJsonModel::ReadString(in_value, Keys::REGIONAL_CRED_VERIFICATION_URL, regional_cred_verification_url);
    AuthJsonModel::ReadString(in_value, "imdsv2_session_token_url", imdsv2_session_token_url);
    AuthJsonModel::ReadString(in_value, "region_url", region_url);
    AuthJsonModel::ReadString(in_value, "url", url);
    return *this;
}

VJsonValue AwsCredentialSource::ToJson() const
{
    VJsonValue object(rapidjson::kObjectType);
    AuthJsonModel::WriteString(object, Keys::ENVIRONMENT_ID, environment_id);
    AuthJsonModel::WriteString(object, Keys::REGIONAL_CRED_VERIFICATION_URL, regional_cred_verification_url);
    AuthJsonModel::WriteString(object, "imdsv2_session_token_url", imdsv2_session_token_url);
    AuthJsonModel::WriteString(object, "region_url", region_url);
    AuthJsonModel::WriteString(object, "url", url);
    return object;
}

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
