// The schemas list: one row per dataset of every project the projects level walks. The datasets
// level of the sources that list the contents of datasets.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VDatasetsListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VProjectsMetadataSource.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VDatasetsMetadataSource : public VProjectsMetadataSource
{
public:
    // With the metadata-id flag off, a TABLE_SCHEM restriction is the one dataset listed.
    VDatasetsMetadataSource(Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                            const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId,
                            const VantuSettings& in_settings);
    ~VDatasetsMetadataSource() override;

    // TABLE_SCHEM: the dataset id.
    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    // Takes the TABLE_CAT filter when no exact catalog is set, and the TABLE_SCHEM filter.
    void PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters) override;
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    // The row move, and the parent move of the sources below (out_newPage, when given, is set when a
    // further batch of datasets was fetched); the datasets fetcher is stopped at the end.
    bool MoveToNextDataset(bool* out_newPage = nullptr);
    // The next datasets of the current project, or of the next project that has any, posting the
    // first pages of a whole new page of projects at once; the batch may be emptied by the schema
    // filter. False when no project remains.
    bool FetchNextSetOfDatasets();

protected:
    void StopFetchers() override;
    bool IsOnDataset() const { return m_currentDataset < m_datasets.size(); }
    const std::string& CurrentDatasetId() const { return m_datasets[m_currentDataset]; }
    // Takes the TABLE_SCHEM filter; with in_useDefaultDataset, when the schema argument was absent and
    // the connection has a default dataset, makes that dataset the exact schema instead. An empty
    // argument's filter counts as given.
    void TakeSchemaFilter(DSI::DSIMetadataFilter* in_filter, bool in_useDefaultDataset);

    std::vector<std::string> m_datasets;
    std::unique_ptr<VDatasetsListFetcher> m_datasetsFetcher;
    std::vector<std::string>::size_type m_currentDataset;
    DSI::DSIMetadataFilter* m_schemaFilter;
    Support::orvex_wstring m_schemaName;
    std::uint32_t m_datasetCounter;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
