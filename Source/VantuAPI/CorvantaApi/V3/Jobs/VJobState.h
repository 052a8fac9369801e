// The state of a job: DONE, PENDING or RUNNING.
#pragma once

#include "Source/Utils/VAbstractEnumType.h"

#include <map>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

enum JobStateEnum
{
    JOB_STATE_DONE = 0,
    JOB_STATE_PENDING = 1,
    JOB_STATE_RUNNING = 2
};

class VJobState : public VAbstractEnumType<JobStateEnum>
{
public:
    struct StateNames
    {
        static const std::string DONE;
        static const std::string PENDING;
        static const std::string RUNNING;
    };

    explicit VJobState(JobStateEnum in_value) : VAbstractEnumType<JobStateEnum>(in_value) {}
    ~VJobState() override {}

    // Raises std::out_of_range for a value outside the three states.
    const std::string& ToString() const override;
    using VAbstractEnumType<JobStateEnum>::ToString;

    static const std::map<JobStateEnum, std::string> s_enumToNameMap;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
