// The forward-only cursor: moves through the result with Move(next) only, emulates absolute and
// relative orientations by skipping rows, honours a row limit and batches truncation warnings.
#pragma once

#include "Cursor/Cursor.h"

namespace Orvex {
namespace DSI {
class IBulkProcessor;
} // namespace DSI

namespace ODBC {

class ForwardOnlyCursor : public Cursor
{
public:
    ForwardOnlyCursor(Statement& in_statement, DSI::IResult* in_result, DiagManager* in_diagMgr,
        bool in_bookmarksEnabled, bool in_restrictedGetData);
    ForwardOnlyCursor(const CursorContext& in_context, DSI::IResult* in_result, DiagManager* in_diagMgr,
        bool in_bookmarksEnabled, bool in_restrictedGetData);
    ~ForwardOnlyCursor() override;

    std::int64_t GetCurrentRow() override;

    static const std::uint32_t TRUNCATION_BUFFER_SIZE = 100;

protected:
    SQLRETURN DoFetchRowset(SQLSMALLINT in_orientation, SQLLEN in_offset, SQLULEN in_rowsetSize, AppDescriptor& in_ard,
        SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched) override;
    void CheckForGetDataErrors(std::uint16_t in_column) override;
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
    // True when the bulk path handled the fetch.
    bool FetchBulk(AppDescriptor& in_ard, SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus,
        SQLULEN* out_rowsFetched, SQLRETURN& out_rc);

    std::array<Truncation, TRUNCATION_BUFFER_SIZE> m_truncations;
    std::uint32_t m_truncationCount;
    std::vector<DSI::IBulkProcessor*> m_bulkProcessors;
    std::int64_t m_rowNumber;
    std::int64_t m_rowLimit;
    std::uint32_t m_rowsInRowset;
    bool m_bulkFetchSupported;
    bool m_bulkProcessorsStale;
    bool m_rowLimitFromSemantics;
    bool m_strictForwardOnly;
};

} // namespace ODBC
} // namespace Orvex
