/*
 * Combines a temporary table with the long data cache: the table's rows hold small indicators, and
 * the values themselves lie in the cache file. Prepare picks the columns stored this way and maps
 * their numbers in the full result to packed numbers in the table. Writing stores the value first
 * and then its indicator in the current row; reading fetches the indicator and follows it to the
 * bytes. Bookmarks are plain row numbers.
 */
#include "DSI/TemporaryTable/LongDataCacheTable.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/IColumn.h"
#include "DSI/TemporaryTable/ISwapAssistant.h"
#include "DSI/TemporaryTable/TemporaryTableInfo.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

// Selects the LOB columns that hold character or binary data and packs them together. If columns 1
// and 3 of four qualify, the map becomes 1 to 0 and 3 to 1.
AutoPtr<LongDataCacheInfo> LongDataCacheTable::Prepare(IColumns* in_columns)
{
    ORVEX_ASSERT_THROW(nullptr != in_columns);
    AutoPtr<LongDataCacheInfo> info(new LongDataCacheInfo());
    info->m_columns.Reset(new DSIResultSetColumns(true));
    std::uint16_t count = 0;
    for (std::uint16_t i = 0; i < in_columns->GetColumnCount(); ++i)
    {
        const IColumn& column = *in_columns->GetColumn(i);
        const SqlTypeMetadata& type = *column.GetMetadata();
        if (!type.IsLOBType() || !(type.IsAnyCharacterType() || type.IsBinaryType()))
        {
            continue;
        }
        // The packed number has to equal the position at which AddColumn places the column, so
        // both advance together and skipped columns advance neither.
        info->m_columnMap[i] = count++;
        // The type and column metadata are cloned, so the new column has its own copies instead of
        // sharing those of in_columns.
        info->m_columns->AddColumn(AutoPtr<IColumn>(new DSIResultSetColumn(
            type.Clone(), AutoPtr<DSIColumnMetadata>(column.GetColumnMetadata()->Clone()))));
    }
    return info;
}

LongDataCacheTable::LongDataCacheTable(const IMemoryContext& in_memoryContext, IConnection& in_connection,
    AutoPtr<LongDataCacheInfo> in_cacheInfo, AutoPtr<TemporaryTableInfo> in_tableInfo, std::uint32_t in_hintBlockSize,
    AutoPtr<ISwapAssistant> in_swapAssistant, bool in_useCompression) :
    TemporaryTable(in_memoryContext, std::move(in_tableInfo), GetMaxCachedLOBSize(), in_hintBlockSize, 1,
        std::move(in_swapAssistant), in_useCompression),
    LongDataCache(in_connection),
    m_cacheInfo(std::move(in_cacheInfo))
{
}

// Takes ownership of the raw in_swapAssistant by wrapping it before delegating.
LongDataCacheTable::LongDataCacheTable(const IMemoryContext& in_memoryContext, IConnection& in_connection,
    AutoPtr<LongDataCacheInfo> in_cacheInfo, AutoPtr<TemporaryTableInfo> in_tableInfo, std::uint32_t in_hintBlockSize,
    ISwapAssistant* in_swapAssistant, bool in_useCompression) :
    LongDataCacheTable(in_memoryContext, in_connection, std::move(in_cacheInfo), std::move(in_tableInfo),
        in_hintBlockSize, AutoPtr<ISwapAssistant>(in_swapAssistant), in_useCompression)
{
}

LongDataCacheTable::~LongDataCacheTable() = default;

std::uint16_t LongDataCacheTable::GetMappedColumn(std::uint16_t in_column) const
{
    const auto found = m_cacheInfo->m_columnMap.find(in_column);
    if (m_cacheInfo->m_columnMap.end() == found)
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    return found->second;
}

// in_sourceColumn names the column to fetch from, while in_column is the result column whose
// mapped cell receives the indicator.
bool LongDataCacheTable::WriteAllData(std::uint16_t in_column, std::uint16_t in_sourceColumn, SqlData* in_sqlData)
{
    ORVEX_ASSERT_THROW(nullptr != in_sqlData);
    SqlData* indicator = LongDataCache::WriteData(in_sourceColumn, in_sqlData);
    // A true result means the indicator was cut short, which would leave a cell with no usable
    // length and position. The indicator has a fixed size, so this is treated as an internal
    // error.
    if (TemporaryTable::WriteData(GetMappedColumn(in_column), indicator, 0))
    {
        ORVEX_THROW_ASSERTION("%s", "Unexpected truncation while writing to temporary table");
    }
    return false;
}

bool LongDataCacheTable::RetrieveData(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW(nullptr != io_data);
    ORVEX_ASSERT_THROW(0 <= in_offset);
    SqlData* indicator = GetIndicatorCache();
    // A NULL read before must not make every later indicator NULL.
    indicator->SetNull(false);
    // Offset and size limit refer to the long value, so the indicator is read whole, from 0 and
    // without a limit.
    TemporaryTable::RetrieveData(GetMappedColumn(in_column), indicator, 0, -1);
    // Values are stored with a non-NULL indicator, so a NULL here means the cell holds no
    // reference to follow.
    if (indicator->IsNull())
    {
        ErrorSites::ThrowInvalidOperation("LongDataCacheTable::RetrieveData", __FILE__, __LINE__);
    }
    return LongDataCache::RetrieveData(indicator, io_data, in_offset, in_maxSize);
}

// The caller's buffer needs room for eight bytes. The row number is copied in the machine's own
// byte order, and memcpy allows the buffer to be unaligned.
void LongDataCacheTable::GetBookmark(std::uint8_t* out_bookmark)
{
    const std::uint64_t row = GetCurrentRow();
    std::memcpy(out_bookmark, &row, sizeof(row));
}

// Expects the layout written by GetBookmark and returns false when the row does not exist, as any
// absolute move does.
bool LongDataCacheTable::GotoBookmark(const std::uint8_t* in_bookmark)
{
    std::uint64_t row = 0;
    std::memcpy(&row, in_bookmark, sizeof(row));
    const std::uint32_t narrow = ORVEX_NUMBER_CAST(std::uint32_t, row);
    return Move(DSI_DIR_ABSOLUTE, static_cast<std::int32_t>(narrow));
}

} // namespace DSI
} // namespace Orvex
