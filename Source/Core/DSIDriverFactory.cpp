// The data-store layer's factory entry: the product information goes to the driver support, then
// the warehouse driver is made.
#include "DSI/DSIDriverFactory.h"

#include "Source/Core/VDriver.h"
#include "Source/Utils/VUtilities.h"

#include <unistd.h>

namespace Orvex {
namespace DSI {

IDriver* DSIDriverFactory(std::uint32_t& out_instanceId)
{
    out_instanceId = static_cast<std::uint32_t>(getpid());
    Vantu::VUtilities::SetProductInfo();
    return new Vantu::VDriver();
}

} // namespace DSI
} // namespace Orvex
