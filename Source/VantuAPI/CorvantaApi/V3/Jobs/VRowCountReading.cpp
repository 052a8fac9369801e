#include "VRowCountReading.h"

#include "Support/NumberConverter.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

std::int64_t ReadRowCount(const std::string& in_text)
{
    const std::int64_t count = Support::NumberConverter::ConvertStringToInt64(in_text, true);
    return (count < 0) ? -1 : count;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
