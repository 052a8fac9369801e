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

private:
    Support::ILogger* m_log;
    const VantuSettings& m_settings;
    VantuConnectionContext& m_context;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    std::shared_ptr<ICodec> m_codec;
};

} // namespace Vantu
} // namespace Orvex
