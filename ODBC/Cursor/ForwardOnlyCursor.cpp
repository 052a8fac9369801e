#include "Cursor/ForwardOnlyCursor.h"

#include "DataProcessing/SqlToCBulkConverterWrapper.h"
#include "DSI/IBulkProcessor.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/IConnection.h"
#include "DSI/ISqlToCBulkConverterFactory.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include "DataProcessing/OutputDataSettings.h"
#include "Descriptor/AppDescriptor.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"

#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IResult.h"
#include "DSI/IRowBlockResult.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"

#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Orvex {
namespace ODBC {

using Support::orvex_wstring;

namespace {

[[noreturn]] void ThrowFetchTypeNotSupported()
{
    throw Support::ErrorException(
        Support::DIAG_FETCH_TYPE_OUT_OF_RANGE, Support::ODBC_ERROR, orvex_wstring("FetchTypeNotSupported"));
}

void SetStatus(SQLUSMALLINT* io_status, SQLULEN in_index, SQLUSMALLINT in_value)
{
    if (nullptr != io_status)
    {
        io_status[in_index] = in_value;
    }
}

} // namespace

ForwardOnlyCursor::ForwardOnlyCursor(Statement& in_statement, DSI::IResult* in_result, DiagManager* in_diagMgr,
    bool in_bookmarksEnabled, bool in_restrictedGetData) :
    ForwardOnlyCursor(CursorContext::FromStatement(in_statement), in_result, in_diagMgr, in_bookmarksEnabled,
        in_restrictedGetData)
{
}

ForwardOnlyCursor::ForwardOnlyCursor(const CursorContext& in_context, DSI::IResult* in_result, DiagManager* in_diagMgr,
    bool in_bookmarksEnabled, bool in_restrictedGetData) :
    Cursor(in_context, in_result, in_diagMgr, in_bookmarksEnabled, in_restrictedGetData),
    m_truncations(),
    m_truncationCount(0),
    m_rowNumber(0),
    m_rowLimit(0),
    m_bulkFetchSupported(false),
    m_bulkProcessorsStale(true),
    m_rowLimitFromSemantics(false),
    m_strictForwardOnly(true),
    m_partialLastRowset(false),
    m_retrieveData(true)
{
    Initialize();
}

ForwardOnlyCursor::~ForwardOnlyCursor()
{
    DeleteBulkProcessors();
}

void ForwardOnlyCursor::DeleteBulkProcessors()
{
    for (DSI::IBulkProcessor* processor : m_bulkProcessors)
    {
        delete processor;
    }
    m_bulkProcessors.clear();
}

void ForwardOnlyCursor::Initialize()
{
    m_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
    if (nullptr != m_context.m_dsiStatement)
    {
        Support::AttributeData* maxRows = m_context.m_dsiStatement->GetProperty(DSI::DSI_STMT_MAX_ROWS);
        m_rowLimit = (nullptr == maxRows) ? 0 : OutputDataSettings::ToInteger(*maxRows);
        Support::AttributeData* retrieve = m_context.m_dsiStatement->GetProperty(DSI::DSI_STMT_RETRIEVE_DATA);
        m_retrieveData = (nullptr == retrieve) || (SQL_RD_OFF != OutputDataSettings::ToInteger(*retrieve));
    }
    if (nullptr != m_context.m_semantics)
    {
        const std::uint64_t limit = m_context.m_semantics->GetRowLimit(m_context.m_dsiStatement);
        if ((0 != limit) && ((0 == m_rowLimit) || (limit < static_cast<std::uint64_t>(m_rowLimit))))
        {
            m_rowLimit = static_cast<std::int64_t>(limit);
            m_rowLimitFromSemantics = true;
        }
        m_strictForwardOnly = m_context.m_semantics->StrictFowardOnlyCursorOrientation(m_connection);
    }
}

std::int64_t ForwardOnlyCursor::GetCurrentRow()
{
    if ((IN_RESULT_SET != m_location) && !m_partialLastRowset)
    {
        throw Support::ErrorException(
            Support::DIAG_INVALID_CURSOR_STATE, Support::ODBC_ERROR, orvex_wstring("InvalidCursorPos"));
    }
    return m_rowNumber;
}

void ForwardOnlyCursor::OnTruncation(std::uint32_t in_row, std::uint16_t in_column)
{
    if (TRUNCATION_BUFFER_SIZE == m_truncationCount)
    {
        FlushTruncationWarnings();
    }
    m_truncations[m_truncationCount].m_row = in_row;
    m_truncations[m_truncationCount].m_column = in_column;
    ++m_truncationCount;
}

void ForwardOnlyCursor::FlushTruncationWarnings()
{
    if (0 == m_truncationCount)
    {
        return;
    }
    std::vector<DiagManager::CellCoordinate> cells;
    cells.reserve(m_truncationCount);
    for (std::uint32_t i = 0; i < m_truncationCount; ++i)
    {
        cells.push_back(DiagManager::CellCoordinate{static_cast<std::int32_t>(m_truncations[i].m_row),
            m_truncations[i].m_column});
    }
    m_truncationCount = 0;
    m_diagMgr->PostCachedTruncationWarnings(cells);
}

void ForwardOnlyCursor::PositionForEmulatedFetchOrientation(SQLSMALLINT in_orientation, SQLLEN in_offset)
{
    if (m_strictForwardOnly)
    {
        ThrowFetchTypeNotSupported();
    }
    std::int64_t skip = 0;
    const std::int64_t offset = static_cast<std::int64_t>(in_offset);
    const std::int64_t lastRow = m_rowNumber + static_cast<std::int64_t>(m_rowsInRowset) - 1;
    if ((SQL_FETCH_RELATIVE == in_orientation) && (offset > 0) &&
        (offset >= static_cast<std::int64_t>(m_rowsInRowset)))
    {
        skip = offset - static_cast<std::int64_t>(m_rowsInRowset);
    }
    else if ((SQL_FETCH_ABSOLUTE == in_orientation) && (offset > 0) && (offset > lastRow))
    {
        skip = offset - lastRow - 1;
    }
    else
    {
        ThrowFetchTypeNotSupported();
    }
    if ((0 == skip) || (AFTER_RESULT_SET == m_location))
    {
        return;
    }
    bool first = true;
    while (skip > 0)
    {
        const bool moved = m_result->Move(DSI::DSI_DIR_NEXT, 0);
        if (first)
        {
            m_rowNumber += m_rowsInRowset;
            m_rowsInRowset = 1;
            first = false;
        }
        else if (moved)
        {
            m_rowNumber += 1;
        }
        if (!moved)
        {
            m_location = AFTER_RESULT_SET;
            return;
        }
        m_location = IN_RESULT_SET;
        --skip;
    }
}

SQLRETURN ForwardOnlyCursor::EndOfResult(SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched)
{
    if (nullptr != out_rowsFetched)
    {
        *out_rowsFetched = 0;
    }
    MarkNoRows(out_rowStatus, 0, in_rowsetSize);
    ForbidGetData();
    return SQL_NO_DATA;
}

void ForwardOnlyCursor::MarkNoRows(SQLUSMALLINT* io_rowStatus, SQLULEN in_from, SQLULEN in_to)
{
    // Without a status array there is nothing to mark, however large the rowset.
    if ((nullptr != io_rowStatus) && (in_from < in_to))
    {
        std::fill(io_rowStatus + in_from, io_rowStatus + in_to, static_cast<SQLUSMALLINT>(SQL_ROW_NOROW));
    }
}

SQLRETURN ForwardOnlyCursor::RowsetReturn(SQLULEN in_fetched, SQLULEN in_errorRows, bool in_anyWarning)
{
    if ((0 != in_errorRows) && (in_errorRows == in_fetched))
    {
        return SQL_ERROR;
    }
    return ((0 != in_errorRows) || in_anyWarning) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

bool ForwardOnlyCursor::LimitRowset(SQLULEN& io_rowsetSize)
{
    if (0 == m_rowLimit)
    {
        return true;
    }
    std::uint64_t left = static_cast<std::uint64_t>(m_rowLimit);
    if (0 != m_rowNumber)
    {
        const std::int64_t lastRow = m_rowNumber + static_cast<std::int64_t>(m_rowsInRowset) - 1;
        if (lastRow >= m_rowLimit)
        {
            m_location = AFTER_RESULT_SET;
            if (m_rowLimitFromSemantics && (nullptr != m_context.m_semantics))
            {
                m_context.m_semantics->OnRowLimitReached(m_context.m_dsiStatement);
            }
            return false;
        }
        left = static_cast<std::uint64_t>(m_rowLimit - lastRow);
    }
    if (static_cast<std::uint64_t>(io_rowsetSize) > left)
    {
        io_rowsetSize = static_cast<SQLULEN>(left);
    }
    return true;
}

SQLRETURN ForwardOnlyCursor::SkipRowset(SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched)
{
    SQLULEN moved = 0;
    while ((moved < in_rowsetSize) && m_result->Move(DSI::DSI_DIR_NEXT, 0))
    {
        SetStatus(out_rowStatus, moved, SQL_ROW_SUCCESS);
        ++moved;
    }
    if (nullptr != out_rowsFetched)
    {
        *out_rowsFetched = moved;
    }
    if (moved < in_rowsetSize)
    {
        m_location = AFTER_RESULT_SET;
        if (0 == moved)
        {
            return SQL_NO_DATA;
        }
        MarkNoRows(out_rowStatus, moved, in_rowsetSize);
    }
    else
    {
        m_location = IN_RESULT_SET;
    }
    m_rowNumber += m_rowsInRowset;
    m_rowsInRowset = static_cast<std::uint32_t>(moved);
    return SQL_SUCCESS;
}

SQLRETURN ForwardOnlyCursor::FetchOneRow(SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched)
{
    if (!m_result->Move(DSI::DSI_DIR_NEXT, 0))
    {
        m_location = AFTER_RESULT_SET;
        FlushTruncationWarnings();
        // The status array is left as it is.
        if (nullptr != out_rowsFetched)
        {
            *out_rowsFetched = 0;
        }
        return SQL_NO_DATA;
    }
    const SQLUSMALLINT status = (0 == m_highestBoundRecord) ? SQL_ROW_SUCCESS : FetchRow(1);
    SetStatus(out_rowStatus, 0, status);
    if (0 != m_truncationCount)
    {
        FlushTruncationWarnings();
    }
    if (nullptr != out_rowsFetched)
    {
        *out_rowsFetched = 1;
    }
    m_location = IN_RESULT_SET;
    m_rowNumber += m_rowsInRowset;
    m_rowsInRowset = 1;
    return RowsetReturn(1, (SQL_ROW_ERROR == status) ? 1 : 0, SQL_ROW_SUCCESS_WITH_INFO == status);
}

SQLRETURN ForwardOnlyCursor::FetchRowByRow(SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched)
{
    if (1 == in_rowsetSize)
    {
        return FetchOneRow(out_rowStatus, out_rowsFetched);
    }
    SQLULEN errorRows = 0;
    SQLULEN noRows = 0;
    bool anyWarning = false;
    const auto takeStatus = [&](SQLULEN in_row, SQLUSMALLINT in_status) {
        if (SQL_ROW_ERROR == in_status)
        {
            ++errorRows;
        }
        else if (SQL_ROW_SUCCESS_WITH_INFO == in_status)
        {
            anyWarning = true;
        }
        else if (SQL_ROW_SUCCESS != in_status)
        {
            throw ODBCInternalException(orvex_wstring("InvalidRowStatus"));
        }
        SetStatus(out_rowStatus, in_row - 1, in_status);
    };
    DSI::IRowBlockResult* const blocks = (in_rowsetSize >= 2) ? GetRowBlocks() : nullptr;
    const std::uint32_t lanes = (nullptr == blocks) ? 1 : BlockLanes(in_rowsetSize);
    for (SQLULEN i = 1; i <= in_rowsetSize; ++i)
    {
        // The rows the result gives as one block, then the next by a move.
        const std::uint32_t blockRows =
            (nullptr == blocks) ? 0 : blocks->MoveToRowBlock(static_cast<std::uint32_t>(in_rowsetSize - i + 1), lanes);
        if (0 != blockRows)
        {
            const std::vector<SQLUSMALLINT>& statuses =
                FetchRowBlock(static_cast<std::uint32_t>(i), blockRows, lanes);
            // A block whose rows all succeeded, the usual one, only has its statuses copied.
            const auto end = statuses.begin() + blockRows;
            if (std::all_of(statuses.begin(), end, [](SQLUSMALLINT in_status) { return SQL_ROW_SUCCESS == in_status; }))
            {
                if (nullptr != out_rowStatus)
                {
                    std::fill_n(out_rowStatus + (i - 1), blockRows, static_cast<SQLUSMALLINT>(SQL_ROW_SUCCESS));
                }
            }
            else
            {
                for (std::uint32_t row = 0; row < blockRows; ++row)
                {
                    takeStatus(i + row, statuses[row]);
                }
            }
            i += blockRows - 1;
            continue;
        }
        if (m_result->Move(DSI::DSI_DIR_NEXT, 0))
        {
            takeStatus(i, FetchRow(static_cast<std::uint32_t>(i)));
            continue;
        }
        m_location = AFTER_RESULT_SET;
        FlushTruncationWarnings();
        if (1 == i)
        {
            if (nullptr != out_rowsFetched)
            {
                *out_rowsFetched = 0;
            }
            return SQL_NO_DATA;
        }
        MarkNoRows(out_rowStatus, i - 1, in_rowsetSize);
        noRows = in_rowsetSize - i + 1;
        break;
    }
    FlushTruncationWarnings();
    const SQLULEN fetched = in_rowsetSize - noRows;
    if (nullptr != out_rowsFetched)
    {
        *out_rowsFetched = fetched;
    }
    if (AFTER_RESULT_SET != m_location)
    {
        m_location = IN_RESULT_SET;
    }
    m_rowNumber += m_rowsInRowset;
    m_rowsInRowset = static_cast<std::uint32_t>(fetched);
    return RowsetReturn(fetched, errorRows, anyWarning);
}

inline bool ForwardOnlyCursor::IsPlainNextRow(
    SQLSMALLINT in_orientation, SQLULEN in_rowsetSize, const AppDescriptor& in_ard) const
{
    // What the full road would find: no position to emulate, not after the result, the rowset
    // size as it was (no SetFetchRowsetSize), the bound columns checked and their converters
    // made (CheckBoundColumns and CreateConverters find nothing to do), no row limit (LimitRowset),
    // the data retrieved (SkipRowset) and no bulk fetch (FetchBulk: for one row it needs SQLGetData
    // restricted and every column bound, or a choice made before that it has to take back).
    return (SQL_FETCH_NEXT == in_orientation) && (1 == in_rowsetSize) && (1 == m_rowsInRowset) &&
        (AFTER_RESULT_SET != m_location) && (0 == m_rowLimit) && m_retrieveData && !m_bulkFetchSupported &&
        !(m_restrictedGetData && m_allColumnsBound) && !m_needToUpdateConvertersForBoundColumns &&
        !m_getDataAllowed.empty() && BoundColumnsChecked(in_ard);
}

SQLRETURN ForwardOnlyCursor::DoFetchRowset(SQLSMALLINT in_orientation, SQLLEN in_offset, SQLULEN in_rowsetSize,
    AppDescriptor& in_ard, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched)
{
    if (IsPlainNextRow(in_orientation, in_rowsetSize, in_ard))
    {
        PrepareBoundRecords(in_ard);
        m_truncationCount = 0;
        return FetchOneRow(out_rowStatus, out_rowsFetched);
    }
    const SQLRETURN rc =
        SetUpAndFetchRowset(in_orientation, in_offset, in_rowsetSize, in_ard, out_rowStatus, out_rowsFetched);
    m_partialLastRowset = (AFTER_RESULT_SET == m_location) && (SQL_NO_DATA != rc);
    return rc;
}

SQLRETURN ForwardOnlyCursor::SetUpAndFetchRowset(SQLSMALLINT in_orientation, SQLLEN in_offset, SQLULEN in_rowsetSize,
    AppDescriptor& in_ard, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched)
{
    if (SQL_FETCH_NEXT != in_orientation)
    {
        PositionForEmulatedFetchOrientation(in_orientation, in_offset);
    }
    if (AFTER_RESULT_SET == m_location)
    {
        return EndOfResult(in_rowsetSize, out_rowStatus, out_rowsFetched);
    }
    if (CheckBoundColumns(in_ard))
    {
        m_bulkProcessorsStale = true;
        m_bulkAnswered = false;
    }
    SQLULEN rowsetSize = in_rowsetSize;
    if (!LimitRowset(rowsetSize))
    {
        // As at the end of the result: no rows, every status SQL_ROW_NOROW.
        return EndOfResult(in_rowsetSize, out_rowStatus, out_rowsFetched);
    }
    // The rows past the limit are missing from this rowset.
    MarkNoRows(out_rowStatus, rowsetSize, in_rowsetSize);
    if (rowsetSize != m_rowsInRowset)
    {
        m_result->SetFetchRowsetSize(static_cast<std::uint32_t>(rowsetSize));
    }
    if (!m_retrieveData)
    {
        if (rowsetSize >= 2)
        {
            ForbidGetData();
        }
        return SkipRowset(rowsetSize, out_rowStatus, out_rowsFetched);
    }
    PrepareBoundRecords(in_ard);

    SQLRETURN bulkCode = SQL_SUCCESS;
    if (FetchBulk(in_ard, rowsetSize, out_rowStatus, out_rowsFetched, bulkCode))
    {
        ForbidGetData();
        return bulkCode;
    }

    if (m_needToUpdateConvertersForBoundColumns)
    {
        CreateConverters();
    }
    m_truncationCount = 0;
    if (rowsetSize >= 2)
    {
        ForbidGetData();
    }
    if (0 == rowsetSize)
    {
        if (nullptr != out_rowsFetched)
        {
            *out_rowsFetched = 0;
        }
        return SQL_SUCCESS;
    }
    return FetchRowByRow(rowsetSize, out_rowStatus, out_rowsFetched);
}

bool ForwardOnlyCursor::CanFetchInBulk(SQLULEN in_rowsetSize)
{
    const bool eligible = (in_rowsetSize >= 2) || (m_restrictedGetData && m_allColumnsBound);
    if (!eligible)
    {
        if (m_bulkFetchSupported)
        {
            m_bulkFetchSupported = false;
            m_bulkProcessorsStale = true;
            m_bulkAnswered = false;
        }
        return false;
    }
    if (!m_bulkProcessorsStale || m_bulkAnswered)
    {
        return m_bulkFetchSupported;
    }
    std::set<std::uint32_t> columns;
    for (std::uint16_t col = 1; col <= m_highestBoundRecord; ++col)
    {
        if (nullptr != m_recordCaches[col].m_record)
        {
            columns.insert(static_cast<std::uint32_t>(col - 1));
        }
    }
    m_bulkFetchSupported = !columns.empty() && m_result->IsBulkFetchSupported(columns);
    m_bulkAnswered = true;
    return m_bulkFetchSupported;
}

template <class Use>
void ForwardOnlyCursor::ForEachBoundRecord(Use in_use)
{
    for (std::uint16_t col = 1; col <= m_highestBoundRecord; ++col)
    {
        AppDescriptorRecord* record = m_recordCaches[col].m_record;
        if (nullptr != record)
        {
            in_use(col, *record, record->GetDataPtrAtOffset(), record->GetElementSize(),
                record->GetOctetLengthPtrAtOffset(), record->GetIndicatorPtrAtOffset());
        }
    }
}

bool ForwardOnlyCursor::PrepareBulkProcessors()
{
    if (!m_bulkProcessorsStale)
    {
        std::size_t index = 0;
        ForEachBoundRecord([&](std::uint16_t, AppDescriptorRecord& record, void* data, SQLLEN length,
                               SQLLEN* lengths, SQLLEN* indicators) {
            static_cast<SqlToCBulkConverterWrapper*>(m_bulkProcessors[index++])
                ->Reset(data, length, record.GetDataStride(), lengths, indicators, record.GetLengthStride());
        });
        return true;
    }
    DeleteBulkProcessors();
    try
    {
        const DSI::ISqlToCBulkConverterFactory* factory = m_connection->GetSqlToCBulkConverterFactory();
        if (nullptr == factory)
        {
            throw ODBCInternalException(orvex_wstring("DataConvError"));
        }
        ForEachBoundRecord([&](std::uint16_t col, AppDescriptorRecord& record, void* data, SQLLEN length,
                               SQLLEN* lengths, SQLLEN* indicators) {
            const Support::SqlTypeMetadata* sqlType =
                m_result->GetSelectColumns()->GetColumn(static_cast<std::uint16_t>(col - 1))->GetMetadata();
            const Support::SqlCTypeMetadata* cType = record.GetSqlCData().GetMetadata();
            // SQL_C_DEFAULT of a character or binary column writes its default C type in that
            // type's own encoding, as the row-by-row conversion does.
            Support::AutoPtr<Support::SqlCTypeMetadata> resolved;
            if ((SQL_C_DEFAULT == cType->GetCType()) && m_columnInfo[col - 1].m_isLongData)
            {
                resolved = m_connection->GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(
                    ResolveDefaultCType(col, SQL_C_DEFAULT));
                resolved->SetOctetLength(cType->GetOctetLength());
                cType = resolved.Get();
            }
            m_bulkProcessors.push_back(new SqlToCBulkConverterWrapper(static_cast<std::uint16_t>(col - 1), *sqlType,
                *cType, data, length, record.GetDataStride(), lengths, indicators, record.GetLengthStride(),
                *m_diagMgr, *m_typeConversionInfo, *factory));
        });
    }
    catch (const std::exception& e)
    {
        DEBUG_LOG(m_context.m_logger, "Orvex::ODBC", "ForwardOnlyCursor", "FetchBulk",
            "Bulk fetch not used: %s", e.what());
        m_bulkFetchSupported = false;
        DeleteBulkProcessors();
        return false;
    }
    m_bulkProcessorsStale = false;
    return true;
}

SQLULEN ForwardOnlyCursor::FetchBulkRows(SQLULEN in_rowsetSize)
{
    SQLULEN fetched = 0;
    while (fetched < in_rowsetSize)
    {
        const std::uint32_t rows = m_result->BulkFetch(static_cast<std::uint32_t>(in_rowsetSize - fetched), m_bulkProcessors);
        if (0 == rows)
        {
            break;
        }
        fetched += rows;
        if (fetched > in_rowsetSize)
        {
            ORVEX_THROW_ASSERTION("%s", "numberFetchedRows <= in_rowsetSize");
        }
    }
    return fetched;
}

SQLRETURN ForwardOnlyCursor::TakeBulkStatuses(SQLULEN in_fetched, SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus)
{
    std::vector<SQLUSMALLINT> statuses(in_fetched, SQL_ROW_SUCCESS);
    SQLULEN errorRows = 0;
    bool anyWarning = false;
    std::vector<DiagManager::CellCoordinate> truncations;
    for (DSI::IBulkProcessor* processor : m_bulkProcessors)
    {
        SqlToCBulkConverterWrapper::DiagnosticListener& listener =
            static_cast<SqlToCBulkConverterWrapper*>(processor)->GetListener();
        for (const std::uint32_t row : listener.GetRowsWithErrors())
        {
            if (!(row >= 1))
            {
                ORVEX_THROW_ASSERTION("%s", "*errorIter >= 1");
            }
            // An error outranks a warning of an earlier column.
            if ((row <= in_fetched) && (SQL_ROW_ERROR != statuses[row - 1]))
            {
                statuses[row - 1] = SQL_ROW_ERROR;
                ++errorRows;
            }
        }
        for (const std::uint32_t row : listener.GetRowsWithWarnings())
        {
            if (!(row >= 1))
            {
                ORVEX_THROW_ASSERTION("%s", "*warningIter >= 1");
            }
            anyWarning = true;
            if ((row <= in_fetched) && (SQL_ROW_SUCCESS == statuses[row - 1]))
            {
                statuses[row - 1] = SQL_ROW_SUCCESS_WITH_INFO;
            }
        }
        listener.DrainCachedWarnings(truncations);
    }
    if (!truncations.empty())
    {
        m_diagMgr->PostCachedTruncationWarnings(truncations);
    }
    for (SQLULEN i = 0; i < in_fetched; ++i)
    {
        SetStatus(out_rowStatus, i, statuses[i]);
    }
    MarkNoRows(out_rowStatus, in_fetched, in_rowsetSize);
    return RowsetReturn(in_fetched, errorRows, anyWarning);
}

bool ForwardOnlyCursor::FetchBulk(AppDescriptor&, SQLULEN in_rowsetSize, SQLUSMALLINT* out_rowStatus,
    SQLULEN* out_rowsFetched, SQLRETURN& out_rc)
{
    if ((0 == in_rowsetSize) || !CanFetchInBulk(in_rowsetSize) || !PrepareBulkProcessors())
    {
        return false;
    }
    const SQLULEN fetched = FetchBulkRows(in_rowsetSize);
    if (nullptr != out_rowsFetched)
    {
        *out_rowsFetched = fetched;
    }
    m_location = (fetched < in_rowsetSize) ? AFTER_RESULT_SET : IN_RESULT_SET;
    m_rowNumber += m_rowsInRowset;
    m_rowsInRowset = static_cast<std::uint32_t>(fetched);
    if (0 == fetched)
    {
        MarkNoRows(out_rowStatus, 0, in_rowsetSize);
        out_rc = SQL_NO_DATA;
        return true;
    }
    out_rc = TakeBulkStatuses(fetched, in_rowsetSize, out_rowStatus);
    return true;
}

} // namespace ODBC
} // namespace Orvex
