#include "DSI/TemporaryTable/TemporaryTableFactory.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/TemporaryTable/ISwapAssistant.h"
#include "DSI/TemporaryTable/TemporaryTable.h"
#include "DSI/TemporaryTable/TemporaryTableInfo.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

AutoPtr<TemporaryTable> TemporaryTableFactory::MakeNewTemporaryTable(const IMemoryContext& in_memoryContext,
    AutoPtr<TemporaryTableInfo> in_tableInfo, std::uint32_t in_maxCachedLOBSize, bool in_useCompression,
    AutoPtr<ISwapAssistant> in_swapAssistant, std::uint32_t in_hintBlockSize, std::uint32_t in_minBlockCount)
{
    if (in_swapAssistant.IsNull())
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    return AutoPtr<TemporaryTable>(new TemporaryTable(in_memoryContext, std::move(in_tableInfo), in_maxCachedLOBSize,
        in_hintBlockSize, in_minBlockCount, std::move(in_swapAssistant), in_useCompression));
}

AutoPtr<TemporaryTable> TemporaryTableFactory::MakeNewTemporaryTable(const IMemoryContext& in_memoryContext,
    AutoPtr<TemporaryTableInfo> in_tableInfo, std::uint32_t in_maxCachedLOBSize, bool in_useCompression,
    ISwapAssistant* in_swapAssistant, std::uint32_t in_hintBlockSize, std::uint32_t in_minBlockCount)
{
    return MakeNewTemporaryTable(in_memoryContext, std::move(in_tableInfo), in_maxCachedLOBSize, in_useCompression,
        AutoPtr<ISwapAssistant>(in_swapAssistant), in_hintBlockSize, in_minBlockCount);
}

} // namespace DSI
} // namespace Orvex
