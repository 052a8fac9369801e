/*
 * Chooses where swapped blocks go: memory strategy 1 yields an empty pointer, any other a
 * DiskSwapDevice tied to the given manager.
 */
#include "DSI/TemporaryTable/SwapDeviceFactory.h"

#include "DSI/MemoryManager.h"
#include "DSI/TemporaryTable/DiskSwapDevice.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

AutoPtr<SwapDevice> SwapDeviceFactory::CreateSwapDevice(SwapManager* in_manager)
{
    if (!in_manager)
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("InvalidNullParam")));
    }
    if (1 == MemoryManager::GetInstance()->GetMemoryStrategy())
    {
        // SwapManager::InitializeSwapDevice then keeps no device, and GetBlockBySwapping fails its
        // check on it.
        return AutoPtr<SwapDevice>();
    }
    return AutoPtr<SwapDevice>(new DiskSwapDevice(*in_manager));
}

} // namespace DSI
} // namespace Orvex
