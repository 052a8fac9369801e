#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

class IDriver;

// Supplied by the data store that is linked into the library: writes the process id into its
// argument, registers the product information and returns a new driver object, which the caller
// owns. Called once per process start-up, under the start-up lock.
IDriver* DSIDriverFactory(std::uint32_t& out_instanceId);

} // namespace DSI
} // namespace Orvex
