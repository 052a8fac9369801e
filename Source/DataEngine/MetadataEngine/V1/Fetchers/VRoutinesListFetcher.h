// The routines of datasets, page by page per dataset (datasets side by side), as routine
// identifiers made on the workers: SQLProcedures rows, or with the procedure-columns switch the
// SQLProcedureColumns rows of each routine; with a routine name only the routine of that id.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VRoutinesListTask.h"
#include "Support/orvex_wstring.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VRoutinesListFetcher final : public VListFetcher<VRoutinesListTraits>
{
public:
    // The page size is the settings' rows fetched per block (the request sends at most 1000).
    VRoutinesListFetcher(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                         const VantuSettings& in_settings, const Support::orvex_wstring& in_routineName,
                         bool in_procedureColumns);
    // Stops the fetcher.
    ~VRoutinesListFetcher() override;

    // Posts the dataset's page of the token (empty: the first page); its later pages follow by
    // themselves. A key with an empty id posts nothing.
    void PostTask(const CorvantaApi::DatasetReference& in_dataset, const std::string& in_pageToken);
    using VThreadpoolFetcher::PostTask;

    // The dataset's next page that holds a routine, in page order, in place of the list's content;
    // false when none is left. A page's error is raised here.
    bool GetRoutinesForProjectDatasetPair(const CorvantaApi::DatasetReference& in_dataset,
                                          std::vector<VRoutineIdentifier>& out_routines);
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
