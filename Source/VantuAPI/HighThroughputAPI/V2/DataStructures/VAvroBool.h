// A BOOL column's cell: a bool, false at first.
#pragma once

#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDataCell.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VAvroBool : public VAvroTypedCell<bool>
{
public:
    using VAvroTypedCell::VAvroTypedCell;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
