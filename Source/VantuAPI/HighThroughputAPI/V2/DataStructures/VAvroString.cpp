/*
 * Passes the cell's own text to the shared text decoder, which writes the timestamp that the
 * caller owns; nothing is kept here.
 */
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroString.h"

#include "Source/Utils/CellValues/VCellTextDecoder.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

void VAvroString::ConvertToTDWTimestamp(Support::TDWTimestamp& io_timestamp) const
{
    VCellTextDecoder::RestStringToDatetime(GetData(), io_timestamp);
}

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
