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
    // The scale a NUMERIC or BIGNUMERIC column is described with; below 0, its type's own.
    std::int16_t scale = -1;
};

} // namespace Vantu
} // namespace Orvex
