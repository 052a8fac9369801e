/*
 * Supplies the cursor arithmetic for temporary tables and a bulk fetch that reports itself as
 * unsupported. MoveRow turns a direction and offset into a zero-based row number and returns
 * whether that row exists. A failed move still sets the row, to the last row when it ran past the
 * end and to row 0 when it ran before the start or the table is empty.
 */
#include "DSI/TemporaryTable/ITemporaryTable.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIMessageKeys.h"
#include "Support/OrvexAbort.h"

#include <limits>

namespace Orvex {
namespace DSI {

namespace {

// A failed move past the end stays on the last row.
bool PastTheEnd(std::uint64_t in_rowCount, std::uint64_t& io_currentRow)
{
    io_currentRow = (0 == in_rowCount) ? 0 : in_rowCount - 1;
    return false;
}

bool BeforeTheStart(std::uint64_t& io_currentRow)
{
    io_currentRow = 0;
    return false;
}

// r + n when it names a row.
bool Forward(std::uint64_t in_by, std::uint64_t in_rowCount, std::uint64_t& io_currentRow)
{
    // The first test keeps the sum in the second from wrapping around 64 bits. With 10 rows and
    // the cursor on 7, a step of 2 reaches row 9; a step of 3 gives 10, which fails and leaves the
    // cursor on 9.
    if ((in_by > std::numeric_limits<std::uint64_t>::max() - io_currentRow) || (io_currentRow + in_by >= in_rowCount))
    {
        return PastTheEnd(in_rowCount, io_currentRow);
    }
    io_currentRow += in_by;
    return true;
}

} // namespace

std::uint32_t ITemporaryTable::BulkFetch(std::uint32_t, const std::vector<IBulkProcessor*>&)
{
    ErrorSites::Raise(DSIMessageKey::FuncNotSupported);
}

bool ITemporaryTable::MoveRow(DSIDirection in_direction, std::int32_t in_offset, std::uint64_t in_rowCount,
    std::uint64_t& io_currentRow)
{
    switch (in_direction)
    {
    case DSI_DIR_FIRST:
        io_currentRow = 0;
        return 0 < in_rowCount;
    case DSI_DIR_LAST:
        // Without this test, in_rowCount - 1 would wrap to the largest 64-bit value.
        if (0 == in_rowCount)
        {
            return BeforeTheStart(io_currentRow);
        }
        io_currentRow = in_rowCount - 1;
        return true;
    case DSI_DIR_NEXT:
        return Forward(1, in_rowCount, io_currentRow);
    case DSI_DIR_PRIOR:
        if (io_currentRow < 1)
        {
            return BeforeTheStart(io_currentRow);
        }
        --io_currentRow;
        return true;
    case DSI_DIR_ABSOLUTE:
        if (in_offset < 0)
        {
            return BeforeTheStart(io_currentRow);
        }
        // Offsets count from zero: with 10 rows, 9 is the last row, while 10 fails and leaves the
        // cursor on 9.
        if (static_cast<std::uint64_t>(in_offset) >= in_rowCount)
        {
            return PastTheEnd(in_rowCount, io_currentRow);
        }
        io_currentRow = static_cast<std::uint64_t>(in_offset);
        return true;
    case DSI_DIR_RELATIVE:
    {
        if (0 <= in_offset)
        {
            return Forward(static_cast<std::uint64_t>(in_offset), in_rowCount, io_currentRow);
        }
        // Widened before the sign change because the smallest 32-bit value has no positive 32-bit
        // counterpart: -2147483648 becomes 2147483648.
        const std::uint64_t back = static_cast<std::uint64_t>(-static_cast<std::int64_t>(in_offset));
        if (io_currentRow < back)
        {
            return BeforeTheStart(io_currentRow);
        }
        io_currentRow -= back;
        return true;
    }
    default:
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_direction));
    }
}

} // namespace DSI
} // namespace Orvex
