// The driver library's factory entry until the warehouse driver supplies its own (which registers
// the product information and returns a new VDriver); delete this file then. Without a driver
// object every start-up fails with "dsiDriver" and is rolled back.
#include "DSI/DSIDriverFactory.h"

#include <unistd.h>

namespace Orvex {
namespace DSI {

IDriver* DSIDriverFactory(std::uint32_t& out_instanceId)
{
    out_instanceId = static_cast<std::uint32_t>(getpid());
    return nullptr;
}

} // namespace DSI
} // namespace Orvex
