#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroLong.h"

#include "Support/NumberCast.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

namespace {
const std::int64_t MICROS_PER_HOUR = 3600000000LL;
const std::int64_t MICROS_PER_MINUTE = 60000000LL;
const std::int64_t MICROS_PER_SECOND = 1000000LL;
} // namespace

void VAvroLong::ConvertToTDWTime(Support::TDWTime& out_time) const
{
    const std::int64_t value = GetData();
    const std::int64_t hour = value / MICROS_PER_HOUR;
    const std::int64_t afterHour = value - hour * MICROS_PER_HOUR;
    const std::int64_t minute = afterHour / MICROS_PER_MINUTE;
    const std::int64_t afterMinute = afterHour - minute * MICROS_PER_MINUTE;
    const std::int64_t second = afterMinute / MICROS_PER_SECOND;
    out_time.Hour = static_cast<std::uint16_t>(hour);
    out_time.Minute = static_cast<std::uint16_t>(ORVEX_NUMBER_CAST(std::int16_t, minute));
    out_time.Second = static_cast<std::uint16_t>(ORVEX_NUMBER_CAST(std::int16_t, second));
    out_time.Fraction = static_cast<std::uint32_t>((afterMinute - second * MICROS_PER_SECOND) * 1000);
}

void VAvroLong::ConvertToTDWTimestamp(Support::TDWTimestamp& out_timestamp) const
{
    VCellTextDecoder::EpochMicrosToTimestamp(GetData(), out_timestamp);
}

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
