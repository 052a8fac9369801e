#include "DataProcessing/OutputParamAdaptor.h"

#include "Exceptions/ODBCInternalException.h"

#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex {
namespace ODBC {

OutputParamAdaptor::OutputParamAdaptor(std::uint16_t in_parameter, Support::SqlData* in_data) :
    OutputDataSourceAdaptor(in_data, (nullptr == in_data) ? nullptr : in_data->GetMetadata(), in_parameter)
{
}

Support::SqlData* OutputParamAdaptor::GetData(std::int64_t, std::int32_t)
{
    if (m_retrieved)
    {
        throw ODBCInternalException(Support::orvex_wstring("NoMoreDataToGet"));
    }
    m_retrieved = true;
    m_remainingLength = 0;
    return m_data;
}

void OutputParamAdaptor::ResetSqlData(Support::SqlData* in_data)
{
    m_data = in_data;
    m_metadata = (nullptr == in_data) ? nullptr : in_data->GetMetadata();
}

} // namespace ODBC
} // namespace Orvex
