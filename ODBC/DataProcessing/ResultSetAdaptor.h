// Output source over one cell of the current row of a result, read through IResult::RetrieveData,
// or of a row of the result's last block.
#pragma once

#include "DataProcessing/OutputDataSourceAdaptor.h"

#include "Support/AutoPtr.h"

namespace Orvex {
namespace DSI {
class IResult;
class IRowBlockResult;
} // namespace DSI

namespace ODBC {

class ResultSetAdaptor : public OutputDataSourceAdaptor
{
public:
    // Takes the holder over; in_column is 1-based.
    ResultSetAdaptor(DSI::IResult& in_result, std::uint16_t in_column, Support::AutoPtr<Support::SqlData> in_data);
    ~ResultSetAdaptor() override;

    // Reads the cell of row in_row of in_block's last block; a null block reads the current row.
    void SetBlockRow(DSI::IRowBlockResult* in_block, std::uint32_t in_row, std::uint32_t in_lane = 0)
    {
        m_block = in_block;
        m_blockRow = in_row;
        m_blockLane = in_lane;
    }

    Support::SqlData* GetData(std::int64_t in_offset, std::int32_t in_maxSize) override;
    // The current row's text as the result sets it out, when the holder's encoding is UTF-8.
    const unsigned char* GetWholeInPlace(std::int32_t& out_length) override;
    // Not supported on a result: throws "InvalidSrcData".
    void ResetSqlData(Support::SqlData* in_data) override;

private:
    DSI::IResult& m_result;
    std::uint16_t m_columnIndex;
    Support::AutoPtr<Support::SqlData> m_ownedData;
    // The result's cells set out, when it sets them out.
    DSI::IRowBlockResult* m_current = nullptr;
    DSI::IRowBlockResult* m_block = nullptr;
    std::uint32_t m_blockRow = 0;
    std::uint32_t m_blockLane = 0;
};

} // namespace ODBC
} // namespace Orvex
