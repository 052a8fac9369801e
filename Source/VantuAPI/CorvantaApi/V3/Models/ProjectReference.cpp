/*
 * Reads and writes the id of a project and supplies the parse and write sequence that longer
 * references reuse. ParseJson and ToJson validate and then hand over to ReadIds or WriteIds. These
 * are virtual, so a derived reference adds its ids without a sequence of its own.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/ProjectReference.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

const char* const ProjectReference::Keys::PROJECT_ID = "projectId";

ProjectReference& ProjectReference::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    ReadIds(in_value);
    return *this;
}

VJsonValue ProjectReference::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    WriteIds(object);
    return object;
}

void ProjectReference::Validate() const
{
    std::vector<std::string> missing;
    VJsonFields::Require(!m_projectId.empty(), Keys::PROJECT_ID, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void ProjectReference::Validate(const VJsonValue& in_value) const
{
    // Local to this call, so a derived class that runs this check as its base part has to merge
    // the outcome into its own list.
    std::vector<std::string> missing;
    VJsonFields::Require(in_value, Keys::PROJECT_ID, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void ProjectReference::ReadIds(const VJsonValue& in_value)
{
    VJsonFields::ReadString(in_value, Keys::PROJECT_ID, m_projectId);
}

void ProjectReference::WriteIds(VJsonValue& io_object) const
{
    VJsonFields::AddString(io_object, Keys::PROJECT_ID, m_projectId);
}

// Example: "p10" sorts before "p9", since '1' is below '9'. Longer references passed as this type
// compare by project id alone.
bool operator<(const ProjectReference& in_left, const ProjectReference& in_right)
{
    // std::string compares its characters as unsigned bytes, a prefix first.
    return in_left.m_projectId < in_right.m_projectId;
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
