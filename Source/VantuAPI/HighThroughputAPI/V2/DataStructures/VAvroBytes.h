// A BYTES column's cell: a byte vector, empty at first.
#pragma once

#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDataCell.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VAvroBytes : public VAvroTypedCell<VAvroDataCell::Bytes>
{
public:
    using VAvroTypedCell::VAvroTypedCell;

    // Appends "0x" and two upper-case hexadecimal digits per byte.
    void ConvertToHexString(std::string& io_text) const;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
