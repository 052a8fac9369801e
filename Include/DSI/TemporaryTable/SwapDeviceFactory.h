#pragma once

#include "Support/AutoPtr.h"

namespace Orvex {
namespace DSI {

class SwapDevice;
class SwapManager;

class SwapDeviceFactory
{
public:
    // None under memory strategy 1, else a disk swap device serving the manager. A null manager
    // is "InvalidNullParam".
    static Support::AutoPtr<SwapDevice> CreateSwapDevice(SwapManager* in_manager);
};

} // namespace DSI
} // namespace Orvex
