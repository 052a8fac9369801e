// The warehouse driver's environment: it makes the connections.
#pragma once

#include "DSI/DSIEnvironment.h"

namespace Orvex {
namespace Vantu {

class VEnvironment : public DSI::DSIEnvironment
{
public:
    explicit VEnvironment(DSI::IDriver* in_driver);
    ~VEnvironment() override;

    // A new VConnection whose ODBC-3 flag is off only when the application declared ODBC 2.
    Support::AutoPtr<DSI::IConnection> CreateConnection() override;
    using DSI::DSIEnvironment::CreateConnection;
};

} // namespace Vantu
} // namespace Orvex
