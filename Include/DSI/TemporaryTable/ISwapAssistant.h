// The eviction and growth policy of a swap manager, supplied by the creator of a temporary table.
#pragma once

#include "Support/AutoPtr.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

class RowBlock;
class RowBlockProperties;

class ISwapAssistant
{
public:
    virtual ~ISwapAssistant() {}

    // The block holds rows in memory and can be found by row number.
    virtual void AddBlock(RowBlock* in_block) = 0;
    // Whether the manager may take one more block from the budget beyond those it owns.
    virtual bool CanAllocateBlock(const RowBlockProperties& in_properties) = 0;
    // An assistant for a manager split off this one's.
    virtual Support::AutoPtr<ISwapAssistant> Clone() = 0;
    virtual std::uint64_t GetResidentBlockCount() = 0;
    // Not called by the manager.
    virtual void Reserved() = 0;
    // The resident block holding the row, or null.
    virtual RowBlock* GetBlock(std::uint64_t in_rowNumber) = 0;
    virtual void MarkFinishAppending(RowBlock* in_block) = 0;
    virtual void MarkFinishRetrieving(RowBlock* in_block) = 0;
    // A resident block the manager may reuse, never the block being appended to or read, or null;
    // it is no longer counted as resident.
    virtual RowBlock* ReleaseBlock() = 0;
    // Forgets every block.
    virtual void Reset() = 0;
};

} // namespace DSI
} // namespace Orvex
