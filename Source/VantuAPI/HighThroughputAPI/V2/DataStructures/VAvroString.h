// A cell held as text: strings, DATETIME, the text of nested values; empty at first.
#pragma once

#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDataCell.h"

namespace Orvex {
namespace Support {
class TDWTimestamp;
}
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VAvroString : public VAvroTypedCell<std::string>
{
public:
    using VAvroTypedCell::VAvroTypedCell;

    // The fields of a DATETIME text (year, month, day, hour, minute, second, each one run of digits
    // and one separator, then fraction digits) into the timestamp; a text without a fraction
    // leaves the caller's fraction.
    void ConvertToTDWTimestamp(Support::TDWTimestamp& io_timestamp) const;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
