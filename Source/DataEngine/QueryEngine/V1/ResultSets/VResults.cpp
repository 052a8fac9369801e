/*
 * Walks the results of a script or of a set that ran as several child jobs. Next moves the child
 * cursor kept in the shared execution context, and ShowCurrentChild makes that child the current
 * job, has the query client read its answer and steps the base class's list by one. Cursor and
 * list have to move in step, which is why a child whose answer fails and one that is skipped each
 * use up a list entry too.
 */
#include "VResults.h"

#include "Source/DataEngine/QueryEngine/V1/ResultSets/VResultSet.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/IQueryClient.h"
#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobResponse.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VResults";
} // namespace

VResults::VResults(ILogger* in_log, VantuExecutionContext& in_context, std::shared_ptr<V2::IQueryClient> in_client,
                   std::function<std::uint32_t()> in_timeoutSeconds) :
    m_log(in_log), m_context(in_context), m_queryClient(std::move(in_client)), m_timeoutSeconds(std::move(in_timeoutSeconds))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VResults");
}

VResults::~VResults()
{
    m_queryClient.reset();
    Clear();
}

bool VResults::ShowCurrentChild()
{
    // FinalizeExecute works on m_currentJob alone, so the switch has to come before the call. The
    // child stays current afterwards, and Next reads its flags through the same pointer.
    m_context.m_currentJob = m_context.m_currentChildJob;
    try
    {
        m_queryClient->FinalizeExecute(m_context, std::shared_ptr<CorvantaApi::V3::VJobResponse>());
    }
    catch (...)
    {
        // The list steps past the child that failed as the children do, so that the next move
        // shows the child after it with that child's own result.
        try
        {
            DSIResults::Next();
        }
        catch (...)
        {
        }
        throw;
    }
    return DSIResults::Next();
}

bool VResults::Next()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Next");
    Job& own = m_context.m_job;
    if ((!own.m_isScriptJob && !own.m_hasSetResults) || !m_queryClient)
    {
        return false;
    }
    std::vector<Job>& children = own.m_childJobs;
    Job* const end = children.data() + children.size();
    // A null cursor means there is no child to move on from. A cursor already at the end stays
    // there, so repeated calls return false without stepping it further.
    if (!m_context.m_currentChildJob || m_context.m_currentChildJob >= end)
    {
        return false;
    }
    ++m_context.m_currentChildJob;
    if (m_context.m_currentChildJob >= end)
    {
        return false;
    }
    // Reading the next child's answer is bounded as an execution is.
    const CorvantaApi::V3::VTransferDeadline::Scope limit(CorvantaApi::V3::VTransferDeadline::QUERY,
                                                          m_timeoutSeconds ? m_timeoutSeconds() : 0);
    bool advanced = ShowCurrentChild();
    // Whether a child only evaluated an expression is known after its answer was read, so the test
    // follows ShowCurrentChild. With children SELECT, SET, SELECT and the cursor on the first, one
    // call reads both others, steps the list twice and stops at index 2.
    while (m_context.m_currentJob->m_isExpressionEvaluation)
    {
        ++m_context.m_currentChildJob;
        if (m_context.m_currentChildJob >= end)
        {
            return false;
        }
        advanced = ShowCurrentChild();
    }
    if (!advanced)
    {
        return false;
    }
    // A row-count child got its count in FinalizeExecute and has no rows to fetch, so no result
    // set is initialized for it.
    if (m_context.m_currentJob->m_hasRowCountResult)
    {
        return true;
    }
    VResultSet* resultSet = dynamic_cast<VResultSet*>(GetCurrentResult());
    if (!resultSet)
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VAPIErr"),
                                   std::vector<orvex_wstring>{ orvex_wstring("The next result of the script is not a result set.") }));
    }
    resultSet->Initialize();
    return true;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
