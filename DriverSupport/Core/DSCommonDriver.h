#pragma once

#include "DSI/DSIDriver.h"

namespace Orvex {
namespace DriverSupport {

// The common base of the driver objects of the driver support.
class DSCommonDriver : public DSI::DSIDriver
{
public:
    DSCommonDriver();
    ~DSCommonDriver() override;

    // A new DSODBCSemantics.
    Support::AutoPtr<DSI::ODBCSemantics> CreateODBCSemantics() override;
};

} // namespace DriverSupport
} // namespace Orvex
