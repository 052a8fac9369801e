#include "VJobState.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

const std::string VJobState::StateNames::DONE = "DONE";
const std::string VJobState::StateNames::PENDING = "PENDING";
const std::string VJobState::StateNames::RUNNING = "RUNNING";

const std::map<JobStateEnum, std::string> VJobState::s_enumToNameMap = {
    {JOB_STATE_DONE, "DONE"}, {JOB_STATE_PENDING, "PENDING"}, {JOB_STATE_RUNNING, "RUNNING"}};

const std::string& VJobState::ToString() const
{
    return s_enumToNameMap.at(m_value);
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
