// SQLProcedureColumns: one row per argument of every routine that the procedures walk lists, in
// argument order; the argument rows are made on the routines fetcher's workers.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Sources/VProceduresMetadataSource.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VProcedureColumnsMetadataSource : public VProceduresMetadataSource
{
public:
    VProcedureColumnsMetadataSource(Support::ILogger* in_log,
                                    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                    const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId,
                                    const VantuSettings& in_settings);
    ~VProcedureColumnsMetadataSource() override;

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    // The next argument, of this routine or of the next routine that has any.
    bool MoveToNextRoutineColumn();

private:
    std::uint32_t m_columnIndex;
    bool m_started;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
