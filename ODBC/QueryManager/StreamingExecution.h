// Execution in which the data store starts first and asks for data-at-execution values while it runs.
#pragma once

#include "DataProcessing/ParameterSets.h"
#include "QueryManager/QueryExecutor.h"

#include <map>
#include <optional>
#include <vector>

namespace Orvex {
namespace ODBC {

class StreamingExecution : public QueryExecutor::Execution
{
public:
    StreamingExecution(DSI::IQueryExecutor& in_dsiExecutor, Statement& in_statement, bool in_autoIPD);
    ~StreamingExecution() override;

    bool CancelExecute(bool in_inCancelableCall) override;
    bool UseClearCancel() const override { return false; }
    SQLRETURN DoExecute(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) override;
    SQLRETURN DoCompleteExecution(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) override;
    NeedDataLocation LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord) override;

private:
    void BeginExecution(ExecutionContext& io_context);
    NeedDataLocation DoLocate(std::optional<PushedParamCoord>& out_coord);
    // The walk over the data-at-execution rows of a parameter; empty once no row is left.
    std::optional<ParameterSets::Iterator>& RowsOf(std::uint16_t in_param);
    void MoveOn(std::uint16_t in_param);
    [[noreturn]] void ThrowNoDataAtExecParameter(const char* in_format, unsigned long long in_value);

    std::vector<unsigned char> m_convertedByODBC;
    bool m_running;
    std::map<std::uint16_t, std::optional<ParameterSets::Iterator>> m_rows;
    // A row the data store asked for past others of the same parameter: (application row, parameter).
    std::optional<std::pair<std::uint32_t, std::uint16_t>> m_skipTarget;
};

} // namespace ODBC
} // namespace Orvex
