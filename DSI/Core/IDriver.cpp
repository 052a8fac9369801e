/*
 * Answers yes/no formatting questions from driver properties and supplies default semantics
 * objects. Each flag query passes its key through PropertyIsOne, and the two factories return new
 * objects owned by the caller's AutoPtr.
 */
#include "DSI/IDriver.h"

#include "DSI/ODBCSemantics.h"
#include "DSI/ServerSemantics.h"
#include "Support/AttributeData.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

IDriver::IDriver() {}

IDriver::~IDriver() {}

bool IDriver::PropertyIsOne(DSIDriverPropertyKey in_key)
{
    // Just the value 1 means yes, so 0 and 2 both give false. The property must exist, because the
    // result is dereferenced unchecked.
    return 1 == GetProperty(in_key)->GetUInt32Value();
}

bool IDriver::ShouldNumericToStringKeepLeadingZero()
{
    return PropertyIsOne(DSI_DRIVER_KEEP_NUMSTRING_LEADING_ZERO);
}

bool IDriver::ShouldNumericToStringTruncateZero()
{
    return PropertyIsOne(DSI_DRIVER_NUMSTRING_TRUNCATE_ZERO);
}

bool IDriver::IsPaddingIntervalLeadingField()
{
    return PropertyIsOne(DSI_DRIVER_PAD_INTERVAL_LEADING_FIELD);
}

bool IDriver::IsKeepTimestampZeroFraction()
{
    return PropertyIsOne(DSI_DRIVER_KEEP_ZERO_TIMESTAMP_FRACTION);
}

bool IDriver::IsKeepTimeZeroFraction()
{
    return PropertyIsOne(DSI_DRIVER_KEEP_ZERO_TIME_FRACTION);
}

AutoPtr<ODBCSemantics> IDriver::CreateODBCSemantics()
{
    return AutoPtr<ODBCSemantics>(new ODBCSemantics());
}

AutoPtr<ServerSemantics> IDriver::CreateServerSemantics()
{
    // The semantics object is built from this driver.
    return AutoPtr<ServerSemantics>(new ServerSemantics(*this));
}

void IDriver::SetChilbertFileFolder(const orvex_wstring& in_folder)
{
    m_chilbertFileFolder = in_folder;
}

} // namespace DSI
} // namespace Orvex
