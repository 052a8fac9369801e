/*
 * Learns a statement's result columns at prepare time by dry-running it inside a wrapping SELECT,
 * and leaves execution itself to the base class. The constructor stores those columns in a
 * placeholder result, so they can be described before the first execution.
 */
#include "VLegacyQueryExecutor.h"

#include "Source/DataEngine/QueryEngine/V1/ResultSets/VPlaceholderResult.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/IQueryClient.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobResponse.h"

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VLegacyQueryExecutor";
} // namespace

VLegacyQueryExecutor::VLegacyQueryExecutor(
    ILogger* in_log,
    const std::string& in_query,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_connectionContext,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    std::shared_ptr<ICodec> in_codec,
    bool in_isDirectExecute) :
    VAbstractQueryExecutor(in_log, in_query, in_settings, in_connectionContext, std::move(in_clientManager), std::move(in_codec))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VLegacyQueryExecutor");
    if (!in_isDirectExecute)
    {
        // During construction this virtual call resolves to this class's own version, even if a
        // further class derives from it.
        IColumns* columns = PrepareColumnMetadata();
        m_results.AddResult(new VPlaceholderResult(columns));
    }
}

VLegacyQueryExecutor::~VLegacyQueryExecutor() = default;

IColumns* VLegacyQueryExecutor::PrepareColumnMetadata()
{
    // The dry run reads its text from the shared context, so the original is kept here and put
    // back on both exits.
    const std::string kept = m_context.m_query;
    // A line comment at the statement's end would take the closing parenthesis with it.
    const bool mayEndInComment = std::string::npos != kept.find("--") || std::string::npos != kept.find('#') ||
                                 std::string::npos != kept.find("//");
    // "SELECT 1 -- x" gets its parenthesis on a new line. The search also matches marks inside
    // literals, as in '#1', where the extra line break changes nothing.
    m_context.m_query = "SELECT * FROM (" + kept + (mayEndInComment ? "\n) LIMIT 0" : ") LIMIT 0");
    try
    {
        GetQueryClient()->ExecuteDryRun(m_context);
    }
    catch (...)
    {
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PrepareColumnMetadata",
                 "Failed to retrieve column metadata, not returning metadata at prepare.");
        m_context.m_query = kept;
        throw;
    }
    m_context.m_query = kept;
    // The pointer is borrowed: the context's current job still holds the columns.
    return m_context.m_currentJob->m_columns.Get();
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
