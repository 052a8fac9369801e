// The executor of schema-only mode: accepts only plain queries and answers each execution with one
// row holding the JSON text of the result schema.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VAbstractQueryExecutor.h"
#include "DSI/DSIResultSetColumns.h"
#include "Support/AutoPtr.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VJobResponse;
}
} // namespace CorvantaApi
namespace QueryEngine {
namespace V1 {

class VSchemaOnlyQueryExecutor : public VAbstractQueryExecutor
{
public:
    VSchemaOnlyQueryExecutor(
        Support::ILogger* in_log,
        const std::string& in_query,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_connectionContext,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
        std::shared_ptr<ICodec> in_codec,
        bool in_isDirectExecute);
    ~VSchemaOnlyQueryExecutor() override;

    void Execute(
        Support::IWarningListener* in_warningListener,
        DSI::IParameterSetIter* in_inputParamSetIter,
        DSI::IParameterSetIter* in_outputParamSetIter,
        DSI::IParameterSetStatusSet* in_paramSetStatusSet) override;

protected:
    void ManageResultsAndAdd() override;
    DSI::IColumns* PrepareColumnMetadata() override;

private:
    bool m_addPrepareResult;
    Support::AutoPtr<DSI::DSIResultSetColumns> m_schemaColumns;
    std::shared_ptr<CorvantaApi::V3::VJobResponse> m_lastAnswer;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
