/*
 * Builds, copies and assigns the record of a job, where every field is duplicated except the
 * column list, which moves. The source is const yet still changes, because its list is mutable, so
 * a record that was copied from needs a new list before its columns are used again.
 */
#include "Job.h"

namespace Orvex {
namespace Vantu {

Job::Job() :
    m_columns(new DSI::DSIResultSetColumns(true)),
    m_useStorageRead(false),
    m_totalRows(-1),
    m_isDdl(false),
    m_isDml(false),
    m_isScript(false),
    m_isExpressionEvaluation(false),
    m_hasRowCountResult(false),
    m_rowCount(-1),
    m_isScriptJob(false),
    m_hasSetResults(false),
    m_statementType(0)
{
}

Job::~Job()
{
}

// A vector of jobs that grows copies its elements through here, as no move constructor exists, so
// each list follows its job into the new storage.
Job::Job(const Job& in_other) :
    m_columns(in_other.m_columns.Detach()),
    m_location(in_other.m_location),
    m_useStorageRead(in_other.m_useStorageRead),
    m_totalRows(in_other.m_totalRows),
    m_isDdl(in_other.m_isDdl),
    m_isDml(in_other.m_isDml),
    m_isScript(in_other.m_isScript),
    m_isExpressionEvaluation(in_other.m_isExpressionEvaluation),
    m_hasRowCountResult(in_other.m_hasRowCountResult),
    m_jobId(in_other.m_jobId),
    m_rowCount(in_other.m_rowCount),
    m_destinationTable(in_other.m_destinationTable),
    m_isScriptJob(in_other.m_isScriptJob),
    m_hasSetResults(in_other.m_hasSetResults),
    m_childJobs(in_other.m_childJobs),
    m_statementType(in_other.m_statementType)
{
}

Job& Job::operator=(const Job& in_other)
{
    if (this == &in_other)
    {
        return *this;
    }
    // Detach empties the source first, so the two records never both hold the list.
    m_columns.Attach(in_other.m_columns.Detach());
    m_location = in_other.m_location;
    m_useStorageRead = in_other.m_useStorageRead;
    m_totalRows = in_other.m_totalRows;
    m_isDdl = in_other.m_isDdl;
    m_isDml = in_other.m_isDml;
    m_isScript = in_other.m_isScript;
    m_isExpressionEvaluation = in_other.m_isExpressionEvaluation;
    m_hasRowCountResult = in_other.m_hasRowCountResult;
    m_jobId = in_other.m_jobId;
    m_rowCount = in_other.m_rowCount;
    m_destinationTable = in_other.m_destinationTable;
    m_isScriptJob = in_other.m_isScriptJob;
    m_hasSetResults = in_other.m_hasSetResults;
    // Copying the children moves their column lists too, leaving the source's children without
    // any.
    m_childJobs = in_other.m_childJobs;
    m_statementType = in_other.m_statementType;
    return *this;
}

} // namespace Vantu
} // namespace Orvex
