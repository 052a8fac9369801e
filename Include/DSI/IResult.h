// One result of an execution: a row count or a forward-only result set.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace Orvex {
namespace Support {
class SqlData;
} // namespace Support

namespace DSI {

class ExecutedSQLInfo;
class IBulkProcessor;
class IColumns;

enum DSIResultType
{
    ROW_COUNT = 0,
    RESULT_SET = 1
};

// Cursor directions; the base result sets move only to the next row.
enum DSIDirection
{
    DSI_DIR_FIRST = 0,
    DSI_DIR_LAST = 1,
    DSI_DIR_NEXT = 2,
    DSI_DIR_PRIOR = 3,
    DSI_DIR_ABSOLUTE = 4,
    DSI_DIR_RELATIVE = 6
};

// Cursor types; the base result sets are forward only.
// A fixed type: a value outside the list stays one the callee can refuse.
enum DSICursorType : std::int32_t
{
    DSI_FORWARD_ONLY = 0
};

// A 32-bit row count of all bits set means that there is no row count.
const std::uint32_t DSI_NO_ROW_COUNT = 0xFFFFFFFFu;

// A retrieval length meaning that more of the value remains and its total is not told.
const std::int64_t DSI_RETRIEVE_NO_TOTAL = -4;

class IResult
{
public:
    virtual ~IResult() {}

    virtual std::uint32_t BulkFetch(std::uint32_t in_rowCount, const std::vector<IBulkProcessor*>& in_processors) = 0;
    virtual void CloseCursor() = 0;
    virtual void SetDataNeeded(std::uint16_t in_column, bool in_needed) = 0;
    virtual bool GetDataNeeded(std::uint16_t in_column) = 0;

    // Copies the current row's cell from the byte offset, at most in_maxSize bytes (-1 for
    // all), into the holder; true when more of the value remains. The base fails the assertion
    // "Not implemented!".
    virtual bool RetrieveData(
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);

    // The form the ODBC layer calls: -4 when more remains, 0 for a null value, else the length
    // in the holder. The base narrows the offset (the number-cast error above 2147483647) and
    // calls the pointer form.
    virtual std::int64_t RetrieveData(
        std::uint16_t in_column,
        Support::SqlData& io_data,
        std::uint64_t in_offset,
        std::int32_t in_maxSize);

    virtual void MarkCell(std::uint16_t in_column) = 0;
    virtual DSIResultType GetResultType() = 0;
    virtual bool HasRowCount() = 0;
    // The base throws InvalidOperationException.
    virtual std::uint32_t GetRowCount();
    // False when there is no row count; the base derives it from the two operations above.
    virtual bool GetRowCount(std::uint64_t& out_rowCount);
    // Owned by the result; null for a row count.
    virtual IColumns* GetSelectColumns() = 0;
    virtual bool IsBulkFetchSupported(std::set<std::uint32_t>& in_columns) = 0;
    virtual void SetCursorType(DSICursorType in_cursorType) = 0;
    virtual void SetFetchRowsetSize(std::uint32_t in_rowsetSize) = 0;
    virtual bool Move(DSIDirection in_direction, std::int32_t in_offset) = 0;
    // UNKNOWN_STATEMENT unless overridden.
    virtual const ExecutedSQLInfo& GetExecutedSQLInfo() const;
};

} // namespace DSI
} // namespace Orvex
