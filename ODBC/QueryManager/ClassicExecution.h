// Execution that gathers every data-at-execution value before the data store executes once.
#pragma once

#include "QueryManager/QueryExecutor.h"

#include "DataProcessing/ParameterSets.h"

namespace Orvex {
namespace ODBC {

class ClassicExecution : public QueryExecutor::Execution
{
public:
    ClassicExecution(DSI::IQueryExecutor& in_dsiExecutor, Statement& in_statement, bool in_autoIPD);
    ~ClassicExecution() override;

    bool CancelExecute(bool in_inCancelableCall) override;
    bool UseClearCancel() const override { return true; }
    SQLRETURN DoExecute(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) override;
    SQLRETURN DoCompleteExecution(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) override;
    NeedDataLocation LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord) override;

private:
    // The walk over the values the data store receives in pieces: by parameter, then by row.
    bool m_walkValid;
    std::uint16_t m_walkParam;
    std::optional<ParameterSets::Iterator> m_walkIterator;
};

} // namespace ODBC
} // namespace Orvex
