// Statement-side owner of one prepared SQL text: runs executions over the bound parameter sets
// and keeps their results for the cursor and SQLMoreResults.
#pragma once

#include "QueryManager/PushedParamCoord.h"

#include "DSI/IQueryExecutor.h"
#include "DSI/IResults.h"

#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <mutex>
#include <optional>

namespace Orvex {
namespace DSI {
class IDataEngine;
class IResult;
} // namespace DSI

namespace ODBC {

class ExecutionContext;
class ExecutionContextFactory;
class ParamValueConverter;
class PushedParamConverter;
class Statement;

class QueryExecutor
{
public:
    enum Mode
    {
        MODE_PREPARE = 0,
        // The IPD is populated from the data store.
        MODE_PREPARE_AUTO_IPD = 1,
        MODE_EXECUTE_DIRECT = 2
    };

    // One SQLExecute or SQLExecDirect.
    class Execution
    {
    public:
        virtual ~Execution();

        // True: the caller destroys the execution.
        virtual bool CancelExecute(bool in_inCancelableCall) = 0;
        virtual bool UseClearCancel() const = 0;
        virtual SQLRETURN DoExecute(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) = 0;
        virtual SQLRETURN DoCompleteExecution(ExecutionContext& io_context,
            Support::AutoPtr<DSI::IResults>& out_results) = 0;
        virtual NeedDataLocation LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord) = 0;

        // The context, built when absent; null while a pre-converted value is still outstanding.
        ExecutionContext* GetExecutionContext();
        bool IsCollecting() const;
        std::uint16_t GetNumParams();
        ExecutionContextFactory& GetContextFactory() { return *m_contextFactory; }
        PushedParamConverter& GetPushedParamConverter() { return *m_pushedParamConverter; }
        ParamValueConverter& GetParamValueConverter() { return *m_paramValueConverter; }
        Statement& GetStatement() { return m_statement; }
        DSI::IQueryExecutor& GetDSIExecutor() { return m_dsiExecutor; }

        // Summarises the data store's outcome (results, failed sets, params processed).
        SQLRETURN FinishExecution(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results);
        std::uint32_t SetParamsProcessedOnExecutionError();

    protected:
        Execution(DSI::IQueryExecutor& in_dsiExecutor, Statement& in_statement, bool in_autoIPD);

        // Registers the parameter-set mapper, calls the data store's Execute, maps its errors.
        void RunDataStoreExecute(ExecutionContext& io_context, const char* in_component, const char* in_function,
            bool in_finalize);

        Statement& m_statement;
        DSI::IQueryExecutor& m_dsiExecutor;
        Support::AutoPtr<ParamValueConverter> m_paramValueConverter;
        Support::AutoPtr<PushedParamConverter> m_pushedParamConverter;
        Support::AutoPtr<ExecutionContextFactory> m_contextFactory;

    private:
        void CheckForIllegalConversionAndInitEncodings(bool in_autoIPD);
    };

    QueryExecutor(Mode in_mode, DSI::IDataEngine& in_engine, const Support::orvex_wstring& in_sql,
        Statement& in_statement);
    QueryExecutor(const QueryExecutor&) = delete;
    QueryExecutor& operator=(const QueryExecutor&) = delete;
    ~QueryExecutor();

    DSI::IQueryExecutor& GetDSIQueryExecutor() const { return *m_dsiExecutor; }
    Execution& GetExecution();
    void ResetAndCheckExecuteErrors();
    SQLRETURN Execute();
    SQLRETURN CompleteExecution();
    void* GetNextNeedDataPtr(bool& out_more);
    void PutData(void* in_data, SQLLEN in_lengthOrIndicator);
    void CancelExecute(bool in_inCancelableCall);
    DSI::IResult* GetCurrentResult();
    bool MoveToNextResult();
    // 1 result set, 0 row count.
    std::int32_t GetFirstResultType();
    // Null before an execution produced results.
    DSI::IResults* GetResults() const { return m_results.Get(); }

private:
    // Ends the value the last pieces went to, in the place its pieces went.
    void FinishPushedValue();
    // Calls in_take, under the descriptors' locks, with the place the current value's pieces go
    // (for the value's end when in_finishing).
    template <typename Take>
    void WithPieceTarget(bool in_finishing, Take&& in_take);

    Statement& m_statement;
    Support::AutoPtr<DSI::IQueryExecutor> m_dsiExecutor;
    // Guards the swap of the execution against SQLCancel, which calls CancelExecute from another thread.
    std::mutex m_executionLock;
    Support::AutoPtr<Execution> m_execution;
    Support::AutoPtr<DSI::IResults> m_results;
    // A classic execution was abandoned: the data store's cancel is cleared before the next one.
    bool m_clearCancelPending;
    bool m_autoIPD;
    bool m_firstResultTypeKnown;
    std::int32_t m_firstResultType;
};

} // namespace ODBC
} // namespace Orvex
