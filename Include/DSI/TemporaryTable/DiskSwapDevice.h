// A swap device over one append-only scratch file of serialized row blocks, with an index in
// memory from each stored block's first row to its place in the file.
#pragma once

#include "DSI/TemporaryTable/SwapDevice.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <set>

namespace Orvex {
namespace Support {
class IFile;
} // namespace Support

namespace DSI {

class DiskSwapDevice : public SwapDevice
{
public:
    // The backing file comes from the file factory and raises every failure.
    explicit DiskSwapDevice(SwapManager& in_swapManager);
    ~DiskSwapDevice() override;

    // Writes nothing when a stored block already holds the block's first row. A failure is
    // "SwapFileErr" and leaves the device as it was.
    void FlushBlock(RowBlock& in_block) override;
    // "InvalidOperation" when no stored block holds the row, "SwapFileErr" when reading fails.
    void ReadBlock(std::uint64_t in_rowNumber, RowBlock& io_block, std::uint64_t& out_startRow,
        std::uint32_t& out_rowCount) override;
    // Empties the file; the next block goes to offset 0.
    void Reset() override;

private:
    struct FileMarker
    {
        std::int64_t m_offset;
        std::uint32_t m_length;
        std::uint64_t m_startRow;
        std::uint32_t m_rowCount;
    };

    struct FileMarkerLessThan
    {
        bool operator()(const FileMarker& in_left, const FileMarker& in_right) const
        {
            return in_left.m_startRow < in_right.m_startRow;
        }
    };

    DiskSwapDevice(const DiskSwapDevice&) = delete;
    DiskSwapDevice& operator=(const DiskSwapDevice&) = delete;

    bool FindBlock(FileMarker& out_marker, std::uint64_t in_rowNumber) const;
    void DoFlushBlock(RowBlock& in_block);
    // "SwapFileErr" naming the file and the function, wrapping the error being handled.
    [[noreturn]] void ThrowSwapFileError(const char* in_function) const;

    SwapManager& m_swapManager;
    Support::AutoPtr<Support::IFile> m_swapFile;
    std::int64_t m_nextWritePos;
    std::set<FileMarker, FileMarkerLessThan> m_markers;
};

} // namespace DSI
} // namespace Orvex
