/*
 * Supplies the base driver's empty construction and destruction and a factory that returns each
 * new semantics object in an owning pointer.
 */
#include "DriverSupport/Core/DSCommonDriver.h"

#include "DriverSupport/Core/DSODBCSemantics.h"

namespace Orvex {
namespace DriverSupport {

DSCommonDriver::DSCommonDriver() {}

DSCommonDriver::~DSCommonDriver() {}

Support::AutoPtr<DSI::ODBCSemantics> DSCommonDriver::CreateODBCSemantics()
{
    return Support::AutoPtr<DSI::ODBCSemantics>(new DSODBCSemantics());
}

} // namespace DriverSupport
} // namespace Orvex
