// A DATE column's cell: days since 1970-01-01, 0 at first.
#pragma once

#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDataCell.h"

namespace Orvex {
namespace Support {
class TDWDate;
}
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VAvroDate : public VAvroTypedCell<std::int32_t>
{
public:
    using VAvroTypedCell::VAvroTypedCell;

    // The proleptic Gregorian date of the day count.
    void ConvertToTDWDate(Support::TDWDate& out_date) const;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
