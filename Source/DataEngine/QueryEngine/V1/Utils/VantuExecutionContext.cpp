/*
 * Sets up a statement's state from the connection settings and tells whether its rows go through
 * large-results mode. Some settings are copied and others held by reference, so the settings
 * object must outlive the context.
 */
#include "VantuExecutionContext.h"

#include "Source/Core/VantuSettings.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"

namespace Orvex {
namespace Vantu {

bool IsLargeResultsMode(const VantuSettings& in_settings)
{
    // The switch alone is not enough: without a dataset name the mode stays off.
    return in_settings.m_allowLargeResults && !in_settings.m_largeResultsDatasetId.empty();
}

// The time budget is clamped, not truncated: -5 becomes 0 and 5000000000 becomes 4294967295.
VantuExecutionContext::VantuExecutionContext(std::string in_query, const VantuSettings& in_settings) :
    m_query(std::move(in_query)),
    m_currentJob(nullptr),
    m_settings(in_settings),
    m_defaultDataset(in_settings.m_defaultDataset),
    m_isParameterized(false),
    m_isCancelled(false),
    m_currentChildJob(nullptr),
    m_kmsKeyName(in_settings.m_kmsKeyName),
    m_largeResultsDatasetId(in_settings.m_largeResultsDatasetId),
    m_largeResultsTableExpiration(in_settings.m_largeResultsTempTableExpirationTime),
    m_numParams(0),
    m_isDryRun(false),
    m_queryProperties(in_settings.m_queryProperties),
    // The settings keep the time budget as 64 bits; the context's copy is an unsigned 32-bit count.
    m_timeoutMs(in_settings.m_timeoutMs <= 0
                    ? 0u
                    : (in_settings.m_timeoutMs > 0xFFFFFFFFll ? 0xFFFFFFFFu
                                                              : static_cast<std::uint32_t>(in_settings.m_timeoutMs))),
    m_rowsPerBlock(in_settings.m_rowsFetchedPerBlock),
    m_enableTimestampPicos(in_settings.m_enableTimestampPicos),
    m_useLegacySql(0 == in_settings.m_sqlDialect),
    m_useQueryCache(in_settings.m_useQueryCache),
    m_jobCreationMode(in_settings.m_jobCreationMode),
    m_connectionSettings(in_settings)
{
    // The statement's own job is current until a child takes its place, so m_currentJob is not
    // null after construction.
    m_currentJob = &m_job;
}

VantuExecutionContext::~VantuExecutionContext() = default;

bool VantuExecutionContext::ExecuteAsLargeResults() const
{
    const Job& job = m_currentJob ? *m_currentJob : m_job;
    return !job.m_isScript && !job.m_isDdl && !job.m_isDml && IsLargeResultsMode(m_connectionSettings);
}

} // namespace Vantu
} // namespace Orvex
