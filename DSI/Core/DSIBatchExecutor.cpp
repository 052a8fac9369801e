#include "DSI/DSIBatchExecutor.h"

#include "DSIErrorSites.h"
#include "DSI/IParameterSet.h"
#include "DSI/IParameterSetIter.h"
#include "DSI/IParameterSetStatusSet.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IResult.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"

#include <string>
#include <utility>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

const std::vector<ErrorException> g_emptyErrorVector;
const std::string g_defaultLocale("en-US");

// ---- parameter placeholders: a batch text has no parameters ------------------------------------

class EmptyParameterSet : public IParameterSet
{
public:
    void GetParamSources(std::vector<IParameterSource*>& out_sources) override { out_sources.clear(); }
    std::uint16_t GetTotalNumParams() override { return 0; }
};

// Exactly one empty parameter set.
class EmptyParamSetIter : public EmptyParameterSet, public IParameterSetIter
{
public:
    EmptyParamSetIter() : m_hasMoved(false) {}

    bool Next() override
    {
        const bool first = !m_hasMoved;
        m_hasMoved = true;
        return first;
    }
    IParameterSet* GetParameterSet() override { return this; }
    std::uint32_t GetParameterSetIndex() override { return 1; }
    std::uint32_t GetParameterSetCount() override { return 1; }
    bool IsEmpty() override { return false; }

private:
    bool m_hasMoved;
};

class EmptyParamSetStatusSet : public IParameterSetStatusSet
{
public:
    explicit EmptyParamSetStatusSet(DSIParamSetStatus in_status) : m_status(in_status) {}

    DSIParamSetStatus GetStatus(std::uint32_t in_statusIndex) override
    {
        ORVEX_ASSERT_THROW(in_statusIndex == 1);
        return m_status;
    }
    void SetStatus(std::uint32_t in_statusIndex, DSIParamSetStatus in_status) override
    {
        ORVEX_ASSERT_THROW(in_statusIndex == 1);
        m_status = in_status;
    }
    std::uint32_t GetStatusSetCount() override { return 1; }
    bool IsEmpty() override { return false; }

private:
    DSIParamSetStatus m_status;
};

// ---- the error-intercepting listener --------------------------------------------------------------

// While attached it wears the statement's listener slot: errors are held back for the batch
// result, warnings pass straight through.
class InterceptingWarningListener : public IWarningListener
{
public:
    InterceptingWarningListener() : m_statement(nullptr), m_wrapped(nullptr), m_lastWrapped(nullptr) {}

    void Attach(IBatchStatement& in_statement)
    {
        CriticalSectionLock lock(m_criticalSection);
        ORVEX_ASSERT_THROW(!m_wrapped);
        IWarningListener* current = in_statement.GetWarningListener();
        ORVEX_ASSERT_THROW(current);
        m_statement = &in_statement;
        m_wrapped = current;
        m_statement->RegisterWarningListener(this);
    }

    void Detach()
    {
        CriticalSectionLock lock(m_criticalSection);
        ORVEX_ASSERT_THROW(m_wrapped);
        PassOnInterceptedErrors();
        m_statement->RegisterWarningListener(m_wrapped);
        // The statement view may not outlive the call; later posts go to its own listener.
        m_lastWrapped = m_wrapped;
        m_wrapped = nullptr;
        m_statement = nullptr;
    }

    // Hands every held error to the statement's own listener, the most recent first.
    void PassOnInterceptedErrors()
    {
        CriticalSectionLock lock(m_criticalSection);
        while (!m_interceptedErrors.empty())
        {
            ErrorException error(m_interceptedErrors.back());
            m_interceptedErrors.pop_back();
            m_wrapped->PostError(error);
        }
    }

    const CriticalSection& GetCriticalSection() const { return m_criticalSection; }
    // Read and changed only under the critical section.
    std::vector<ErrorException>& GetInterceptedErrors() { return m_interceptedErrors; }

    const std::string& GetLocale() const override
    {
        CriticalSectionLock lock(m_criticalSection);
        return (nullptr != m_wrapped) ? m_wrapped->GetLocale() : g_defaultLocale;
    }

    void PostError(
        DiagState in_stateKey,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        ForwardOrRecord(
            [&](IWarningListener& io_target)
            { io_target.PostError(in_stateKey, in_componentId, in_messageKey, in_messageParams, in_rowNum, in_colNum); },
            in_stateKey, in_componentId, in_messageKey, in_messageParams, in_rowNum, in_colNum);
    }

    void PostError(
        DiagState in_stateKey,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        ForwardOrRecord(
            [&](IWarningListener& io_target)
            { io_target.PostError(in_stateKey, in_componentId, in_messageKey, in_rowNum, in_colNum); },
            in_stateKey, in_componentId, in_messageKey, in_rowNum, in_colNum);
    }

    void PostError(
        const SQLState& in_sqlState,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        ForwardOrRecord(
            [&](IWarningListener& io_target)
            { io_target.PostError(in_sqlState, in_componentId, in_messageKey, in_messageParams, in_rowNum, in_colNum); },
            in_sqlState, in_componentId, in_messageKey, in_messageParams, in_rowNum, in_colNum);
    }

    void PostError(
        const SQLState& in_sqlState,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        ForwardOrRecord(
            [&](IWarningListener& io_target)
            { io_target.PostError(in_sqlState, in_componentId, in_messageKey, in_rowNum, in_colNum); },
            in_sqlState, in_componentId, in_messageKey, in_rowNum, in_colNum);
    }

    void PostError(const ErrorException& in_exception) override
    {
        ForwardOrRecord([&](IWarningListener& io_target) { io_target.PostError(in_exception); }, in_exception);
    }

    void PostPreformattedError(
        DiagState in_stateKey,
        std::int32_t in_nativeErrorCode,
        const orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        ForwardOrRecord(
            [&](IWarningListener& io_target)
            { io_target.PostPreformattedError(in_stateKey, in_nativeErrorCode, in_text, in_rowNum, in_colNum); },
            true, in_stateKey, in_nativeErrorCode, in_text, in_rowNum, in_colNum);
    }

    void PostPreformattedError(
        const SQLState& in_sqlState,
        std::int32_t in_nativeErrorCode,
        const orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        ForwardOrRecord(
            [&](IWarningListener& io_target)
            { io_target.PostPreformattedError(in_sqlState, in_nativeErrorCode, in_text, in_rowNum, in_colNum); },
            true, in_sqlState, in_nativeErrorCode, in_text, in_rowNum, in_colNum);
    }

    void PostPreformattedWarning(
        DiagState in_stateKey,
        std::int32_t in_nativeErrorCode,
        const orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        CriticalSectionLock lock(m_criticalSection);
        Target()->PostPreformattedWarning(in_stateKey, in_nativeErrorCode, in_text, in_rowNum, in_colNum);
    }

    void PostPreformattedWarning(
        const SQLState& in_sqlState,
        std::int32_t in_nativeErrorCode,
        const orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        CriticalSectionLock lock(m_criticalSection);
        Target()->PostPreformattedWarning(in_sqlState, in_nativeErrorCode, in_text, in_rowNum, in_colNum);
    }

    void PostWarning(
        DiagState in_stateKey,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        CriticalSectionLock lock(m_criticalSection);
        Target()->PostWarning(in_stateKey, in_componentId, in_messageKey, in_rowNum, in_colNum);
    }

    void PostWarning(
        const SQLState& in_sqlState,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        CriticalSectionLock lock(m_criticalSection);
        Target()->PostWarning(in_sqlState, in_componentId, in_messageKey, in_rowNum, in_colNum);
    }

    void PostWarning(
        DiagState in_stateKey,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        CriticalSectionLock lock(m_criticalSection);
        Target()->PostWarning(in_stateKey, in_componentId, in_messageKey, in_messageParams, in_rowNum, in_colNum);
    }

    void PostWarning(
        const SQLState& in_sqlState,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override
    {
        CriticalSectionLock lock(m_criticalSection);
        Target()->PostWarning(in_sqlState, in_componentId, in_messageKey, in_messageParams, in_rowNum, in_colNum);
    }

    void PostWarning(const ErrorException& in_exception, DiagState in_stateKey) override
    {
        CriticalSectionLock lock(m_criticalSection);
        Target()->PostWarning(in_exception, in_stateKey);
    }

    void PostWarning(const ErrorException& in_exception, const SQLState& in_sqlState) override
    {
        CriticalSectionLock lock(m_criticalSection);
        Target()->PostWarning(in_exception, in_sqlState);
    }

    // The locale may not change while a batch runs.
    void SetLocale(const std::string& in_locale) override
    {
        CriticalSectionLock lock(m_criticalSection);
        if ((nullptr != m_wrapped) && (in_locale != m_wrapped->GetLocale()))
        {
            ORVEX_THROW_ASSERTION(
                "Attempting to change statement WarningListener locale from \"%s\" to \"%s\" during "
                "IStatement::ExecuteBatch().",
                m_wrapped->GetLocale().c_str(),
                in_locale.c_str());
        }
    }

private:
    // While attached the error is held back, built from in_recordArgs; otherwise in_forward
    // hands it to the statement's own listener.
    template <typename Forward, typename... RecordArgs>
    void ForwardOrRecord(Forward in_forward, const RecordArgs&... in_recordArgs)
    {
        CriticalSectionLock lock(m_criticalSection);
        if (nullptr == m_wrapped)
        {
            in_forward(*Target());
            return;
        }
        m_interceptedErrors.emplace_back(in_recordArgs...);
    }

    // The statement's own listener: the one it wears now, or, once detached, the one it had.
    IWarningListener* Target() const
    {
        IWarningListener* target = (nullptr != m_wrapped) ? m_wrapped : m_lastWrapped;
        ORVEX_ASSERT_THROW(target);
        return target;
    }

    CriticalSection m_criticalSection;
    IBatchStatement* m_statement;
    IWarningListener* m_wrapped;
    IWarningListener* m_lastWrapped;
    std::vector<ErrorException> m_interceptedErrors;
};

// ---- the batch result ---------------------------------------------------------------------------

class BatchResult : public IBatchResult
{
public:
    enum Type
    {
        KNOWN_ROWCOUNT = 0,
        UNKNOWN_ROWCOUNT = 1,
        ERRORS = 2
    };

    explicit BatchResult(std::size_t in_reserve) : m_addState(ADDING)
    {
        m_results.reserve(in_reserve);
        m_resultItr = m_results.end();
        m_errorItr = m_errors.end();
    }

    void AddRowCount(Type in_type, std::uint64_t in_value)
    {
        ORVEX_ASSERT_THROW(ADDING == m_addState);
        m_results.emplace_back(in_type, in_value);
    }

    // Takes the errors over; the list is left empty.
    void AddErrors(std::vector<ErrorException>& io_errors)
    {
        ORVEX_ASSERT_THROW(ADDING == m_addState);
        m_errors.emplace_back();
        m_errors.back().swap(io_errors);
        m_results.emplace_back(ERRORS, 0);
    }

    void Finish()
    {
        ORVEX_ASSERT_THROW(ADDING == m_addState);
        m_resultItr = m_results.begin();
        m_errorItr = m_errors.begin();
        m_addState = FINISHED;
    }

    EntryType MoveNext() override
    {
        ORVEX_ASSERT_THROW(ADDING != m_addState);
        if (m_results.end() == m_resultItr)
        {
            m_addState = FINISHED;
            return BATCH_END;
        }
        if (FINISHED == m_addState)
        {
            m_addState = RETURNING;
        }
        else
        {
            if (ERRORS == m_resultItr->first)
            {
                ORVEX_ASSERT_THROW(m_errorItr != m_errors.end());
                ++m_errorItr;
            }
            ++m_resultItr;
            if (m_results.end() == m_resultItr)
            {
                m_addState = FINISHED;
                return BATCH_END;
            }
        }
        if (ERRORS == m_resultItr->first)
        {
            ORVEX_ASSERT_THROW(m_errorItr != m_errors.end());
            return BATCH_ERRORS;
        }
        return BATCH_ROWCOUNT;
    }

    bool GetCurrentRowCount(std::uint64_t& out_rowCount) const override
    {
        ORVEX_ASSERT_THROW(RETURNING == m_addState);
        ORVEX_ASSERT_THROW(m_results.end() != m_resultItr);
        if (KNOWN_ROWCOUNT == m_resultItr->first)
        {
            out_rowCount = m_resultItr->second;
            return true;
        }
        ORVEX_ASSERT_THROW(UNKNOWN_ROWCOUNT == m_resultItr->first);
        return false;
    }

    const std::vector<ErrorException>& GetCurrentErrors() const override
    {
        ORVEX_ASSERT_THROW(RETURNING == m_addState);
        ORVEX_ASSERT_THROW(m_results.end() != m_resultItr);
        return (ERRORS == m_resultItr->first) ? *m_errorItr : g_emptyErrorVector;
    }

private:
    enum AddState
    {
        ADDING = 0,
        FINISHED = 1,
        RETURNING = 2
    };

    typedef std::vector<std::pair<Type, std::uint64_t>> ResultVector;
    typedef std::vector<std::vector<ErrorException>> ErrorVector;

    ResultVector m_results;
    ErrorVector m_errors;
    ResultVector::const_iterator m_resultItr;
    ErrorVector::const_iterator m_errorItr;
    AddState m_addState;
};

const char* TypeName(BatchResult::Type in_type)
{
    switch (in_type)
    {
    case BatchResult::KNOWN_ROWCOUNT:
        return "KNOWN_ROWCOUNT";
    case BatchResult::UNKNOWN_ROWCOUNT:
        return "UNKNOWN_ROWCOUNT";
    case BatchResult::ERRORS:
        break;
    }
    return "ERRORS";
}

// ---- one text -----------------------------------------------------------------------------------

bool HasInterceptedErrors(InterceptingWarningListener& in_listener)
{
    CriticalSectionLock lock(in_listener.GetCriticalSection());
    return !in_listener.GetInterceptedErrors().empty();
}

// Runs one text through a fresh data engine and executor; errors of the text end up in the
// listener's held errors and give ERRORS.
BatchResult::Type ExecuteStatementForBatch(
    IBatchStatement& in_statement,
    InterceptingWarningListener& in_listener,
    const orvex_wstring& in_sqlQuery,
    std::uint64_t& out_rowCount)
{
    try
    {
        // Declared in this order so that results go first, then the executor, then the engine.
        AutoPtr<IBatchStatement::DataEngine> engine(in_statement.CreateDataEngine());
        ORVEX_ASSERT_THROW(!engine.IsNull());
        engine->SetDirectExecute();
        AutoPtr<IQueryExecutor> executor(engine->Prepare(in_sqlQuery, false));
        ORVEX_ASSERT_THROW(!executor.IsNull());

        if (0 != executor->GetNumParams())
        {
            ErrorSites::Raise("ExecuteBatchParameters");
        }

        EmptyParamSetIter inputIter;
        EmptyParamSetIter outputIter;
        EmptyParamSetStatusSet statusSet(DSI_PARAMSET_UNUSED);

        const bool streaming = (IQueryExecutor::PUSHED_PARAM_STREAMING == executor->GetPushedParamMode());
        if (!streaming)
        {
            executor->FinalizePushedParamData();
        }
        executor->Execute(&in_listener, &inputIter, &outputIter, &statusSet);
        if (streaming)
        {
            std::uint32_t paramSet = 0;
            std::uint16_t paramNum = 0;
            if (executor->GetNextPushedParamRequested(paramSet, paramNum))
            {
                ORVEX_THROW_ASSERTION("%s",
                    "A query without parameters may not return true from "
                    "IQueryExecutor::GetNextPushedParamRequested()");
            }
            executor->FinalizePushedParamData();
        }

        IQueryExecutor::Result resultCode = IQueryExecutor::RESULT_STATUSES_FINAL;
        AutoPtr<IQueryExecutor::Results> results(executor->GetResults(resultCode));
        if (results.IsNull())
        {
            ORVEX_THROW_ASSERTION("%s", "!results.IsNull()");
        }
        IResult* first = results->Next(in_listener, outputIter, statusSet);
        if (nullptr == first)
        {
            ErrorSites::Raise("ExecuteBatchNoResults");
        }
        if (ROW_COUNT != first->GetResultType())
        {
            ErrorSites::Raise("ExecuteBatchResultSet");
        }

        BatchResult::Type outcome = BatchResult::ERRORS;
        if (!HasInterceptedErrors(in_listener))
        {
            outcome = first->GetRowCount(out_rowCount) ? BatchResult::KNOWN_ROWCOUNT : BatchResult::UNKNOWN_ROWCOUNT;
        }

        if (nullptr != results->Next(in_listener, outputIter, statusSet))
        {
            ErrorSites::Raise("ExecuteBatchMultipleResults");
        }

        const DSIParamSetStatus status = statusSet.GetStatus(1);
        ORVEX_TRACE(2, "%d", static_cast<int>(status));
        if ((DSI_PARAMSET_ERROR == status) && !HasInterceptedErrors(in_listener))
        {
            ErrorSites::Raise("ExecuteBatchUnknownError");
        }
        return outcome;
    }
    catch (...)
    {
        ErrorException error = ErrorException::GetCurrentExceptionAsErrorException();
        CriticalSectionLock lock(in_listener.GetCriticalSection());
        in_listener.GetInterceptedErrors().push_back(error);
    }
    return BatchResult::ERRORS;
}

// Query lines at the driver's query-logging level; a failure while logging is only logged.
void LogQuery(ILogger* in_log, std::int32_t in_level, const char* in_format, const orvex_wstring& in_sqlQuery)
{
    if ((nullptr == in_log) || (in_level < LOG_FATAL) || (in_level > LOG_TRACE))
    {
        return;
    }
    try
    {
        const std::string text = in_sqlQuery.GetAsUTF8();
        in_log->Log(static_cast<LogLevel>(in_level), "Orvex::DSI", "IStatement", "ExecuteBatch", in_format, text.c_str());
    }
    catch (...)
    {
        Impl::LogSwallowedException(
            in_log, __FILE__, "Orvex::DSI", "IStatement", "ExecuteBatch", __LINE__, "ExecuteBatch query logging");
    }
}

} // namespace

AutoPtr<IBatchResult> DSIBatchExecutor::ExecuteBatch(
    IBatchStatement& in_statement,
    AutoPtr<IWarningListener>& io_batchListener,
    const std::vector<orvex_wstring>& in_sqlStatements)
{
    AutoPtr<BatchResult> batchResult(new BatchResult(in_sqlStatements.size()));

    const std::uint32_t stopOnError = in_statement.GetStopOnError();
    const bool nativeSqlFirst = (1 == in_statement.GetNativeSqlBeforePrepare());
    const std::int32_t queryLogLevel = in_statement.GetLogQueryAtPrepare();
    ILogger* log = in_statement.GetLog();

    if (io_batchListener.IsNull())
    {
        io_batchListener.Attach(new InterceptingWarningListener());
    }
    InterceptingWarningListener& listener = static_cast<InterceptingWarningListener&>(*io_batchListener);
    listener.Attach(in_statement);

    try
    {
        for (std::size_t i = 0; i < in_sqlStatements.size(); ++i)
        {
            orvex_wstring sqlQuery;
            if (nativeSqlFirst)
            {
                LogQuery(log, queryLogLevel, "Query before IConnection::ToNativeSql: %s", in_sqlStatements[i]);
                sqlQuery = in_statement.ToNativeSQL(in_sqlStatements[i]);
            }
            else
            {
                sqlQuery = in_sqlStatements[i];
            }
            LogQuery(log, queryLogLevel, "Executing query: %s", sqlQuery);

            std::uint64_t rowCount = 0;
            const BatchResult::Type outcome = ExecuteStatementForBatch(in_statement, listener, sqlQuery, rowCount);
            DEBUG_LOG_SWALLOW_EXCEPTIONS(log, "Orvex::DSI", "IStatement", "ExecuteBatch",
                "Result for statement %zd is %s(%llu)",
                static_cast<std::ptrdiff_t>(i),
                TypeName(outcome),
                static_cast<unsigned long long>(rowCount));

            bool goOn = true;
            if (BatchResult::ERRORS == outcome)
            {
                CriticalSectionLock lock(listener.GetCriticalSection());
                batchResult->AddErrors(listener.GetInterceptedErrors());
                goOn = (0 == (stopOnError & 1u));
            }
            else
            {
                batchResult->AddRowCount(outcome, (BatchResult::KNOWN_ROWCOUNT == outcome) ? rowCount : 0);
            }

            // Errors that arrived after the outcome was decided go to the statement itself.
            listener.PassOnInterceptedErrors();

            if (!goOn)
            {
                break;
            }
        }
    }
    catch (...)
    {
        listener.Detach();
        throw;
    }

    listener.Detach();
    batchResult->Finish();
    return AutoPtr<IBatchResult>(batchResult.Detach());
}

} // namespace DSI
} // namespace Orvex
