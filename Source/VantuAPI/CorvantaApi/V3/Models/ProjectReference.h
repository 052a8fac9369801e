// A project named by its id; the root of the reference models, which order byte-wise by their ids.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class ProjectReference : public IJsonModel
{
public:
    struct Keys
    {
        static const char* const PROJECT_ID; // "projectId"
    };

    ProjectReference() = default;
    explicit ProjectReference(std::string in_projectId) : m_projectId(std::move(in_projectId)) {}

    // Validate(value) of the most derived reference, then every id of the chain.
    ProjectReference& ParseJson(const VJsonValue& in_value) override;
    // Validate() of the most derived reference, then exactly the ids of the chain.
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_projectId;

protected:
    // Each level reads, and writes, its base's ids and then its own.
    virtual void ReadIds(const VJsonValue& in_value);
    virtual void WriteIds(VJsonValue& io_object) const;
};

// Byte-wise by project id.
bool operator<(const ProjectReference& in_left, const ProjectReference& in_right);

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
