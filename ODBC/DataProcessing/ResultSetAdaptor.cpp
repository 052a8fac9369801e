/*
 * Feeds one result cell to the output conversion, either piece by piece through GetData or as a
 * direct pointer from GetWholeInPlace. Both look at m_block, which SetBlockRow sets to choose
 * between the current row and a row of a block.
 */
#include "DataProcessing/ResultSetAdaptor.h"

#include "Exceptions/ODBCInternalException.h"

#include "DSI/IResult.h"
#include "DSI/IRowBlockResult.h"

#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Orvex {
namespace ODBC {

// The base class is initialised first, so it takes the raw pointer and metadata before in_data is
// moved into m_ownedData. The cast gives null when the result offers no row blocks, which turns
// GetWholeInPlace off.
ResultSetAdaptor::ResultSetAdaptor(DSI::IResult& in_result, std::uint16_t in_column,
    Support::AutoPtr<Support::SqlData> in_data) :
    OutputDataSourceAdaptor(in_data.Get(), in_data->GetMetadata(), in_column),
    m_result(in_result),
    m_columnIndex(static_cast<std::uint16_t>(in_column - 1)),
    m_ownedData(std::move(in_data)),
    m_current(dynamic_cast<DSI::IRowBlockResult*>(&in_result))
{
}

ResultSetAdaptor::~ResultSetAdaptor() {}

Support::SqlData* ResultSetAdaptor::GetData(std::int64_t in_offset, std::int32_t in_maxSize)
{
    // The same holder serves repeated reads, so a null flag from an earlier one is cleared first.
    m_data->SetNull(false);
    const std::uint64_t offset = static_cast<std::uint64_t>(in_offset);
    const std::int64_t total = (nullptr != m_block)
        ? m_block->RetrieveBlockData(m_blockLane, m_blockRow, m_columnIndex, *m_data, offset, in_maxSize)
        : m_result.RetrieveData(m_columnIndex, *m_data, offset, in_maxSize);
    m_remainingLength = total;
    // With a total of 100 and 40 bytes received, 60 remain. Zero, negative totals and the total of
    // a null cell are kept as returned.
    if ((total > 0) && !m_data->IsNull())
    {
        const std::int64_t got = static_cast<std::int64_t>(m_data->GetLength());
        m_remainingLength = (total > got) ? total - got : 0;
    }
    m_retrieved = true;
    return m_data;
}

const unsigned char* ResultSetAdaptor::GetWholeInPlace(std::int32_t& out_length)
{
    // Direct access is limited to the current row, to UTF-8 and to cells from which GetData has
    // not yet read. Null tells the caller that no direct pointer is available.
    if ((nullptr != m_block) || (nullptr == m_current) || m_retrieved ||
        (Support::ENC_UTF8 != m_metadata->GetEncoding()))
    {
        return nullptr;
    }
    Support::SqlRunCell cell;
    try
    {
        if (!m_current->RetrieveCurrentCell(m_columnIndex, cell) || cell.m_alone || (nullptr == cell.m_value))
        {
            return nullptr;
        }
    }
    catch (...)
    {
        // Raised again where the cell is read.
        return nullptr;
    }
    out_length = cell.m_length;
    return static_cast<const unsigned char*>(cell.m_value);
}

void ResultSetAdaptor::ResetSqlData(Support::SqlData*)
{
    throw ODBCInternalException(Support::orvex_wstring("InvalidSrcData"));
}

} // namespace ODBC
} // namespace Orvex
