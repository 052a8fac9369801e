#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroBytes.h"

#include "DSI/DSITypeUtilities.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

void VAvroBytes::ConvertToHexString(std::string& io_text) const
{
    const Bytes& bytes = GetData();
    const std::size_t start = io_text.size();
    // Two digits a byte and the terminator the hexadecimal writer adds.
    io_text.resize(start + 2 + 2 * bytes.size() + 1);
    io_text[start] = '0';
    io_text[start + 1] = 'x';
    if (!bytes.empty())
    {
        DSI::DSITypeUtilities::BinaryToHexString(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &io_text[start + 2]);
    }
    io_text.resize(start + 2 + 2 * bytes.size());
}

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
