/*
 * Fetches routines per dataset with the filtering and conversion left to the tasks, so the
 * consumer merely takes over finished identifiers. What the tasks need for that travels in the
 * Context given to the base class at construction, and a dataset's first page must be posted
 * before its routines can be read.
 */
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VRoutinesListFetcher.h"

#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/VDataEngine.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// The Context is built once and kept const in the base, which hands it to each new task; the name,
// the switch and the column helper therefore hold for the fetcher's whole life.
VRoutinesListFetcher::VRoutinesListFetcher(Support::ILogger* in_logger,
                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                           const VantuSettings& in_settings,
                                           const Support::orvex_wstring& in_routineName, bool in_procedureColumns) :
    VListFetcher<VRoutinesListTraits>(in_logger, std::move(in_clientManager), in_settings.m_rowsFetchedPerBlock,
        Context{in_routineName.GetAsUTF8(), in_procedureColumns, VDataEngine::s_columnHelperFactory.CreateNewColumnHelper(in_logger, in_settings)})
{
}

VRoutinesListFetcher::~VRoutinesListFetcher()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VRoutinesListFetcher", "~VRoutinesListFetcher");
    Stop();
}

void VRoutinesListFetcher::PostTask(const CorvantaApi::DatasetReference& in_dataset, const std::string& in_pageToken)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VRoutinesListFetcher", "PostTask");
    // An incomplete key is dropped without an error. Nothing is queued for it, so a later read for
    // that dataset returns false.
    if (in_dataset.m_projectId.empty() || in_dataset.m_datasetId.empty())
    {
        return;
    }
    PostPage(in_dataset, in_pageToken);
}

bool VRoutinesListFetcher::GetRoutinesForProjectDatasetPair(const CorvantaApi::DatasetReference& in_dataset,
                                                            std::vector<VRoutineIdentifier>& out_routines)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VRoutinesListFetcher", "GetRoutinesForProjectDatasetPair");
    return TakeNextNonEmptyPage(in_dataset, out_routines, [&](Result& io_page, std::vector<VRoutineIdentifier>& io_routines) {
        // Replacing instead of appending loses nothing: the caller runs this step only while the
        // output is empty. An empty page leaves it empty, and the next page is taken.
        io_routines = std::move(io_page);
        TRACE_LOG(m_logger, LOG_NAMESPACE, "VRoutinesListFetcher", "GetRoutinesForProjectDatasetPair",
                  "Retrieved list of routines of size %u from `%s`", static_cast<unsigned>(io_routines.size()),
                  KeyText(in_dataset).c_str());
    });
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
