// The warehouse driver's statement: it shares the connection's settings, context and REST client
// manager and makes the statement's data engine.
#pragma once

#include "DSI/DSIStatement.h"

#include <memory>

namespace Orvex {
namespace Vantu {

struct VantuSettings;
struct VantuConnectionContext;
class ICodec;
namespace CorvantaApi {
namespace V3 {
class VClientManager;
}
} // namespace CorvantaApi

namespace MetadataEngine {
namespace V1 {
class VCatalogControl;
}
} // namespace MetadataEngine

class VStatement : public DSI::DSIStatement
{
public:
    VStatement(
        DSI::IConnection* in_connection,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_context,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
        std::shared_ptr<ICodec> in_codec = std::shared_ptr<ICodec>());
    ~VStatement() override;

    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;
    Support::ILogger* GetLog() override;

    // SQLCancel from any thread: the catalog call in progress stops.
    void OnCancel() override;
    void ClearCancel() override;

private:
    Support::ILogger* m_log;
    const VantuSettings& m_settings;
    VantuConnectionContext& m_context;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    std::shared_ptr<ICodec> m_codec;
    // Shared with the data engines and their catalog sources, which may outlive a data engine.
    std::shared_ptr<MetadataEngine::V1::VCatalogControl> m_catalogControl;
};

} // namespace Vantu
} // namespace Orvex
