#include "DSI/TemporaryTable/TableInRowlist.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/IDriver.h"
#include "DSI/TemporaryTable/LongDataCacheTable.h"
#include "DSI/TemporaryTable/RowForm.h"
#include "DSI/TemporaryTable/RowList.h"
#include "DSI/TemporaryTable/RowProperties.h"
#include "DSI/TemporaryTable/RowlistReader.h"
#include "DSI/TemporaryTable/RowlistWriter.h"
#include "DSI/TemporaryTable/TemporaryTableInfo.h"
#include "Support/AttributeData.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "orvextools/filemap.h"

#include <algorithm>
#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

const std::uint64_t FILE_MAP_FRAME_SIZE = 0x800000;
// Rows of a row list lie at multiples of 8.
const std::uint32_t MAX_ROW_ALIGNMENT = 8;
const std::vector<std::uint16_t> g_singleColumn{0};

// The driver's work folder for row-list files. With swap-file encryption on, rows would be kept in
// the clear: the table is refused.
orvex_wstring WorkFolder()
{
    IDriver* const driver = DSIDriverSingleton::GetDSIDriver();
    ORVEX_ASSERT_THROW(driver);
    const AttributeData* const encrypt = driver->GetProperty(DSI_DRIVER_ENCRYPT_SWAP_FILE);
    if (encrypt && (1 == encrypt->GetUInt32Value()))
    {
        ErrorSites::Raise(DSIMessageKey::RowlistTableNotEncrypted);
    }
    return DSIDriverSingleton::GetChilbertFilePath();
}

unsigned char RowAlignment(const SqlTypeMetadata& in_type)
{
    return static_cast<unsigned char>(std::min(in_type.GetAlignment(), MAX_ROW_ALIGNMENT));
}

// Copies a stored value into the holder from the offset, at most in_maxSize bytes (-1: all) of a
// variable-length value; true when more remains. A fixed-length value goes whole.
bool WriteSqlData(const val_s& in_value, bool in_isVariableLength, SqlData& io_data, std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    if (!in_value.ptr || (in_value.len < 0))
    {
        io_data.SetNull(true);
        return false;
    }
    if ((in_offset < 0) || (in_value.len < in_offset))
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    const char* bytes = in_value.ptr;
    std::uint32_t count = static_cast<std::uint32_t>(in_value.len);
    bool more = false;
    if (in_isVariableLength)
    {
        bytes += in_offset;
        count -= static_cast<std::uint32_t>(in_offset);
        if ((-1 != in_maxSize) && (in_maxSize < static_cast<std::int64_t>(count)))
        {
            count = ORVEX_NUMBER_CAST(std::uint32_t, in_maxSize);
            more = true;
        }
    }
    if (TDW_BUFFER_ATTACHED == io_data.GetMetadata()->GetBufferOwnership())
    {
        io_data.AttachBuffer(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes)), count);
    }
    else
    {
        io_data.SetLength(count);
        if (0 != count)
        {
            std::memcpy(io_data.GetBuffer(), bytes, count);
        }
    }
    return more;
}

} // namespace

const std::uint32_t TableInRowlist::s_maxCachedLOBSize = 256;

void TableInRowlist::FileMapDeleter::operator()(filemap_s* in_fileMap) const
{
    filemap_destroy(in_fileMap);
}

TableInRowlist::TableInRowlist(AutoPtr<TemporaryTableInfo> in_tableInfo, std::uint32_t in_viewChunkSize, bool in_directWrite) :
    m_tableInfo(std::move(in_tableInfo)),
    m_currentRow(0),
    m_lastAppendFilledBlock(false),
    m_memMappedFile(WorkFolder(), nullptr),
    m_fileMap(filemap_create_with_file(m_memMappedFile.GetFD(), FILE_MAP_FRAME_SIZE)),
    m_isFetchStarted(false),
    m_isOnRow(false),
    m_viewChunkSize(in_viewChunkSize),
    m_variableLengthCount(0),
    m_directWrite(in_directWrite)
{
    if (!m_fileMap)
    {
        ErrorSites::Raise(DSIMessageKey::FileMapCreationError, {m_memMappedFile.GetName()});
    }
    m_rowList.Reset(new RowList(m_fileMap.get(), in_viewChunkSize));
}

TableInRowlist::~TableInRowlist() = default;

void TableInRowlist::InitializeColumns(const std::vector<std::uint16_t>& in_columnIndices)
{
    const std::vector<std::uint16_t>& indices = in_columnIndices.empty() ? g_singleColumn : in_columnIndices;
    const std::uint16_t count = ORVEX_NUMBER_CAST(std::uint16_t, indices.size());
    SqlData* bookmark = m_tableInfo->m_bookmarkCache.Get();
    const std::uint32_t columns = count + (bookmark ? 1u : 0u);
    if (columns != m_variableLengthCount)
    {
        m_isVariableLength.reset(new std::uint8_t[columns]);
        m_variableLengthCount = columns;
    }
    std::vector<unsigned char> alignments(columns);
    if (bookmark)
    {
        alignments[count] = RowAlignment(*bookmark->GetMetadata());
        m_isVariableLength[count] = RowProperties::IsVariableLength(*bookmark->GetMetadata()) ? 1 : 0;
    }
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const SqlTypeMetadata& type = *m_tableInfo->m_columns->GetColumn(indices[i])->GetMetadata();
        alignments[i] = RowAlignment(type);
        m_isVariableLength[i] = RowProperties::IsVariableLength(type) ? 1 : 0;
    }
    m_writer.Reset();
    m_reader.Reset();
    m_rowForm.Reset(new RowForm(columns, alignments.data()));
    m_reader.Reset(new RowlistReader(*m_rowList, *m_rowForm));
    m_writer.Reset(new RowlistWriter(*m_rowList, *m_rowForm, m_viewChunkSize, m_directWrite));
}

RowlistReader& TableInRowlist::Reader(const char* in_operation) const
{
    if (!m_reader)
    {
        ErrorSites::ThrowInvalidOperation(in_operation, __FILE__, __LINE__);
    }
    return *m_reader;
}

RowlistWriter& TableInRowlist::Writer(const char* in_operation) const
{
    if (!m_writer)
    {
        ErrorSites::ThrowInvalidOperation(in_operation, __FILE__, __LINE__);
    }
    return *m_writer;
}

IColumns* TableInRowlist::GetSelectColumns()
{
    return m_tableInfo->m_columns;
}

bool TableInRowlist::GetRowCount(std::uint64_t& out_rowCount)
{
    out_rowCount = Size();
    return true;
}

std::uint64_t TableInRowlist::Size() const
{
    return Reader("TableInRowlist::Size").GetRowCount();
}

std::uint64_t TableInRowlist::GetBlockCount() const
{
    return Reader("TableInRowlist::GetBlockCount").GetBlockCount();
}

std::uint64_t TableInRowlist::GetNonEmptyBlockCount() const
{
    return Reader("TableInRowlist::GetNonEmptyBlockCount").GetNonEmptyBlockCount();
}

void TableInRowlist::AppendRow()
{
    Writer("TableInRowlist::AppendRow");
    m_lastAppendFilledBlock = false;
    if (LongDataCacheTable* cache = m_tableInfo->m_cacheTable.Get())
    {
        ORVEX_ASSERT_THROW(m_bookmarkBuffer);
        cache->AppendRow();
        cache->GetBookmark(m_bookmarkBuffer.get());
    }
}

bool TableInRowlist::WriteData(std::uint16_t in_column, SqlData* in_sqlData, std::uint32_t in_offset)
{
    RowlistWriter& writer = Writer("TableInRowlist::WriteData");
    ORVEX_ASSERT_THROW(nullptr != in_sqlData);
    const std::uint16_t count = m_tableInfo->m_columns->GetColumnCount();
    if ((in_column > count) || ((in_column == count) && !m_tableInfo->m_bookmarkCache))
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    if (m_tableInfo->IsLongDataColumn(in_column) && !in_sqlData->IsNull())
    {
        if (0 == in_offset)
        {
            // Copied: the cache reads the full value through the same holder.
            writer.WriteDataToBuffer(in_column, *in_sqlData, std::min(in_sqlData->GetLength(), s_maxCachedLOBSize), true);
        }
        WriteDataToCacheFromSource(in_column, in_column, in_sqlData, in_offset);
        return false;
    }
    if (0 != in_offset)
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    writer.WriteDataToBuffer(in_column, *in_sqlData, in_sqlData->GetLength());
    return false;
}

bool TableInRowlist::RowDone()
{
    m_lastAppendFilledBlock = Writer("TableInRowlist::RowDone").AddRow();
    return m_lastAppendFilledBlock;
}

bool TableInRowlist::FlushDataBlock()
{
    const bool flushed = Writer("TableInRowlist::FlushDataBlock").FlushDataBlock();
    m_lastAppendFilledBlock = true;
    return flushed;
}

bool TableInRowlist::Move(DSIDirection in_direction, std::int32_t in_offset)
{
    RowlistReader& reader = Reader("TableInRowlist::Move");
    const std::uint64_t rows = m_writer->GetRowCount();
    bool moved = false;
    if (!m_isFetchStarted)
    {
        m_isFetchStarted = true;
        m_currentRow = 0;
        if (DSI_DIR_NEXT == in_direction)
        {
            moved = MoveRow(DSI_DIR_FIRST, 0, rows, m_currentRow);
        }
        else if (DSI_DIR_RELATIVE == in_direction)
        {
            const std::int64_t by = std::max<std::int64_t>(static_cast<std::int64_t>(in_offset) - 1, INT32_MIN);
            moved = MoveRow(DSI_DIR_RELATIVE, static_cast<std::int32_t>(by), rows, m_currentRow);
        }
        else
        {
            moved = MoveRow(in_direction, in_offset, rows, m_currentRow);
        }
    }
    else
    {
        moved = MoveRow(in_direction, in_offset, rows, m_currentRow);
    }
    m_isOnRow = moved && reader.MoveToRow(m_currentRow);
    return m_isOnRow;
}

std::int32_t TableInRowlist::MoveToBlock(std::uint64_t in_block)
{
    m_isOnRow = false;
    return Reader("TableInRowlist::MoveToBlock").MoveToBlock(in_block);
}

bool TableInRowlist::RetrieveData(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW(nullptr != io_data);
    if (in_column >= m_tableInfo->m_columns->GetColumnCount())
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    RowlistReader& reader = Reader("TableInRowlist::RetrieveData");
    if (!m_isOnRow || !reader.HoldsCurrentRow())
    {
        ErrorSites::Raise(DSIMessageKey::CannotAccessDataWithCursor);
    }
    const val_s& value = reader.GetValue(in_column);
    const bool isVariableLength = 0 != m_isVariableLength[in_column];
    if (!m_tableInfo->IsLongDataColumn(in_column))
    {
        return WriteSqlData(value, isVariableLength, *io_data, in_offset, in_maxSize);
    }
    if (static_cast<std::uint32_t>(in_offset) < s_maxCachedLOBSize)
    {
        const bool more = WriteSqlData(value, isVariableLength, *io_data, in_offset, in_maxSize);
        if (more || io_data->IsNull())
        {
            return more;
        }
    }
    SqlData* bookmark = m_tableInfo->m_bookmarkCache.Get();
    if (!bookmark)
    {
        io_data->SetNull(true);
        return false;
    }
    const std::uint32_t bookmarkColumn = m_variableLengthCount - 1;
    bookmark->SetNull(false);
    WriteSqlData(reader.GetValue(bookmarkColumn), 0 != m_isVariableLength[bookmarkColumn], *bookmark, 0,
        m_tableInfo->m_bookmarkSize);
    LongDataCacheTable* cache = m_tableInfo->m_cacheTable.Get();
    if (!cache)
    {
        return RetrieveDataFromSource(in_column, io_data, in_offset, in_maxSize);
    }
    if (!cache->GotoBookmark(bookmark->GetBuffer()))
    {
        ORVEX_THROW_ASSERTION("%s", "m_tableInfo->m_cacheTable->GotoBookmark(bookmark)");
    }
    return cache->RetrieveData(in_column, io_data, in_offset, in_maxSize);
}

void TableInRowlist::CloseCursor()
{
    m_currentRow = 0;
    m_isFetchStarted = false;
    m_isOnRow = false;
    Writer("TableInRowlist::CloseCursor").Clear();
    m_reader->Clear();
}

} // namespace DSI
} // namespace Orvex
