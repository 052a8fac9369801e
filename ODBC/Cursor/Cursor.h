// Sits between one data-store result and the application's buffers: rowset fetch into bound
// columns, row status and rows-fetched values, per-cell diagnostics, and SQLGetData.
#pragma once

#include "DataProcessing/FixedWidthCellConverter.h"
#include "DataProcessing/OutputDataMultipartConverter.h"
#include "Descriptor/AppDescriptor.h"

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Orvex {
namespace DSI {
class IConnection;
class IResult;
class IRowBlockResult;
class IStatement;
class ODBCSemantics;
} // namespace DSI
namespace Support {
class ILogger;
class SqlCData;
class SqlCDataPool;
class SqlTypeMetadata;
class TypeConversionInfo;
} // namespace Support

namespace ODBC {

class AppDescriptorRecord;
class DiagManager;
class OutputDataWStreamStrategy;
class ResultSetAdaptor;
class Statement;

// What a cursor needs of its statement; built from the statement, or directly by tests.
struct CursorContext
{
    DSI::IStatement* m_dsiStatement = nullptr;
    DSI::IConnection* m_connection = nullptr;
    Support::ILogger* m_logger = nullptr;
    DSI::ODBCSemantics* m_semantics = nullptr;

    static CursorContext FromStatement(Statement& in_statement);
};

class Cursor
{
public:
    enum Location
    {
        BEFORE_RESULT_SET = 0,
        IN_RESULT_SET = 1,
        AFTER_RESULT_SET = 2
    };

    virtual ~Cursor();

    // Number of the current rowset's first row; 24000 "InvalidCursorPos" off a rowset.
    virtual std::int64_t GetCurrentRow() = 0;

    // Inline: a call per fetch.
    SQLRETURN FetchRowset(SQLSMALLINT in_orientation, SQLLEN in_offset, SQLULEN in_rowsetSize, AppDescriptor& in_ard,
        SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched)
    {
        const SQLRETURN rc =
            DoFetchRowset(in_orientation, in_offset, in_rowsetSize, in_ard, out_rowStatus, out_rowsFetched);
        m_getDataInProgress = false;
        m_lastGetDataColumn = 0;
        return rc;
    }

    SQLRETURN GetData(AppDescriptor& in_ard, SQLUSMALLINT in_column, SQLSMALLINT in_targetType, SQLPOINTER in_target,
        SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator);
    // GetData's road for a call with the C type and buffer length of the column's last call,
    // when that call went out whole on the road that sets out the current row's cell: true, with
    // the value written and SQL_SUCCESS its outcome, when it goes out so again; false, with
    // nothing posted or thrown, when the call needs GetData.
    bool GetDataOnLastRoad(SQLUSMALLINT in_column, SQLSMALLINT in_targetType, SQLPOINTER in_target,
        SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator);

    Location GetLocation() const { return m_location; }
    std::uint16_t GetColumnCount() const { return m_columnCount; }

    // 07006 "DataConvNotSupported" when the pair cannot be converted.
    void CheckForIllegalConversion(SQLSMALLINT in_sqlType, SQLSMALLINT in_cType, std::uint16_t in_column);

protected:
    struct ColumnInfo
    {
        Support::SqlTypeMetadata* m_metadata = nullptr;
        std::int16_t m_sqlType = 0;
        bool m_isLongData = false;
    };

    // A lane's own converter of a bound column, with its view of the buffers. The objects of
    // one lane are made together and kept apart from the next lane's, so that threads
    // converting different lanes write to different cache lines.
    struct BlockLane
    {
        Support::AutoPtr<Support::SqlCData> m_target;
        Support::AutoPtr<FixedWidthCellConverter> m_fixedWidth;
        Support::AutoPtr<OutputDataMultipartConverter> m_multipart;
        ResultSetAdaptor* m_resultAdaptor = nullptr;
        // The cells of a run of the column that the block sets out.
        std::vector<Support::SqlRunCell> m_cells;
        std::unique_ptr<unsigned char[]> m_spacer;
    };

    // How a block column's cells are converted: one by one, or in runs that the block sets out,
    // copied as text or through the converter.
    enum ColumnRoad
    {
        ROAD_CELLS,
        ROAD_TEXT,
        ROAD_CONVERTER
    };

    struct RecordCache
    {
        AppDescriptorRecord* m_record = nullptr;
        Support::SqlCData* m_cData = nullptr;
        bool m_stampValid = false;
        std::uint64_t m_stamp = 0;
        bool m_changed = false;
        Support::AutoPtr<OutputDataMultipartConverter> m_multipart;
        // The multipart converter's source, and whether its strategy posts no diagnostics itself.
        ResultSetAdaptor* m_resultAdaptor = nullptr;
        bool m_multipartQuiet = false;
        bool m_fixedWidthBuilt = false;
        Support::AutoPtr<FixedWidthCellConverter> m_fixedWidth;
        // The lanes of the blocks converted on several threads, and the road of their cells.
        std::vector<std::unique_ptr<BlockLane>> m_lanes;
        ColumnRoad m_road = ROAD_CELLS;
        // Whether the result was told that the column is read only as text, by the binds or by
        // SQLGetData.
        bool m_toldText = false;
    };

    struct GetDataCache
    {
        bool m_valid = false;
        std::int16_t m_cType = 0;
        Support::AutoPtr<Support::SqlCData> m_cData;
        Support::AutoPtr<OutputDataMultipartConverter> m_multipart;
        bool m_fixedWidthBuilt = false;
        Support::AutoPtr<FixedWidthCellConverter> m_fixedWidth;
        // The target capacity the fixed-width converter was made for: its functors keep it.
        SQLLEN m_fixedWidthCapacity = 0;
        bool m_ardMetadataApplied = false;
        std::int64_t m_ardStampApplied = 0;
        // The C type whose conversion from the column's SQL type was last found allowed.
        bool m_conversionChecked = false;
        std::int16_t m_checkedCType = 0;
        // The fixed-width converter takes cells the result sets out; the multipart converter copies
        // a UTF-8 text into a character buffer as it is, or converts it whole into a wide one.
        bool m_runs = false;
        // While m_runs holds, the fixed-width converter's own converter and its target's
        // description, as its last CreateConverter left them: a cell set out goes there directly.
        Support::ISqlToCConverter* m_runConverter = nullptr;
        const Support::SqlCTypeMetadata* m_runTarget = nullptr;
        bool m_copiesText = false;
        OutputDataWStreamStrategy* m_widensText = nullptr;
        // The value of the last call went out whole without the multipart converter.
        bool m_wholeDelivered = false;
        // The last call went out on ConvertSetOutWhole's road with this explicit C type and buffer
        // length, the holder aimed as such a call aims it: the next one goes there first.
        bool m_direct = false;
        bool m_directMultipart = false;
        std::int16_t m_directType = 0;
        SQLLEN m_directLength = 0;
    };

    Cursor(const CursorContext& in_context, DSI::IResult* in_result, DiagManager* in_diagMgr, bool in_bookmarksEnabled,
        bool in_restrictedGetData);

    virtual SQLRETURN DoFetchRowset(SQLSMALLINT in_orientation, SQLLEN in_offset, SQLULEN in_rowsetSize,
        AppDescriptor& in_ard, SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched) = 0;
    // The errors of a SQLGetData call on the column, in their order (inline: a call per cell):
    // HY109 on a rowset of two rows or more, 07009 for a column it cannot read, 24000 off a rowset.
    inline void CheckForGetDataErrors(std::uint16_t in_column);
    // Whether CheckForGetDataErrors would throw.
    inline bool HasGetDataError(std::uint16_t in_column) const;
    [[noreturn]] __attribute__((noinline, cold)) void ThrowGetDataError(std::uint16_t in_column);
    virtual void OnTruncation(std::uint32_t in_row, std::uint16_t in_column) = 0;
    virtual void FlushTruncationWarnings() = 0;

    // True when any bound column changed.
    bool CheckBoundColumns(AppDescriptor& in_ard);
    // True when the bound columns were last checked against this ARD and it has not changed
    // since: a fetch finds them as they were (inline: a call per fetch).
    inline bool BoundColumnsChecked(const AppDescriptor& in_ard) const;
    void CreateConverters();
    // Converts the current data-store row, or row in_blockRow of the result's last block, into
    // every bound column at that rowset position.
    SQLUSMALLINT FetchRow(std::uint32_t in_rowInRowset, std::int64_t in_blockRow = -1);
    // The result's blocks of rows; null when it gives none.
    DSI::IRowBlockResult* GetRowBlocks() const { return m_rowBlocks; }
    // The lanes to ask the result's blocks of a rowset of in_rows rows for: enough for the bound
    // columns to keep every conversion thread busy.
    std::uint32_t BlockLanes(SQLULEN in_rows);
    // Converts the in_rows rows of the result's last block, taken in in_lanes lanes, into rowset
    // rows in_firstRow on; the status of each. Several threads convert a large block: its rows
    // are split into lanes, and each lane of a column is one thread's item, its cells converted in
    // runs that the result sets out where the column's converter takes them. When one of them
    // meets a warning or an error, the block is converted again row by row, which posts the
    // diagnostics in the order of the rows.
    const std::vector<SQLUSMALLINT>& FetchRowBlock(std::uint32_t in_firstRow, std::uint32_t in_rows,
        std::uint32_t in_lanes);
    // Positions every bound record for the first row of a rowset.
    void PrepareBoundRecords(AppDescriptor& in_ard);
    void ForbidGetData() { m_getDataAllowed.clear(); }
    void FillGetDataAllowed();
    // Tells a block result whether the column (1-based) is read only as text.
    void TellTextTarget(std::uint16_t in_column, bool in_textOnly);
    // The same for a bound column, when what it is told changes: text only where a block's runs
    // convert it (in_runs; a cell converted alone reads the value), and no longer once the column
    // is bound anew.
    void TellBoundTextTarget(RecordCache& io_cache, std::uint16_t in_column, bool in_runs);
    // SQL_C_DEFAULT replaced by the column's default C type.
    std::int16_t ResolveDefaultCType(std::uint16_t in_column, std::int16_t in_cType) const;
    // Inline: a call per cell of SQLGetData.
    inline bool UsesMultipart(std::uint16_t in_column, std::int16_t in_cType) const;

    CursorContext m_context;
    DSI::IResult* m_result;
    DiagManager* m_diagMgr;
    std::uint16_t m_columnCount;
    std::vector<ColumnInfo> m_columnInfo;
    std::uint16_t m_highestBoundRecord;
    std::vector<RecordCache> m_recordCaches;
    std::vector<GetDataCache> m_getDataCaches;
    Location m_location;
    bool m_bookmarksEnabled;
    bool m_restrictedGetData;
    DSI::IConnection* m_connection;
    Support::TypeConversionInfo* m_typeConversionInfo;
    Support::SqlCDataPool* m_cDataPool;
    bool m_ardIdentityKnown;
    std::array<unsigned char, 16> m_ardIdentity;
    std::vector<unsigned char> m_getDataAllowed;
    std::uint64_t m_ardChangeCount;
    std::uint64_t m_ardBindingCount;
    std::uint16_t m_lastGetDataColumn;
    bool m_lastGetDataComplete;
    bool m_getDataInProgress;
    bool m_boundColumnsValidatedForFetch;
    bool m_needToUpdateConvertersForBoundColumns;
    // Every column of the result has a bound record, as the bound columns were last checked.
    bool m_allColumnsBound = false;
    // Bind offset and type latched for the current rowset.
    SQLLEN m_bindOffset = 0;
    SQLULEN m_bindType = 0;
    // Rows of the current rowset.
    std::uint32_t m_rowsInRowset = 1;

private:
    // The steps of GetData (inline: a call per cell). The column's SQLGetData holder for the C
    // type, reused when it matches; true when it was made or retyped.
    inline bool TakeGetDataHolder(GetDataCache& io_cache, std::int16_t in_cType);
    // The same for SQL_ARD_TYPE and SQL_C_DEFAULT: the C type and its length, precision and scale
    // from the column's ARD record (07009 "InvalidDescIndex" without one for SQL_ARD_TYPE); true
    // when the holder was made, retyped or given new metadata.
    bool TakeGetDataHolderFromArd(
        AppDescriptor& in_ard, std::uint16_t in_column, SQLSMALLINT in_targetType, GetDataCache& io_cache);
    // Notes the ARD SQLGetData reads: another one invalidates the other columns' holders and the
    // bound records; a changed one asks for the bound columns to be checked again.
    void FollowArdOfGetData(AppDescriptor& in_ard, std::uint16_t in_column);
    // Points the holder at the application's buffer.
    inline Support::SqlCData& AimGetDataHolder(
        GetDataCache& io_cache, std::uint16_t in_column, SQLPOINTER in_target, SQLLEN in_bufferLength);
    // The next part of a value read in parts.
    inline int ConvertPart(GetDataCache& io_cache, Support::SqlCData& io_holder, SQLLEN* out_lengthOrIndicator);
    // CheckForIllegalConversion for the cache's C type, once per column and C type.
    inline void CheckGetDataConversion(GetDataCache& io_cache, std::uint16_t in_column);
    // The first part of a value read in parts, the multipart converter made or reset first.
    inline int ConvertFirstPart(std::uint16_t in_column, GetDataCache& io_cache, Support::SqlCData& io_holder,
        bool in_rebuilt, SQLLEN* out_lengthOrIndicator);
    // A fixed-size value, or one read whole, through the column's fixed-width converter.
    inline int ConvertWhole(std::uint16_t in_column, GetDataCache& io_cache, Support::SqlCData& io_holder, bool in_rebuilt,
        SQLLEN* out_lengthOrIndicator);
    // The return code of a conversion's outcome, with its diagnostic posted.
    inline SQLRETURN GetDataReturn(int in_outcome, std::uint16_t in_column);
    // The cell of the current row as the result sets it out, converted by the column's converter
    // made before for this C type (ConvertWhole's road) or copied as its text (ConvertFirstPart's),
    // when the whole value goes out without a diagnostic; false, with nothing written, when the
    // cell takes the converter's road.
    inline bool ConvertSetOutWhole(std::uint16_t in_column, GetDataCache& io_cache, Support::SqlCData& io_holder,
        bool in_rebuilt, bool in_multipart, SQLLEN* out_lengthOrIndicator);
    // Its road once the column's converter is known to be ready for the holder.
    __attribute__((always_inline)) inline bool SetOutWhole(std::uint16_t in_column, GetDataCache& io_cache,
        Support::SqlCData& io_holder, bool in_multipart, SQLLEN* out_lengthOrIndicator);
    // GetData past the road of the column's last call: the holder taken and aimed, the value
    // converted whole, in parts or set out.
    SQLRETURN GetDataByConverter(AppDescriptor& in_ard, GetDataCache& io_cache, SQLUSMALLINT in_column,
        SQLSMALLINT in_targetType, SQLPOINTER in_target, SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator);
    // Whether a multipart converter copies its UTF-8 holder's bytes into a character buffer as
    // they are.
    static bool CopiesText(OutputDataMultipartConverter& in_multipart, const ResultSetAdaptor* in_adaptor);
    // The wide strategy of a multipart converter that converts a UTF-8 holder into a wide buffer;
    // null for any other.
    static OutputDataWStreamStrategy* WidensText(OutputDataMultipartConverter& in_multipart);

    // True when the block's cells were all converted without a diagnostic, column by column: on
    // several threads when the conversion helpers are free, else on this one.
    bool ConvertBlockQuietly(std::uint32_t in_firstRow, std::uint32_t in_rows, std::uint32_t in_lanes);
    // Gives every block column in_lanes lanes that match its converter and buffers; false when
    // one cannot be made.
    bool PrepareLanes(std::uint32_t in_lanes);
    // A lane of the column's converter; null when the converter has no lanes.
    std::unique_ptr<BlockLane> MakeLane(const RecordCache& in_cache, std::uint16_t in_column);
    // One cell in lane in_lane, nothing posted: false when it would post a diagnostic or failed.
    bool ConvertCellQuietly(
        RecordCache& io_cache, std::uint32_t in_lane, std::uint32_t in_rowInRowset, std::uint32_t in_blockRow);
    // The road of a block column's cells, from its first lane.
    ColumnRoad ChooseRoad(const RecordCache& in_cache, std::uint16_t in_column) const;
    // Block rows in_begin to in_end - 1 of column in_column (1-based) in lane in_lane, into rowset
    // rows in_firstRow + row, nothing posted; stops early when in_held is set: false when a cell
    // would post a diagnostic or failed.
    bool ConvertLaneQuietly(RecordCache& io_cache, std::uint16_t in_column, std::uint32_t in_lane,
        std::uint32_t in_firstRow, std::uint32_t in_begin, std::uint32_t in_end, const std::atomic<bool>& in_held);
    // A run of in_rows block rows from in_blockRow, set out by the block and converted on the
    // column's road; the cells the run leaves alone one by one. As ConvertCellQuietly otherwise.
    bool ConvertRunQuietly(RecordCache& io_cache, std::uint16_t in_column, std::uint32_t in_lane,
        std::uint32_t in_firstRow, std::uint32_t in_blockRow, std::uint32_t in_rows);

    DSI::IRowBlockResult* m_rowBlocks = nullptr;
    // The semantics whose SQLGetData hook is called; null when it has none.
    DSI::ODBCSemantics* m_getDataPreHook = nullptr;
    std::vector<std::uint16_t> m_blockColumns;
    std::vector<SQLUSMALLINT> m_blockStatuses;
};

inline bool Cursor::BoundColumnsChecked(const AppDescriptor& in_ard) const
{
    // The identity as two words: a call of memcmp costs more than the rest of the test.
    static_assert(sizeof(AppDescriptor::Identity) == 2 * sizeof(std::uint64_t), "two words");
    const AppDescriptor::Identity& identity = in_ard.GetIdentity();
    std::uint64_t words[2];
    std::uint64_t known[2];
    std::memcpy(words, identity.data(), sizeof(words));
    std::memcpy(known, m_ardIdentity.data(), sizeof(known));
    return m_boundColumnsValidatedForFetch && (in_ard.GetChangeCounter() == m_ardChangeCount) &&
        (in_ard.GetBindingCounter() == m_ardBindingCount) && m_ardIdentityKnown &&
        (words[0] == known[0]) && (words[1] == known[1]);
}

} // namespace ODBC
} // namespace Orvex
