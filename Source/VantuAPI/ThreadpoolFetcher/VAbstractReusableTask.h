// A background task that can be reset and posted again.
#pragma once

#include "Source/VantuAPI/ThreadpoolFetcher/VAbstractTask.h"

namespace Orvex {
namespace Vantu {

class VAbstractReusableTask : public VAbstractTask
{
public:
    explicit VAbstractReusableTask(Support::ILogger* in_logger) : VAbstractTask(in_logger) {}
    ~VAbstractReusableTask() override {}

    // Clears the cancelled and the complete flag.
    virtual void Reset();
};

} // namespace Vantu
} // namespace Orvex
