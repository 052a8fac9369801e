/*
 * Runs a prepared statement against the data store and turns its outcome into ODBC return codes
 * and a result sequence. An execution object checks the bindings and holds the converters and the
 * context. It is built on first need and replaced by ResetAndCheckExecuteErrors before a new run.
 * When parameter values arrive in pieces, GetNextNeedDataPtr names the next parameter, PutData
 * converts its pieces into the cache or the data store, and CompleteExecution finishes the run;
 * otherwise Execute does it all. Results are kept only for codes that carry them. The execution
 * lock guards the pointer to the execution, which CancelExecute may take away.
 */
#include "QueryManager/QueryExecutor.h"

#include "Connection/Connection.h"
#include "DataProcessing/InputParamSetIter.h"
#include "DataProcessing/OutputDataSettings.h"
#include "DataProcessing/OutputParamSetIter.h"
#include "DataProcessing/ParamValueConverter.h"
#include "DataProcessing/ParameterSetStatusSet.h"
#include "DataProcessing/ParameterSets.h"
#include "DataProcessing/PreConvertedPushedParameterData.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Descriptor/ImplRowDescriptor.h"
#include "Descriptor/PushParamSource.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
#include "QueryManager/ClassicExecution.h"
#include "QueryManager/ExecutionContext.h"
#include "QueryManager/ExecutionContextFactory.h"
#include "QueryManager/ExecutionResults.h"
#include "QueryManager/PushedParamConverter.h"
#include "QueryManager/StreamingExecution.h"
#include "Statement/Statement.h"

#include "DSI/BadDefaultParamException.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "DSI/IResult.h"
#include "DSI/IDataEngine.h"

#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

namespace Orvex {
namespace ODBC {

using Support::orvex_wstring;

// ---------------------------------------------------------------------------------------------
// Execution

QueryExecutor::Execution::Execution(DSI::IQueryExecutor& in_dsiExecutor, Statement& in_statement, bool in_autoIPD) :
    m_statement(in_statement), m_dsiExecutor(in_dsiExecutor)
{
    // The order matters: the pushed-parameter converter takes a reference to the value converter,
    // and the context factory takes references to both. The binding check comes last because it
    // asks the factory for the number of parameters.
    m_paramValueConverter.Attach(new ParamValueConverter(m_statement.GetIPD()->GetContext()));
    m_pushedParamConverter.Attach(new PushedParamConverter(m_statement, *m_paramValueConverter));
    m_contextFactory.Attach(
        new ExecutionContextFactory(m_statement, m_dsiExecutor, *m_paramValueConverter, *m_pushedParamConverter));
    CheckForIllegalConversionAndInitEncodings(in_autoIPD);
}

// Releases the members in the reverse order of their construction, so that none is left holding a
// reference to one already destroyed.
QueryExecutor::Execution::~Execution()
{
    m_contextFactory = nullptr;
    m_pushedParamConverter = nullptr;
    m_paramValueConverter = nullptr;
}

// Matches each parameter's application record with its implementation record and rejects the
// execution at the first pair that cannot be converted. It also settles encodings and default
// element sizes in the application records, so it changes the descriptors as well as checking
// them.
void QueryExecutor::Execution::CheckForIllegalConversionAndInitEncodings(bool in_autoIPD)
{
    ImplParamDescriptor* ipd = m_statement.GetIPD();
    AppDescriptor* apd = m_statement.GetCurrentAPD();
    // Zeroed before the checks, so that an execution rejected below reports no processed sets
    // rather than the count of an earlier run.
    if (nullptr != ipd->GetRowsProcessedPtr())
    {
        *ipd->GetRowsProcessedPtr() = 0;
    }
    const std::uint16_t numParams = GetNumParams();
    apd->CheckSequentialRecords(numParams);
    ipd->CheckSequentialRecordsAndConsistency(numParams);
    // With an automatically populated IPD the records already came from the data store when the
    // statement was prepared, so they are not updated again.
    if ((numParams > 0) && !in_autoIPD)
    {
        ipd->UpdateParameters(m_dsiExecutor, numParams);
    }
    Support::TypeConversionInfo* typeInfo = m_statement.GetParentConnection()->GetDSIConnection()->GetTypeConversionInfo();
    for (std::uint16_t i = 1; i <= numParams; ++i)
    {
        // A missing application record is the application's mistake and gets a count-field
        // diagnostic; a missing implementation record, tested next, is treated as an internal
        // error.
        if (!apd->HasRecord(i))
        {
            throw Support::ErrorException(
                Support::DIAG_WRONG_COUNT_FIELD, Support::ODBC_ERROR, orvex_wstring("DescRecNotSeq"), -1, -1);
        }
        if (!ipd->HasRecord(i))
        {
            throw ODBCInternalException(orvex_wstring("DescRecNotFound"));
        }
        AppDescriptorRecord* apdRecord = apd->GetRecord(i);
        ImplParamDescriptorRecord* ipdRecord = ipd->GetRecord(i);
        apdRecord->OverrideEncodingIfNeeded(*ipdRecord->GetMetadata());
        apdRecord->ResolveDefaultElementSize(*ipdRecord->GetMetadata());
        const std::int16_t paramType = ipdRecord->GetParameterType();
        const std::int16_t cType = apdRecord->GetConciseType();
        const std::int16_t sqlType = ipdRecord->GetMetadata()->GetSqlType();
        // The direction decides which conversion is asked about: input and input/output parameters
        // are tested from C to SQL, output parameters from SQL to C. Other parameter types are not
        // tested and pass as convertible.
        bool convertible = true;
        if ((SQL_PARAM_INPUT == paramType) || (SQL_PARAM_INPUT_OUTPUT == paramType))
        {
            convertible = typeInfo->CanConvertCToSql(cType, sqlType);
        }
        else if (SQL_PARAM_OUTPUT == paramType)
        {
            convertible = typeInfo->CanConvertSqlToC(sqlType, cType);
        }
        if (!convertible)
        {
            // The diagnostic names the parameter as its column: a bad third parameter is reported
            // with row 0 and column 3.
            throw Support::ErrorException(Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, Support::ODBC_ERROR,
                orvex_wstring("DataConvNotSupported"), 0, i);
        }
    }
    m_paramValueConverter->Reset();
}

std::uint16_t QueryExecutor::Execution::GetNumParams()
{
    return m_contextFactory->GetNumParams();
}

bool QueryExecutor::Execution::IsCollecting() const
{
    return m_contextFactory->IsCollecting();
}

// Returns the context, first trying to get it built when there is none. It may still return null,
// which Execute answers with SQL_NEED_DATA. It must not be called while values are being
// collected.
ExecutionContext* QueryExecutor::Execution::GetExecutionContext()
{
    if (m_contextFactory->IsCollecting())
    {
        ORVEX_THROW_ASSERTION("%s", "result");
    }
    if (nullptr == m_contextFactory->GetContext())
    {
        // Read before EnsurePreConvertedData, so that it tells whether the data was there before
        // this call and not merely after it.
        const bool existed = (nullptr != m_contextFactory->GetPreConvertedData());
        m_contextFactory->EnsurePreConvertedData();
        m_contextFactory->MoveToNextPushedParamToCache(existed, *m_paramValueConverter);
    }
    return m_contextFactory->GetContext();
}

// Publishes how many parameter sets were processed when the data store threw, so that the
// application can read the count despite the error. Without a context it returns 0 and leaves the
// application's field as it was.
std::uint32_t QueryExecutor::Execution::SetParamsProcessedOnExecutionError()
{
    ExecutionContext* context = GetExecutionContext();
    if (nullptr == context)
    {
        return 0;
    }
    const std::uint32_t processed = context->GetStatusSet().GetParamsProcessed();
    SQLULEN* sink = m_statement.GetIPD()->GetRowsProcessedPtr();
    if (nullptr != sink)
    {
        *sink = processed;
    }
    return processed;
}

// Runs the data store's Execute with the parameter-set mapper registered, so that diagnostics
// posted meanwhile can be mapped through these sets. The mapper is unregistered on success and in
// both handlers, before the error goes on to the caller.
void QueryExecutor::Execution::RunDataStoreExecute(ExecutionContext& io_context, const char* in_component,
    const char* in_function, bool in_finalize)
{
    DiagManager& diagMgr = m_statement.GetDiagManager();
    ParameterSets& sets = m_contextFactory->GetParameterSets();
    diagMgr.RegisterParameterSetMapper(&sets);
    try
    {
        // Pushed data must be declared complete before Execute starts. This stands inside the try
        // block, so a failure here gets the same cleanup as a failure of Execute.
        if (in_finalize)
        {
            m_dsiExecutor.FinalizePushedParamData();
        }
        m_dsiExecutor.Execute(&diagMgr, &io_context.GetInputIter(), &io_context.GetOutputIter(),
            &io_context.GetStatusSet());
    }
    catch (const DSI::BadDefaultParamException& e)
    {
        // This handler stands before the general one so that a bad default parameter becomes its
        // own diagnostic, with the row and column it names, instead of being passed on unchanged.
        diagMgr.UnregisterParameterSetMapper(&sets);
        ERROR_LOG_SWALLOW_EXCEPTIONS(m_statement.GetLog(), "Orvex::ODBC", in_component, in_function, "%s", e.what());
        SetParamsProcessedOnExecutionError();
        throw Support::ErrorException(
            Support::DIAG_INVALID_DFLT_PARAM, e.GetLocalizableDiagnostic(), e.GetRowNumber(), e.GetColumnNumber());
    }
    catch (const std::exception& e)
    {
        diagMgr.UnregisterParameterSetMapper(&sets);
        ERROR_LOG_SWALLOW_EXCEPTIONS(m_statement.GetLog(), "Orvex::ODBC", in_component, in_function, "%s", e.what());
        SetParamsProcessedOnExecutionError();
        // Rethrows the caught object itself, so callers can still catch it by its original type.
        throw;
    }
    diagMgr.UnregisterParameterSetMapper(&sets);
}

namespace {

std::uint32_t SetParamsProcessedImpl(ParameterSetStatusSet& io_statusSet, Statement& in_statement)
{
    // A data store that ran a single set may leave its status untouched, which is taken as
    // success. One set marked unused thus becomes successful before the count is read; with two or
    // more sets nothing is assumed.
    if ((1 == io_statusSet.GetStatusSetCount()) && (DSI::DSI_PARAMSET_UNUSED == io_statusSet.GetStatus(1)))
    {
        DEBUG_LOG(in_statement.GetLog(), "Orvex::ODBC", "QueryExecutor", "CheckAndSetSingleParamSetStatus", "%s",
            "SingleParameterSet status not set. Assuming DSI_PARAMSET_SUCCESS.");
        io_statusSet.SetStatus(1, DSI::DSI_PARAMSET_SUCCESS);
    }
    const std::uint32_t processed = io_statusSet.GetParamsProcessed();
    SQLULEN* sink = in_statement.GetIPD()->GetRowsProcessedPtr();
    if (nullptr != sink)
    {
        *sink = processed;
    }
    return processed;
}

} // namespace

// Decides from the parameter-set statuses whether the execution failed, then fetches results up to
// the first one worth showing and wraps the rest for later. Results are handed out only when it
// does not return SQL_ERROR; out_results is otherwise left alone.
SQLRETURN QueryExecutor::Execution::FinishExecution(ExecutionContext& io_context,
    Support::AutoPtr<DSI::IResults>& out_results)
{
    Support::AutoPtr<ExecutionResults> results(new ExecutionResults(&m_statement));
    DSI::IQueryExecutor::Result indicator = DSI::IQueryExecutor::RESULT_STATUSES_FINAL;
    // GetResults fills in the indicator, which tells whether the set statuses can be judged now or
    // only once the results have been consumed.
    Support::AutoPtr<DSI::IQueryExecutor::Results> sequence = m_dsiExecutor.GetResults(indicator);
    ParameterSetStatusSet& statusSet = io_context.GetStatusSet();
    DiagManager& diagMgr = m_statement.GetDiagManager();
    const bool odbc2 = diagMgr.IsODBCVersion(2);
    SQLRETURN rc = SQL_SUCCESS;
    bool failed = false;
    switch (indicator)
    {
    case DSI::IQueryExecutor::RESULT_STATUSES_ON_CONSUME:
    case DSI::IQueryExecutor::RESULT_STATUSES_ON_CONSUME_WITH_INFO:
        // The statuses are not final yet, so neither the processed count nor a failure can be
        // worked out here. The count is left for later, or for the end of this method when no
        // result remains.
        results->SetDeferredParamsProcessed(true);
        rc = (DSI::IQueryExecutor::RESULT_STATUSES_ON_CONSUME == indicator) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO;
        break;
    case DSI::IQueryExecutor::RESULT_STATUSES_FINAL:
    {
        SetParamsProcessedImpl(statusSet, m_statement);
        // In ODBC 2.x a single failed set fails the whole execution. Otherwise it can fail only
        // when there are statuses and none of them is a success: one success and two failures give
        // SQL_SUCCESS_WITH_INFO.
        if (odbc2 && statusSet.AnyFailed())
        {
            ERROR_LOG(m_statement.GetLog(), "Orvex::ODBC", "QueryExecutor", "FinishExecution", "%s",
                "One or more parameter sets failed in ODBC 2.x mode, considering an error...");
            failed = true;
        }
        else if ((0 != statusSet.GetStatusSetCount()) && !statusSet.AnySucceeded())
        {
            // Bit 1 picks the count that decides between single and multiple sets, bit 2 keeps a
            // multiple execution without successes from failing, and bit 4 does so for a single
            // one. With the value 0 and three failed sets the execution fails; with 2 it does not,
            // and the test for failed sets below yields SQL_SUCCESS_WITH_INFO.
            const std::uint32_t behaviour = OutputDataSettings::GetUInt32ConnProperty(
                *m_statement.GetParentConnection()->GetDSIConnection(),
                DSI::DSI_CONN_ODBC_PARAMSET_EXECUTION_ERROR_BEHAVIOUR, 0);
            ParameterSets& sets = m_contextFactory->GetParameterSets();
            const bool multi = (0 != (behaviour & 1)) ? (sets.GetTotalNumParameterSets() >= 2)
                                                      : (sets.GetNumParameterSets() >= 2);
            if (!multi)
            {
                if (0 == (behaviour & 4))
                {
                    ERROR_LOG(m_statement.GetLog(), "Orvex::ODBC", "QueryExecutor", "FinishExecution", "%s",
                        "No parameter sets succeeded for non-multi-parameter-set execution, considering an error...");
                    failed = true;
                }
            }
            else if (0 == (behaviour & 2))
            {
                ERROR_LOG(m_statement.GetLog(), "Orvex::ODBC", "QueryExecutor", "FinishExecution", "%s",
                    "No parameter sets succeeded for multi-parameter-set execution, considering an error...");
                failed = true;
            }
        }
        // Sets that failed among successful ones are reported: their records are visible only
        // behind SQL_SUCCESS_WITH_INFO.
        if (!failed && statusSet.AnyFailed())
        {
            rc = SQL_SUCCESS_WITH_INFO;
        }
        // A failed execution always carries an error record.
        if (failed && !diagMgr.HasErrorPosted())
        {
            diagMgr.PostError(Support::DIAG_GENERAL_ERROR, Support::ODBC_ERROR,
                orvex_wstring("NoParamSetSuccessInCurrExec"), -1, -1);
        }
        break;
    }
    default:
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(indicator));
    }

    DSI::IResult* first = nullptr;
    if (!failed)
    {
        Support::IWarningListener* listener = &diagMgr;
        // Skips over leading row counts of zero, keeping them in the cache, and stops at the first
        // result set, non-zero count or unknown count. For counts 0, 0 and 5, two are cached and
        // the third becomes the first result.
        for (;;)
        {
            DSI::IResult* next = sequence->Next(*listener, io_context.GetOutputIter(), statusSet);
            if (nullptr == next)
            {
                // Asks once more to hold the data store to its contract: after the end has been
                // reported, no further result may appear.
                if (nullptr != sequence->Next(*listener, io_context.GetOutputIter(), statusSet))
                {
                    ORVEX_THROW_ASSERTION("%s", "Should have no more results once Next() returns NULL.");
                }
                break;
            }
            if (DSI::RESULT_SET == next->GetResultType())
            {
                first = next;
                break;
            }
            std::uint64_t count = 0;
            // A result that cannot tell its row count is not taken for zero; it falls through and
            // becomes the first result.
            if (next->GetRowCount(count) && (0 == count))
            {
                results->CacheRowCountResult(next->GetExecutedSQLInfo());
                continue;
            }
            first = next;
            break;
        }
        // The adapter is given the address of a field inside the results object that will hold the
        // adapter, so it can write the processed count there. It also receives addresses inside
        // the execution's context. The sequence is moved into it and must not be used here
        // afterwards.
        const std::uint32_t* sink = results->GetParamsProcessedField();
        results->SetAdapter(Support::AutoPtr<IQueryExecutorResultsToIResults>(new IQueryExecutorResultsToIResults(
            std::move(sequence), listener, &statusSet, &io_context.GetOutputIter(), &m_statement, first,
            const_cast<std::uint32_t*>(sink))));
        results->FinishCaching();
        if (nullptr != first)
        {
            // The first result has already been fetched from the sequence but not yet shown, which
            // this state records so that it is not skipped.
            results->SetAdapterState(ExecutionResults::ADAPTER_PENDING);
        }
        else
        {
            results->SetAdapterState(ExecutionResults::ADAPTER_EXHAUSTED);
            // Nothing is left to consume, so the statuses that were waiting for consumption can be
            // counted now and the deferral ends.
            if (results->IsDeferredParamsProcessed())
            {
                SetParamsProcessedImpl(statusSet, m_statement);
                results->SetDeferredParamsProcessed(false);
            }
            // With no result to stop at and no failed set, the answer is SQL_NO_DATA, as for an
            // update that touched no rows. ODBC 2.x gets it only if no zero count was cached;
            // otherwise the earlier code stands.
            if (!statusSet.AnyFailed() && (!odbc2 || !results->HasCachedResults()))
            {
                rc = SQL_NO_DATA;
            }
        }
    }
    // Done for failed and successful executions alike, and only after the loop, since each Next
    // call was given this iterator.
    io_context.GetOutputIter().UpdateAPD(nullptr);
    if (failed)
    {
        return SQL_ERROR;
    }
    out_results = std::move(results);
    return rc;
}

// ---------------------------------------------------------------------------------------------
// QueryExecutor

QueryExecutor::QueryExecutor(Mode in_mode, DSI::IDataEngine& in_engine, const orvex_wstring& in_sql,
    Statement& in_statement) :
    m_statement(in_statement),
    m_clearCancelPending(false),
    m_autoIPD(MODE_PREPARE_AUTO_IPD == in_mode),
    m_firstResultTypeKnown(false),
    m_firstResultType(0)
{
    // The engine has to be told of direct execution before Prepare is called.
    if (MODE_EXECUTE_DIRECT == in_mode)
    {
        in_engine.SetDirectExecute();
    }
    m_dsiExecutor = in_engine.Prepare(in_sql, MODE_PREPARE_AUTO_IPD == in_mode);
    if (m_dsiExecutor.IsNull())
    {
        throw ODBCInternalException(orvex_wstring("InvalidExecResults"));
    }
    if (MODE_PREPARE_AUTO_IPD == in_mode)
    {
        // Old records go first, even if the statement has no parameters, so that none of a
        // previous statement remain.
        m_statement.GetIPD()->DropRecords();
        if (0 != m_dsiExecutor->GetNumParams())
        {
            m_statement.GetIPD()->PopulateParameters(*m_dsiExecutor);
        }
    }
    // Direct execution does not fill the row descriptor here; the prepared modes describe the
    // result columns before anything is executed.
    if (MODE_EXECUTE_DIRECT != in_mode)
    {
        m_statement.GetIRD()->PopulateRecords(m_dsiExecutor->GetPrepareMetadata());
    }
}

// Results go first because their adapter was given addresses inside the execution's context, then
// the execution, and last the data-store executor that the execution refers to.
QueryExecutor::~QueryExecutor()
{
    m_results = nullptr;
    Support::AutoPtr<Execution> execution;
    {
        std::lock_guard<std::mutex> lock(m_executionLock);
        // Only the pointer is moved under the lock. The execution is destroyed after the lock is
        // released, so a concurrent cancel does not wait for its teardown.
        execution = std::move(m_execution);
    }
    execution = nullptr;
    m_dsiExecutor = nullptr;
}

// Returns the current execution or builds one, letting the data store's pushed-parameter mode
// choose the class. Building runs the binding checks, so this call can throw diagnostics; in that
// case no execution is stored.
QueryExecutor::Execution& QueryExecutor::GetExecution()
{
    {
        std::lock_guard<std::mutex> lock(m_executionLock);
        if (!m_execution.IsNull())
        {
            return *m_execution;
        }
    }
    // Built outside the lock: the construction checks the bindings and may take long or throw.
    Support::AutoPtr<Execution> execution;
    const DSI::IQueryExecutor::PushedParamMode mode = m_dsiExecutor->GetPushedParamMode();
    switch (mode)
    {
    case DSI::IQueryExecutor::PUSHED_PARAM_CLASSIC:
        execution.Attach(new ClassicExecution(*m_dsiExecutor, m_statement, m_autoIPD));
        break;
    case DSI::IQueryExecutor::PUSHED_PARAM_STREAMING:
        execution.Attach(new StreamingExecution(*m_dsiExecutor, m_statement, m_autoIPD));
        break;
    default:
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(mode));
    }
    std::lock_guard<std::mutex> lock(m_executionLock);
    m_execution = std::move(execution);
    return *m_execution;
}

// Prepares for a new run: drops the old results and execution, clears a cancel left over from
// before, and builds the next execution at once so that binding errors surface here.
void QueryExecutor::ResetAndCheckExecuteErrors()
{
    m_results = nullptr;
    m_firstResultTypeKnown = false;
    Support::AutoPtr<Execution> previous;
    bool clearCancel = false;
    {
        std::lock_guard<std::mutex> lock(m_executionLock);
        previous = std::move(m_execution);
        // The pending flag stands for an execution that a cancel has already discarded and that
        // can no longer be asked. It is read and reset under the lock that CancelExecute also
        // takes.
        clearCancel = m_clearCancelPending;
        m_clearCancelPending = false;
    }
    // An execution that is still present is asked directly; either source is enough to clear the
    // cancel.
    if (!previous.IsNull() && previous->UseClearCancel())
    {
        clearCancel = true;
    }
    if (clearCancel)
    {
        m_dsiExecutor->ClearCancel();
    }
    // The old execution is destroyed before its successor is built, so the two never exist side by
    // side here.
    previous = nullptr;
    GetExecution();
}

// Runs the statement unless values are still to be supplied. Both collecting and a context that
// cannot be built yet mean SQL_NEED_DATA, after which the application goes on with
// GetNextNeedDataPtr and PutData.
SQLRETURN QueryExecutor::Execute()
{
    Execution& execution = GetExecution();
    if (execution.IsCollecting())
    {
        return SQL_NEED_DATA;
    }
    ExecutionContext* context = execution.GetExecutionContext();
    if (nullptr == context)
    {
        return SQL_NEED_DATA;
    }
    Support::AutoPtr<DSI::IResults> results;
    const SQLRETURN rc = execution.DoExecute(*context, results);
    // Results must be present for exactly these three codes. Any other code must come without
    // them, and a mismatch in either direction is an assertion.
    if ((SQL_SUCCESS == rc) || (SQL_SUCCESS_WITH_INFO == rc) || (SQL_NO_DATA == rc))
    {
        if (results.IsNull())
        {
            ORVEX_THROW_ASSERTION("%s", "!results.IsNull()");
        }
        m_results = std::move(results);
    }
    else if (!results.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "results.IsNull()");
    }
    return rc;
}

// Finishes an execution whose pushed values have all arrived. An execution must exist and
// collecting must be over, or it asserts. Unlike Execute, it also records the type of the first
// result.
SQLRETURN QueryExecutor::CompleteExecution()
{
    if (m_execution.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_execution.IsNull()");
    }
    if (m_execution->IsCollecting())
    {
        ORVEX_THROW_ASSERTION("%s", "Should never get here.");
    }
    ExecutionContext* context = m_execution->GetExecutionContext();
    if (nullptr == context)
    {
        ORVEX_THROW_ASSERTION("%s", "Should never get here.");
    }
    Support::AutoPtr<DSI::IResults> results;
    const SQLRETURN rc = m_execution->DoCompleteExecution(*context, results);
    // Lets through the codes that carry results: 0, 1 and SQL_NO_DATA (100). SQL_ERROR (-1) and
    // SQL_NEED_DATA (99), for example, return here and must have left results empty.
    if ((rc < 0) || ((rc > 1) && (SQL_NO_DATA != rc)))
    {
        if (!results.IsNull())
        {
            ORVEX_THROW_ASSERTION("%s", "results.IsNull()");
        }
        return rc;
    }
    if (results.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!results.IsNull()");
    }
    m_results = std::move(results);
    DSI::IResult* current = m_results->GetCurrentResult();
    // Having no current result is recorded as type 0, so GetFirstResultType needs no results
    // object later.
    m_firstResultType = (nullptr == current) ? 0 : static_cast<std::int32_t>(current->GetResultType());
    m_firstResultTypeKnown = true;
    return rc;
}

namespace {

// Hands a converted piece of a pushed parameter to the data store.
class PushTarget : public PushedParamConverter::ConversionTarget
{
public:
    PushTarget(DSI::IQueryExecutor& in_executor, PushParamSource& in_source, std::uint32_t in_paramSet) :
        m_executor(in_executor), m_source(in_source), m_paramSet(in_paramSet)
    {
    }

    // The data is tested only for null; what the data store receives is the source object. The
    // default flag is set on each call, so a default does not carry over to the next piece.
    void Process(Support::SqlData* in_data) override
    {
        m_source.SetInputDefault(nullptr == in_data);
        m_executor.PushParamData(m_paramSet, &m_source);
    }

private:
    // Borrowed references: the target lives on the stack of WithPieceTarget for a single call.
    DSI::IQueryExecutor& m_executor;
    PushParamSource& m_source;
    std::uint32_t m_paramSet;
};

// Keeps a converted pre-converted value in the execution's cache: a new entry for the first
// piece, appended to it for the later ones.
class CacheTarget : public PushedParamConverter::ConversionTarget
{
public:
    // in_append must be true when earlier calls have already stored part of this value; otherwise
    // the first piece starts a new entry.
    CacheTarget(PreConvertedPushedParameterData& io_cache, std::uint16_t in_param, bool in_append) :
        m_cache(io_cache), m_param(in_param), m_append(in_append)
    {
    }

    void Process(Support::SqlData* in_data) override
    {
        // One call may yield several converted pieces: the first is added and the next ones are
        // appended to it. A null, meaning the default value, has nothing to append and is always
        // added as an entry.
        if (m_append && (nullptr != in_data))
        {
            m_cache.AppendDataToPreviouslyAddedConvertedValue(m_param, *in_data);
        }
        else
        {
            m_cache.AddConvertedValue(m_param, in_data);
        }
        // Set after the first piece, so that the remaining output of the same call extends that
        // entry.
        m_append = true;
    }

private:
    PreConvertedPushedParameterData& m_cache;
    std::uint16_t m_param;
    bool m_append;
};

// Whether the execution is still collecting pre-converted values; looks for the first one when
// the execution has neither started collecting nor built its context.
bool CollectsPreConverted(QueryExecutor::Execution& io_execution)
{
    // Not a plain query: without a context and without collecting under way, it creates the cache
    // and moves to the first value to collect.
    ExecutionContextFactory& factory = io_execution.GetContextFactory();
    if (factory.IsCollecting())
    {
        return true;
    }
    // Once the context exists, the collecting phase is over and values go to the data store.
    if (nullptr != factory.GetContext())
    {
        return false;
    }
    const bool existed = (nullptr != factory.GetPreConvertedData());
    factory.EnsurePreConvertedData();
    return factory.MoveToNextPushedParamToCache(existed, io_execution.GetParamValueConverter());
}

} // namespace

// Finds the next parameter that needs data and returns the pointer the application bound for it.
// Callers must go by out_more, since the bound pointer is the application's own value and may be
// null. Values to be pre-converted are requested first, then those pushed to the data store.
void* QueryExecutor::GetNextNeedDataPtr(bool& out_more)
{
    out_more = false;
    if (m_execution.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_execution.IsNull()");
    }
    Execution& execution = *m_execution;
    PushedParamConverter& converter = execution.GetPushedParamConverter();
    ExecutionContextFactory& factory = execution.GetContextFactory();
    // No more pieces come for the value that took the last ones.
    if (converter.IsActive() && converter.HasTakenPiece())
    {
        FinishPushedValue();
    }
    SQLULEN* processed = m_statement.GetIPD()->GetRowsProcessedPtr();
    bool preConverted = CollectsPreConverted(execution);
    // The current value has received data, so the search moves on. In an initial state the same
    // parameter is offered again, which also covers the one CollectsPreConverted has just found.
    if (preConverted && !converter.IsInInitialState())
    {
        preConverted = factory.MoveToNextPushedParamToCache(true, execution.GetParamValueConverter());
    }
    if (preConverted)
    {
        out_more = true;
        if (nullptr != processed)
        {
            *processed = factory.GetCurrentApplicationRow();
        }
        return m_statement.GetCurrentAPD()->GetRecord(factory.GetCurrentParam())->GetDataPtr();
    }
    // Without parameters, or when the application ignores all sets, there is nothing to ask for.
    if ((0 == execution.GetNumParams()) || !factory.HasUnignoredParameterSets())
    {
        return nullptr;
    }
    // A parameter that was announced but has received nothing is returned again; a new one is
    // located only after the current one got data, or when none is active.
    if (!(converter.IsActive() && converter.IsInInitialState()))
    {
        std::optional<PushedParamCoord> coord;
        // The discard answer still asks the application for the value, but tells the converter
        // that it is not wanted.
        const NeedDataLocation where = execution.LocateNextNeedDataParam(coord);
        if (NEED_DATA_NONE == where)
        {
            return nullptr;
        }
        if ((NEED_DATA_FOUND != where) && (NEED_DATA_FOUND_DISCARD != where))
        {
            ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(where));
        }
        ParameterSets& sets = factory.GetParameterSets();
        PushedParamCoord mapped = *coord;
        // The located set number counts from 1 while the mapping takes an index from 0: set 3 is
        // passed as 2. The mapped number is the one later given to the data store with each piece.
        mapped.m_paramSet = static_cast<std::uint32_t>(sets.MapApplicationParameterSetToDSIIParameterSet(coord->m_paramSet - 1));
        converter.OnNewPushedParam(mapped, sets, NEED_DATA_FOUND_DISCARD == where);
    }
    out_more = true;
    // The converter's set number is mapped back to the application's row here. A row that is not
    // positive is written as 0, because a negative one would turn into a huge unsigned count.
    if (nullptr != processed)
    {
        // The application row, as for every other parameter-set count.
        const std::int64_t row = factory.GetParameterSets().MapDSIIParameterSetToApplicationParameterSet(
            converter.GetCoord().m_paramSet);
        *processed = (row > 0) ? static_cast<SQLULEN>(row) : 0;
    }
    return m_statement.GetCurrentAPD()->GetRecord(converter.GetCoord().m_paramNum)->GetDataPtr();
}

// Converts one piece of the current value. The target is picked for each call, so the converter
// does not need to know whether the piece goes to the cache or the data store.
void QueryExecutor::PutData(void* in_data, SQLLEN in_lengthOrIndicator)
{
    if (m_execution.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_execution.IsNull()");
    }
    PushedParamConverter& converter = m_execution->GetPushedParamConverter();
    WithPieceTarget(false, [&](PushedParamConverter::ConversionTarget& io_target) {
        converter.PutData(in_data, in_lengthOrIndicator, io_target);
    });
}

// Flushes what the last piece left unfinished, using the same locks and the same destination as
// the pieces themselves.
void QueryExecutor::FinishPushedValue()
{
    PushedParamConverter& converter = m_execution->GetPushedParamConverter();
    WithPieceTarget(true, [&](PushedParamConverter::ConversionTarget& io_target) { converter.FinishValue(io_target); });
}

template <typename Take>
void QueryExecutor::WithPieceTarget(bool in_finishing, Take&& in_take)
{
    // Both descriptors stay locked until the conversion and the hand-over are done. The APD is
    // locked before the IPD; code that takes both in the opposite order could deadlock with this.
    Support::CriticalSectionLock apdLock(m_statement.GetCurrentAPD()->GetCriticalSection());
    Support::CriticalSectionLock ipdLock(m_statement.GetIPD()->GetCriticalSection());
    PushedParamConverter& converter = m_execution->GetPushedParamConverter();
    ExecutionContextFactory& factory = m_execution->GetContextFactory();
    // The pieces go to the cache while pre-converted values are collected, else to the data store.
    // A value that is finished has taken its pieces, and its place is settled.
    if (in_finishing ? factory.IsCollecting() : CollectsPreConverted(*m_execution))
    {
        // When finishing, the output always extends the existing entry; for a normal piece that
        // depends on whether the value has already taken one.
        CacheTarget target(*factory.GetPreConvertedData(), factory.GetCurrentParam(),
            in_finishing || converter.HasTakenPiece());
        in_take(target);
        return;
    }
    PushTarget target(*m_dsiExecutor, converter.GetPushParamSource(), converter.GetCoord().m_paramSet);
    in_take(target);
}

// Cancels the current execution if there is one. When the execution reports that it can be
// dropped, it is detached here; otherwise it stays in place for the call that is using it.
void QueryExecutor::CancelExecute(bool in_inCancelableCall)
{
    // Declared outside the locked block so that the detached execution is destroyed only after the
    // lock is released.
    Support::AutoPtr<Execution> discarded;
    {
        std::lock_guard<std::mutex> lock(m_executionLock);
        if (m_execution.IsNull())
        {
            return;
        }
        if (m_execution->CancelExecute(in_inCancelableCall))
        {
            // Saved before the execution is moved away, because ResetAndCheckExecuteErrors can no
            // longer ask it. An earlier pending request is kept.
            m_clearCancelPending = m_clearCancelPending || m_execution->UseClearCancel();
            discarded = std::move(m_execution);
        }
    }
}

// Valid only after an execution has stored results; calling it earlier, or after a reset, is an
// assertion. The returned pointer may be null, which CompleteExecution allows for.
DSI::IResult* QueryExecutor::GetCurrentResult()
{
    if (m_results.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_results.IsNull()");
    }
    return m_results->GetCurrentResult();
}

bool QueryExecutor::MoveToNextResult()
{
    if (m_results.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_results.IsNull()");
    }
    return m_results->Next();
}

// Gives the type recorded by CompleteExecution when there is one. Until then it answers from the
// prepared statement: 1 if it has result metadata, else 0.
std::int32_t QueryExecutor::GetFirstResultType()
{
    if (m_firstResultTypeKnown)
    {
        return m_firstResultType;
    }
    return (nullptr != m_dsiExecutor->GetPrepareMetadata()) ? 1 : 0;
}

} // namespace ODBC
} // namespace Orvex
