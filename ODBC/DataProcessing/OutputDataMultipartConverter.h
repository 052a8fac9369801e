// Hands a long character or binary value out in parts through a strategy.
#pragma once

#include "DataProcessing/OutputDataConverter.h"
#include "DataProcessing/OutputDataMultipartStrategy.h"

namespace Orvex {
namespace DSI {
class IResult;
class ODBCSemantics;
} // namespace DSI

namespace ODBC {

class OutputDataMultipartConverter : public OutputDataConverter
{
public:
    OutputDataMultipartConverter(DSI::IConnection& in_connection, Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor,
        DiagManager* in_diagMgr, std::uint16_t in_column, bool in_fetchExtraDataForLength);
    ~OutputDataMultipartConverter() override;

    static bool RequiresMultipartConverter(DSI::IConnection& in_connection, std::int16_t in_sqlType,
        std::int16_t in_cType);

    // in_column is 1-based; in_isBoundColumn false for SQLGetData.
    static Support::AutoPtr<OutputDataMultipartConverter> MakeNewResultSetMultipartConverter(
        DSI::IConnection& in_connection, DiagManager* in_diagMgr, std::uint16_t in_column, DSI::IResult* in_result,
        bool in_isBoundColumn, DSI::ODBCSemantics* in_semantics = nullptr);
    static Support::AutoPtr<OutputDataMultipartConverter> MakeNewOutputParameterMultipartConverter(
        DSI::IConnection& in_connection, DiagManager* in_diagMgr, std::uint16_t in_parameter,
        Support::SqlData* in_value, DSI::ODBCSemantics* in_semantics = nullptr);

    // Chooses and installs the strategy for the C type; the caller sets its target.
    void InitializeStrategy(std::int16_t in_cType);
    OutputDataMultipartStrategy* GetStrategy() const { return m_strategy.Get(); }
    // Prepares adaptor and strategy for a new value.
    void ResetForNewValue();

    bool GetFetchExtraDataForLength() const { return m_fetchExtraDataForLength; }

private:
    Support::AutoPtr<OutputDataMultipartStrategy> m_strategy;
    bool m_fetchExtraDataForLength;
};

} // namespace ODBC
} // namespace Orvex
