/*
 * Lists the datasets of a project page by page and keeps those that pass an optional filter on the
 * dataset id. A caller posts a page for a project with PostTask and collects results with
 * GetDatasetsForProject. Posting, waiting and stopping are left to the base class; this class adds
 * the check of the project id and the filtering.
 */
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VDatasetsListFetcher.h"

#include "Source/VantuAPI/Exceptions/VInvalidProjectIdException.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// The filter is converted to UTF-8 once, so that it can be compared directly with the std::string
// ids of the replies.
VDatasetsListFetcher::VDatasetsListFetcher(Support::ILogger* in_logger,
                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                           std::uint32_t in_pageSize,
                                           const Support::orvex_wstring& in_datasetFilter) :
    VListFetcher<VDatasetsListTraits>(in_logger, std::move(in_clientManager), in_pageSize, Context()),
    m_datasetFilter(in_datasetFilter.GetAsUTF8())
{
}

VDatasetsListFetcher::~VDatasetsListFetcher()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VDatasetsListFetcher", "~VDatasetsListFetcher");
    // Called here and not left to the base destructor, which runs only after m_datasetFilter is
    // gone.
    Stop();
}

void VDatasetsListFetcher::PostTask(const std::string& in_projectId, const std::string& in_pageToken)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VDatasetsListFetcher", "PostTask");
    // An empty project id is an error only while the fetcher runs. After a stop the call goes on
    // to PostPage without throwing.
    if (!IsStopped() && in_projectId.empty())
    {
        throw VantuApiExceptions::CorvantaApi::V3::VInvalidProjectIdException();
    }
    PostPage(in_projectId, in_pageToken);
}

bool VDatasetsListFetcher::GetDatasetsForProject(const std::string& in_projectId,
                                                 std::vector<std::string>& out_datasets)
{
    return GetNextPage(in_projectId, out_datasets);
}

bool VDatasetsListFetcher::GetDatasetsForProject(const std::string& in_projectId,
                                                 std::set<CorvantaApi::DatasetReference>& out_datasets)
{
    return GetNextPage(in_projectId, out_datasets);
}

// One body serves both containers; the type of Out picks the matching FilterDatasetsIntoList
// overload.
template <class Out>
bool VDatasetsListFetcher::GetNextPage(const std::string& in_projectId, Out& out_datasets)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VDatasetsListFetcher", "GetDatasetsForProject");
    return TakeNextNonEmptyPage(in_projectId, out_datasets, [&](Result& io_page, Out& io_datasets) {
        // A page without a list adds nothing. The size logged below counts the whole container,
        // including what the caller had in it before.
        if (const std::shared_ptr<CorvantaApi::DatasetsList> list = io_page->GetDatasetsList())
        {
            FilterDatasetsIntoList(*list, io_datasets);
            TRACE_LOG(m_logger, LOG_NAMESPACE, "VDatasetsListFetcher", "GetDatasetsForProject",
                      "Consumed map of datasets of size %u from project %s.",
                      static_cast<unsigned>(io_datasets.size()), in_projectId.c_str());
        }
    });
}

// The comparison is exact: the filter "sales" keeps "sales" but neither "Sales" nor "sales_eu". An
// empty filter keeps every dataset that has a reference. The result points into the page and must
// not be used after it.
const CorvantaApi::DatasetReference* VDatasetsListFetcher::Kept(const CorvantaApi::DatasetsList::Dataset& in_dataset) const
{
    const CorvantaApi::DatasetReference* reference = in_dataset.m_datasetReference.get();
    if ((nullptr == reference) || (!m_datasetFilter.empty() && (reference->m_datasetId != m_datasetFilter)))
    {
        return nullptr;
    }
    return reference;
}

// Appends in page order and keeps duplicates.
void VDatasetsListFetcher::FilterDatasetsIntoList(const CorvantaApi::DatasetsList& in_page,
                                                  std::vector<std::string>& io_datasets) const
{
    for (const CorvantaApi::DatasetsList::Dataset& dataset : in_page.m_datasets)
    {
        if (const CorvantaApi::DatasetReference* reference = Kept(dataset))
        {
            io_datasets.push_back(reference->m_datasetId);
        }
    }
}

// Stores full references in sorted order; one that is already in the set is not added again.
void VDatasetsListFetcher::FilterDatasetsIntoList(const CorvantaApi::DatasetsList& in_page,
                                                  std::set<CorvantaApi::DatasetReference>& io_datasets) const
{
    for (const CorvantaApi::DatasetsList::Dataset& dataset : in_page.m_datasets)
    {
        if (const CorvantaApi::DatasetReference* reference = Kept(dataset))
        {
            io_datasets.insert(*reference);
        }
    }
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
