// The row properties of a swap manager's blocks and their sizing: the size of a block's data, the
// memory charged for a block (that size + 112) and the rows of a plain block.
#pragma once

#include "DSI/TemporaryTable/RowProperties.h"

namespace Orvex {
namespace DSI {

class RowBlockProperties : public RowProperties
{
public:
    // A plain block holds whole rows, at least one, within the hint; a compressed one takes the
    // hint as it is.
    RowBlockProperties(IColumns* in_columns, IColumn* in_extraColumn, std::uint32_t in_maxCachedLOBSize,
        std::uint64_t in_hintBlockSize, bool in_useCompression);
    RowBlockProperties(const RowBlockProperties& in_other) = default;
    RowBlockProperties& operator=(const RowBlockProperties& in_other) = default;
    virtual ~RowBlockProperties();

    // "InvalidTemporaryTableData" for a plain row read back with a null indicator above 1 or a
    // length beyond its cell.
    void Validate(const unsigned char* in_rowBuffer) const;

    std::uint64_t GetMaxBlockSize() const { return m_maxBlockSize; }
    std::uint64_t GetBlockMemorySize() const { return m_blockMemorySize; }
    // 0 when compressed.
    std::uint32_t GetRowsPerBlock() const { return m_rowsPerBlock; }

private:
    void PrepareBlockInfo(std::uint64_t in_hintBlockSize);

    std::uint64_t m_maxBlockSize;
    std::uint64_t m_blockMemorySize;
    std::uint32_t m_rowsPerBlock;
};

} // namespace DSI
} // namespace Orvex
