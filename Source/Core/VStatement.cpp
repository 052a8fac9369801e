/*
 * Ties one statement to its connection's shared state and passes that state on to each data engine
 * it makes, along with a cancel control of its own.
 */
#include "VStatement.h"

#include "DSI/IConnection.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Source/DataEngine/VDataEngine.h"
#include "Source/Utils/ICodec.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Support/ILogger.h"

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {

// The settings and context are held by reference and the log as a plain pointer, so their owners
// must outlive the statement.
VStatement::VStatement(
    IConnection* in_connection,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_context,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    std::shared_ptr<ICodec> in_codec) :
    DSIStatement(in_connection, true),
    m_log(in_connection->GetLog()),
    m_settings(in_settings),
    m_context(in_context),
    m_clientManager(std::move(in_clientManager)),
    m_codec(std::move(in_codec)),
    m_catalogControl(std::make_shared<MetadataEngine::V1::VCatalogControl>())
{
    ENTRANCE_LOG(m_log, "Orvex::Corvanta", "VStatement", "VStatement");
}

VStatement::~VStatement() = default;

AutoPtr<IDataEngine> VStatement::CreateDataEngine()
{
    ENTRANCE_LOG(m_log, "Orvex::Corvanta", "VStatement", "CreateDataEngine");
    return AutoPtr<IDataEngine>(
        new VDataEngine(this, m_settings, m_context, m_clientManager, m_codec, m_catalogControl));
}

// Works through the control handed to every engine of this statement, so no engine has to be
// tracked here.
void VStatement::OnCancel()
{
    m_catalogControl->Cancel();
}

// Acts on the same control object; replacing it would cut off engines already made.
void VStatement::ClearCancel()
{
    m_catalogControl->ClearCancel();
}

ILogger* VStatement::GetLog()
{
    return m_log;
}

} // namespace Vantu
} // namespace Orvex
