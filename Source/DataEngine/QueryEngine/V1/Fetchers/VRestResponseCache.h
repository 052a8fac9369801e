// The row cache of one result page: the page text not yet consumed, the rows parsed so far (one
// owned string per cell, null for NULL), the page token, the total row count, and a semaphore
// through which the reader follows the rows as they are committed.
#pragma once

#include "DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Support/Semaphore.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VRestResponseCache
{
public:
    typedef std::vector<std::unique_ptr<std::string>> Row;

    VRestResponseCache(Support::ILogger* in_logger,
                       const std::vector<_CVCellMetadata>& in_columns,
                       bool in_nestedAsJson);
    ~VRestResponseCache();

    VRestResponseCache(const VRestResponseCache&) = delete;
    VRestResponseCache& operator=(const VRestResponseCache&) = delete;

    void AppendChunk(const void* in_data, unsigned in_length);
    // Removes [in_begin, in_end) of the text; nothing when the two are equal.
    void RemoveParsed(unsigned in_begin, unsigned in_end);

    // Takes ownership; null is a NULL cell.
    void AddFieldToCurrentRow(std::string* in_cell) const;
    // Reserves one cell per column in the row being filled.
    void ReserveCurrentRow(std::size_t in_cells) const;
    // Frees the cells of the row being filled (an incomplete row).
    void ClearCurrentRow() const;
    void EndCurrentRow();
    void MarkDone();

    // Reader side: advances to the next row; false at the end of the page.
    bool MoveToNextRow();
    // The cell of the current row; null for NULL, for a row without cells and beyond the cells.
    const std::string* GetCellData(unsigned short in_column) const;

    void Reset();
    // Reset, then exactly in_rows empty row slots and row signalling as given.
    void Reset(unsigned in_rows, bool in_rowSignalling);

    std::string& GetText() { return m_text; }
    const std::string& GetPageToken() const { return m_pageToken; }
    void SetPageToken(const std::string& in_token) { m_pageToken = in_token; }
    std::int64_t GetTotalRows() const { return m_totalRows; }
    void SetTotalRows(std::int64_t in_rows) { m_totalRows = in_rows; }
    bool IsDone() const { return m_done; }
    std::int64_t GetRowsAdded() const { return m_rowsAdded; }
    void SetSkipNextWait() { m_skipNextWait = true; }
    bool IsNestedAsJson() const { return m_nestedAsJson; }
    std::size_t GetColumnCount() const { return m_columns.size(); }

private:
    Row& WriterRow() const;

    // Index of the row being filled.
    std::size_t m_currentRow;
    bool m_skipNextWait;
    std::atomic<bool> m_done;
    const bool m_nestedAsJson;
    bool m_rowSignalling;
    Support::ILogger* m_logger;
    // A deque keeps every row in place when a page brings more rows than its slots.
    mutable std::deque<Row> m_rows;
    std::string m_pageToken;
    std::string m_text;
    const std::vector<_CVCellMetadata>& m_columns;
    std::atomic<std::int64_t> m_rowsAdded;
    std::int64_t m_currentIndex;
    Support::Semaphore m_semaphore;
    std::int64_t m_totalRows;
    // Guards the growth of the row list against the reader's look-up of its row.
    mutable std::mutex m_rowsLock;
    const Row* m_readerRow;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
