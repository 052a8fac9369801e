// An INT64, TIME or TIMESTAMP column's cell: an integer, microseconds since midnight, or
// microseconds since 1970-01-01 00:00:00 UTC; 0 at first.
#pragma once

#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDataCell.h"

namespace Orvex {
namespace Support {
class TDWTime;
class TDWTimestamp;
}
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VAvroLong : public VAvroTypedCell<std::int64_t>
{
public:
    using VAvroTypedCell::VAvroTypedCell;

    // Hour, minute, second and nanoseconds of the microseconds since midnight.
    void ConvertToTDWTime(Support::TDWTime& out_time) const;
    // The instant of the microseconds since the epoch, as the page road reads epoch seconds: past
    // the year 9999 the last representable timestamp, before the year 1 the timestamp-format error.
    void ConvertToTDWTimestamp(Support::TDWTimestamp& out_timestamp) const;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
