// A FLOAT64 column's cell: a double, 0.0 at first.
#pragma once

#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDataCell.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VAvroDouble : public VAvroTypedCell<double>
{
public:
    using VAvroTypedCell::VAvroTypedCell;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
