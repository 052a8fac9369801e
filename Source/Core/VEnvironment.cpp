/*
 * Makes connections and tells each one, from the environment's ODBC version attribute, which ODBC
 * behaviour to follow.
 */
#include "VEnvironment.h"

#include "Source/Core/VConnection.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/IConnection.h"
#include "Support/AttributeData.h"
#include "Support/ILogger.h"

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {

VEnvironment::VEnvironment(IDriver* in_driver) : DSIEnvironment(in_driver)
{
    ENTRANCE_LOG(GetLog(), "Orvex::Corvanta", "VEnvironment", "VEnvironment");
}

VEnvironment::~VEnvironment() = default;

AutoPtr<IConnection> VEnvironment::CreateConnection()
{
    ENTRANCE_LOG(GetLog(), "Orvex::Corvanta", "VEnvironment", "CreateConnection");
    AttributeData* const version = GetProperty(DSI_ENV_ODBC_VERSION);
    // A missing attribute counts as ODBC 3, as does any value other than 2. The null test has to
    // come first, before the value is read.
    const bool odbc3 = !(version && 2 == version->GetInt32Value());
    return AutoPtr<IConnection>(new VConnection(this, odbc3));
}

} // namespace Vantu
} // namespace Orvex
