// The answer to projects.list: the page as a ProjectsList.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VModelResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Projects/ProjectsList.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VProjectsListResponse : public VModelResponse<ProjectsList>
{
public:
    using VModelResponse<ProjectsList>::VModelResponse;

    // True without a body, without a parsed page or when the page holds no project.
    bool IsEmpty() const override { return VHTTPResponse::IsEmpty() || !m_model || m_model->m_projects.empty(); }

    std::shared_ptr<ProjectsList> GetProjectsList() const { return m_model; }
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
