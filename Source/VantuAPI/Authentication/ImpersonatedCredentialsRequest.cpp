#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsRequest.h"

#include "Source/VantuAPI/Authentication/VAbstractAuth.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Orvex {
namespace Vantu {
namespace Authentication {

namespace {
rapidjson::CrtAllocator s_allocator;

VJsonValue StringValue(const std::string& in_text)
{
    VJsonValue value;
    value.SetString(in_text.c_str(), static_cast<rapidjson::SizeType>(in_text.size()), s_allocator);
    return value;
}

void ReadStrings(const VJsonValue& in_array, std::vector<std::string>& out_texts)
{
    for (const VJsonValue& element : in_array.GetArray())
    {
        if (element.IsString())
        {
            out_texts.emplace_back(element.GetString(), element.GetStringLength());
        }
    }
}
} // namespace

ImpersonatedCredentialsRequest::BodyJson::BodyJson() :
    lifetime("3600s"), scope(VAbstractAuth::Constants::DEFAULT_SCOPE_SET)
{
}

ImpersonatedCredentialsRequest::BodyJson& ImpersonatedCredentialsRequest::BodyJson::ParseJson(
    const VJsonValue& in_value)
{
    if (!in_value.IsObject())
    {
        return *this;
    }
    const VJsonValue::ConstMemberIterator scopes = in_value.FindMember("scope");
    if ((scopes != in_value.MemberEnd()) && scopes->value.IsArray())
    {
        std::vector<std::string> texts;
        ReadStrings(scopes->value, texts);
        scope = std::set<std::string>(texts.begin(), texts.end());
    }
    const VJsonValue::ConstMemberIterator life = in_value.FindMember("lifetime");
    if ((life != in_value.MemberEnd()) && life->value.IsString())
    {
        lifetime.assign(life->value.GetString(), life->value.GetStringLength());
    }
    const VJsonValue::ConstMemberIterator chain = in_value.FindMember("delegates");
    if ((chain != in_value.MemberEnd()) && chain->value.IsArray())
    {
        delegates.clear();
        ReadStrings(chain->value, delegates);
    }
    return *this;
}

VJsonValue ImpersonatedCredentialsRequest::BodyJson::ToJson() const
{
    VJsonValue object(rapidjson::kObjectType);
    if (!scope.empty())
    {
        VJsonValue array(rapidjson::kArrayType);
        for (const std::string& text : scope)
        {
            array.PushBack(StringValue(text), s_allocator);
        }
        object.AddMember("scope", array, s_allocator);
    }
    if (!lifetime.empty())
    {
        object.AddMember("lifetime", StringValue(lifetime), s_allocator);
    }
    if (!delegates.empty())
    {
        VJsonValue array(rapidjson::kArrayType);
        for (const std::string& text : delegates)
        {
            array.PushBack(StringValue(text), s_allocator);
        }
        object.AddMember("delegates", array, s_allocator);
    }
    return object;
}

std::string ImpersonatedCredentialsRequest::BodyJson::ToText() const
{
    const VJsonValue object = ToJson();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    object.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

ImpersonatedCredentialsRequest::ImpersonatedCredentialsRequest(Support::ILogger* in_log, const std::string& in_url) :
    VAuthTokenRequest(in_log, DriverSupport::HTTPRequestType::HTTP_POST, DriverSupport::HTTPContentType::HTTP_CONTENT_JSON,
        in_url, std::string())
{
}

ImpersonatedCredentialsRequest::ImpersonatedCredentialsRequest(
    Support::ILogger* in_log, const std::string& in_baseUrl, const std::string& in_email) :
    VAuthTokenRequest(in_log, DriverSupport::HTTPRequestType::HTTP_POST, DriverSupport::HTTPContentType::HTTP_CONTENT_JSON,
        in_baseUrl, "/v1/projects/-/serviceAccounts/" + in_email + ":generateAccessToken")
{
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
