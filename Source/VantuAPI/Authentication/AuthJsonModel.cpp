#include "Source/VantuAPI/Authentication/AuthJsonModel.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <cstring>

namespace Orvex {
namespace Vantu {
namespace Authentication {

const char* const AuthJsonModel::Keys::TYPE = "type";

void AuthJsonModel::ReadString(const VJsonValue& in_object, const char* in_name, std::string& io_field)
{
    const VJsonValue* value = VJsonFields::Find(in_object, in_name);
    if ((nullptr != value) && value->IsString())
    {
        // Up to the first NUL character.
        io_field.assign(value->GetString(), std::strlen(value->GetString()));
    }
}

void AuthJsonModel::WriteString(VJsonValue& io_object, const char* in_name, const std::string& in_field)
{
    if (in_field.empty())
    {
        return;
    }
    rapidjson::CrtAllocator allocator;
    VJsonValue name(in_name, allocator);
    VJsonValue value(in_field.c_str(), static_cast<rapidjson::SizeType>(in_field.size()), allocator);
    io_object.AddMember(name, value, allocator);
}

AuthJsonModel& AuthJsonModel::ParseJson(const VJsonValue& in_value)
{
    ReadString(in_value, Keys::TYPE, type);
    return *this;
}

VJsonValue AuthJsonModel::ToJson() const
{
    VJsonValue object(rapidjson::kObjectType);
    WriteString(object, Keys::TYPE, type);
    return object;
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
