#include "DataProcessing/OutputDataFixedWidthConverter.h"

#include "DataProcessing/OutputParamAdaptor.h"
#include "Include/DiagManager.h"

#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex {
namespace ODBC {

OutputDataFixedWidthConverter::OutputDataFixedWidthConverter(DSI::IConnection& in_connection,
    Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor, DiagManager* in_diagMgr, std::uint16_t in_column) :
    OutputDataConverter(in_connection, std::move(in_adaptor), in_diagMgr, in_column),
    m_target(nullptr),
    m_cType(0)
{
}

OutputDataFixedWidthConverter::~OutputDataFixedWidthConverter() {}

Support::AutoPtr<OutputDataFixedWidthConverter> OutputDataFixedWidthConverter::MakeNewOutputParameterFixedWidthConverter(
    DSI::IConnection& in_connection, DiagManager* in_diagMgr, std::uint16_t in_parameter, Support::SqlData* in_value)
{
    Support::AutoPtr<OutputDataSourceAdaptor> adaptor(new OutputParamAdaptor(in_parameter, in_value));
    return Support::AutoPtr<OutputDataFixedWidthConverter>(
        new OutputDataFixedWidthConverter(in_connection, std::move(adaptor), in_diagMgr, in_parameter));
}

void OutputDataFixedWidthConverter::Clear()
{
    m_converter = nullptr;
    m_cType = 0;
}

int OutputDataFixedWidthConverter::ConvertFixedWidthType(SQLLEN* out_length, SQLLEN* out_indicator, int in_row)
{
    m_row = static_cast<std::uint32_t>(in_row);
    m_adaptor->Reset();
    Support::SqlData* source = m_adaptor->GetData(0, -1);
    Support::AutoPtr<Support::ConversionResult> result = m_converter->Convert(*source, *m_target);
    if (!result.IsNull())
    {
        result->Check(*m_diagMgr, m_column, in_row, true);
    }
    if (nullptr != out_length)
    {
        *out_length = m_adaptor->DataRemaining() ? SQL_NO_TOTAL : m_target->GetProducedLength();
    }
    if (m_target->IsNull())
    {
        return SetTargetNull(out_indicator);
    }
    return OUTPUT_DONE;
}

} // namespace ODBC
} // namespace Orvex
