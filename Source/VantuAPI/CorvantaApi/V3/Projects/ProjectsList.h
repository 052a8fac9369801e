// One projects.list page: the projects in the page's order, the next page's token and the count.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/YcpResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class ProjectReference;

class ProjectsList : public YcpResource
{
public:
    class Project : public YcpResource
    {
    public:
        Project& ParseJson(const VJsonValue& in_value) override;
        VJsonValue ToJson() const override;

        // Null when the entry has no "projectReference".
        std::shared_ptr<ProjectReference> m_projectReference;
        std::string m_friendlyName;
        // The project number as text.
        std::string m_numericId;
    };

    // The entries of the page are appended to those already held.
    ProjectsList& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::vector<Project> m_projects;
    std::string m_nextPageToken;
    std::int64_t m_totalItems = 0;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
