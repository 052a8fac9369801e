// The result set of a catalog function: the standard output columns, then the source's custom
// columns, over a metadata source. With row filtering on, it keeps only the rows that pass every
// argument filter; the always-NULL columns it answers itself.
#pragma once

#include "DSI/DSIDerivedMetadataColumnID.h"
#include "DSI/IResult.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
class SqlData;
} // namespace Support

namespace DSI {

class DSICustomMetadataColumn;
class DSIMetadataColumns;
class DSIMetadataFilter;
class DSIMetadataSource;
class DSIOutputMetadataColumn;

class FilteredMetadataResult : public IResult
{
public:
    // Takes the source and the contents of both vectors, which are left empty. A null source
    // raises "MetadataSourceNotFound"; a failure destroys the source.
    FilteredMetadataResult(
        DSIMetadataSource* in_source,
        std::vector<DSIOutputMetadataColumn*>& io_outputColumns,
        std::vector<DSIMetadataFilter*>& io_filters,
        Support::ILogger* in_log,
        bool in_isFilteringRows);
    FilteredMetadataResult(
        Support::AutoPtr<DSIMetadataSource> in_source,
        std::vector<DSIOutputMetadataColumn*>& io_outputColumns,
        std::vector<DSIMetadataFilter*>& io_filters,
        Support::ILogger* in_log,
        bool in_isFilteringRows);
    ~FilteredMetadataResult() override;

    // "FuncNotSupported".
    std::uint32_t BulkFetch(std::uint32_t in_rowCount, const std::vector<IBulkProcessor*>& in_processors) override;
    void CloseCursor() override;
    void SetDataNeeded(std::uint16_t in_column, bool in_needed) override;
    bool GetDataNeeded(std::uint16_t in_column) override;
    using IResult::RetrieveData;
    bool RetrieveData(
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    // "CellmarkingNotSupported".
    void MarkCell(std::uint16_t in_column) override;
    DSIResultType GetResultType() override;
    bool HasRowCount() override;
    using IResult::GetRowCount;
    // False, untouched, while filters decide the rows; else the source's count.
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    IColumns* GetSelectColumns() override;
    bool IsBulkFetchSupported(std::set<std::uint32_t>& in_columns) override;
    // DSI_FORWARD_ONLY only ("CursorTypeNotSupported").
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(std::uint32_t in_rowsetSize) override;
    // With filtering, moves the source on until a row passes every filter.
    bool Move(DSIDirection in_direction, std::int32_t in_offset) override;

    // The value of a column that the source does not answer: NULL for 201; a run-time error for
    // any other ID.
    virtual bool GetDerivedMetadata(
        DSIDerivedMetadataColumnID in_derivedId,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);

    // With the flag set, column 9 reads NULL without the source.
    void SetIsSqlStatistics(bool in_isSqlStatistics) { m_isSqlStatistics = in_isSqlStatistics; }

private:
    void Init(
        std::vector<DSIOutputMetadataColumn*>& io_outputColumns,
        std::vector<DSIMetadataFilter*>& io_filters);
    bool CheckRow();

    DSIMetadataSource* m_source;
    std::vector<DSIOutputMetadataColumn*> m_outputColumns;
    std::vector<DSICustomMetadataColumn*> m_customColumns;
    std::vector<DSIMetadataFilter*> m_filters;
    std::vector<std::uint8_t> m_dataNeeded;
    DSIMetadataColumns* m_selectColumns;
    bool m_isSqlStatistics;
    bool m_isFilteringRows;
};

} // namespace DSI
} // namespace Orvex
