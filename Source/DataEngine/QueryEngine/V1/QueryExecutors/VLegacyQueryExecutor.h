// The executor of the legacy SQL dialect: finds the result columns by dry-running the statement
// wrapped as a zero-row query.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VAbstractQueryExecutor.h"

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VLegacyQueryExecutor : public VAbstractQueryExecutor
{
public:
    VLegacyQueryExecutor(
        Support::ILogger* in_log,
        const std::string& in_query,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_connectionContext,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
        std::shared_ptr<ICodec> in_codec,
        bool in_isDirectExecute);
    ~VLegacyQueryExecutor() override;

protected:
    DSI::IColumns* PrepareColumnMetadata() override;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
