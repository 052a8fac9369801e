// The executor of the standard SQL dialect: classifies the statement, dry-runs it at prepare time,
// describes its parameters and shows the child results of scripts one by one.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VAbstractQueryExecutor.h"

namespace Orvex {
namespace Support {
class SqlTypeMetadata;
}
namespace DSI {
class IParameterSource;
}
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VStandardQueryExecutor : public VAbstractQueryExecutor
{
public:
    VStandardQueryExecutor(
        Support::ILogger* in_log,
        const std::string& in_query,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_connectionContext,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
        std::shared_ptr<ICodec> in_codec,
        bool in_isDirectExecute);
    ~VStandardQueryExecutor() override;

    void PopulateParameters(DSI::IParameterManager* in_parameterManager) override;
    // Sets the size, precision and scale of the parameter to those of a column of its type; the
    // description of its SQL type takes them too.
    void SetParamMetadata(
        const VCVDatatype& in_type,
        Support::SqlTypeMetadata& io_metadata,
        DSI::IParameterSource& io_source);

protected:
    void ManageResultsAndAdd() override;
    DSI::IColumns* PrepareColumnMetadata() override;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
