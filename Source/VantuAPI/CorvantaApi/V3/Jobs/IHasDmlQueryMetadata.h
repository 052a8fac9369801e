// DML results, read from any job response that reports them.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Jobs/DmlStats.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class IHasDmlQueryMetadata
{
public:
    virtual ~IHasDmlQueryMetadata() {}

    virtual DmlStats GetDmlStats() const = 0;

    // The affected-row count as decimal text.
    virtual std::string GetNumDmlAffectedRows() const = 0;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
