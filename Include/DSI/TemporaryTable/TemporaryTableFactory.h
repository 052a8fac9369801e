#pragma once

#include "Support/AutoPtr.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

class IMemoryContext;
class ISwapAssistant;
class TemporaryTable;
class TemporaryTableInfo;

class TemporaryTableFactory
{
public:
    // A table over a swap manager; "InvalidArgument" without an assistant. The description and the
    // assistant are released when it cannot be made.
    static Support::AutoPtr<TemporaryTable> MakeNewTemporaryTable(const IMemoryContext& in_memoryContext,
        Support::AutoPtr<TemporaryTableInfo> in_tableInfo, std::uint32_t in_maxCachedLOBSize, bool in_useCompression,
        Support::AutoPtr<ISwapAssistant> in_swapAssistant, std::uint32_t in_hintBlockSize,
        std::uint32_t in_minBlockCount);
    static Support::AutoPtr<TemporaryTable> MakeNewTemporaryTable(const IMemoryContext& in_memoryContext,
        Support::AutoPtr<TemporaryTableInfo> in_tableInfo, std::uint32_t in_maxCachedLOBSize, bool in_useCompression,
        ISwapAssistant* in_swapAssistant, std::uint32_t in_hintBlockSize, std::uint32_t in_minBlockCount);
};

} // namespace DSI
} // namespace Orvex
