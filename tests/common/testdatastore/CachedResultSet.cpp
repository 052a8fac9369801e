/*
 * Copies every row of a source result into a temporary table that then answers in its place. Make
 * describes the columns, adds a bookmark column and a second table when some are long, and then
 * runs Fill. Fill walks the source once, and the cache table reads full long values from that same
 * source, so a row has to be written completely before the source moves on. The context and the
 * source stay in the Holder base, which outlives the table.
 */
#include "CachedResultSet.h"

#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/IConnection.h"
#include "DSI/TemporaryTable/RowBlock.h"
#include "DSI/TemporaryTable/TemporaryTableInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace OrvexTest {

namespace {

const std::uint16_t BOOKMARK_SIZE = 8;

// The cache table of a CachedResultSet: full values come from the source's current row.
class SourceCacheTable : public LongDataCacheTable
{
public:
    SourceCacheTable(const IMemoryContext& in_context, IConnection& in_connection, AutoPtr<LongDataCacheInfo> in_cacheInfo,
        AutoPtr<TemporaryTableInfo> in_info, const CacheOptions& in_options, IResult& in_source) :
        LongDataCacheTable(in_context, in_connection, std::move(in_cacheInfo), std::move(in_info), in_options.m_hintBlockSize,
            new TestSwapAssistant(in_options.m_maxBlocks), in_options.m_compressed),
        m_source(in_source)
    {
    }

    // Reads from whatever row the source stands on now, not from a row found by bookmark, so the
    // result belongs to the right row just while Fill is still writing that row. The return value
    // is the source's own.
    bool RetrieveChunkFromSource(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize) override
    {
        io_data->SetNull(false);
        return m_source.RetrieveData(in_column, io_data, in_offset, in_maxSize);
    }

private:
    IResult& m_source;
};

// Both conditions must hold: a LOB type that is neither character nor binary is treated as an
// ordinary column.
bool IsLong(const IColumn& in_column)
{
    const SqlTypeMetadata& type = *in_column.GetMetadata();
    return type.IsLOBType() && (type.IsAnyCharacterType() || type.IsBinaryType());
}

} // namespace

// Holder is the first base, so m_context is set before the TemporaryTable constructor needs it;
// in_context has been moved from by then and must not be used. Destruction runs the other way
// round, table first.
CachedResultSet::CachedResultSet(SharedPtr<IMemoryContext> in_context, AutoPtr<IResult> in_source,
    AutoPtr<TemporaryTableInfo> in_info, const CacheOptions& in_options) :
    Holder(std::move(in_context), std::move(in_source)),
    TemporaryTable(*m_context, std::move(in_info), GetMaxCachedLOBSize(), in_options.m_hintBlockSize,
        in_options.m_minBlockCount, new TestSwapAssistant(in_options.m_maxBlocks), in_options.m_compressed)
{
}

CachedResultSet::~CachedResultSet() = default;

AutoPtr<CachedResultSet> CachedResultSet::Make(SharedPtr<IMemoryContext> in_context, IConnection& in_connection,
    AutoPtr<IResult> in_source, const CacheOptions& in_options)
{
    IColumns* columns = in_source->GetSelectColumns();
    AutoPtr<TemporaryTableInfo> info(new TemporaryTableInfo(columns));
    bool hasLong = false;
    for (std::uint16_t c = 0; c < columns->GetColumnCount(); ++c)
    {
        const bool isLong = IsLong(*columns->GetColumn(c));
        // One flag per source column in column order, so a column's number is also its index here.
        info->m_isLongDataColumn.push_back(isLong ? 1 : 0);
        hasLong = hasLong || isLong;
    }
    // Taken before in_source is moved away. The move hands over the pointer and leaves the object
    // where it is, so the cache table can keep this reference.
    IResult& source = *in_source;
    if (hasLong)
    {
        AutoPtr<SqlTypeMetadata> bookmarkType = in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_BINARY);
        bookmarkType->SetLength(BOOKMARK_SIZE);
        bookmarkType->SetOctetLength(BOOKMARK_SIZE);
        info->m_bookmarkCache = in_connection.GetSqlDataFactory()->CreateNewSqlData(*bookmarkType);
        AutoPtr<DSIColumnMetadata> bookmarkMetadata(new DSIColumnMetadata());
        bookmarkMetadata->m_name = orvex_wstring("bookmark");
        info->m_bookmarkColumn.Reset(new DSIResultSetColumn(std::move(bookmarkType), std::move(bookmarkMetadata)));
        // The bookmark follows the last source column: with three columns, numbered 0 to 2, it
        // gets number 3 and the source's numbers stay valid.
        info->m_bookmarkColumnIndex = columns->GetColumnCount();
        info->m_bookmarkSize = BOOKMARK_SIZE;
        AutoPtr<LongDataCacheInfo> cacheInfo = LongDataCacheTable::Prepare(columns);
        AutoPtr<TemporaryTableInfo> cacheTableInfo(new TemporaryTableInfo(cacheInfo->m_columns.Get()));
        info->m_cacheTable.Reset(new SourceCacheTable(
            *in_context, in_connection, std::move(cacheInfo), std::move(cacheTableInfo), in_options, source));
    }
    // The cache table has to be complete by now, since this call moves away the context, the
    // source and the info it was built with.
    AutoPtr<CachedResultSet> table(new CachedResultSet(std::move(in_context), std::move(in_source), std::move(info), in_options));
    table->Fill(in_connection);
    return table;
}

LongDataCacheTable* CachedResultSet::GetCacheTable() const
{
    return GetTableInfo().m_cacheTable.Get();
}

void CachedResultSet::Fill(IConnection& in_connection)
{
    IResult& source = *m_source;
    IColumns& columns = *source.GetSelectColumns();
    std::vector<AutoPtr<SqlData>> holders;
    for (std::uint16_t c = 0; c < columns.GetColumnCount(); ++c)
    {
        holders.push_back(in_connection.GetSqlDataFactory()->CreateNewSqlData(*columns.GetColumn(c)->GetMetadata()));
    }
    while (source.Move(DSI_DIR_NEXT, 0))
    {
        // The row must exist before its cells are written; with long columns this also stores its
        // bookmark.
        AppendRow();
        for (std::uint16_t c = 0; c < columns.GetColumnCount(); ++c)
        {
            SqlData& holder = *holders[c];
            // The holders are reused from row to row, so a null left by an earlier row is cleared
            // before the next value is read.
            holder.SetNull(false);
            // Of a long value the row takes its start; the cache table reads the whole of it.
            source.RetrieveData(c, &holder, 0, GetTableInfo().IsLongDataColumn(c) ? GetMaxCachedLOBSize() : -1);
            WriteData(c, &holder, 0);
        }
    }
    // Filling leaves the table at its last row; going back lets the first forward move of a reader
    // reach row one.
    MoveToBeforeFirstRow();
}

void CachedResultSet::AppendRow()
{
    TemporaryTable::AppendRow();
    if (LongDataCacheTable* cache = GetCacheTable())
    {
        std::uint8_t bookmark[BOOKMARK_SIZE];
        cache->GetBookmark(bookmark);
        // Follows the base class's append, so that the current block is the one holding the new
        // row.
        GetCurrentBlock()->WriteData(GetTableInfo().m_bookmarkColumnIndex, bookmark, BOOKMARK_SIZE);
    }
}

bool CachedResultSet::WriteDataToCacheFromSource(std::uint16_t in_column, std::uint16_t in_sourceColumn,
    SqlData* in_sqlData, std::uint32_t in_offset)
{
    // Continuations add nothing: the cache table read the whole value at offset 0.
    if (0 == in_offset)
    {
        GetCacheTable()->WriteAllData(in_column, in_sourceColumn, in_sqlData);
    }
    return false;
}

} // namespace OrvexTest
