// Converts a whole value in one call through one SQL-to-C converter (output parameters).
#pragma once

#include "DataProcessing/OutputDataConverter.h"

#include "Support/TypedDataWrapper/ISqlToCConverter.h"

namespace Orvex {
namespace Support {
class SqlCData;
} // namespace Support

namespace ODBC {

class OutputDataFixedWidthConverter : public OutputDataConverter
{
public:
    OutputDataFixedWidthConverter(DSI::IConnection& in_connection, Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor,
        DiagManager* in_diagMgr, std::uint16_t in_column);
    ~OutputDataFixedWidthConverter() override;

    // Over a new OutputParamAdaptor; the caller sets the target and the converter.
    static Support::AutoPtr<OutputDataFixedWidthConverter> MakeNewOutputParameterFixedWidthConverter(
        DSI::IConnection& in_connection, DiagManager* in_diagMgr, std::uint16_t in_parameter,
        Support::SqlData* in_value);

    void Clear();
    // Returns an OutputConversionOutcome.
    int ConvertFixedWidthType(SQLLEN* out_length, SQLLEN* out_indicator, int in_row);

    Support::SqlCData* GetTarget() const { return m_target; }
    void SetTarget(Support::SqlCData* in_target) { m_target = in_target; }
    Support::ISqlToCConverter* GetConverter() const { return m_converter.Get(); }
    void SetConverter(Support::AutoPtr<Support::ISqlToCConverter> in_converter, std::int16_t in_cType)
    {
        m_converter = std::move(in_converter);
        m_cType = in_cType;
    }
    std::int16_t GetCType() const { return m_cType; }

private:
    Support::AutoPtr<Support::ISqlToCConverter> m_converter;
    Support::SqlCData* m_target;
    std::int16_t m_cType;
};

} // namespace ODBC
} // namespace Orvex
