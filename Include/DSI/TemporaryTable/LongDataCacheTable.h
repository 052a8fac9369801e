// The long-data cache of a temporary table: a temporary table whose columns are the other table's
// long columns and whose cells hold the indicators of their full values in the cache file. Its
// rows go in step with the other table's, and a bookmark is the row number (8 bytes).
#pragma once

#include "DSI/TemporaryTable/IBookmarkable.h"
#include "DSI/TemporaryTable/LongDataCache.h"
#include "DSI/TemporaryTable/LongDataCacheInfo.h"
#include "DSI/TemporaryTable/TemporaryTable.h"

namespace Orvex {
namespace DSI {

class LongDataCacheTable : public TemporaryTable, public IBookmarkable, public LongDataCache
{
public:
    // The long columns (long character, wide character and binary) of the columns, mapped from 0.
    static Support::AutoPtr<LongDataCacheInfo> Prepare(IColumns* in_columns);

    // One block kept at least; the description's columns are those of the info.
    LongDataCacheTable(const IMemoryContext& in_memoryContext, IConnection& in_connection,
        Support::AutoPtr<LongDataCacheInfo> in_cacheInfo, Support::AutoPtr<TemporaryTableInfo> in_tableInfo,
        std::uint32_t in_hintBlockSize, Support::AutoPtr<ISwapAssistant> in_swapAssistant, bool in_useCompression);
    LongDataCacheTable(const IMemoryContext& in_memoryContext, IConnection& in_connection,
        Support::AutoPtr<LongDataCacheInfo> in_cacheInfo, Support::AutoPtr<TemporaryTableInfo> in_tableInfo,
        std::uint32_t in_hintBlockSize, ISwapAssistant* in_swapAssistant, bool in_useCompression);
    ~LongDataCacheTable() override;

    // The cache column of a source column; "InvalidArgument" for one without.
    std::uint16_t GetMappedColumn(std::uint16_t in_column) const;

    // Stores the full value of a long column for the current cache row. False.
    bool WriteAllData(std::uint16_t in_column, std::uint16_t in_sourceColumn, Support::SqlData* in_sqlData);

    using TemporaryTable::RetrieveData;
    // A piece of the full value of the source column in_column of the current row.
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, std::int32_t in_offset,
        std::int32_t in_maxSize) override;

    std::uint16_t GetBookmarkSize() override { return 8; }
    void GetBookmark(std::uint8_t* out_bookmark) override;
    // A row number of 2^32 or more is the number-cast error.
    bool GotoBookmark(const std::uint8_t* in_bookmark) override;

private:
    Support::AutoPtr<LongDataCacheInfo> m_cacheInfo;
};

} // namespace DSI
} // namespace Orvex
