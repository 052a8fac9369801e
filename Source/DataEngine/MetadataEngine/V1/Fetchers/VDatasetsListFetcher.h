// The datasets of one or more projects, page by page per project (projects side by side), as
// dataset ids or as dataset references; with a dataset filter only the dataset of that id.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VDatasetsListTask.h"
#include "Support/orvex_wstring.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/DatasetReference.h"

#include <set>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VDatasetsListFetcher final : public VListFetcher<VDatasetsListTraits>
{
public:
    // A page size of 0 sends no "maxResults"; a filter that is not empty keeps only the dataset whose
    // id equals it byte for byte (UTF-8).
    VDatasetsListFetcher(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                         std::uint32_t in_pageSize, const Support::orvex_wstring& in_datasetFilter);
    // Stops the fetcher.
    ~VDatasetsListFetcher() override;

    // Posts the page of the token (empty: the first page); the project's later pages follow by
    // themselves. A stopped fetcher posts nothing; an empty project id raises VInvalidProjectIdException.
    void PostTask(const std::string& in_projectId, const std::string& in_pageToken);
    using VThreadpoolFetcher::PostTask;

    // The project's next page that keeps a dataset, in page order; false when none is left. A page's
    // error is raised here.
    bool GetDatasetsForProject(const std::string& in_projectId, std::vector<std::string>& out_datasets);
    bool GetDatasetsForProject(const std::string& in_projectId, std::set<CorvantaApi::DatasetReference>& out_datasets);

    void FilterDatasetsIntoList(const CorvantaApi::DatasetsList& in_page, std::vector<std::string>& io_datasets) const;
    void FilterDatasetsIntoList(const CorvantaApi::DatasetsList& in_page,
                                std::set<CorvantaApi::DatasetReference>& io_datasets) const;

private:
    template <class Out>
    bool GetNextPage(const std::string& in_projectId, Out& out_datasets);
    // The entry's reference when it has one that passes the filter, else null.
    const CorvantaApi::DatasetReference* Kept(const CorvantaApi::DatasetsList::Dataset& in_dataset) const;

    const std::string m_datasetFilter;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
