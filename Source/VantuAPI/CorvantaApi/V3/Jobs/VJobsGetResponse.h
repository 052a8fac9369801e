// The answer to jobs.get: destination table and affected-row count as one-shot results, statement
// type, per-operation DML statistics and whether a script only evaluated an expression.
#pragma once

#include "DriverSupport/Concurrency/DSFuture.h"
#include "DriverSupport/Concurrency/DSPromise.h"
#include "Source/DataEngine/MetadataEngine/V1/VTableIdentifier.h"
#include "Support/ConditionVariable.h"
#include "Source/Utils/VJobStatementType.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/DmlStats.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/IHasDmlQueryMetadata.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobResponse.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsGetRequest;

class VJobsGetResponse : public VJobResponse, public IHasDmlQueryMetadata
{
public:
    VJobsGetResponse(Support::ILogger* in_log, const VJobsGetRequest& in_request);
    VJobsGetResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint,
                     std::string in_projectId, std::string in_jobId);
    ~VJobsGetResponse() override;

    // Settles the two results from the final answer only: an answer that the transport will retry
    // leaves them for the next attempt.
    void PostProcess() override;

    // Waits for the affected-row result and takes it: the text, or a copy of the error it holds.
    std::string GetNumDmlAffectedRows() const override;
    DmlStats GetDmlStats() const override { return m_dmlStats; }

    DriverSupport::DSFuture<MetadataEngine::V1::VTableIdentifier> GetDestinationTableFuture() const
    {
        return m_destinationTable.GetFuture();
    }

    bool IsExpressionEvaluation() const { return m_isExpression; }
    const VJobStatementType& GetStatementType() const { return m_statementType; }
    const std::string& GetJobId() const { return m_jobId; }
    const std::string& GetProjectId() const { return m_projectId; }

private:
    std::string m_jobId;
    std::string m_projectId;
    bool m_isExpression;
    VJobStatementType m_statementType;
    Support::ConditionVariable m_destinationCondition;
    DriverSupport::DSPromise<MetadataEngine::V1::VTableIdentifier> m_destinationTable;
    Support::ConditionVariable m_affectedRowsCondition;
    DriverSupport::DSPromise<std::string> m_affectedRows;
    DmlStats m_dmlStats;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
