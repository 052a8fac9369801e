/*
 * Delivers the column values of a data-store result to the application, into bound buffers as rows
 * are fetched or one column at a time for SQLGetData. For bound columns, CheckBoundColumns
 * compares the ARD with the cached records, CreateConverters rebuilds what changed,
 * PrepareBoundRecords places the records, and FetchRow or FetchRowBlock then converts, in that
 * order. A large block is first converted without posting diagnostics, in lanes that several
 * threads may share, and goes row by row through FetchRow if that fails. GetData first tries to
 * repeat the column's last call and otherwise uses cached converters.
 */
#include "Cursor/Cursor.h"

#include "Connection/Connection.h"
#include "Cursor/ConversionWorkers.h"
#include "DataProcessing/OutputDataAnsiBinaryStrategy.h"
#include "DataProcessing/OutputDataCopyStrategy.h"
#include "DataProcessing/OutputDataWStreamStrategy.h"
#include "DataProcessing/ResultSetAdaptor.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/AppDescriptorRecord.h"
#include "Driver/Driver.h"
#include "Exceptions/DataWarningOrError.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
#include "Statement/Statement.h"

#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/IConnection.h"
#include "DSI/IResult.h"
#include "DSI/IRowBlockResult.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"

#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include "orvextools/shortcopy.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Orvex {
namespace ODBC {

using Support::orvex_wstring;

namespace {

// Blocks this large are converted on several threads.
const std::uint32_t PARALLEL_BLOCK_ROWS = 64;
// Items per conversion thread, so that a slow column does not set the pace; and the bounds of a
// block's lanes.
const std::uint32_t ITEMS_PER_THREAD = 3;
const std::uint32_t MAX_BLOCK_LANES = 8;
const std::uint32_t MIN_LANE_ROWS = 32;
// The rows of a block column that the block sets out in one run.
const std::uint32_t RUN_ROWS = 128;
// Two cache lines and their prefetched neighbours.
const std::size_t LANE_SPACER_BYTES = 256;

// Does not return, and callers lean on that: the code after a call assumes that the tested
// condition is false. Row and column stay at -1 where the caller has no cell to name.
[[noreturn]] void ThrowDiag(Support::DiagState in_state, const char* in_key, int in_row = -1, int in_column = -1)
{
    throw Support::ErrorException(in_state, Support::ODBC_ERROR, orvex_wstring(in_key), in_row, in_column);
}

// Where a run's indicators and lengths go: no indicators, indicators apart from the lengths (if
// any), or one value a row for both (SQLBindCol's binding), which holds the length.
enum RunSlots
{
    SLOTS_LENGTHS,
    SLOTS_APART,
    SLOTS_SHARED
};

// A converted run's cells into the rowset: a text's copy (COPIES_TEXT), the indicators and lengths
// as SLOTS says, a row its strides apart; each cell the run leaves alone, or that cannot go so,
// through in_alone(i). False when in_alone fails.
template <bool COPIES_TEXT, RunSlots SLOTS, typename Alone>
inline bool SetOutRunCells(const Support::SqlRunCell* in_cells, std::uint32_t in_rows, unsigned char* in_text,
    SQLULEN in_dataStride, SQLLEN in_room, unsigned char* io_indicators, unsigned char* io_lengths,
    SQLLEN in_lengthStride, const Alone& in_alone)
{
    // A constant of the template, so the tests on it below are settled at compile time and the
    // loop carries no branch for the kind of slots.
    constexpr bool INDICATORS = (SLOTS_LENGTHS != SLOTS);
    for (std::uint32_t i = 0; i < in_rows; ++i)
    {
        const Support::SqlRunCell& cell = in_cells[i];
        // A distance in bytes, shared by indicators and lengths: with a stride of 8, row 3 of the
        // run has its slots 24 bytes past the first ones.
        const SQLLEN step = static_cast<SQLLEN>(i) * in_lengthStride;
        // SQL_NULL_DATA needs an indicator, and a copied text room for its terminator.
        if (cell.m_alone || (!INDICATORS && (nullptr == cell.m_value)) || (COPIES_TEXT && (cell.m_length > in_room)))
        {
            if (!in_alone(i))
            {
                return false;
            }
            // The single-cell conversion has written the cell's data, indicator and length itself,
            // so nothing more may be stored for this row.
            continue;
        }
        // Reached only with indicators present, since the test above sends a null without one to
        // the single-cell road. The length slot of a null is left as it was when it lies apart.
        if (nullptr == cell.m_value)
        {
            *reinterpret_cast<SQLLEN*>(io_indicators + step) = SQL_NULL_DATA;
            continue;
        }
        SQLLEN produced = cell.m_produced;
        if (COPIES_TEXT)
        {
            unsigned char* const text = in_text + static_cast<SQLULEN>(i) * in_dataStride;
            const std::size_t count = static_cast<std::size_t>(cell.m_length);
            CopyText(text, cell.m_value, count);
            // in_room is one less than the buffer's octet length, and longer texts went to
            // in_alone above. With a buffer of 10 bytes the longest text copied here has 9, and
            // its terminator lands on the last byte.
            text[count] = 0;
            produced = cell.m_length;
        }
        // With one slot for both, the length itself tells the application that the value is not
        // null. A separate indicator gets 0 for that instead, and the length goes to its own slot
        // if there is one.
        if (SLOTS_SHARED == SLOTS)
        {
            *reinterpret_cast<SQLLEN*>(io_indicators + step) = produced;
            continue;
        }
        if (INDICATORS)
        {
            *reinterpret_cast<SQLLEN*>(io_indicators + step) = 0;
        }
        if (nullptr != io_lengths)
        {
            *reinterpret_cast<SQLLEN*>(io_lengths + step) = produced;
        }
    }
    return true;
}

// SetOutRunCells for the run's slots.
template <bool COPIES_TEXT, typename Alone>
inline bool SetOutRunCellsInSlots(const Support::SqlRunCell* in_cells, std::uint32_t in_rows, unsigned char* in_text,
    SQLULEN in_dataStride, SQLLEN in_room, unsigned char* io_indicators, unsigned char* io_lengths,
    SQLLEN in_lengthStride, const Alone& in_alone)
{
    // This test has to come before the comparison below: two null pointers are equal as well, and
    // the shared form would then store through a null indicator. With both null, the loop writes
    // data and leaves out the lengths.
    if (nullptr == io_indicators)
    {
        return SetOutRunCells<COPIES_TEXT, SLOTS_LENGTHS>(
            in_cells, in_rows, in_text, in_dataStride, in_room, io_indicators, io_lengths, in_lengthStride, in_alone);
    }
    if (io_indicators == io_lengths)
    {
        return SetOutRunCells<COPIES_TEXT, SLOTS_SHARED>(
            in_cells, in_rows, in_text, in_dataStride, in_room, io_indicators, io_lengths, in_lengthStride, in_alone);
    }
    return SetOutRunCells<COPIES_TEXT, SLOTS_APART>(
        in_cells, in_rows, in_text, in_dataStride, in_room, io_indicators, io_lengths, in_lengthStride, in_alone);
}

} // namespace

CursorContext CursorContext::FromStatement(Statement& in_statement)
{
    CursorContext context;
    context.m_dsiStatement = in_statement.GetDSIStatement();
    context.m_connection = in_statement.GetParentConnection()->GetDSIConnection();
    context.m_logger = in_statement.GetLog();
    // There may be no driver object, and the semantics are then null; whoever uses them from the
    // context has to test them first, as the constructor of Cursor does.
    Driver* driver = Driver::GetDriverUnchecked();
    context.m_semantics = (nullptr == driver) ? nullptr : &driver->GetSemantics();
    return context;
}

// Reads the column layout once and sizes the caches by it, so the result's column count must not
// change while the cursor lives. The result and the diagnostics manager are checked for null; the
// context's connection is used directly and has to be set.
Cursor::Cursor(const CursorContext& in_context, DSI::IResult* in_result, DiagManager* in_diagMgr,
    bool in_bookmarksEnabled, bool in_restrictedGetData) :
    m_context(in_context),
    m_result(in_result),
    m_diagMgr(in_diagMgr),
    m_columnCount(0),
    m_highestBoundRecord(0),
    m_location(BEFORE_RESULT_SET),
    m_bookmarksEnabled(in_bookmarksEnabled),
    m_restrictedGetData(in_restrictedGetData),
    m_connection(in_context.m_connection),
    m_typeConversionInfo(nullptr),
    m_cDataPool(nullptr),
    m_ardIdentityKnown(false),
    m_ardIdentity(),
    m_ardChangeCount(0),
    m_ardBindingCount(0),
    m_lastGetDataColumn(0),
    m_lastGetDataComplete(true),
    m_getDataInProgress(false),
    m_boundColumnsValidatedForFetch(false),
    m_needToUpdateConvertersForBoundColumns(true)
{
    if (nullptr == in_result)
    {
        ORVEX_THROW_ASSERTION("%s", "in_result");
    }
    if (nullptr == m_diagMgr)
    {
        ORVEX_THROW_ASSERTION("%s", "m_diagMgr");
    }
    DSI::IColumns* columns = m_result->GetSelectColumns();
    // A result without a column list counts as one with no columns. The loop below then does not
    // run, so the null list is not touched.
    m_columnCount = (nullptr == columns) ? 0 : columns->GetColumnCount();
    if (0 == m_columnCount)
    {
        WARNING_LOG(m_context.m_logger, "Orvex::ODBC", "Cursor", "Cursor", "%s",
            "Treating the result set as a row count because no columns have been returned.");
    }
    m_columnInfo.resize(m_columnCount);
    for (std::uint16_t i = 0; i < m_columnCount; ++i)
    {
        Support::SqlTypeMetadata* metadata = columns->GetColumn(i)->GetMetadata();
        m_columnInfo[i].m_metadata = metadata;
        m_columnInfo[i].m_sqlType = metadata->GetSqlType();
        // Character, wide character and binary columns are the ones that can be delivered in
        // parts; UsesMultipart builds on this mark, and the run conversions turn such columns away
        // from the fixed-width road.
        m_columnInfo[i].m_isLongData =
            metadata->IsCharacterType() || metadata->IsWideCharacterType() || metadata->IsBinaryType();
    }
    // The record caches are indexed by column number, with slot 0 for the bookmark column, while
    // the SQLGetData caches are indexed by column number less one. Three columns give four record
    // caches and three SQLGetData caches.
    m_recordCaches.resize(static_cast<std::size_t>(m_columnCount) + 1);
    m_getDataCaches.resize(m_columnCount);
    m_typeConversionInfo = m_connection->GetTypeConversionInfo();
    m_cDataPool = m_connection->GetSqlCDataPool();
    // Null when the result does not offer row blocks. TellTextTarget and ConvertSetOutWhole test
    // for that and then do nothing.
    m_rowBlocks = dynamic_cast<DSI::IRowBlockResult*>(in_result);
    // Kept only when there is a hook to call, so a read needs just a null test. A hook also closes
    // the direct road of GetDataOnLastRoad, which does not pass through AimGetDataHolder.
    if ((nullptr != m_context.m_semantics) && m_context.m_semantics->HasSqlGetDataPreHook())
    {
        m_getDataPreHook = m_context.m_semantics;
    }
}

// Closes the result and gives the SQLGetData holders back to the pool. A failed close becomes a
// diagnostic, a warning where the error is an ErrorException, and the inner handlers swallow a
// failure to post it, because an exception leaving a destructor ends the process.
Cursor::~Cursor()
{
    try
    {
        m_result->CloseCursor();
    }
    catch (const Support::ErrorException& e)
    {
        try
        {
            if (e.HasCustomState())
            {
                m_diagMgr->PostWarning(e, e.GetCustomState());
            }
            else
            {
                m_diagMgr->PostWarning(e, e.GetStateKey());
            }
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
        try
        {
            m_diagMgr->PostError(Support::DIAG_GENERAL_ERROR, Support::ODBC_ERROR, orvex_wstring("GenErr"), -1, -1);
        }
        catch (...)
        {
        }
    }
    for (GetDataCache& cache : m_getDataCaches)
    {
        if (!cache.m_cData.IsNull())
        {
            // The holder still points at the application's buffer from its last read. It is
            // detached before the pool gets it back, so that its next user does not inherit that
            // pointer.
            cache.m_cData->DetachBuffer();
            m_cDataPool->Release(std::move(cache.m_cData));
        }
    }
}

// Throws when the conversion table has no entry for the pair of types. SQL_C_DEFAULT passes, since
// it is resolved from the column's own type later, and SQL types outside the table's range are not
// judged here.
void Cursor::CheckForIllegalConversion(SQLSMALLINT in_sqlType, SQLSMALLINT in_cType, std::uint16_t in_column)
{
    if ((SQL_C_DEFAULT == in_cType) || (in_sqlType < Support::TypeConversionInfo::C_TYPE_MIN) ||
        (in_sqlType > Support::TypeConversionInfo::C_TYPE_MAX))
    {
        return;
    }
    if (!m_typeConversionInfo->CanConvertSqlToC(in_sqlType, in_cType))
    {
        ThrowDiag(Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "DataConvNotSupported", 0, in_column);
    }
}

// Picks the diagnostic for a read that HasGetDataError has refused. The order of the tests decides
// which error is reported when several apply, and the last throw stands for the one condition
// left, a cursor that is not on a row. A condition added to one of the two methods has to be added
// to the other.
void Cursor::ThrowGetDataError(std::uint16_t in_column)
{
    if (m_rowsInRowset >= 2)
    {
        throw Support::ErrorException(
            Support::DIAG_INVALID_CURSOR_POS, Support::ODBC_ERROR, orvex_wstring("InvalidCursorPos"), 0, in_column);
    }
    if (0 == in_column)
    {
        if (m_bookmarksEnabled)
        {
            ORVEX_THROW_ASSERTION("%s",
                "We don't support bookmarks yet. It should be impossible to enable the related statement property");
        }
        ThrowDiag(Support::DIAG_INVALID_DSCPTR_INDEX, "BookmarkColumnNotSupported");
    }
    if (in_column > m_columnCount)
    {
        ThrowDiag(Support::DIAG_INVALID_DSCPTR_INDEX, "InvalidColNumInResultSet", 0, in_column);
    }
    // The size is compared before the element is read. An empty list therefore refuses every
    // column, which is the state until FillGetDataAllowed has run.
    if ((m_getDataAllowed.size() <= in_column) || (0 == m_getDataAllowed[in_column]))
    {
        ThrowDiag(Support::DIAG_INVALID_DSCPTR_INDEX, "InvalidColNumInResultSet", 0, in_column);
    }
    if (m_restrictedGetData && (in_column < m_lastGetDataColumn))
    {
        // Changes what a later call on the last column gives. After a read of column 3 and a
        // refused read of column 2, another read of the finished column 3 raises an error in
        // GetDataByConverter instead of returning SQL_NO_DATA.
        m_lastGetDataComplete = false;
        ThrowDiag(Support::DIAG_INVALID_DSCPTR_INDEX, "NotAllowedToGetSpecifiedColumn", 0, in_column);
    }
    ThrowDiag(Support::DIAG_INVALID_CURSOR_STATE, "InvalidCursorPos");
}

// The test without the throw, so that GetDataOnLastRoad can step aside and leave the error to
// GetData. The operands rely on short-circuiting: the list is indexed only after its size has been
// compared.
inline bool Cursor::HasGetDataError(std::uint16_t in_column) const
{
    return (m_rowsInRowset >= 2) || (0 == in_column) || (in_column > m_columnCount) ||
        (m_getDataAllowed.size() <= in_column) || (0 == m_getDataAllowed[in_column]) ||
        (m_restrictedGetData && (in_column < m_lastGetDataColumn)) || (IN_RESULT_SET != m_location);
}

inline void Cursor::CheckForGetDataErrors(std::uint16_t in_column)
{
    if (HasGetDataError(in_column))
    {
        ThrowGetDataError(in_column);
    }
}

// Marks the columns SQLGetData may read, slot 0 being the bookmark column. Without the restriction
// each data column is allowed, bound or not. With it, only those after the last bound one are:
// with columns 1 and 3 of 5 bound, 4 and 5 may be read, and 2 may not although it is unbound.
void Cursor::FillGetDataAllowed()
{
    const std::size_t size = static_cast<std::size_t>(m_columnCount) + 1;
    if (!m_restrictedGetData)
    {
        const std::size_t old = m_getDataAllowed.size();
        // Resizing leaves existing entries alone and gives new ones 1, so slot 0 is corrected only
        // when the list was empty before.
        m_getDataAllowed.resize(size, 1);
        if (0 == old)
        {
            m_getDataAllowed[0] = m_bookmarksEnabled ? 1 : 0;
        }
        return;
    }
    m_getDataAllowed.assign(size, 0);
    for (std::size_t col = static_cast<std::size_t>(m_highestBoundRecord) + 1; col < size; ++col)
    {
        m_getDataAllowed[col] = 1;
    }
    m_getDataAllowed[0] = (m_bookmarksEnabled && (0 == m_highestBoundRecord)) ? 1 : 0;
    for (std::uint16_t col = 1; col <= m_columnCount; ++col)
    {
        // The data store is told which columns it has to deliver: the bound ones and those
        // SQLGetData may still read. In the example of 1 and 3 bound out of 5, column 2 is
        // reported as not needed.
        m_result->SetDataNeeded(static_cast<std::uint16_t>(col - 1),
            (0 != m_getDataAllowed[col]) || (nullptr != m_recordCaches[col].m_record));
    }
}

void Cursor::TellTextTarget(std::uint16_t in_column, bool in_textOnly)
{
    if ((nullptr != m_rowBlocks) && (0 != in_column) && (in_column < m_recordCaches.size()))
    {
        // One state per column, whichever road read it last.
        bool& told = m_recordCaches[in_column].m_toldText;
        if (told != in_textOnly)
        {
            m_rowBlocks->SetTextTarget(static_cast<std::uint16_t>(in_column - 1), in_textOnly);
            // Stored after the call, so that the data store is told again next time if the call
            // throws.
            told = in_textOnly;
        }
    }
}

// With in_runs false the type counts as SQL_C_DEFAULT, so the column is reported as having no text
// target. CheckBoundColumns calls it that way before it replaces or drops a record, because the
// next binding may want another type.
void Cursor::TellBoundTextTarget(RecordCache& io_cache, std::uint16_t in_column, bool in_runs)
{
    const std::int16_t cType = (in_runs && (nullptr != io_cache.m_record)) ? io_cache.m_record->GetConciseType()
                                                                            : SQL_C_DEFAULT;
    TellTextTarget(in_column, (SQL_C_CHAR == cType) || (SQL_C_WCHAR == cType));
}

// Brings the record caches in line with the ARD and returns whether a bound column changed. A
// column counts as unchanged when its record is the cached one and the record's change counter
// equals the stamp taken last time. Changed columns are only marked here; CreateConverters acts on
// the marks.
bool Cursor::CheckBoundColumns(AppDescriptor& in_ard)
{
    if (BoundColumnsChecked(in_ard))
    {
        // A rowset of several rows may have forbidden SQLGetData meanwhile.
        if (m_getDataAllowed.empty())
        {
            FillGetDataAllowed();
        }
        return false;
    }
    // Another descriptor makes the cached record pointers and stamps meaningless, since its
    // counters run separately. The loop then forgets each cached record before it looks at the new
    // one.
    const bool fullScan = !m_ardIdentityKnown || (m_ardIdentity != in_ard.GetIdentity());
    // Lowered before the loop and raised at its end, so that an illegal conversion thrown in
    // between leaves the check open. CreateConverters asserts on this mark.
    m_boundColumnsValidatedForFetch = false;
    bool changed = false;
    std::uint16_t highest = 0;
    for (std::uint16_t col = 1; col <= m_columnCount; ++col)
    {
        RecordCache& cache = m_recordCaches[col];
        if (fullScan && (nullptr != cache.m_record))
        {
            TellBoundTextTarget(cache, col, false);
            cache.m_record = nullptr;
            cache.m_cData = nullptr;
            cache.m_stampValid = false;
            cache.m_changed = true;
        }
        AppDescriptorRecord* record = in_ard.HasRecord(col) ? in_ard.GetRecord(col) : nullptr;
        const bool bound = (nullptr != record) && (nullptr != record->GetDataPtr());
        if (bound)
        {
            highest = col;
            const std::uint64_t stamp = in_ard.GetRecordChangeCounter(col);
            if ((cache.m_record == record) && cache.m_stampValid && (cache.m_stamp == stamp))
            {
                // An unchanged record can still carry the mark of an earlier pass, for instance
                // one that threw at a later column before converters were built. The change has to
                // be reported until CreateConverters clears it.
                changed = changed || cache.m_changed;
            }
            else
            {
                // Checked before the cache is touched: if this throws, the column keeps its former
                // record and stamp, and the next pass finds the difference again.
                CheckForIllegalConversion(m_columnInfo[col - 1].m_sqlType, record->GetConciseType(), col);
                TellBoundTextTarget(cache, col, false);
                cache.m_record = record;
                cache.m_cData = &record->GetSqlCData();
                cache.m_stampValid = true;
                cache.m_stamp = stamp;
                cache.m_changed = true;
                changed = true;
            }
        }
        else if (nullptr != cache.m_record)
        {
            TellBoundTextTarget(cache, col, false);
            cache.m_record = nullptr;
            cache.m_cData = nullptr;
            cache.m_stampValid = false;
            cache.m_changed = true;
            changed = true;
        }
        else if (cache.m_changed)
        {
            // The column was unbound in an earlier pass, and its old converter has not been
            // dropped yet.
            changed = true;
        }
        if (!m_restrictedGetData)
        {
            m_result->SetDataNeeded(static_cast<std::uint16_t>(col - 1), true);
        }
    }
    if (changed)
    {
        m_needToUpdateConvertersForBoundColumns = true;
    }
    m_highestBoundRecord = highest;
    // Binding the last column is needed but not enough, so the loop looks for gaps. With columns 1
    // and 3 of 3 bound, the highest equals the count, and column 2 then turns the result to false.
    m_allColumnsBound = (highest == m_columnCount);
    for (std::uint16_t col = 1; m_allColumnsBound && (col <= m_columnCount); ++col)
    {
        m_allColumnsBound = (nullptr != m_recordCaches[col].m_record);
    }
    FillGetDataAllowed();
    if (fullScan)
    {
        m_ardIdentity = in_ard.GetIdentity();
        m_ardIdentityKnown = true;
        // The SQLGetData holders may carry length, precision and scale taken from the former ARD,
        // so they have to be set up again before reuse.
        for (GetDataCache& cache : m_getDataCaches)
        {
            cache.m_valid = false;
            cache.m_ardMetadataApplied = false;
        }
    }
    m_ardChangeCount = in_ard.GetChangeCounter();
    m_ardBindingCount = in_ard.GetBindingCounter();
    m_boundColumnsValidatedForFetch = true;
    return changed;
}

// Leaves a concrete C type as it is and replaces SQL_C_DEFAULT by the default for the column's SQL
// type. The column number must be at least 1, as the lookup uses it less one.
std::int16_t Cursor::ResolveDefaultCType(std::uint16_t in_column, std::int16_t in_cType) const
{
    if (SQL_C_DEFAULT != in_cType)
    {
        return in_cType;
    }
    const Support::SqlTypeMetadata* metadata = m_columnInfo[in_column - 1].m_metadata;
    return Support::TypeConversionInfo::GetSqlTypeForTDWType(
        m_typeConversionInfo->GetCDefaultType(metadata->GetTDWType()));
}

// Tells whether a value goes through the converter that can deliver parts. Both sides count: a
// character column read as SQL_C_CHAR does, the same column read as SQL_C_LONG does not, and
// neither does an integer column read as SQL_C_CHAR.
inline bool Cursor::UsesMultipart(std::uint16_t in_column, std::int16_t in_cType) const
{
    return m_columnInfo[in_column - 1].m_isLongData &&
        ((SQL_C_DEFAULT == in_cType) || m_connection->GetSqlCDataTypeUtilities()->IsCharacterOrBinaryType(in_cType));
}

// Rebuilds converters for the columns that CheckBoundColumns marked. A bound column ends up with
// one kind, multipart or fixed-width, and the other is dropped when the kind changes. If building
// one throws, the unfinished columns keep their marks and the overall flag stays up, so the next
// call carries on from there.
void Cursor::CreateConverters()
{
    if (!(m_boundColumnsValidatedForFetch && m_needToUpdateConvertersForBoundColumns))
    {
        ORVEX_THROW_ASSERTION("%s", "m_boundColumnsValidatedForFetch && m_needToUpdateConvertersForBoundColumns");
    }
    for (std::uint16_t col = 1; col <= m_columnCount; ++col)
    {
        RecordCache& cache = m_recordCaches[col];
        // An unbound column gives up its converters and lanes. Nothing may stay behind, because
        // FetchRow and ConvertBlockQuietly choose the road by which converter is present.
        if (nullptr == cache.m_cData)
        {
            cache.m_multipart = nullptr;
            cache.m_resultAdaptor = nullptr;
            cache.m_multipartQuiet = false;
            cache.m_fixedWidth = nullptr;
            cache.m_fixedWidthBuilt = false;
            cache.m_lanes.clear();
            cache.m_changed = false;
            continue;
        }
        const std::int16_t cType = cache.m_cData->GetMetadata()->GetCType();
        if (UsesMultipart(col, cType))
        {
            if (cache.m_multipart.IsNull())
            {
                cache.m_multipart = OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
                    *m_connection, m_diagMgr, col, m_result, true, m_context.m_semantics);
                cache.m_fixedWidth = nullptr;
                cache.m_fixedWidthBuilt = false;
                cache.m_changed = true;
            }
            if (cache.m_changed)
            {
                const std::int16_t resolved = ResolveDefaultCType(col, cType);
                OutputDataMultipartStrategy* strategy = cache.m_multipart->GetStrategy();
                // A strategy depends on the resolved target type, not on the buffer. When just the
                // buffer or its length was rebound, the present strategy is kept and only aimed at
                // the record's holder again.
                if ((nullptr == strategy) || (strategy->GetTargetType() != resolved))
                {
                    cache.m_multipart->InitializeStrategy(resolved);
                }
                OutputDataMultipartStrategy* target = cache.m_multipart->GetStrategy();
                target->SetTarget(cache.m_cData);
                cache.m_resultAdaptor = dynamic_cast<ResultSetAdaptor*>(&cache.m_multipart->GetAdaptor());
                // The one strategy that posts diagnostics of its own.
                cache.m_multipartQuiet = (nullptr == dynamic_cast<OutputDataAnsiBinaryStrategy*>(target));
            }
        }
        else
        {
            if (!cache.m_fixedWidthBuilt)
            {
                cache.m_fixedWidth.Attach(new FixedWidthCellConverter(*m_connection, m_result, m_diagMgr, col));
                cache.m_fixedWidthBuilt = true;
                cache.m_multipart = nullptr;
                cache.m_resultAdaptor = nullptr;
                cache.m_multipartQuiet = false;
                cache.m_changed = true;
            }
            if (cache.m_changed)
            {
                cache.m_fixedWidth->SetTarget(cache.m_cData);
                cache.m_fixedWidth->CreateConverter();
            }
        }
        if (cache.m_changed)
        {
            // Lanes own converters and targets made for the former binding. They are dropped here
            // and made anew by PrepareLanes when the next large block needs them.
            cache.m_lanes.clear();
        }
        cache.m_changed = false;
    }
    m_needToUpdateConvertersForBoundColumns = false;
}

void Cursor::PrepareBoundRecords(AppDescriptor& in_ard)
{
    // Without bound columns there is nothing to position (a fetch of SQLGetData's rows).
    if (0 == m_highestBoundRecord)
    {
        return;
    }
    // Read once for the fetch and handed to every bound record, so that all columns use the same
    // offset and bind type. FetchRow afterwards only moves the records from row to row.
    m_bindOffset = in_ard.LatchBindOffset();
    m_bindType = in_ard.GetBindType();
    for (std::uint16_t col = 1; col <= m_highestBoundRecord; ++col)
    {
        AppDescriptorRecord* const record = m_recordCaches[col].m_record;
        if (nullptr != record)
        {
            record->ResolveDefaultElementSize(*m_columnInfo[col - 1].m_metadata);
            record->SetOffset(1, m_bindOffset, m_bindType);
        }
    }
}

// Converts the bound columns of one row and returns the row's status. A negative in_blockRow means
// that the row does not come from a block, and the converters then get a null block. A failing
// column is posted and the loop goes on, so one bad cell does not keep the others from being
// delivered.
SQLUSMALLINT Cursor::FetchRow(std::uint32_t in_rowInRowset, std::int64_t in_blockRow)
{
    DSI::IRowBlockResult* const block = (in_blockRow < 0) ? nullptr : m_rowBlocks;
    const std::uint32_t blockRow = (in_blockRow < 0) ? 0 : static_cast<std::uint32_t>(in_blockRow);
    if (m_highestBoundRecord > m_columnCount)
    {
        ORVEX_THROW_ASSERTION("%s", "m_highestBoundRecord <= m_columnCount");
    }
    if (0 == m_highestBoundRecord)
    {
        return SQL_ROW_SUCCESS;
    }
    bool error = false;
    bool warning = false;
    for (std::uint16_t col = 1; col <= m_highestBoundRecord; ++col)
    {
        RecordCache& cache = m_recordCaches[col];
        if (nullptr == cache.m_record)
        {
            continue;
        }
        try
        {
            // PrepareBoundRecords set the strides of this fetch.
            cache.m_record->MoveToRow(in_rowInRowset);
            SQLLEN* indicator = cache.m_record->GetIndicatorPtrAtOffset();
            SQLLEN* length = cache.m_record->GetOctetLengthPtrAtOffset();
            int outcome = OUTPUT_DONE;
            if (!cache.m_multipart.IsNull())
            {
                if (nullptr != cache.m_resultAdaptor)
                {
                    // Set for every cell, with a null block too; otherwise the adaptor would go on
                    // reading from the block of an earlier fetch.
                    cache.m_resultAdaptor->SetBlockRow(block, blockRow);
                }
                cache.m_multipart->ResetForNewValue();
                cache.m_multipart->SetRow(in_rowInRowset);
                outcome = cache.m_multipart->GetStrategy()->Convert(length, indicator);
            }
            else
            {
                cache.m_fixedWidth->SetBlockRow(block, blockRow);
                outcome = cache.m_fixedWidth->Convert(length, indicator, in_rowInRowset);
            }
            switch (outcome)
            {
            case OUTPUT_DONE:
                break;
            case OUTPUT_NULL_NO_INDICATOR:
                // A null value with no place for SQL_NULL_DATA cannot be reported to the
                // application. It makes the row an error, while the remaining columns are still
                // converted.
                m_diagMgr->PostDataWarningOrError(DataWarningOrError(true, Support::DIAG_INDICATOR_VAR_NOT_SUPPLIED,
                    orvex_wstring("NullIndPtrNotSupplied"), static_cast<int>(in_rowInRowset), col));
                error = true;
                break;
            case OUTPUT_TRUNCATED:
                OnTruncation(in_rowInRowset, col);
                warning = true;
                break;
            case OUTPUT_WARNED:
                warning = true;
                break;
            default:
                ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(outcome));
            }
        }
        catch (...)
        {
            // Whatever was thrown is turned into an ErrorException and given this row and column,
            // since the code that threw need not know either.
            Support::ErrorException e = Support::ErrorException::GetCurrentExceptionAsErrorException();
            e.SetColumnNumber(col);
            e.SetRowNumber(static_cast<int>(in_rowInRowset));
            m_diagMgr->PostError(e);
            error = true;
        }
    }
    // An error outranks a warning: a row with a truncated column and a failed one is reported as
    // SQL_ROW_ERROR.
    if (error)
    {
        return SQL_ROW_ERROR;
    }
    return warning ? SQL_ROW_SUCCESS_WITH_INFO : SQL_ROW_SUCCESS;
}

// Chooses into how many row ranges each column of a block is cut, aiming at three items for each
// converting thread. With 7 helpers that is 24 items: 10 columns give 3 lanes, 40 columns give 1,
// and 2 columns would give 12 but are held to 8. One lane is the answer for small blocks, without
// bound columns and without helpers.
std::uint32_t Cursor::BlockLanes(SQLULEN in_rows)
{
    if (in_rows < PARALLEL_BLOCK_ROWS)
    {
        return 1;
    }
    std::uint32_t columns = 0;
    for (std::uint16_t col = 1; col <= m_highestBoundRecord; ++col)
    {
        columns += (nullptr != m_recordCaches[col].m_record) ? 1 : 0;
    }
    ConversionWorkers* const workers = (0 == columns) ? nullptr : ConversionWorkers::Shared();
    if (nullptr == workers)
    {
        return 1;
    }
    const std::uint32_t items = ITEMS_PER_THREAD * (workers->GetHelperCount() + 1);
    return std::min(MAX_BLOCK_LANES, std::max<std::uint32_t>(1, (items + columns - 1) / columns));
}

// Fills in the statuses of a block's rows and returns them by reference to a member that the next
// call overwrites. If the quiet conversion fails, the whole block is converted again by FetchRow,
// which writes over cells already set out and posts the diagnostics.
const std::vector<SQLUSMALLINT>& Cursor::FetchRowBlock(
    std::uint32_t in_firstRow, std::uint32_t in_rows, std::uint32_t in_lanes)
{
    // Success is assumed at the start. That holds for the quiet road, which reports true only when
    // no cell had a warning or an error.
    m_blockStatuses.assign(in_rows, SQL_ROW_SUCCESS);
    if ((0 == m_highestBoundRecord) || ConvertBlockQuietly(in_firstRow, in_rows, in_lanes))
    {
        return m_blockStatuses;
    }
    for (std::uint32_t row = 0; row < in_rows; ++row)
    {
        m_blockStatuses[row] = FetchRow(in_firstRow + row, row);
    }
    return m_blockStatuses;
}

// Tries to convert a block column by column without posting a diagnostic, on helper threads where
// there are some. False means that the buffers may be partly written and the statuses say nothing,
// so the caller has to do the block again.
bool Cursor::ConvertBlockQuietly(std::uint32_t in_firstRow, std::uint32_t in_rows, std::uint32_t in_lanes)
{
    if ((in_rows < PARALLEL_BLOCK_ROWS) || (m_highestBoundRecord > m_columnCount))
    {
        return false;
    }
    m_blockColumns.clear();
    for (std::uint16_t col = 1; col <= m_highestBoundRecord; ++col)
    {
        const RecordCache& cache = m_recordCaches[col];
        if (nullptr == cache.m_record)
        {
            continue;
        }
        // A multipart column has to read by block row, which takes a result-set adaptor, and must
        // not have the strategy that posts diagnostics itself. One column that fails this sends
        // the whole block to FetchRow.
        if (!cache.m_multipart.IsNull() && ((nullptr == cache.m_resultAdaptor) || !cache.m_multipartQuiet))
        {
            return false;
        }
        if (cache.m_multipart.IsNull() && cache.m_fixedWidth.IsNull())
        {
            return false;
        }
        m_blockColumns.push_back(col);
    }
    // A lane gets at least 32 rows where the block is split: 100 rows allow 3 lanes, 64 rows allow
    // 2. The caller's wish may lower that number further, down to one.
    const std::uint32_t lanes = std::max<std::uint32_t>(1, std::min(in_lanes, in_rows / MIN_LANE_ROWS));
    const std::size_t columns = m_blockColumns.size();
    // A single item offers nothing to share between threads. PrepareLanes is reached only with at
    // least two and does its allocations before the conversion starts.
    if ((columns * lanes < 2) || !PrepareLanes(lanes))
    {
        return false;
    }
    // This has to follow PrepareLanes, which sets m_road, and is done by the calling thread before
    // the items are shared out.
    for (std::uint16_t col : m_blockColumns)
    {
        RecordCache& cache = m_recordCaches[col];
        TellBoundTextTarget(cache, col, ROAD_CELLS != cache.m_road);
    }
    // Read by every thread at each cell: alone in its cache line, away from the stack the calling
    // thread writes while it converts.
    struct alignas(64) HeldFlag
    {
        std::atomic<bool> m_held{false};
    };
    std::unique_ptr<HeldFlag> flag(new HeldFlag());
    std::atomic<bool>& held = flag->m_held;
    const std::uint32_t firstRow = in_firstRow;
    const std::uint32_t rows = in_rows;
    // Lane by lane: the first items are the first lane of every column.
    const auto convert = [this, &held, firstRow, rows, lanes, columns](std::size_t in_item) {
        // With 3 columns and 2 lanes, items 0 to 2 are lane 0 of each column and items 3 to 5 are
        // lane 1. Item 4 is thus lane 1 of the second collected column. No two items share a
        // column and a lane, which lets each thread use its lane's converter alone.
        const std::uint32_t lane = static_cast<std::uint32_t>(in_item / columns);
        const std::uint16_t col = m_blockColumns[in_item % columns];
        RecordCache& cache = m_recordCaches[col];
        // A lane ends where the next one begins, so no row is left out or done twice: 100 rows in
        // 3 lanes give 0 to 33, 33 to 66 and 66 to 100, the end excluded. The product is taken in
        // 64 bits so that it cannot overflow before the division.
        const std::uint32_t begin = static_cast<std::uint32_t>(static_cast<std::uint64_t>(lane) * rows / lanes);
        const std::uint32_t end = static_cast<std::uint32_t>((static_cast<std::uint64_t>(lane) + 1) * rows / lanes);
        if (!ConvertLaneQuietly(cache, col, lane, firstRow, begin, end, held))
        {
            // Asks the other lanes to stop early, since the block will be done again anyway.
            // Relaxed order is enough because no other data is read on the strength of this flag.
            held.store(true, std::memory_order_relaxed);
        }
    };
    // Without helpers, or while another statement's block holds them, this thread converts the
    // block alone, column by column all the same.
    ConversionWorkers* const workers = ConversionWorkers::Shared();
    const std::size_t items = columns * lanes;
    // A false from TryRun means that it has run none of the items, so the loop below starts from
    // the first one.
    if ((nullptr == workers) || !workers->TryRun(items, convert))
    {
        for (std::size_t item = 0; (item < items) && !held.load(std::memory_order_relaxed); ++item)
        {
            convert(item);
        }
    }
    return !held.load(std::memory_order_relaxed);
}

// Makes or refreshes the lanes of the collected columns while just the calling thread is at work.
// A failure of any kind, lack of memory included, gives false, and the block then goes through
// FetchRow. Lanes beyond in_lanes that an earlier block made are kept for later ones.
bool Cursor::PrepareLanes(std::uint32_t in_lanes)
{
    try
    {
        for (std::uint16_t col : m_blockColumns)
        {
            RecordCache& cache = m_recordCaches[col];
            Support::SqlCData& source = *cache.m_cData;
            if (cache.m_lanes.size() < in_lanes)
            {
                cache.m_lanes.resize(in_lanes);
            }
            for (std::uint32_t i = 0; i < in_lanes; ++i)
            {
                std::unique_ptr<BlockLane>& lane = cache.m_lanes[i];
                // A target is built from the metadata of the record's holder. When the holder has
                // another metadata object by now, the lane was made for a different type or length
                // and is replaced.
                if (lane && (lane->m_target->GetMetadata() != source.GetMetadata()))
                {
                    lane.reset();
                }
                if (!lane)
                {
                    lane = MakeLane(cache, col);
                    if (!lane)
                    {
                        return false;
                    }
                }
                // The record may point elsewhere since the lane was made.
                lane->m_target->SetBuffer(source.GetBuffer());
                lane->m_target->SetBufferValid(source.IsBufferValid());
            }
            // Chosen after the lanes exist, because ChooseRoad looks at the converter of lane 0.
            cache.m_road = ChooseRoad(cache, col);
        }
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Builds a target, a converter and a cell array for one lane, so that threads working on the same
// column do not move each other's offsets or row positions. Null is returned when the multipart
// converter has no result-set adaptor, as it could not be pointed at a block row.
std::unique_ptr<Cursor::BlockLane> Cursor::MakeLane(const RecordCache& in_cache, std::uint16_t in_column)
{
    std::unique_ptr<BlockLane> lane(new BlockLane());
    Support::SqlCData& source = *in_cache.m_cData;
    lane->m_target.Attach(new Support::SqlCData(source.GetFactory(), *source.GetMetadata()));
    if (in_cache.m_multipart.IsNull())
    {
        lane->m_fixedWidth.Attach(new FixedWidthCellConverter(*m_connection, m_result, m_diagMgr, in_column));
        lane->m_fixedWidth->SetTarget(lane->m_target.Get());
        lane->m_fixedWidth->CreateConverter();
    }
    else
    {
        lane->m_multipart = OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
            *m_connection, m_diagMgr, in_column, m_result, true, m_context.m_semantics);
        // Takes the target type of the column's own strategy, where CreateConverters has already
        // resolved SQL_C_DEFAULT.
        lane->m_multipart->InitializeStrategy(in_cache.m_multipart->GetStrategy()->GetTargetType());
        lane->m_multipart->GetStrategy()->SetTarget(lane->m_target.Get());
        lane->m_resultAdaptor = dynamic_cast<ResultSetAdaptor*>(&lane->m_multipart->GetAdaptor());
        if (nullptr == lane->m_resultAdaptor)
        {
            return nullptr;
        }
    }
    // As many cells as the longest run that ConvertLaneQuietly asks for, so ConvertRunQuietly
    // needs no further allocation.
    lane->m_cells.resize(RUN_ROWS);
    // Made last: the next lane's objects start past it.
    lane->m_spacer.reset(new unsigned char[LANE_SPACER_BYTES]);
    return lane;
}

// Converts one cell through its lane's converter and gives true only for a plain success. A
// truncation, a null without an indicator, a warning or an exception all give false and post
// nothing, since FetchRow will meet the same cell again and report it.
bool Cursor::ConvertCellQuietly(
    RecordCache& io_cache, std::uint32_t in_lane, std::uint32_t in_rowInRowset, std::uint32_t in_blockRow)
{
    try
    {
        // The record is shared by the column's lanes, so it is only read here. Positions are
        // computed from the row number, and the offset is set on the lane's own target instead of
        // moving the record as FetchRow does.
        const AppDescriptorRecord& record = *io_cache.m_record;
        SQLLEN* indicator = record.RowIndicatorPtr(in_rowInRowset);
        SQLLEN* length = record.RowOctetLengthPtr(in_rowInRowset);
        BlockLane& lane = *io_cache.m_lanes[in_lane];
        lane.m_target->SetOffset(record.RowDataOffset(in_rowInRowset));
        if (!lane.m_multipart.IsNull())
        {
            lane.m_resultAdaptor->SetBlockRow(m_rowBlocks, in_blockRow, in_lane);
            lane.m_multipart->ResetForNewValue();
            lane.m_multipart->SetRow(in_rowInRowset);
            return OUTPUT_DONE == lane.m_multipart->GetStrategy()->Convert(length, indicator);
        }
        bool held = false;
        lane.m_fixedWidth->SetBlockRow(m_rowBlocks, in_blockRow, in_lane);
        const int outcome = lane.m_fixedWidth->Convert(length, indicator, in_rowInRowset, &held);
        // A conversion that set held counts as failed even when its outcome is OUTPUT_DONE.
        return !held && (OUTPUT_DONE == outcome);
    }
    catch (...)
    {
        return false;
    }
}

// Decides how a column's cells are set out in a block: runs through the fixed-width converter,
// runs of copied text, or cell by cell. Lane 0 can speak for the others because they are all made
// from the same record and types. The call with no cells merely asks whether the converter takes
// runs.
Cursor::ColumnRoad Cursor::ChooseRoad(const RecordCache& in_cache, std::uint16_t in_column) const
{
    const BlockLane& lane = *in_cache.m_lanes[0];
    if (!lane.m_fixedWidth.IsNull())
    {
        // A character source would need its holder's encoding: its cells go one by one, as do those
        // of a converter that takes no runs.
        const bool runs = !m_columnInfo[in_column - 1].m_isLongData && lane.m_fixedWidth->ConvertRun(nullptr, 0);
        return runs ? ROAD_CONVERTER : ROAD_CELLS;
    }
    return CopiesText(*lane.m_multipart, lane.m_resultAdaptor) ? ROAD_TEXT : ROAD_CELLS;
}

bool Cursor::CopiesText(OutputDataMultipartConverter& in_multipart, const ResultSetAdaptor* in_adaptor)
{
    // The copy of a UTF-8 holder's bytes into a character buffer is the cell's text as it is.
    const Support::SqlData* holder = (nullptr == in_adaptor) ? nullptr : in_adaptor->GetSqlData();
    // Each of these conditions guards the plain byte copy: a character target, the copying
    // strategy with one-byte units, and a source known to be UTF-8. Without an adaptor the source
    // is unknown, and the answer is no.
    return (SQL_C_CHAR == in_multipart.GetStrategy()->GetTargetType()) &&
        (nullptr != dynamic_cast<const OutputDataCopyStrategy<1>*>(in_multipart.GetStrategy())) &&
        (nullptr != holder) && (Support::ENC_UTF8 == holder->GetMetadata()->GetEncoding());
}

// Returns the strategy that turns UTF-8 text into SQL_C_WCHAR, or null when the converter uses
// another one. The pointer belongs to the converter and must not be used after its strategy is
// replaced, so ConvertFirstPart asks again after each InitializeStrategy.
OutputDataWStreamStrategy* Cursor::WidensText(OutputDataMultipartConverter& in_multipart)
{
    OutputDataWStreamStrategy* wide = dynamic_cast<OutputDataWStreamStrategy*>(in_multipart.GetStrategy());
    return ((nullptr != wide) && (SQL_C_WCHAR == wide->GetTargetType()) &&
               (Support::ENC_UTF8 == wide->GetSourceEncoding()))
        ? wide
        : nullptr;
}

// Converts the block rows from in_begin up to but not including in_end. It also returns true when
// it stopped early because another lane raised the flag, so success of the block is read from the
// flag and not from this result.
bool Cursor::ConvertLaneQuietly(RecordCache& io_cache, std::uint16_t in_column, std::uint32_t in_lane,
    std::uint32_t in_firstRow, std::uint32_t in_begin, std::uint32_t in_end, const std::atomic<bool>& in_held)
{
    for (std::uint32_t row = in_begin; (row < in_end) && !in_held.load(std::memory_order_relaxed);)
    {
        if (ROAD_CELLS == io_cache.m_road)
        {
            if (!ConvertCellQuietly(io_cache, in_lane, in_firstRow + row, row))
            {
                return false;
            }
            ++row;
            continue;
        }
        // The last run takes what is left: a lane of 300 rows is done in runs of 128, 128 and 44.
        const std::uint32_t rows = std::min(RUN_ROWS, in_end - row);
        if (!ConvertRunQuietly(io_cache, in_column, in_lane, in_firstRow, row, rows))
        {
            return false;
        }
        row += rows;
    }
    return true;
}

// Reads a run of one column from the block in a single call, converts it if the column's road asks
// for that, and sets the cells out with fixed strides. Where the block or the converter does not
// take the run, its cells go one by one through ConvertCellQuietly. False ends the quiet attempt
// for the whole block.
bool Cursor::ConvertRunQuietly(RecordCache& io_cache, std::uint16_t in_column, std::uint32_t in_lane,
    std::uint32_t in_firstRow, std::uint32_t in_blockRow, std::uint32_t in_rows)
{
    BlockLane& lane = *io_cache.m_lanes[in_lane];
    Support::SqlRunCell* const cells = lane.m_cells.data();
    const AppDescriptorRecord& record = *io_cache.m_record;
    Support::SqlCData& target = *lane.m_target;
    unsigned char* const buffer = target.GetBuffer();
    // Where the run's first row goes, then a stride a row: read once, since the stores below
    // could change the record as far as the compiler knows.
    const std::uint32_t firstRow = in_firstRow + in_blockRow;
    const SQLULEN firstData = record.RowDataOffset(firstRow);
    const SQLULEN dataStride = static_cast<SQLULEN>(record.GetDataStride());
    bool run = false;
    try
    {
        // A buffer said valid and null is the single cell's error to raise.
        run = ((nullptr != buffer) || !target.IsBufferValid()) &&
            m_rowBlocks->RetrieveBlockColumn(
                in_lane, in_blockRow, in_rows, static_cast<std::uint16_t>(in_column - 1), cells);
        if (run && (ROAD_CONVERTER == io_cache.m_road))
        {
            // A length-only conversion has no targets.
            const bool valid = target.IsBufferValid();
            unsigned char* at = valid ? buffer + firstData : nullptr;
            // A step of 0 leaves the null target null for each row, instead of moving it on by the
            // data stride.
            const SQLULEN step = valid ? dataStride : 0;
            for (std::uint32_t i = 0; i < in_rows; ++i, at += step)
            {
                cells[i].m_target = at;
            }
            run = lane.m_fixedWidth->ConvertRun(cells, in_rows);
        }
    }
    catch (...)
    {
        return false;
    }
    const auto alone = [&](std::uint32_t in_cell) {
        return ConvertCellQuietly(io_cache, in_lane, firstRow + in_cell, in_blockRow + in_cell);
    };
    // The copy of a text leaves room for its terminator, and needs a buffer to copy into.
    const SQLLEN room = std::max<SQLLEN>(0, target.GetMetadata()->GetOctetLength()) - 1;
    const bool copiesText = (ROAD_TEXT == io_cache.m_road);
    if (!run || (copiesText && ((nullptr == buffer) || (room < 1))))
    {
        for (std::uint32_t i = 0; i < in_rows; ++i)
        {
            if (!alone(i))
            {
                return false;
            }
        }
        return true;
    }
    // Either pointer may be null if the application bound no such array. They are passed on as
    // they are, and SetOutRunCellsInSlots picks the matching form once for the run.
    unsigned char* const indicators = reinterpret_cast<unsigned char*>(record.RowIndicatorPtr(firstRow));
    unsigned char* const lengths = reinterpret_cast<unsigned char*>(record.RowOctetLengthPtr(firstRow));
    const SQLLEN lengthStride = record.GetLengthStride();
    // The text's first row only where it is copied: a converter's run may have no buffer.
    unsigned char* const text = copiesText ? buffer + firstData : nullptr;
    return copiesText
        ? SetOutRunCellsInSlots<true>(cells, in_rows, text, dataStride, room, indicators, lengths, lengthStride, alone)
        : SetOutRunCellsInSlots<false>(cells, in_rows, text, dataStride, room, indicators, lengths, lengthStride, alone);
}

// Readies the column's holder for a C type and returns true if it is new or was retyped, which
// tells the callers to rebuild the converter's target. A holder is reused only if its last use was
// completed, the type is the same and no ARD metadata was laid over it.
inline bool Cursor::TakeGetDataHolder(GetDataCache& io_cache, std::int16_t in_cType)
{
    if (io_cache.m_cData.IsNull())
    {
        io_cache.m_cData = m_cDataPool->Get(in_cType);
        return true;
    }
    if (io_cache.m_valid && (io_cache.m_cType == in_cType) && !io_cache.m_ardMetadataApplied)
    {
        return false;
    }
    // Lowered before the type changes, so that a throw from SetSqlCType does not leave the cache
    // claiming the old type.
    io_cache.m_valid = false;
    io_cache.m_ardMetadataApplied = false;
    io_cache.m_cData->SetSqlCType(in_cType);
    return true;
}

// Readies the holder for SQL_ARD_TYPE, where the descriptor record names the type and must exist,
// and for SQL_C_DEFAULT, where a record is optional and lends just its length, precision and
// scale. Returns whether converters have to be rebuilt.
bool Cursor::TakeGetDataHolderFromArd(
    AppDescriptor& in_ard, std::uint16_t in_column, SQLSMALLINT in_targetType, GetDataCache& io_cache)
{
    // An explicitly allocated descriptor can serve several statements, so it is locked while it is
    // read. The lock is held until the method returns, which covers FollowArdOfGetData as well.
    std::unique_ptr<Support::CriticalSectionLock> lock;
    if (in_ard.IsExplicit())
    {
        lock.reset(new Support::CriticalSectionLock(in_ard.GetCriticalSection()));
    }
    AppDescriptorRecord* record = in_ard.HasRecord(in_column) ? in_ard.GetRecord(in_column) : nullptr;
    std::int16_t cType = SQL_C_DEFAULT;
    if (nullptr == record)
    {
        if (SQL_ARD_TYPE == in_targetType)
        {
            ThrowDiag(Support::DIAG_INVALID_DSCPTR_INDEX, "InvalidDescIndex");
        }
    }
    else if (SQL_C_DEFAULT != in_targetType)
    {
        cType = record->GetConciseType();
    }
    // Without applied ARD metadata a matching cache is reused; with it, the stamp decides.
    const bool hadApplied = io_cache.m_ardMetadataApplied;
    // TakeGetDataHolder would refuse a holder with ARD metadata on it, so the mark is lowered for
    // the call and put back if the holder was kept. On a second read with an unchanged record the
    // stamp then matches too, and nothing is rebuilt.
    io_cache.m_ardMetadataApplied = false;
    bool rebuilt = TakeGetDataHolder(io_cache, cType);
    io_cache.m_ardMetadataApplied = hadApplied && !rebuilt;
    if (nullptr != record)
    {
        const std::int64_t stamp = static_cast<std::int64_t>(in_ard.GetRecordChangeCounter(in_column));
        if (!io_cache.m_ardMetadataApplied || (io_cache.m_ardStampApplied != stamp))
        {
            const Support::SqlCTypeMetadata* source = record->GetSqlCData().GetMetadata();
            Support::SqlCTypeMetadata* target = io_cache.m_cData->GetMetadata();
            target->SetLength(source->GetLength());
            target->SetPrecision(source->GetPrecision());
            target->SetScale(source->GetScale());
            if (SQL_C_DEFAULT != cType)
            {
                // The record's own type: its interval leading precision applies as when bound.
                target->SetIntervalPrecision(source->GetIntervalPrecision());
            }
            io_cache.m_ardStampApplied = stamp;
            io_cache.m_ardMetadataApplied = true;
            rebuilt = true;
        }
    }
    FollowArdOfGetData(in_ard, in_column);
    return rebuilt;
}

// Keeps the fetch side's picture of the ARD current when SQLGetData has looked at the descriptor
// in between. It does not examine the bindings; it clears the validated mark so that
// CheckBoundColumns does so later.
void Cursor::FollowArdOfGetData(AppDescriptor& in_ard, std::uint16_t in_column)
{
    if (m_ardIdentityKnown && (m_ardIdentity == in_ard.GetIdentity()))
    {
        if (m_ardChangeCount != in_ard.GetChangeCounter())
        {
            m_ardChangeCount = in_ard.GetChangeCounter();
            m_boundColumnsValidatedForFetch = false;
        }
        return;
    }
    for (std::size_t i = 0; i < m_getDataCaches.size(); ++i)
    {
        // This column's holder was filled from the new descriptor just before, so it stays, while
        // the other columns still hold metadata from the former one.
        if (i != static_cast<std::size_t>(in_column - 1))
        {
            m_getDataCaches[i].m_valid = false;
            m_getDataCaches[i].m_ardMetadataApplied = false;
        }
    }
    for (RecordCache& recordCache : m_recordCaches)
    {
        // The cached pointers refer to records of the former descriptor. They are cleared, and the
        // columns are marked changed so that CreateConverters renews their converters.
        recordCache.m_record = nullptr;
        recordCache.m_cData = nullptr;
        recordCache.m_stampValid = false;
        recordCache.m_changed = true;
    }
    m_ardIdentity = in_ard.GetIdentity();
    m_ardIdentityKnown = true;
    m_ardChangeCount = in_ard.GetChangeCounter();
    m_boundColumnsValidatedForFetch = false;
}

// Points the holder at the application's buffer for this one call. The C type is read back from
// the holder, since for SQL_ARD_TYPE it came from the record.
inline Support::SqlCData& Cursor::AimGetDataHolder(
    GetDataCache& io_cache, std::uint16_t in_column, SQLPOINTER in_target, SQLLEN in_bufferLength)
{
    Support::SqlCData& holder = *io_cache.m_cData;
    io_cache.m_valid = true;
    io_cache.m_cType = holder.GetMetadata()->GetCType();
    holder.ClearFields();
    holder.SetBuffer(static_cast<unsigned char*>(in_target));
    holder.GetMetadata()->SetOctetLength(in_bufferLength);
    if (SQL_C_CHAR == io_cache.m_cType)
    {
        // For character targets the length follows the buffer length as well; a negative one
        // counts as 0 because the field is unsigned.
        holder.GetMetadata()->SetLength(static_cast<std::uint64_t>(in_bufferLength < 0 ? 0 : in_bufferLength));
    }
    // Called last, when the holder already has its type, buffer and length, so that the hook sees
    // the target as the conversion is about to use it.
    if (nullptr != m_getDataPreHook)
    {
        m_getDataPreHook->SqlGetDataPreHook(
            m_context.m_dsiStatement, in_column, m_columnInfo[in_column - 1].m_metadata, &holder);
    }
    return holder;
}

// Checks a column's conversion once for a C type and skips the lookup while the type stays the
// same. The type is remembered after the check has passed, so an illegal one is refused again on
// each attempt.
inline void Cursor::CheckGetDataConversion(GetDataCache& io_cache, std::uint16_t in_column)
{
    if (io_cache.m_conversionChecked && (io_cache.m_checkedCType == io_cache.m_cType))
    {
        return;
    }
    CheckForIllegalConversion(m_columnInfo[in_column - 1].m_sqlType, io_cache.m_cType, in_column);
    // SQLGetData sets out a character cell whole from its text (a wide one goes through its holder).
    TellTextTarget(in_column, SQL_C_CHAR == io_cache.m_cType);
    io_cache.m_checkedCType = io_cache.m_cType;
    io_cache.m_conversionChecked = true;
}

// Converts the next piece of a value from where the strategy stands. SQLGetData has one argument
// for length and indicator, so both parameters get the same pointer. Fetching extra data for the
// length is switched off for the call and restored on both ways out.
inline int Cursor::ConvertPart(GetDataCache& io_cache, Support::SqlCData& io_holder, SQLLEN* out_lengthOrIndicator)
{
    OutputDataMultipartStrategy* strategy = io_cache.m_multipart->GetStrategy();
    strategy->SetTarget(&io_holder);
    io_cache.m_multipart->SetRow(1);
    const bool fetchExtra = strategy->GetFetchExtraDataForLength();
    strategy->SetFetchExtraDataForLength(false);
    int result = OUTPUT_DONE;
    try
    {
        result = strategy->Convert(out_lengthOrIndicator, out_lengthOrIndicator);
    }
    catch (...)
    {
        strategy->SetFetchExtraDataForLength(fetchExtra);
        throw;
    }
    strategy->SetFetchExtraDataForLength(fetchExtra);
    return result;
}

// Starts a value on the multipart road, making the converter on first use or rewinding the one it
// has. The strategy is set up again when the holder was rebuilt or the resolved type differs from
// the strategy's target.
inline int Cursor::ConvertFirstPart(std::uint16_t in_column, GetDataCache& io_cache, Support::SqlCData& io_holder,
    bool in_rebuilt, SQLLEN* out_lengthOrIndicator)
{
    const std::int16_t resolved = ResolveDefaultCType(in_column, io_cache.m_cType);
    bool initialize = in_rebuilt;
    if (io_cache.m_multipart.IsNull())
    {
        CheckGetDataConversion(io_cache, in_column);
        io_cache.m_fixedWidth = nullptr;
        io_cache.m_fixedWidthBuilt = false;
        io_cache.m_multipart = OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
            *m_connection, m_diagMgr, in_column, m_result, false, m_context.m_semantics);
        initialize = true;
    }
    else
    {
        io_cache.m_multipart->ResetForNewValue();
        initialize = initialize || (resolved != io_cache.m_multipart->GetStrategy()->GetTargetType());
    }
    if (initialize)
    {
        io_cache.m_multipart->InitializeStrategy(resolved);
        // Both marks describe the strategy just set up. ConvertSetOutWhole uses them on later
        // calls to skip the strategy, so they have to be renewed along with it.
        io_cache.m_copiesText = CopiesText(
            *io_cache.m_multipart, dynamic_cast<const ResultSetAdaptor*>(&io_cache.m_multipart->GetAdaptor()));
        io_cache.m_widensText = WidensText(*io_cache.m_multipart);
    }
    return ConvertPart(io_cache, io_holder, out_lengthOrIndicator);
}

// Converts a value that is delivered in one piece. The converter is kept between calls and is made
// again when the holder was rebuilt, or when the C type or the buffer's capacity differs from the
// one it was made for.
inline int Cursor::ConvertWhole(std::uint16_t in_column, GetDataCache& io_cache, Support::SqlCData& io_holder,
    bool in_rebuilt, SQLLEN* out_lengthOrIndicator)
{
    bool rebuilt = in_rebuilt;
    if (!io_cache.m_fixedWidthBuilt)
    {
        io_cache.m_multipart = nullptr;
        io_cache.m_fixedWidth.Attach(new FixedWidthCellConverter(*m_connection, m_result, m_diagMgr, in_column));
        io_cache.m_fixedWidthBuilt = true;
        rebuilt = true;
    }
    const SQLLEN capacity = io_holder.GetMetadata()->GetCapacity();
    if (rebuilt || !io_cache.m_fixedWidth->HasConverter() || (io_cache.m_fixedWidth->GetCType() != io_cache.m_cType) ||
        (capacity != io_cache.m_fixedWidthCapacity))
    {
        // A first read, and a C type other than the one the converter was made for, is checked here.
        CheckGetDataConversion(io_cache, in_column);
        io_cache.m_fixedWidth->SetTarget(&io_holder);
        io_cache.m_fixedWidth->CreateConverter();
        io_cache.m_fixedWidthCapacity = capacity;
        // A character source would need its holder's encoding.
        io_cache.m_runs = !m_columnInfo[in_column - 1].m_isLongData && io_cache.m_fixedWidth->ConvertRun(nullptr, 0);
        // Kept for SetOutWhole, which calls the converter directly. Both pointers belong to
        // objects held by this cache and are renewed whenever the converter is.
        io_cache.m_runConverter = io_cache.m_fixedWidth->GetConverter();
        io_cache.m_runTarget = io_holder.GetMetadata();
    }
    return io_cache.m_fixedWidth->Convert(out_lengthOrIndicator, out_lengthOrIndicator, 1);
}

// Turns a conversion's outcome into the return code and posts what is still missing. OUTPUT_WARNED
// adds no diagnostic here, while a truncation's cached warning gets its row and column now.
inline SQLRETURN Cursor::GetDataReturn(int in_outcome, std::uint16_t in_column)
{
    switch (in_outcome)
    {
    case OUTPUT_NULL_NO_INDICATOR:
        m_diagMgr->PostDataWarningOrError(DataWarningOrError(
            true, Support::DIAG_INDICATOR_VAR_NOT_SUPPLIED, orvex_wstring("NullIndPtrNotSupplied"), 1, in_column));
        return SQL_ERROR;
    case OUTPUT_DONE:
        return SQL_SUCCESS;
    case OUTPUT_WARNED:
        return SQL_SUCCESS_WITH_INFO;
    case OUTPUT_TRUNCATED:
        m_diagMgr->PostCachedTruncationWarning(1, in_column);
        return SQL_SUCCESS_WITH_INFO;
    default:
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_outcome));
    }
}

// Tries to deliver the cell whole from the block reader. That needs a converter which an earlier
// call has left ready for the same type, and for fixed-width values the same capacity. A rebuilt
// holder rules it out, because the converter has not been set up for it yet.
inline bool Cursor::ConvertSetOutWhole(std::uint16_t in_column, GetDataCache& io_cache, Support::SqlCData& io_holder,
    bool in_rebuilt, bool in_multipart, SQLLEN* out_lengthOrIndicator)
{
    const bool ready = in_multipart
        ? (!io_cache.m_multipart.IsNull() &&
              ((io_cache.m_copiesText && (SQL_C_CHAR == io_cache.m_cType)) ||
                  ((nullptr != io_cache.m_widensText) && (SQL_C_WCHAR == io_cache.m_cType))) &&
              (io_cache.m_cType == io_cache.m_multipart->GetStrategy()->GetTargetType()))
        : (io_cache.m_fixedWidthBuilt && io_cache.m_runs && io_cache.m_fixedWidth->HasConverter() &&
              (io_cache.m_fixedWidth->GetCType() == io_cache.m_cType) &&
              (io_holder.GetMetadata()->GetCapacity() == io_cache.m_fixedWidthCapacity));
    return (nullptr != m_rowBlocks) && !in_rebuilt && ready &&
        SetOutWhole(in_column, io_cache, io_holder, in_multipart, out_lengthOrIndicator);
}

// Sets out the current cell without the usual converter call, or returns false and posts nothing.
// The buffer may have been written by then, which does no harm because the caller converts the
// cell again. A truncation, a null without an indicator and an exception all end that way.
inline bool Cursor::SetOutWhole(std::uint16_t in_column, GetDataCache& io_cache, Support::SqlCData& io_holder,
    bool in_multipart, SQLLEN* out_lengthOrIndicator)
{
    unsigned char* const buffer = io_holder.GetBuffer();
    if (nullptr == buffer)
    {
        return false;
    }
    // A reader leaves the value of a cell it does not set out unset: none then.
    Support::SqlRunCell cell{};
    try
    {
        if (!m_rowBlocks->RetrieveCurrentCell(static_cast<std::uint16_t>(in_column - 1), cell))
        {
            return false;
        }
        // A cell set out alone may still be converted from its text.
        if ((nullptr != cell.m_value) && !in_multipart)
        {
            cell.m_target = buffer;
            if (!io_cache.m_runConverter->ConvertRun(*io_cache.m_runTarget, &cell, 1))
            {
                return false;
            }
        }
        if (cell.m_alone)
        {
            return false;
        }
    }
    catch (...)
    {
        return false;
    }
    // SQL_NULL_DATA needs an indicator, and a text its terminator.
    const SQLLEN room = io_holder.GetMetadata()->GetOctetLength() - 1;
    if (nullptr == cell.m_value)
    {
        if (nullptr == out_lengthOrIndicator)
        {
            return false;
        }
        *out_lengthOrIndicator = SQL_NULL_DATA;
    }
    else if (in_multipart && (SQL_C_WCHAR == io_cache.m_cType))
    {
        try
        {
            cell.m_produced = io_cache.m_widensText->ConvertWhole(
                cell.m_value, cell.m_length, buffer, io_holder.GetMetadata()->GetOctetLength());
        }
        catch (...)
        {
            return false;
        }
        // A negative count means that the text could not be set out whole, so the converter has to
        // deliver it in parts.
        if (cell.m_produced < 0)
        {
            return false;
        }
    }
    else if (in_multipart)
    {
        // With a 10-byte buffer a text of 9 bytes is copied, while one of 10 is left to the
        // converter, which truncates it, raises the warning and keeps the rest for the next call.
        if (cell.m_length > room)
        {
            return false;
        }
        CopyText(buffer, cell.m_value, static_cast<std::size_t>(cell.m_length));
        buffer[cell.m_length] = 0;
        cell.m_produced = cell.m_length;
    }
    if ((nullptr != cell.m_value) && (nullptr != out_lengthOrIndicator))
    {
        *out_lengthOrIndicator = cell.m_produced;
    }
    // The strategy has not seen this value, so it cannot say that nothing is left. The mark does
    // so instead, and the next call on the same column gets SQL_NO_DATA.
    io_cache.m_wholeDelivered = in_multipart;
    return true;
}

// The shortest way for an application that reads the same columns with the same arguments row
// after row. It neither throws nor posts: false sends the call down the full road, where errors
// are raised. A second call for the column just read is turned away here, because it asks for the
// next part.
bool Cursor::GetDataOnLastRoad(SQLUSMALLINT in_column, SQLSMALLINT in_targetType, SQLPOINTER in_target,
    SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator)
{
    if (HasGetDataError(in_column))
    {
        return false;
    }
    GetDataCache& cache = m_getDataCaches[in_column - 1];
    // The type and length of the column's last call, on a holder nothing has retyped since: it is
    // aimed as it was but for the buffer, and the converter that call found ready is unchanged
    // (only GetDataByConverter changes it, and it clears the mark first).
    if (!(cache.m_direct && (cache.m_directType == in_targetType) && (cache.m_directLength == in_bufferLength) &&
            cache.m_valid && (cache.m_cType == in_targetType) && !cache.m_ardMetadataApplied &&
            !(m_getDataInProgress && (m_lastGetDataColumn == in_column))))
    {
        return false;
    }
    Support::SqlCData& holder = *cache.m_cData;
    holder.SetBuffer(static_cast<unsigned char*>(in_target));
    if (!SetOutWhole(in_column, cache, holder, cache.m_directMultipart, out_lengthOrIndicator))
    {
        return false;
    }
    // Leaves the same progress marks as GetDataByConverter, so that the next call for this column
    // is taken as a request for more data.
    m_lastGetDataColumn = in_column;
    m_lastGetDataComplete = true;
    m_getDataInProgress = true;
    return true;
}

SQLRETURN Cursor::GetData(AppDescriptor& in_ard, SQLUSMALLINT in_column, SQLSMALLINT in_targetType,
    SQLPOINTER in_target, SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator)
{
    if (GetDataOnLastRoad(in_column, in_targetType, in_target, in_bufferLength, out_lengthOrIndicator))
    {
        return SQL_SUCCESS;
    }
    // The quick attempt also fails for calls that are not allowed, so the reason is sought here.
    // The cache may be indexed only after this check, since column 0 or one past the count has no
    // entry.
    CheckForGetDataErrors(in_column);
    return GetDataByConverter(in_ard, m_getDataCaches[in_column - 1], in_column, in_targetType, in_target,
        in_bufferLength, out_lengthOrIndicator);
}

// The full road of SQLGetData: takes and aims a holder, then either continues the column read last
// or starts a new value, on the multipart or the fixed-width converter. A new value is first tried
// as a whole cell.
SQLRETURN Cursor::GetDataByConverter(AppDescriptor& in_ard, GetDataCache& io_cache, SQLUSMALLINT in_column,
    SQLSMALLINT in_targetType, SQLPOINTER in_target, SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator)
{
    // Cleared before anything is changed, so that an exception or another kind of read leaves the
    // direct road closed until a whole delivery opens it again.
    io_cache.m_direct = false;
    const bool rebuilt = ((SQL_ARD_TYPE != in_targetType) && (SQL_C_DEFAULT != in_targetType))
        ? TakeGetDataHolder(io_cache, in_targetType)
        : TakeGetDataHolderFromArd(in_ard, in_column, in_targetType, io_cache);
    Support::SqlCData& holder = AimGetDataHolder(io_cache, in_column, in_target, in_bufferLength);

    // A buffer of no bytes outside a read in parts asks for nothing but the conversion's check.
    const bool probe = (0 == in_bufferLength) && io_cache.m_multipart.IsNull();
    if (probe)
    {
        CheckGetDataConversion(io_cache, in_column);
        if (nullptr != out_lengthOrIndicator)
        {
            *out_lengthOrIndicator = SQL_NO_TOTAL;
        }
    }

    int outcome = OUTPUT_DONE;
    // Reading a 25-byte text into a 10-byte character buffer takes three calls of 9, 9 and 7
    // bytes. The last two come through this branch, and a fourth finds no more data and returns
    // SQL_NO_DATA.
    if (m_getDataInProgress && (m_lastGetDataColumn == in_column))
    {
        // The next part of the column read last.
        if (io_cache.m_wholeDelivered || io_cache.m_multipart.IsNull() || !io_cache.m_multipart->GetStrategy()->HasMoreData())
        {
            if (m_lastGetDataComplete)
            {
                DEBUG_LOG(m_context.m_logger, "Orvex::ODBC", "Cursor", "GetData", "%s",
                    "Tried to fetch past the end of a column?");
                return SQL_NO_DATA;
            }
            ThrowDiag(Support::DIAG_INVALID_DSCPTR_INDEX, "NotAllowedToGetSpecifiedColumn", 0, in_column);
        }
        // The strategy holds a position within the value that is tied to its target type, so the
        // type must stay the same until the value has been read to its end.
        if (ResolveDefaultCType(in_column, io_cache.m_cType) != io_cache.m_multipart->GetStrategy()->GetTargetType())
        {
            ThrowDiag(Support::DIAG_GENERAL_ERROR, "ChangeTypesInMultipartSQLGetDataNotSupported", 0, in_column);
        }
        outcome = ConvertPart(io_cache, holder, out_lengthOrIndicator);
    }
    else
    {
        const bool multipart = UsesMultipart(in_column, io_cache.m_cType);
        io_cache.m_wholeDelivered = false;
        if (probe || !ConvertSetOutWhole(in_column, io_cache, holder, rebuilt, multipart, out_lengthOrIndicator))
        {
            outcome = multipart ? ConvertFirstPart(in_column, io_cache, holder, rebuilt, out_lengthOrIndicator)
                                : ConvertWhole(in_column, io_cache, holder, rebuilt, out_lengthOrIndicator);
        }
        else if ((SQL_ARD_TYPE != in_targetType) && (SQL_C_DEFAULT != in_targetType) && (nullptr == m_getDataPreHook))
        {
            // Opened only for a type named in the call and without a hook, because
            // GetDataOnLastRoad neither looks at the ARD nor calls the hook.
            io_cache.m_direct = true;
            io_cache.m_directMultipart = multipart;
            io_cache.m_directType = in_targetType;
            io_cache.m_directLength = in_bufferLength;
        }
    }

    if (probe)
    {
        // A probe leaves no trace of a read: the converter it used is dropped and the progress
        // marks are not moved, so the next call with a real buffer starts at the beginning of the
        // value.
        io_cache.m_multipart = nullptr;
    }
    else
    {
        // Noted only after the conversion has returned. If it throws, the marks still describe the
        // read before this one.
        m_lastGetDataColumn = in_column;
        m_lastGetDataComplete = true;
        m_getDataInProgress = true;
    }
    return GetDataReturn(outcome, in_column);
}

} // namespace ODBC
} // namespace Orvex
