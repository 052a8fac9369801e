#include "Source/VantuAPI/CorvantaApi/V3/Models/YcpResource.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {

YcpResource& YcpResource::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadString(in_value, "kind", m_kind);
    VJsonFields::ReadString(in_value, "etag", m_etag);
    VJsonFields::ReadString(in_value, "id", m_id);
    VJsonFields::ReadString(in_value, "selfLink", m_selfLink);
    return *this;
}

VJsonValue YcpResource::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddStringIfSet(object, "kind", m_kind);
    VJsonFields::AddStringIfSet(object, "etag", m_etag);
    VJsonFields::AddStringIfSet(object, "id", m_id);
    VJsonFields::AddStringIfSet(object, "selfLink", m_selfLink);
    return object;
}

} // namespace Vantu
} // namespace Orvex
