#include "DataProcessing/OutputDataConverter.h"

#include <sql.h>

namespace Orvex {
namespace ODBC {

OutputDataConverter::OutputDataConverter(DSI::IConnection& in_connection,
    Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor, DiagManager* in_diagMgr, std::uint16_t in_column) :
    m_connection(&in_connection),
    m_adaptor(std::move(in_adaptor)),
    m_diagMgr(in_diagMgr),
    m_row(1),
    m_column(in_column)
{
}

OutputDataConverter::~OutputDataConverter() {}

int OutputDataConverter::SetTargetNull(SQLLEN* out_indicator, std::uint32_t, std::uint16_t)
{
    if (nullptr == out_indicator)
    {
        return OUTPUT_NULL_NO_INDICATOR;
    }
    *out_indicator = SQL_NULL_DATA;
    return OUTPUT_DONE;
}

} // namespace ODBC
} // namespace Orvex
