// Where a swap manager stores the rows of blocks it gives up and reads them back from.
#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

class RowBlock;
class SwapManager;

class SwapDevice
{
public:
    virtual ~SwapDevice() {}

    // The block's rows are on the device afterwards.
    virtual void FlushBlock(RowBlock& in_block) = 0;
    // Fills the block with the stored block holding the row; its first row and row count.
    virtual void ReadBlock(std::uint64_t in_rowNumber, RowBlock& io_block, std::uint64_t& out_startRow,
        std::uint32_t& out_rowCount) = 0;
    // Forgets everything stored.
    virtual void Reset() = 0;

protected:
    // The block's stored bytes and their length, through the manager.
    static void SerializeRowBlock(SwapManager& in_manager, RowBlock& in_block, unsigned char*& out_buffer,
        std::int64_t& out_length);
    // A buffer of exactly the length inside the block, to read its stored bytes into.
    static unsigned char* GetRowBlockBuffer(SwapManager& in_manager, RowBlock& in_block, std::int64_t in_length);
};

} // namespace DSI
} // namespace Orvex
