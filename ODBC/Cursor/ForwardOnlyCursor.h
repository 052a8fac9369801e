// The forward-only cursor: moves through the result with Move(next) only, emulates absolute and
// relative orientations by skipping rows, honours a row limit and batches truncation warnings.
#pragma once

#include "Cursor/Cursor.h"

namespace Orvex {
namespace DSI {
class IBulkProcessor;
} // namespace DSI

namespace ODBC {

class ForwardOnlyCursor final : public Cursor
{
public:
    ForwardOnlyCursor(Statement& in_statement, DSI::IResult* in_result, DiagManager* in_diagMgr,
        bool in_bookmarksEnabled, bool in_restrictedGetData);
    ForwardOnlyCursor(const CursorContext& in_context, DSI::IResult* in_result, DiagManager* in_diagMgr,
        bool in_bookmarksEnabled, bool in_restrictedGetData);
    ~ForwardOnlyCursor() override;

    std::int64_t GetCurrentRow() override;

    // SQL_ATTR_RETRIEVE_DATA: off, a fetch moves over its rows and leaves the bound buffers as they are.
    void SetRetrieveData(bool in_retrieve) { m_retrieveData = in_retrieve; }

    static const std::uint32_t TRUNCATION_BUFFER_SIZE = 100;

protected:
    SQLRETURN DoFetchRowset(SQLSMALLINT in_orientation, SQLLEN in_offset, SQLULEN in_rowsetSize, AppDescriptor& in_ard,
        SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched) override;
    void OnTruncation(std::uint32_t in_row, std::uint16_t in_column) override;
    void FlushTruncationWarnings() override;

private:
    struct Truncation
    {
        std::uint32_t m_row;
        std::uint16_t m_column;
    };

    void Initialize();
    void DeleteBulkProcessors();
    void PositionForEmulatedFetchOrientation(SQLSMALLINT in_orientation, SQLLEN in_offset);
    // No rows: none fetched, every status SQL_ROW_NOROW, SQLGetData forbidden; SQL_NO_DATA.
    SQLRETURN EndOfResult(SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched);
    // Statuses in_from to in_to (exclusive) become SQL_ROW_NOROW.
    static void MarkNoRows(SQLUSMALLINT* io_rowStatus, SQLULEN in_from, SQLULEN in_to);
    // SQL_ERROR when every fetched row failed, SQL_SUCCESS_WITH_INFO when one failed or warned.
    static SQLRETURN RowsetReturn(SQLULEN in_fetched, SQLULEN in_errorRows, bool in_anyWarning);
    // Cuts the rowset to the rows the row limit leaves; false when the limit is reached (the
    // cursor is then after the result).
    bool LimitRowset(SQLULEN& io_rowsetSize);
    // Converts the rowset's rows one by one, or a block at a time where the result gives blocks.
    SQLRETURN FetchRowByRow(SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched);
    // Moves over the rowset's rows without reading them (SQL_RD_OFF).
    SQLRETURN SkipRowset(SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched);
    // FetchRowByRow for a rowset of one row.
    SQLRETURN FetchOneRow(SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched);
    // Whether the fetch is of the next row into a rowset of one row, as the last fetch was, with
    // nothing to set up again: the bindings checked and unchanged, their converters made, no row
    // limit and no bulk fetch. Such a fetch goes straight to FetchOneRow (inline: a call per row).
    inline bool IsPlainNextRow(SQLSMALLINT in_orientation, SQLULEN in_rowsetSize, const AppDescriptor& in_ard) const;
    // Any other fetch: the position, the bindings, the rowset size and the road set up first (not
    // inline, so that the plain one-row fetch stays a short call).
    __attribute__((noinline)) SQLRETURN SetUpAndFetchRowset(SQLSMALLINT in_orientation, SQLLEN in_offset,
        SQLULEN in_rowsetSize, AppDescriptor& in_ard, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched);

    // True when the bulk path handled the fetch.
    bool FetchBulk(AppDescriptor& in_ard, SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus,
        SQLULEN* out_rowsFetched, SQLRETURN& out_rc);
    // Whether the rowset and the bound columns can go through the result's bulk fetch: a rowset of
    // two rows or more, or every column bound for a result read without SQLGetData.
    bool CanFetchInBulk(SQLULEN in_rowsetSize);
    // Calls in_use(column, record, data, element size, lengths, indicators) for each bound column.
    template <class Use>
    void ForEachBoundRecord(Use in_use);
    // Makes the bulk processors of the bound columns anew, or points the ones made at the
    // rowset's buffers; false when one cannot be made (bulk fetch is then off).
    bool PrepareBulkProcessors();
    // Rows fetched by the bulk processors, at most the rowset's.
    SQLULEN FetchBulkRows(SQLULEN in_rowsetSize);
    // The row statuses and the truncation warnings the bulk processors noted, and the rowset's
    // return code.
    SQLRETURN TakeBulkStatuses(SQLULEN in_fetched, SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus);

    std::array<Truncation, TRUNCATION_BUFFER_SIZE> m_truncations;
    std::uint32_t m_truncationCount;
    std::vector<DSI::IBulkProcessor*> m_bulkProcessors;
    std::int64_t m_rowNumber;
    std::int64_t m_rowLimit;
    bool m_bulkFetchSupported;
    bool m_bulkProcessorsStale;
    // m_bulkFetchSupported holds the result's answer for the bound columns as they are, or the
    // failure to make their bulk processors: neither is asked again until they change.
    bool m_bulkAnswered = false;
    bool m_rowLimitFromSemantics;
    bool m_strictForwardOnly;
    // The last rowset held rows and the end of the result came inside it: it is still the current one.
    bool m_partialLastRowset;
    bool m_retrieveData;
};

} // namespace ODBC
} // namespace Orvex
