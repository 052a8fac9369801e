#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDate.h"

#include "DriverSupport/DataConversion/DSConversionUtils.h"
#include "Support/TypedDataWrapper/TDWDate.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

void VAvroDate::ConvertToTDWDate(Support::TDWDate& out_date) const
{
    DriverSupport::DSConversionUtils::ConvertDaysToDate(static_cast<std::int64_t>(GetData()), out_date);
}

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
