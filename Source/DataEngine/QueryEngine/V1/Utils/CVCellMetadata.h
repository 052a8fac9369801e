// The description of one result column that a result set hands to its fetcher.
#pragma once

#include "Source/Utils/VCVDatatype.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {

struct _CVCellMetadata
{
    bool isNested = false;
    bool isRepeated = false;
    std::int16_t sqlType = 0;
    VCVDatatype cvType;
    std::string name;
    std::string rangeElementType;
    std::int16_t timestampPrecision = 0;
};

} // namespace Vantu
} // namespace Orvex
