// The answer to routines.list: the page as a RoutinesList.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VModelResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Routines/RoutinesList.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VRoutinesListResponse : public VModelResponse<RoutinesList>
{
public:
    using VModelResponse<RoutinesList>::VModelResponse;

    // True without a body, without a parsed page or when the page holds no routine.
    bool IsEmpty() const override { return VHTTPResponse::IsEmpty() || !m_model || m_model->m_routines.empty(); }

    std::shared_ptr<RoutinesList> GetRoutinesList() const { return m_model; }
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
