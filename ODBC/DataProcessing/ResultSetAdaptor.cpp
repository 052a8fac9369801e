#include "DataProcessing/ResultSetAdaptor.h"

#include "Exceptions/ODBCInternalException.h"

#include "DSI/IResult.h"
#include "DSI/IRowBlockResult.h"

#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex {
namespace ODBC {

ResultSetAdaptor::ResultSetAdaptor(DSI::IResult& in_result, std::uint16_t in_column,
    Support::AutoPtr<Support::SqlData> in_data) :
    OutputDataSourceAdaptor(in_data.Get(), in_data->GetMetadata(), in_column),
    m_result(in_result),
    m_columnIndex(static_cast<std::uint16_t>(in_column - 1)),
    m_ownedData(std::move(in_data))
{
}

ResultSetAdaptor::~ResultSetAdaptor() {}

Support::SqlData* ResultSetAdaptor::GetData(std::int64_t in_offset, std::int32_t in_maxSize)
{
    m_data->SetNull(false);
    const std::uint64_t offset = static_cast<std::uint64_t>(in_offset);
    const std::int64_t total = (nullptr != m_block)
        ? m_block->RetrieveBlockData(m_blockLane, m_blockRow, m_columnIndex, *m_data, offset, in_maxSize)
        : m_result.RetrieveData(m_columnIndex, *m_data, offset, in_maxSize);
    m_remainingLength = total;
    if ((total > 0) && !m_data->IsNull())
    {
        const std::int64_t got = static_cast<std::int64_t>(m_data->GetLength());
        m_remainingLength = (total > got) ? total - got : 0;
    }
    m_retrieved = true;
    return m_data;
}

void ResultSetAdaptor::ResetSqlData(Support::SqlData*)
{
    throw ODBCInternalException(Support::orvex_wstring("InvalidSrcData"));
}

} // namespace ODBC
} // namespace Orvex
