// A run of consecutive rows of a temporary table: plain rows at a fixed stride in one data block,
// or values fed column by column to a slick encoder and stored as one compressed chunk, which a
// decoder maps back cell by cell. A swap manager owns the blocks.
#pragma once

#include "orvextools/rowform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvex {
struct deslick_s;
struct enslick_s;

namespace Support {
class SqlData;
} // namespace Support

namespace DSI {

class RowBlockProperties;

class RowBlock
{
public:
    // The properties outlive the block.
    explicit RowBlock(const RowBlockProperties& in_properties);
    ~RowBlock();

    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    // A plain block always; a compressed one while it holds a decoder (readable) or an encoder
    // (writable).
    bool IsReadable() const;
    bool IsWritable() const;
    bool IsFlushed() const { return m_isFlushed; }
    // The rows are on the swap device: a readable compressed block drops its chunk.
    void Flushed();
    // Empty, open for appending; a compressed block must have given its encoder away.
    void Reset();
    bool HasRow(std::uint64_t in_rowNumber) const
    {
        return (m_startRowNum <= in_rowNumber) && (in_rowNumber - m_startRowNum < m_numRows);
    }

    // Writing ------------------------------------------------------------------------------------

    // Makes the data block, or the encoder sized by the properties, when the block has none.
    void PrepareWrite();
    // Opens the next row; false once the block is full, which closes it for appending. Columns a
    // compressed row did not get become NULL.
    bool AppendRow();
    // A cell of the current row; null data is NULL. "SwapInvalidColumnNum" past the last column,
    // "TempTableCellOverflow" for a plain cell too small.
    void WriteData(std::uint16_t in_column, const void* in_data, std::uint32_t in_length);
    void WriteData(std::uint16_t in_column, const Support::SqlData* in_data);
    // Copies a row of another block into the current row.
    void WriteRow(const RowBlock& in_other, std::uint64_t in_rowNumber);
    // Takes over the encoder of another block with the rows the next block may take: the mean of
    // the old count and the count at which the encoder would fill the maximum block size, at
    // least the rows that fit by the maximum row size.
    void TransferSlick(RowBlock& io_other);
    // Closes the block for appending.
    void CloseForAppend() { m_isOpenForAppend = false; }
    // Drops the values the encoder holds, keeping its storage.
    void DiscardEncodedRows();

    // Reading ------------------------------------------------------------------------------------

    // Loads and maps a compressed chunk ("InvalidTemporaryTableData" when it is refused); nothing
    // more can be appended until Reset.
    void PrepareRead();
    // Delivers one cell into the holder; true when bytes of a variable-length value remain.
    bool RetrieveData(std::uint64_t in_rowNumber, std::uint16_t in_column, Support::SqlData* io_data,
        std::int32_t in_offset, std::int32_t in_maxSize);

    // Storing ------------------------------------------------------------------------------------

    // A compressed block's encoder content becomes its chunk; the encoder stays, empty.
    void Serialize();
    // Negative io_length: the stored bytes and their length. Positive: a buffer of that many
    // bytes to read them into (a plain block always answers its whole data block).
    unsigned char* GetBuffer(std::int64_t& io_length);
    // Checks plain rows read back ("InvalidTemporaryTableData").
    void Validate() const;
    // The rows the bytes read back hold; then Validate.
    void Update(std::uint64_t in_startRowNumber, std::uint32_t in_rowCount);

    std::uint64_t GetStartRowNumber() const { return m_startRowNum; }
    std::uint32_t GetRowCount() const { return m_numRows; }
    std::uint32_t GetWritableRows() const { return m_writableRows; }
    const RowBlockProperties& GetProperties() const { return *m_properties; }
    // When the block moves to another manager.
    void SetProperties(const RowBlockProperties& in_properties) { m_properties = &in_properties; }

private:
    struct EncoderDeleter
    {
        void operator()(enslick_s* in_encoder) const;
    };
    struct DecoderDeleter
    {
        void operator()(deslick_s* in_decoder) const;
    };

    bool IsCompressed() const;
    void CheckColumn(std::uint16_t in_column) const;
    // Unwritten columns of the current compressed row become NULL; with the flag they are marked
    // written.
    void CheckColumnsWritten(bool in_markWritten);
    void WriteToDataBlock(std::uint16_t in_column, const void* in_data, std::uint32_t in_length);
    void WriteToCompressionTool(std::uint16_t in_column, const void* in_data, std::uint32_t in_length);
    void InitSlickColTypes();
    void MakeDataBlock();
    // The plain row of the block's row index.
    const unsigned char* GetCellBuffer(std::uint64_t in_rowIndex);
    const val_s& GetCellFromCompressionTool(std::uint64_t in_rowIndex, std::uint16_t in_column) const;

    const RowBlockProperties* m_properties;
    std::uint32_t m_writableRows;
    bool m_isFlushed;
    std::vector<bool> m_writtenColumns;
    std::vector<val_s> m_slickDataMap;
    std::vector<unsigned char> m_compSlickData;
    std::unique_ptr<enslick_s, EncoderDeleter> m_enslick;
    std::unique_ptr<deslick_s, DecoderDeleter> m_deslick;
    std::vector<unsigned char> m_dataBlock;
    std::vector<COLTYPE> m_slickColTypes;
    std::uint64_t m_startRowNum;
    std::uint32_t m_numRows;
    std::uint64_t m_currentRowOffset;
    std::uint64_t m_cachedRowIndex;
    bool m_isOpenForAppend;
};

} // namespace DSI
} // namespace Orvex
