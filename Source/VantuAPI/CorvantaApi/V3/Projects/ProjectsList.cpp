#include "Source/VantuAPI/CorvantaApi/V3/Projects/ProjectsList.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/ProjectReference.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

ProjectsList::Project& ProjectsList::Project::ParseJson(const VJsonValue& in_value)
{
    YcpResource::ParseJson(in_value);
    VJsonFields::ReadModel(in_value, "projectReference", m_projectReference);
    VJsonFields::ReadDecimalText(in_value, "numericId", m_numericId);
    VJsonFields::ReadString(in_value, "friendlyName", m_friendlyName);
    return *this;
}

VJsonValue ProjectsList::Project::ToJson() const
{
    VJsonValue object = YcpResource::ToJson();
    VJsonFields::AddModel(object, "projectReference", m_projectReference);
    VJsonFields::AddStringIfSet(object, "friendlyName", m_friendlyName);
    VJsonFields::AddStringIfSet(object, "numericId", m_numericId);
    return object;
}

ProjectsList& ProjectsList::ParseJson(const VJsonValue& in_value)
{
    YcpResource::ParseJson(in_value);
    VJsonFields::ReadString(in_value, "nextPageToken", m_nextPageToken);
    VJsonFields::ReadInt64(in_value, "totalItems", m_totalItems);
    VJsonFields::ReadModels(in_value, "projects", m_projects, true);
    return *this;
}

VJsonValue ProjectsList::ToJson() const
{
    VJsonValue object = YcpResource::ToJson();
    VJsonFields::AddInt64(object, "totalItems", m_totalItems);
    VJsonFields::AddStringIfSet(object, "nextPageToken", m_nextPageToken);
    VJsonFields::AddModels(object, "projects", m_projects);
    return object;
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
