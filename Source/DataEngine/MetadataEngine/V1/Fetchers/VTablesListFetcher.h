// The tables of datasets, page by page per dataset (datasets side by side). A view stays only when
// its legacy-SQL flag fits the dialect; with a table-name filter only the table of that id stays.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTablesListTask.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VTablesListFetcher final : public VListFetcher<VTablesListTraits>
{
public:
    // The dialect as the settings hold it: 1 standard SQL, 0 legacy SQL. A filter that is not empty
    // keeps only the table whose id equals it byte for byte (UTF-8).
    VTablesListFetcher(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                       std::uint32_t in_pageSize, std::int32_t in_sqlDialect,
                       const Support::orvex_wstring& in_tableNameFilter);
    // Stops the fetcher.
    ~VTablesListFetcher() override;

    // Posts the dataset's page of the token (empty: the first page); its later pages follow by
    // themselves. A key with an empty id posts nothing.
    void PostTask(const CorvantaApi::DatasetReference& in_dataset, const std::string& in_pageToken);
    using VThreadpoolFetcher::PostTask;

    // The dataset's next page that keeps a table, in page order; false when none is left. A page's
    // error is raised here.
    bool GetTablesForProjectDatasetPair(const CorvantaApi::DatasetReference& in_dataset,
                                        std::vector<CorvantaApi::Table>& out_tables);

    void FilterTablesIntoList(const CorvantaApi::TablesList& in_page, std::vector<CorvantaApi::Table>& io_tables) const;

private:
    const std::int32_t m_sqlDialect;
    const std::string m_tableNameFilter;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
