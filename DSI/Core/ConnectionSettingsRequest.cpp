#include "DSI/ConnectionSettingsRequest.h"

#include "DSI/DSIException.h"
#include "Support/OrvexThrow.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

const DSIConnSettingRequestMap& ConnectionSettingsRequest::GetOdbcSectionSettings() const
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring("FuncNotSupported")));
}

bool ConnectionSettingsRequest::HasOdbcSettings() const
{
    return false;
}

} // namespace DSI
} // namespace Orvex
