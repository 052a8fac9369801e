// Walks the data store's result sequence while keeping the parameter status array and the
// output parameters pointed at the application's present buffers.
#pragma once

#include "DSI/IQueryExecutor.h"
#include "DSI/IResults.h"

#include "Support/AutoPtr.h"

namespace Orvex {
namespace Support {
class IWarningListener;
} // namespace Support

namespace ODBC {

class OutputParamSetIter;
class ParameterSetStatusSet;
class Statement;

class IQueryExecutorResultsToIResults : public DSI::IResults
{
public:
    IQueryExecutorResultsToIResults(Support::AutoPtr<DSI::IQueryExecutor::Results> in_sequence,
        Support::IWarningListener* in_listener, ParameterSetStatusSet* in_statusSet, OutputParamSetIter* in_output,
        Statement* in_statement, DSI::IResult* in_current, std::uint32_t* in_paramsProcessedSink);
    ~IQueryExecutorResultsToIResults() override;

    DSI::IResult* GetCurrentResult() override { return m_current; }
    bool GetSourceParameterSet(std::uint32_t& out_paramSet) const override;
    std::uint16_t GetResultsCount() override;
    bool Next() override;
    void Reset() override;

private:
    Support::AutoPtr<DSI::IQueryExecutor::Results> m_sequence;
    Support::IWarningListener* m_listener;
    ParameterSetStatusSet* m_statusSet;
    OutputParamSetIter* m_output;
    Statement* m_statement;
    DSI::IResult* m_current;
    std::uint32_t* m_paramsProcessedSink;
};

} // namespace ODBC
} // namespace Orvex
