/*
 * Holds a run of consecutive rows in one of two forms: a plain buffer of fixed-size rows, or
 * columns compressed through the slick library. A block is filled with PrepareWrite, then
 * AppendRow followed by WriteData for the columns of that row. A compressed block then needs
 * Serialize to produce its bytes and PrepareRead to decode them before cells can be retrieved. Its
 * encoder can be handed to another block by TransferSlick, and Reset makes the block ready for new
 * rows.
 */
#include "DSI/TemporaryTable/RowBlock.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/TemporaryTable/RowBlockProperties.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/Slick/slick.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <new>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

const std::uint32_t MAX_COMPRESSED_ROWS = 4000000000u;
// A value that no row index takes, so the first lookup has to compute its offset.
const std::uint64_t NO_CACHED_ROW = ~static_cast<std::uint64_t>(0);

// Keeps the result between 1 and 4000000000. The lower bound lets a block accept a row whose
// maximum size is larger than the block itself.
std::uint32_t ClampRowCount(std::uint64_t in_rows)
{
    if (in_rows > MAX_COMPRESSED_ROWS)
    {
        return MAX_COMPRESSED_ROWS;
    }
    return (0 == in_rows) ? 1 : static_cast<std::uint32_t>(in_rows);
}

COLTYPE SlickColumnType(const SqlTypeMetadata& in_type)
{
    const bool isUnsigned = in_type.IsUnsigned();
    switch (in_type.GetSqlType())
    {
    case SQL_BIT:
        return COLTYPE_UINT8;
    case SQL_TINYINT:
        return isUnsigned ? COLTYPE_UINT8 : COLTYPE_INT8;
    case SQL_SMALLINT:
        return isUnsigned ? COLTYPE_UINT16 : COLTYPE_INT16;
    case SQL_INTEGER:
        return isUnsigned ? COLTYPE_UINT32 : COLTYPE_INT32;
    case SQL_BIGINT:
        return isUnsigned ? COLTYPE_UINT64 : COLTYPE_INT64;
    case SQL_REAL:
        return COLTYPE_FLOAT;
    // ODBC defines SQL_FLOAT as double precision, so it goes with SQL_DOUBLE; SQL_REAL is the
    // single precision type.
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return COLTYPE_DOUBLE;
    default:
        // Character, binary, decimal, date and other remaining types are passed on as byte strings
        // with their own lengths.
        return COLTYPE_BYTES;
    }
}

} // namespace

void RowBlock::EncoderDeleter::operator()(enslick_s* in_encoder) const
{
    enslick_destroy(in_encoder);
}

void RowBlock::DecoderDeleter::operator()(deslick_s* in_decoder) const
{
    deslick_destroy(in_decoder);
}

RowBlock::RowBlock(const RowBlockProperties& in_properties) :
    m_properties(&in_properties),
    m_writableRows(0),
    m_isFlushed(false),
    m_startRowNum(0),
    m_numRows(0),
    m_currentRowOffset(0),
    m_cachedRowIndex(NO_CACHED_ROW),
    m_isOpenForAppend(true)
{
    if (0 < in_properties.GetColumnCount())
    {
        // Starts as true because there is no earlier row to complete: the first AppendRow would
        // otherwise put a NULL into each column ahead of the real data.
        m_writtenColumns.assign(in_properties.GetColumnCount(), true);
    }
    if (!IsCompressed())
    {
        m_writableRows = in_properties.GetRowsPerBlock();
    }
}

RowBlock::~RowBlock() = default;

bool RowBlock::IsCompressed() const
{
    return m_properties->UsesCompression();
}

bool RowBlock::IsReadable() const
{
    // A compressed block can be read once PrepareRead has built a decoder; a plain one needs no
    // such step.
    return !IsCompressed() || m_deslick;
}

bool RowBlock::IsWritable() const
{
    return !IsCompressed() || m_enslick;
}

void RowBlock::Flushed()
{
    m_isFlushed = true;
    // The compressed bytes can go once they are in the swap file and a decoder exists. Without a
    // decoder they stay, since PrepareRead still needs them.
    if (m_deslick)
    {
        std::vector<unsigned char>().swap(m_compSlickData);
    }
}

void RowBlock::Reset()
{
    m_numRows = 0;
    m_startRowNum = 0;
    m_isOpenForAppend = true;
    m_isFlushed = false;
    if (IsCompressed())
    {
        // The encoder has to be handed on, as TransferSlick does, before a compressed block is
        // reset.
        ORVEX_ASSERT_THROW(!m_enslick);
        m_writableRows = 0;
        std::vector<unsigned char>().swap(m_compSlickData);
        // PrepareRead asserts that the cell map is empty and that no decoder exists, so both are
        // dropped here.
        std::vector<val_s>().swap(m_slickDataMap);
        m_deslick.reset();
    }
    else
    {
        // The plain buffer itself is kept for reuse; just the position in it is forgotten.
        m_currentRowOffset = 0;
        m_cachedRowIndex = NO_CACHED_ROW;
    }
}

void RowBlock::MakeDataBlock()
{
    if (m_dataBlock.empty())
    {
        m_dataBlock.assign(static_cast<std::size_t>(m_properties->GetMaxBlockSize()), 0);
    }
}

void RowBlock::InitSlickColTypes()
{
    const IColumns& columns = m_properties->GetColumns();
    const std::uint16_t count = m_properties->GetColumnCount();
    m_slickColTypes.reserve(count);
    for (std::uint16_t c = 0; c < count; ++c)
    {
        m_slickColTypes.push_back(SlickColumnType(*columns.GetColumn(c)->GetMetadata()));
    }
}

void RowBlock::PrepareWrite()
{
    if (!IsCompressed())
    {
        MakeDataBlock();
        m_writableRows = m_properties->GetRowsPerBlock();
        return;
    }
    // An encoder taken over by TransferSlick comes with its own row limit, which must not be
    // replaced by the first guess below.
    if (m_enslick)
    {
        return;
    }
    ORVEX_ASSERT_THROW(0 == m_writableRows);
    // The first limit assumes rows of maximum size: a block of 65536 bytes with rows of up to 100
    // bytes allows 655 rows.
    m_writableRows = ClampRowCount(m_properties->GetMaxBlockSize() / m_properties->GetMaxRowSize());
    if (m_slickColTypes.empty())
    {
        InitSlickColTypes();
    }
    m_enslick.reset(enslick_create(m_properties->GetColumnCount(), m_slickColTypes.data(), 0));
    if (!m_enslick)
    {
        throw std::bad_alloc();
    }
}

// Completes the current row by writing NULL to the columns that got no value. The encoder stores
// columns separately, so a skipped column would otherwise be one value short and its later values
// would land in the wrong rows. The flags are then set to in_markWritten: false to begin a row,
// true when no row is left open.
void RowBlock::CheckColumnsWritten(bool in_markWritten)
{
    if (!IsCompressed() || m_writtenColumns.empty())
    {
        return;
    }
    for (std::size_t c = 0; c < m_writtenColumns.size(); ++c)
    {
        if (!m_writtenColumns[c])
        {
            // A length of -1 stands for NULL, which keeps it distinct from an empty value of
            // length 0.
            enslick_putval(m_enslick.get(), static_cast<std::uint32_t>(c), nullptr, -1);
        }
        m_writtenColumns[c] = in_markWritten;
    }
}

bool RowBlock::AppendRow()
{
    if (!m_isOpenForAppend)
    {
        return false;
    }
    // A full block completes its last row and closes. It then refuses rows until Reset opens it
    // again.
    if (m_numRows >= m_writableRows)
    {
        CheckColumnsWritten(true);
        m_isOpenForAppend = false;
        return false;
    }
    if (!IsCompressed())
    {
        // Computed before the count goes up, so it uses the zero-based number of the new row: with
        // 3 rows of 100 bytes present, the new one starts at 300.
        m_currentRowOffset = static_cast<std::uint64_t>(m_numRows) * m_properties->GetMaxRowSize();
    }
    ++m_numRows;
    // Fills the gaps of the previous row and marks the columns of the new one as not yet written.
    CheckColumnsWritten(false);
    return true;
}

void RowBlock::CheckColumn(std::uint16_t in_column) const
{
    if (in_column >= m_properties->GetColumnCount())
    {
        ErrorSites::Raise(DSIMessageKey::SwapInvalidColumnNum);
    }
}

void RowBlock::WriteData(std::uint16_t in_column, const void* in_data, std::uint32_t in_length)
{
    CheckColumn(in_column);
    if (IsCompressed())
    {
        ORVEX_ASSERT_THROW(m_enslick);
        WriteToCompressionTool(in_column, in_data, in_length);
    }
    else
    {
        ORVEX_ASSERT_THROW(!m_dataBlock.empty());
        WriteToDataBlock(in_column, in_data, in_length);
    }
}

void RowBlock::WriteData(std::uint16_t in_column, const SqlData* in_data)
{
    ORVEX_ASSERT_THROW(nullptr != in_data);
    if (in_data->IsNull())
    {
        // A null pointer is how NULL is passed down, so an empty value needs a non-null pointer.
        WriteData(in_column, nullptr, 0);
    }
    else
    {
        WriteData(in_column, const_cast<SqlData*>(in_data)->GetBuffer(), in_data->GetLength());
    }
}

void RowBlock::WriteToCompressionTool(std::uint16_t in_column, const void* in_data, std::uint32_t in_length)
{
    enslick_putval(m_enslick.get(), in_column, in_data, in_data ? static_cast<std::int32_t>(in_length) : -1);
    m_writtenColumns[in_column] = true;
}

void RowBlock::WriteToDataBlock(std::uint16_t in_column, const void* in_data, std::uint32_t in_length)
{
    m_properties->WriteData(in_column, in_data, in_length, m_dataBlock.data() + m_currentRowOffset);
}

// Copies one row of in_other into the row last added by AppendRow. in_rowNumber is the number
// within the whole table and has to lie inside in_other, as it is not checked here.
void RowBlock::WriteRow(const RowBlock& in_other, std::uint64_t in_rowNumber)
{
    const std::uint64_t index = in_rowNumber - in_other.m_startRowNum;
    if (!IsCompressed())
    {
        ORVEX_ASSERT_THROW(!in_other.IsCompressed());
        const std::uint64_t rowSize = m_properties->GetMaxRowSize();
        // Plain rows are copied as one image, with no conversion, so both blocks need the same row
        // layout.
        std::memcpy(m_dataBlock.data() + m_currentRowOffset,
            in_other.m_dataBlock.data() + index * in_other.m_properties->GetMaxRowSize(),
            static_cast<std::size_t>(rowSize));
        return;
    }
    for (std::uint16_t c = 0; c < m_properties->GetColumnCount(); ++c)
    {
        if (in_other.IsCompressed())
        {
            const val_s& cell = in_other.GetCellFromCompressionTool(index, c);
            // An empty cell may come with a null pointer; the literal replaces it so that the
            // value is not stored as NULL.
            WriteData(c, (cell.len < 0) ? nullptr : (cell.ptr ? cell.ptr : ""), (cell.len < 0) ? 0 : cell.len);
        }
        else
        {
            std::uint32_t length = 0;
            const unsigned char* row = in_other.m_dataBlock.data() + index * in_other.m_properties->GetMaxRowSize();
            const unsigned char* value = in_other.m_properties->RetrieveData(c, row, length);
            WriteData(c, value, value ? length : 0);
        }
    }
}

// Moves the encoder, along with any rows it still holds, from io_other to this block and derives
// the new row limit from how well the last block was filled. It does nothing when there is no
// encoder to move.
void RowBlock::TransferSlick(RowBlock& io_other)
{
    if (!IsCompressed() || !io_other.m_enslick)
    {
        return;
    }
    ORVEX_ASSERT_THROW(!m_enslick);
    m_enslick = std::move(io_other.m_enslick);
    const std::uint64_t used = enslick_mem(m_enslick.get());
    if (io_other.m_numRows == io_other.m_writableRows)
    {
        const double rows = static_cast<double>(io_other.m_numRows);
        // Averages the old row count with the count that would fill the block at the memory use
        // seen. With a block size of 1000000, 500000 bytes used and 1000 rows, this gives (2 *
        // 1000 + 1000) * 0.5 = 1500.
        const double estimate =
            ((static_cast<double>(m_properties->GetMaxBlockSize()) / static_cast<double>(used)) * rows + rows) * 0.5;
        // The encoder keeps its storage from block to block, so its memory only grows: taken
        // alone, the estimate would shrink every block down to one row. It never goes below the
        // rows that fit by the maximum row size.
        const std::uint64_t floor = m_properties->GetMaxBlockSize() / m_properties->GetMaxRowSize();
        // The estimate is compared with the maximum before the cast, because converting a double
        // that does not fit the integer type is undefined.
        m_writableRows = ClampRowCount(std::max<std::uint64_t>(floor,
            (estimate >= static_cast<double>(MAX_COMPRESSED_ROWS)) ? MAX_COMPRESSED_ROWS : static_cast<std::uint64_t>(estimate)));
    }
    else
    {
        ORVEX_ASSERT_THROW(io_other.m_numRows < io_other.m_writableRows);
        // A block that was not filled keeps the old limit instead of producing a new estimate.
        m_writableRows = io_other.m_writableRows;
    }
    if (m_slickColTypes.empty())
    {
        m_slickColTypes = io_other.m_slickColTypes;
    }
}

// Empties the encoder but keeps it, so rows of an earlier block do not end up in the next one.
void RowBlock::DiscardEncodedRows()
{
    if (m_enslick)
    {
        enslick_clear(m_enslick.get());
    }
}

// Switches the block from writing to reading. A compressed block has to be serialized or loaded
// from swap first, and its decoder has to be absent.
void RowBlock::PrepareRead()
{
    if (0 == m_numRows)
    {
        ErrorSites::ThrowInvalidOperation("RowBlock::PrepareRead", __FILE__, __LINE__);
    }
    // With a limit of zero, AppendRow cannot add further rows.
    m_writableRows = 0;
    if (!IsCompressed())
    {
        // Appending leaves the offset at the last row written, so offset and cached index are set
        // to row 0 as a pair; GetCellBuffer trusts the offset when the index matches.
        m_currentRowOffset = 0;
        m_cachedRowIndex = 0;
        return;
    }
    ORVEX_ASSERT_THROW(!m_deslick);
    ORVEX_ASSERT_THROW(!m_compSlickData.empty());
    if (m_slickColTypes.empty())
    {
        InitSlickColTypes();
    }
    m_deslick.reset(deslick_create(m_properties->GetColumnCount(), m_slickColTypes.data(), 0));
    if (!m_deslick)
    {
        throw std::bad_alloc();
    }
    try
    {
        // A chunk of another row count than the block's would be mapped past the cell map.
        if ((0 != deslick_load(m_deslick.get(), m_compSlickData.data(), m_compSlickData.size())) ||
            (deslick_rows(m_deslick.get()) != m_numRows))
        {
            ORVEX_TRACE(1, "deslick_load() failed, m_startRowNum=%llu", static_cast<unsigned long long>(m_startRowNum));
            ErrorSites::Raise(DSIMessageKey::InvalidTemporaryTableData);
        }
        // Bytes already in the swap file need not be kept in memory as well. Before a flush they
        // are still needed for writing, and Flushed releases them later.
        if (m_isFlushed)
        {
            std::vector<unsigned char>().swap(m_compSlickData);
        }
        ORVEX_ASSERT_THROW(m_slickDataMap.empty());
        // One entry for each cell, multiplied in 64 bits: 5 columns and 1000 rows need 5000.
        const std::uint64_t cells =
            static_cast<std::uint64_t>(m_properties->GetColumnCount()) * static_cast<std::uint64_t>(m_numRows);
        m_slickDataMap.resize(ORVEX_NUMBER_CAST(std::uint32_t, cells));
        deslick_map(m_deslick.get(), m_slickDataMap.data());
    }
    catch (...)
    {
        // Without the decoder IsReadable stays false, so a half-loaded block is not taken for a
        // usable one.
        m_deslick.reset();
        ORVEX_RETHROW;
    }
}

const unsigned char* RowBlock::GetCellBuffer(std::uint64_t in_rowIndex)
{
    ORVEX_ASSERT_THROW(!m_dataBlock.empty());
    // Reading several columns of the same row in turn computes the offset once.
    if (in_rowIndex != m_cachedRowIndex)
    {
        m_currentRowOffset = in_rowIndex * m_properties->GetMaxRowSize();
        m_cachedRowIndex = in_rowIndex;
    }
    return m_dataBlock.data() + m_currentRowOffset;
}

const val_s& RowBlock::GetCellFromCompressionTool(std::uint64_t in_rowIndex, std::uint16_t in_column) const
{
    ORVEX_ASSERT_THROW(m_deslick);
    CheckColumn(in_column);
    // The map is ordered by column: with 1000 rows, row 5 of column 2 is entry 2005. The column is
    // checked above, while the row index is left to the caller.
    return m_slickDataMap[static_cast<std::size_t>(in_column) * m_numRows + static_cast<std::size_t>(in_rowIndex)];
}

bool RowBlock::RetrieveData(std::uint64_t in_rowNumber, std::uint16_t in_column, SqlData* io_data,
    std::int32_t in_offset, std::int32_t in_maxSize)
{
    if (!io_data || !HasRow(in_rowNumber))
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    const std::uint64_t index = in_rowNumber - m_startRowNum;
    const unsigned char* value = nullptr;
    std::uint32_t length = 0;
    if (IsCompressed())
    {
        const val_s& cell = GetCellFromCompressionTool(index, in_column);
        if (cell.len >= 0)
        {
            static const unsigned char s_empty = 0;
            // A null pointer means NULL further down, so an empty value points at a static byte
            // instead.
            value = (0 == cell.len) ? &s_empty : reinterpret_cast<const unsigned char*>(cell.ptr);
            length = static_cast<std::uint32_t>(cell.len);
        }
    }
    else
    {
        value = m_properties->RetrieveData(in_column, GetCellBuffer(index), length);
    }
    if (!value)
    {
        io_data->SetNull(true);
        return false;
    }
    return m_properties->WriteSqlData(in_column, value, length, io_data, in_offset, in_maxSize);
}

// Turns the encoded rows into the bytes that GetBuffer hands out. Plain blocks are already in that
// form. The byte buffer has to be empty, so a block is serialized once per filling.
void RowBlock::Serialize()
{
    if (!IsCompressed())
    {
        return;
    }
    ORVEX_ASSERT_THROW(m_compSlickData.empty());
    if (!m_enslick)
    {
        ErrorSites::ThrowInvalidOperation("DataSource::Serialize()", __FILE__, __LINE__);
    }
    // The last row has had no following AppendRow to fill its gaps. This has to come before the
    // size is asked for, since it may add values.
    CheckColumnsWritten(true);
    const std::uint32_t size = enslick_size(m_enslick.get());
    ORVEX_ASSERT_THROW(0 < size);
    m_compSlickData.resize(size);
    const std::uint32_t written = enslick_save(m_enslick.get(), m_compSlickData.data());
    if ((0 == written) || (written > size))
    {
        m_compSlickData.clear();
        ErrorSites::ThrowInvalidOperation("DataSource::Serialize()", __FILE__, __LINE__);
    }
    // The size obtained first is an upper limit, so the buffer is cut to the bytes really saved.
    m_compSlickData.resize(written);
}

// For a compressed block a negative io_length asks for the existing bytes and returns their count,
// while a positive one makes room for that many bytes to be read in. A plain block ignores the
// input and reports the full block size, however few rows it holds.
unsigned char* RowBlock::GetBuffer(std::int64_t& io_length)
{
    if (!IsCompressed())
    {
        MakeDataBlock();
        io_length = static_cast<std::int64_t>(m_properties->GetMaxBlockSize());
        return m_dataBlock.data();
    }
    ORVEX_ASSERT_THROW(0 != io_length);
    if (io_length < 0)
    {
        io_length = static_cast<std::int64_t>(m_compSlickData.size());
    }
    else
    {
        m_compSlickData.resize(static_cast<std::size_t>(io_length), 0);
    }
    return m_compSlickData.data();
}

void RowBlock::Update(std::uint64_t in_startRowNumber, std::uint32_t in_rowCount)
{
    m_startRowNum = in_startRowNumber;
    m_numRows = in_rowCount;
    // Comes after the assignments because the check walks m_numRows rows.
    Validate();
}

void RowBlock::Validate() const
{
    // Compressed bytes are checked when PrepareRead loads them and compares the row count.
    if (IsCompressed())
    {
        return;
    }
    // The row limit keeps the loop below inside the buffer. A block without rows passes even if
    // its buffer was not allocated.
    ORVEX_ASSERT_THROW((0 == m_numRows) || (!m_dataBlock.empty() && (m_numRows <= m_properties->GetRowsPerBlock())));
    const std::uint64_t rowSize = m_properties->GetMaxRowSize();
    for (std::uint32_t r = 0; r < m_numRows; ++r)
    {
        m_properties->Validate(m_dataBlock.data() + r * rowSize);
    }
}

} // namespace DSI
} // namespace Orvex
