/*
 * Works out how many rows fit a block and how much memory a block is charged, and checks the cells
 * of a row buffer. The base class has already measured the widest row when PrepareBlockInfo
 * divides the hinted block size by it. Validate reads cells by the offsets and sizes the base
 * class laid down.
 */
#include "DSI/TemporaryTable/RowBlockProperties.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIMessageKeys.h"
#include "Support/OrvexAbort.h"

#include "orvextools.h"

#include <cstring>

namespace Orvex {
namespace DSI {

namespace {

// The bookkeeping of a block beside its data, charged with it.
const std::uint64_t BLOCK_OVERHEAD = 112;

} // namespace

RowBlockProperties::RowBlockProperties(IColumns* in_columns, IColumn* in_extraColumn,
    std::uint32_t in_maxCachedLOBSize, std::uint64_t in_hintBlockSize, bool in_useCompression) :
    RowProperties(in_columns, in_extraColumn, in_maxCachedLOBSize, in_useCompression),
    m_maxBlockSize(in_hintBlockSize),
    m_blockMemorySize(0),
    m_rowsPerBlock(0)
{
    PrepareBlockInfo(in_hintBlockSize);
}

RowBlockProperties::~RowBlockProperties() = default;

void RowBlockProperties::PrepareBlockInfo(std::uint64_t in_hintBlockSize)
{
    // With compression the hint stays the block size and m_rowsPerBlock stays 0, as no fixed row
    // size applies.
    if (!UsesCompression())
    {
        const std::uint64_t rowSize = GetMaxRowSize();
        if (in_hintBlockSize < rowSize)
        {
            // A row wider than the hint still gets a block of its own, so a block holds at least
            // one row.
            m_rowsPerBlock = 1;
            m_maxBlockSize = rowSize;
        }
        else
        {
            // The block shrinks to whole rows: a hint of 1000 with rows of 24 bytes gives 41 rows,
            // a size of 984 and a charge of 1096.
            m_rowsPerBlock = static_cast<std::uint32_t>(in_hintBlockSize / rowSize);
            m_maxBlockSize = static_cast<std::uint64_t>(m_rowsPerBlock) * rowSize;
        }
    }
    m_blockMemorySize = m_maxBlockSize + BLOCK_OVERHEAD;
}

void RowBlockProperties::Validate(const unsigned char* in_rowBuffer) const
{
    ORVEX_ASSERT_THROW(nullptr != in_rowBuffer);
    for (std::uint16_t c = 0; c < GetColumnCount(); ++c)
    {
        const ColumnProperties& properties = GetColumnProperties(c);
        const unsigned char* cell = in_rowBuffer + properties.m_offset;
        if (cell[0] > 1)
        {
            ORVEX_TRACE(1, "Invalid null indicator for column %d: %d", static_cast<int>(c), static_cast<int>(cell[0]));
            ErrorSites::Raise(DSIMessageKey::InvalidTemporaryTableData);
        }
        if (properties.m_isVariableLength)
        {
            std::uint32_t length = 0;
            std::memcpy(&length, cell + 4, sizeof(length));
            // The 8 bytes are the null indicator and the length field, so this must follow the
            // cell layout of RowProperties.
            const std::uint32_t capacity = properties.m_size - 8;
            if (length > capacity)
            {
                ORVEX_TRACE(1, "Invalid length for column %d: was %u, expected max of %u", static_cast<int>(c), length,
                    capacity);
                ErrorSites::Raise(DSIMessageKey::InvalidTemporaryTableData);
            }
        }
    }
}

} // namespace DSI
} // namespace Orvex
