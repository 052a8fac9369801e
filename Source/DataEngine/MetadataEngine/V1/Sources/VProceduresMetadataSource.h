// SQLProcedures: one row per routine of every dataset that the datasets level walks, the routines of
// a whole batch of datasets listed side by side. The routines level of the procedure-columns source.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VRoutinesListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VDatasetsMetadataSource.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VProceduresMetadataSource : public VDatasetsMetadataSource
{
public:
    // With the metadata-id flag off, the PROCEDURE_CAT, PROCEDURE_SCHEM and PROCEDURE_NAME
    // restrictions are the one project, dataset and routine listed.
    VProceduresMetadataSource(Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                              const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId,
                              const VantuSettings& in_settings);
    ~VProceduresMetadataSource() override;

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    // The catalog, schema and procedure-name filters; a schema argument that is absent stands for the
    // connection's default dataset when it has one.
    void PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters) override;
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    bool MoveToNextRoutine();
    // The routines of the current dataset, or of the next dataset, posting the routines.list of a
    // whole new batch of datasets at once; the list may be emptied by the routine filter. False when
    // no dataset remains.
    bool FetchNextSetOfRoutines();

protected:
    void StopFetchers() override;
    // The routines fetcher lists argument rows (the procedure-columns form) or routine rows.
    VProceduresMetadataSource(Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                              const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId,
                              const VantuSettings& in_settings, bool in_procedureColumns, const char* in_className);


    const char* const m_className;
    const bool m_procedureColumns;
    std::vector<VRoutineIdentifier> m_routines;
    std::uint32_t m_routineCounter;
    std::unique_ptr<VRoutinesListFetcher> m_routinesFetcher;
    std::vector<VRoutineIdentifier>::size_type m_currentRoutine;
    DSI::DSIMetadataFilter* m_routineFilter;
    Support::orvex_wstring m_routineName;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
