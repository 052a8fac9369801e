/*
 * Moves one cell of a result column into the application's C buffer and reports its length and
 * indicator. The SQL-side holder is made once from the column's metadata, while the target is
 * handed in later, so SetTarget must come before CreateConverter and both before Convert. Convert
 * first tries a short road for the current row and, when that declines, reads the cell into the
 * holder and converts from there. Holder and target are reused from cell to cell, so their null
 * flags are reset each time.
 */
#include "DataProcessing/FixedWidthCellConverter.h"

#include "DataProcessing/OutputDataConverter.h"
#include "Include/DiagManager.h"

#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/IConnection.h"
#include "DSI/IResult.h"
#include "DSI/IRowBlockResult.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"

#include <sqlext.h>

namespace Orvex {
namespace ODBC {

// The 1-based column is kept 0-based: column 3 is stored as 2, and 1 is added back for
// diagnostics.
FixedWidthCellConverter::FixedWidthCellConverter(DSI::IConnection& in_connection, DSI::IResult* in_result,
    DiagManager* in_diagMgr, std::uint16_t in_column) :
    m_result(in_result),
    m_target(nullptr),
    m_diagMgr(in_diagMgr),
    m_columnIndex(static_cast<std::uint16_t>(in_column - 1)),
    m_cType(0),
    m_connection(&in_connection)
{
    Support::SqlTypeMetadata* metadata = in_result->GetSelectColumns()->GetColumn(m_columnIndex)->GetMetadata();
    m_data = in_connection.GetSqlDataFactory()->CreateNewSqlData(*metadata);
    // Null when the result gives no row blocks; Convert then always takes the general road.
    m_current = dynamic_cast<DSI::IRowBlockResult*>(in_result);
}

FixedWidthCellConverter::~FixedWidthCellConverter() {}

void FixedWidthCellConverter::CreateConverter()
{
    // Dropped first, so that if the factory throws, HasConverter answers false instead of offering
    // a converter made for an earlier type.
    m_converter = nullptr;
    m_converter = m_connection->GetSqlConverterFactory()->CreateNewSqlToCConverter(*m_data, *m_target, m_diagMgr);
    m_cType = m_target->GetMetadata()->GetCType();
}

// On false, neither length nor indicator has been written, and Convert starts the cell over.
bool FixedWidthCellConverter::ConvertSetOut(SQLLEN* out_length, SQLLEN* out_indicator)
{
    const bool valid = m_target->IsBufferValid();
    unsigned char* const buffer = valid ? m_target->GetBufferAtOffset() : nullptr;
    Support::SqlRunCell cell;
    try
    {
        // A buffer said valid and null, a NULL and a cell left alone without its text are the
        // general road's.
        if ((valid && (nullptr == buffer)) || !m_current->RetrieveCurrentCell(m_columnIndex, cell) ||
            (nullptr == cell.m_value) || (cell.m_alone && (nullptr == cell.m_text)))
        {
            return false;
        }
        cell.m_target = buffer;
        if (!m_converter->ConvertRun(*m_target->GetMetadata(), &cell, 1) || cell.m_alone)
        {
            return false;
        }
    }
    catch (...)
    {
        // Raised again on the general road.
        return false;
    }
    m_target->SetNull(false);
    m_target->SetProducedLength(cell.m_produced);
    // Indicator before length: an application may pass one address for both, and the length must
    // be what remains there.
    if (nullptr != out_indicator)
    {
        *out_indicator = 0;
    }
    if (nullptr != out_length)
    {
        *out_length = cell.m_produced;
    }
    return true;
}

int FixedWidthCellConverter::Convert(SQLLEN* out_length, SQLLEN* out_indicator, std::uint32_t in_row, bool* out_held)
{
    if ((nullptr == m_block) && (nullptr != m_current) && ConvertSetOut(out_length, out_indicator))
    {
        return OUTPUT_DONE;
    }
    m_data->SetNull(false);
    const std::int64_t total = (nullptr != m_block)
        ? m_block->RetrieveBlockData(m_blockLane, m_blockRow, m_columnIndex, *m_data, 0, -1)
        : m_result->RetrieveData(m_columnIndex, *m_data, 0, -1);
    if ((SQL_NO_TOTAL != total) && (total < 0))
    {
        ORVEX_THROW_ASSERTION("%s", "(SQL_NO_TOTAL == totalSourceLengthInBytes) || (totalSourceLengthInBytes >= 0)");
    }
    // With a total of 10 and 4 bytes held, the length is reported as SQL_NO_TOTAL, not as the
    // produced length.
    const bool totalUnknown =
        (SQL_NO_TOTAL == total) || (total > static_cast<std::int64_t>(m_data->GetLength()));
    m_target->SetNull(false);
    Support::AutoPtr<Support::ConversionResult> result = m_converter->Convert(*m_data, *m_target);
    if (!result.IsNull())
    {
        // Length and indicator stay unwritten here and the outcome is still OUTPUT_DONE, so the
        // caller must look at *out_held.
        if (nullptr != out_held)
        {
            *out_held = true;
            return OUTPUT_DONE;
        }
        // An error is thrown; a warning is posted.
        result->Check(*m_diagMgr, m_columnIndex + 1, static_cast<std::int32_t>(in_row), true);
    }
    if (m_data->IsNull() || m_target->IsNull())
    {
        return OutputDataConverter::SetTargetNull(out_indicator, in_row, static_cast<std::uint16_t>(m_columnIndex + 1));
    }
    if (nullptr != out_indicator)
    {
        *out_indicator = 0;
    }
    if (nullptr != out_length)
    {
        *out_length = totalUnknown ? SQL_NO_TOTAL : m_target->GetProducedLength();
    }
    return result.IsNull() ? OUTPUT_DONE : OUTPUT_WARNED;
}

} // namespace ODBC
} // namespace Orvex
