#include "VStandardQueryExecutor.h"

#include "Source/Core/VantuSettings.h"
#include "DSI/DSISimpleRowCountResult.h"
#include "DSI/IParameterManager.h"
#include "DSI/IParameterSource.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VPlaceholderResult.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VResultSet.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/IQueryClient.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Source/Utils/VStatementKindScanner.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobResponse.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VStandardQueryExecutor";

} // namespace

VStandardQueryExecutor::VStandardQueryExecutor(
    ILogger* in_log,
    const std::string& in_query,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_connectionContext,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    std::shared_ptr<ICodec> in_codec,
    bool in_isDirectExecute) :
    VAbstractQueryExecutor(in_log, in_query, in_settings, in_connectionContext, std::move(in_clientManager), std::move(in_codec))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VStandardQueryExecutor");
    Job& job = *m_context.m_currentJob;
    const std::string& text = m_context.m_query;
    // One reading of the text for the three kinds.
    const orvex_wstring wide(text);
    const VStatementKindScanner kinds(wide);
    // The order of the tests settles overlaps: a script wins over DML, and DML over DDL, so a
    // match sets exactly one flag. Text that matches none of them leaves the three flags as they
    // were.
    if (kinds.IsScript())
    {
        job.m_isDdl = false;
        job.m_isDml = false;
        job.m_isScript = true;
    }
    else if (kinds.IsDml())
    {
        job.m_isDdl = false;
        job.m_isDml = true;
        job.m_isScript = false;
    }
    else if (kinds.IsDdl())
    {
        job.m_isDdl = true;
        job.m_isDml = false;
        job.m_isScript = false;
    }
    job.m_hasRowCountResult = job.m_isDdl || job.m_isDml || job.m_isScript;
    m_context.m_isParameterized = IsParameterizedQueryCandidate(text);

    // Direct execution without parameters normally stops here, with no dry run. The one case that
    // goes on is a plain query in large results mode, which still needs its columns and
    // placeholder.
    if (in_isDirectExecute && !m_context.m_isParameterized)
    {
        if (job.m_isScript || job.m_isDdl || job.m_isDml || !IsLargeResultsMode(m_settings))
        {
            return;
        }
    }
    if (job.m_hasRowCountResult)
    {
        GetQueryClient()->ExecuteDryRun(m_context);
        // Nothing has run yet, so the count is zero.
        m_results.AddResult(new DSISimpleRowCountResult(static_cast<std::uint64_t>(0), false));
        return;
    }
    IColumns* columns = PrepareColumnMetadata();
    m_results.AddResult(new VPlaceholderResult(columns));
}

VStandardQueryExecutor::~VStandardQueryExecutor() = default;

IColumns* VStandardQueryExecutor::PrepareColumnMetadata()
{
    // Every call sends a dry run, and the columns must be read after it. The pointer returned is
    // still owned by the job.
    GetQueryClient()->ExecuteDryRun(m_context);
    return m_context.m_currentJob->m_columns.Get();
}

void VStandardQueryExecutor::PopulateParameters(IParameterManager* in_parameterManager)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PopulateParameters");
    if (!in_parameterManager)
    {
        return;
    }
    // Parameter numbers start at 1 and advance even when no source comes back: with three types
    // and no source for number 2, the third type still registers as number 3.
    std::uint16_t number = 1;
    for (const VCVDatatype& type : m_context.m_parameterTypes)
    {
        IParameterSource* source = in_parameterManager->RegisterParameter(number++);
        if (!source)
        {
            continue;
        }
        const std::int16_t sqlType = VUtilities::GetSQLTypeFromCVType(type.ToString(), m_settings.m_odbc3Behavior);
        source->SetSQLType(sqlType);
        AutoPtr<SqlTypeMetadata> metadata = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(sqlType);
        SetParamMetadata(type, *metadata, *source);
    }
}

void VStandardQueryExecutor::SetParamMetadata(
    const VCVDatatype& in_type,
    SqlTypeMetadata& io_metadata,
    IParameterSource& io_source)
{
    // A parameter is described as a column of its type: a client that binds by the description
    // (size and digits) keeps every character, byte and fractional digit that such a column holds.
    VColumnHelper::ApplySizeRule(nullptr, in_type.ToString(), m_settings.m_defaultStringColumnLength, io_metadata);
    // Only character and binary types pass a length on, while precision and scale are set for
    // every type.
    if (io_metadata.IsAnyCharacterType() || io_metadata.IsBinaryType())
    {
        io_source.SetLength(io_metadata.GetLength());
    }
    io_source.SetPrecision(io_metadata.GetPrecision());
    io_source.SetScale(io_metadata.GetScale());
}

void VStandardQueryExecutor::ManageResultsAndAdd()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ManageResultsAndAdd");
    Job& own = m_context.m_job;
    if (own.m_isScriptJob)
    {
        // Becomes true once a result has been added, so only a result set that comes first is
        // built with false.
        bool deferred = false;
        std::size_t shown = 0;
        bool found = false;
        for (std::size_t i = 0; i < own.m_childJobs.size(); ++i)
        {
            Job& child = own.m_childJobs[i];
            // The result set built below receives m_context, so the context must already point at
            // this child.
            m_context.m_currentJob = &child;
            // Remembers the first child that is a real statement. For the children expression,
            // SELECT, DML, shown becomes 1, and the results are the SELECT's rows followed by the
            // DML's row count.
            if (!found && !child.m_isExpressionEvaluation)
            {
                shown = i;
                found = true;
            }
            // The row count is tested first, so an expression child that has one still adds it;
            // without one, an expression child adds no result.
            if (child.m_hasRowCountResult)
            {
                AddRowCountResult(child.m_rowCount);
                deferred = true;
            }
            else if (child.m_isExpressionEvaluation)
            {
            }
            else
            {
                m_results.AddResult(new VResultSet(m_log, m_clientManager, m_settings, m_context, deferred));
                deferred = true;
            }
        }
        // The loop left the context on the last child, so it is moved back to the first real
        // statement. If every child is an expression, shown is still 0 and the first child is
        // used; with no children the context stays unchanged.
        if (!own.m_childJobs.empty())
        {
            m_context.m_currentJob = &own.m_childJobs[shown];
            m_context.m_currentChildJob = m_context.m_currentJob;
        }
        return;
    }
    VAbstractQueryExecutor::ManageResultsAndAdd();
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
