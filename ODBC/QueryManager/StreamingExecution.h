// Execution in which the data store starts first and asks for data-at-execution values while it runs.
#pragma once

#include "QueryManager/QueryExecutor.h"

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

    std::vector<unsigned char> m_convertedByODBC;
    bool m_running;
};

} // namespace ODBC
} // namespace Orvex
