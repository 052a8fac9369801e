// The affected-row count of a job as the service writes it: the decimal text of a 64-bit count.
#pragma once

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// The count of the text; a negative count is an unknown one (-1). A text that is no number, or
// a count beyond 64 bits, raises the number converter's error.
std::int64_t ReadRowCount(const std::string& in_text);

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
