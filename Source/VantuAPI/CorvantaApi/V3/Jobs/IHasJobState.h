// Job progress, read from any job response that reports it.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobState.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class IHasJobState
{
public:
    virtual ~IHasJobState() {}

    virtual VJobState GetJobState() const = 0;
    virtual bool JobIsDone() const = 0;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
