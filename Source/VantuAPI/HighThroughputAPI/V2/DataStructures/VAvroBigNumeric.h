// A BIGNUMERIC column's cell: as NUMERIC, with 77 digits, scale 38 and four words.
#pragma once

#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroNumeric.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VAvroBigNumeric : public VAvroNumeric
{
public:
    static const std::uint32_t s_precision = 77;
    static const std::uint32_t s_scale = 38;
    static const std::uint8_t s_littleEndianVectorSize = 4;

    explicit VAvroBigNumeric(CorvantaDatatype in_type);
    VAvroBigNumeric(CorvantaDatatype in_type, Bytes in_value, std::uint32_t in_precision, std::uint32_t in_scale);
    ~VAvroBigNumeric() override;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
