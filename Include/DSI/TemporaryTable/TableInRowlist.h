// A temporary table whose rows, written once in full, lie in one row list of a private swap file
// mapped into memory, each row laid out by the row format. Long values keep their first 256 bytes
// in the row; the rest is read through the long-data cache table or the derived table's source.
// A derived table supplies the source hooks and, with a cache table, the bookmark buffer.
#pragma once

#include "DSI/TemporaryTable/ITemporaryTable.h"
#include "Support/AutoPtr.h"
#include "Support/SwapFile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvex {
class RowForm;
class RowList;
struct filemap_s;

namespace DSI {

class RowlistReader;
class RowlistWriter;
class TemporaryTableInfo;

class TableInRowlist : public ITemporaryTable
{
public:
    // The swap file goes to the driver's work folder. With swap-file encryption on the table is
    // refused ("RowlistTableNotEncrypted"): its rows would lie in the clear. "FileMapCreationError"
    // when the file cannot be mapped; std::runtime_error for a chunk size of 0.
    TableInRowlist(Support::AutoPtr<TemporaryTableInfo> in_tableInfo, std::uint32_t in_viewChunkSize, bool in_directWrite);
    ~TableInRowlist() override;

    TableInRowlist(const TableInRowlist&) = delete;
    TableInRowlist& operator=(const TableInRowlist&) = delete;

    // The description's columns of a row, in order (column 0 when empty), and the bookmark column
    // when the description has a bookmark buffer. Row operations before it are "InvalidOperation".
    void InitializeColumns(const std::vector<std::uint16_t>& in_columnIndices);

    // Drops every row; the file stays for the next fill.
    void CloseCursor() override;
    using IResult::RetrieveData;
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    using IResult::GetRowCount;
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    IColumns* GetSelectColumns() override;
    // Rows of the open last view of several are reached only after FlushDataBlock.
    bool Move(DSIDirection in_direction, std::int32_t in_offset) override;

    void AppendRow() override;
    // The column count of the description is the bookmark column.
    bool WriteData(std::uint16_t in_column, Support::SqlData* in_sqlData, std::uint32_t in_offset) override;

    // Maps every row of the view; its row count, -1 when there is none.
    virtual std::int32_t MoveToBlock(std::uint64_t in_block);
    virtual bool RetrieveDataFromSource(std::uint16_t in_column, Support::SqlData* io_data, std::int32_t in_offset,
        std::int32_t in_maxSize) = 0;
    virtual bool WriteDataToCacheFromSource(std::uint16_t in_column, std::uint16_t in_sourceColumn,
        Support::SqlData* in_sqlData, std::uint32_t in_offset) = 0;
    // Closes the last view.
    virtual bool FlushDataBlock();

    // Adds the row; true when that closed a view.
    bool RowDone();
    bool LastAppendFilledBlock() const { return m_lastAppendFilledBlock; }
    std::uint64_t Size() const;
    std::uint64_t GetBlockCount() const;
    std::uint64_t GetNonEmptyBlockCount() const;
    void Reset() { CloseCursor(); }
    static std::uint32_t GetMaxCachedLOBSize() { return s_maxCachedLOBSize; }

protected:
    TemporaryTableInfo& GetTableInfo() const { return *m_tableInfo; }
    // Receives the cache table's bookmark of each new row: the derived table provides it
    // (GetBookmarkSize bytes) when there is a cache table.
    std::unique_ptr<std::uint8_t[]> m_bookmarkBuffer;

private:
    struct FileMapDeleter
    {
        void operator()(filemap_s* in_fileMap) const;
    };

    static const std::uint32_t s_maxCachedLOBSize;

    RowlistReader& Reader(const char* in_operation) const;
    RowlistWriter& Writer(const char* in_operation) const;

    Support::AutoPtr<TemporaryTableInfo> m_tableInfo;
    std::uint64_t m_currentRow;
    bool m_lastAppendFilledBlock;
    Support::SwapFile m_memMappedFile;
    std::unique_ptr<filemap_s, FileMapDeleter> m_fileMap;
    Support::AutoPtr<RowForm> m_rowForm;
    Support::AutoPtr<RowList> m_rowList;
    bool m_isFetchStarted;
    // Set by a move that reached a row, cleared by one that did not.
    bool m_isOnRow;
    std::uint32_t m_viewChunkSize;
    std::uint32_t m_variableLengthCount;
    std::unique_ptr<std::uint8_t[]> m_isVariableLength;
    Support::AutoPtr<RowlistReader> m_reader;
    Support::AutoPtr<RowlistWriter> m_writer;
    bool m_directWrite;
};

} // namespace DSI
} // namespace Orvex
