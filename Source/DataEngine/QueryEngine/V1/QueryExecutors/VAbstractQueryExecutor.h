// The common base of the warehouse query executors: owns the statement's execution context,
// result list and query client, binds parameter values and runs one job per parameter set.
#pragma once

#include "DriverSupport/Core/PushedParamValue.h"
#include "DriverSupport/Core/DSDataAtExecQueryExecutor.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VResults.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Support/AutoPtr.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orvex {
namespace DSI {
class DSIResultSetColumns;
class IStatement;
}
namespace Support {
class ILogger;
}
namespace Vantu {
class ICodec;
struct VantuSettings;
struct VantuConnectionContext;
namespace CorvantaApi {
namespace V3 {
class VClientManager;
}
} // namespace CorvantaApi
namespace QueryEngine {
namespace V2 {
class IQueryClient;
}
namespace V1 {

class VAbstractQueryExecutor : public DriverSupport::DSDataAtExecQueryExecutor
{
public:
    ~VAbstractQueryExecutor() override;

    void CancelExecute() override;
    void ClearCancel() override;
    void PopulateParameters(DSI::IParameterManager* in_parameterManager) override;
    void PushParamData(std::uint32_t in_paramSet, DSI::IParameterSource* in_source) override;
    void FinalizePushedParamData() override;
    void Execute(
        Support::IWarningListener* in_warningListener,
        DSI::IParameterSetIter* in_inputParamSetIter,
        DSI::IParameterSetIter* in_outputParamSetIter,
        DSI::IParameterSetStatusSet* in_paramSetStatusSet) override;
    DSI::IResults* GetResults() override;
    using DSI::IQueryExecutor::GetResults;
    std::uint16_t GetNumParams() override;

    V2::IQueryClient* GetQueryClient();

    bool IsParameterizedQueryCandidate(const std::string& in_text) const;
    bool HasScriptStatements(const std::string& in_text) const;
    bool HasDDLStatements(const std::string& in_text) const;
    bool HasDMLStatements(const std::string& in_text) const;

    // The value of parameter in_number (from 1) as the request carries it. Character bytes that
    // are not UTF-8 are refused (22018, "VParamTextNotUtf8"), as is a type without a text.
    CorvantaParameter GetCorvantaParamFromPushedParam(
        const VCVDatatype& in_type,
        const DriverSupport::PushedParamValue* in_value,
        std::uint16_t in_number);
    void GetBoundParameters(const DriverSupport::PushedParamSet* in_set);

    VantuExecutionContext& GetContext() { return m_context; }

    // The statement whose SQL_ATTR_QUERY_TIMEOUT bounds each execution; none: no limit.
    void SetStatement(DSI::IStatement* in_statement) { m_statement = in_statement; }

protected:
    VAbstractQueryExecutor(
        Support::ILogger* in_log,
        const std::string& in_query,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_connectionContext,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
        std::shared_ptr<ICodec> in_codec);

    virtual void InitializeQueryClient();
    virtual void ManageResultsAndAdd();
    virtual DSI::IColumns* PrepareColumnMetadata() = 0;
    virtual void ResetExecute(DSI::IParameterSetStatusSet* in_statuses);
    // Adds a row-count result; a negative count is an unknown one.
    void AddRowCountResult(std::int64_t in_count);

    // The statement's query time-out in seconds, 0 for none.
    std::uint32_t QueryTimeoutSeconds() const;

    Support::ILogger* m_log;
    VantuExecutionContext m_context;
    const VantuSettings& m_settings;
    VantuConnectionContext& m_connectionContext;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    std::shared_ptr<ICodec> m_codec;
    std::shared_ptr<V2::IQueryClient> m_queryClient;
    VResults m_results;

private:
    // One job per parameter set, after ResetExecute; whether every set that ran failed.
    bool RunJobs(
        Support::IWarningListener* in_warningListener,
        DSI::IParameterSetIter* in_inputParamSetIter,
        DSI::IParameterSetStatusSet* in_paramSetStatusSet);
    // The columns of the current result when they are the job's (a prepared or earlier result),
    // taken out of the job; null otherwise.
    Support::AutoPtr<DSI::DSIResultSetColumns> TakePreparedColumns();
    // After a failed execution the prepared statement describes those columns again.
    void RestorePreparedColumns(Support::AutoPtr<DSI::DSIResultSetColumns>& io_kept);
    // Moves the job a set of an array that returns rows just ran out of the own job, into
    // io_setJobs; the first set's page of rows goes into io_firstPage.
    void KeepSetJob(std::vector<Job>& io_setJobs, std::string& io_firstPage, std::vector<std::size_t>& io_firstMarks);
    // One result per kept set job, in set order, the first one current.
    void AddSetResults(std::vector<Job>& io_setJobs, std::string& io_firstPage, std::vector<std::size_t>& io_firstMarks);

    std::mutex m_clientCreationLock;
    DSI::IStatement* m_statement = nullptr;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
