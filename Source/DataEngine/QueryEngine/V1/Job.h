// The record of one executed job. Copying hands the result columns over to the copy.
#pragma once

#include "DSI/DSIResultSetColumns.h"
#include "Source/DataEngine/MetadataEngine/V1/VTableIdentifier.h"
#include "Support/AutoPtr.h"
#include "Source/Utils/VJobStatementType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {

class Job
{
public:
    // New empty owning column list, empty texts, flags false, row counts -1, statement type UNKNOWN.
    Job();
    ~Job();

    // Takes over in_other's column list; in_other then holds none.
    Job(const Job& in_other);

    // Takes over in_other's column list unless in_other is this record.
    Job& operator=(const Job& in_other);

    mutable Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    std::string m_location;
    bool m_useStorageRead;
    // The result's row count ("totalRows") when its rows go over the storage read path; -1 otherwise.
    std::int64_t m_totalRows;
    bool m_isDdl;
    bool m_isDml;
    bool m_isScript;
    bool m_isExpressionEvaluation;
    bool m_hasRowCountResult;
    std::string m_jobId;
    // The affected-row count as the service gives it (64 bits); -1 when unknown.
    std::int64_t m_rowCount;
    MetadataEngine::V1::VTableIdentifier m_destinationTable;
    bool m_isScriptJob;
    // The child jobs are the jobs of a parameter array's sets that ran, in set order, each a result.
    bool m_hasSetResults;
    std::vector<Job> m_childJobs;
    VJobStatementType m_statementType;
};

} // namespace Vantu
} // namespace Orvex
