#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroBigNumeric.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

VAvroBigNumeric::VAvroBigNumeric(CorvantaDatatype in_type) :
    VAvroNumeric(in_type, s_precision, s_scale, s_littleEndianVectorSize)
{
}

VAvroBigNumeric::VAvroBigNumeric(CorvantaDatatype in_type,
                                 Bytes in_value,
                                 std::uint32_t in_precision,
                                 std::uint32_t in_scale) :
    VAvroNumeric(in_type, s_precision, s_scale, s_littleEndianVectorSize)
{
    m_data = std::move(in_value);
    m_precision = in_precision;
    m_scale = in_scale;
}

VAvroBigNumeric::~VAvroBigNumeric() = default;

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
