/*
 * Throws two ready-made DSIExceptions, each with its own diagnostic state and with -1 for both row
 * and column.
 */
#include "DSI/DSIExceptionUtilities.h"

#include "DSI/DSIException.h"
#include "DSI/DSIMessageKeys.h"
#include "Support/OrvexThrow.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

void DSIExceptionUtilities::DSIThrowFunctionNotSupportedException()
{
    ORVEX_THROW(DSIException(DIAG_OPTL_FEAT_NOT_IMPLD, orvex_wstring(DSIMessageKey::FuncNotSupported), -1, -1));
}

void DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(const orvex_wstring& in_settingKey)
{
    // The missing key is the message's single parameter, so the text can name the setting.
    ORVEX_THROW(DSIException(DIAG_INVALID_AUTH_SPEC, orvex_wstring(DSIMessageKey::DSIReqSettingNotFound),
        std::vector<orvex_wstring>{in_settingKey}, -1, -1));
}

} // namespace DSI
} // namespace Orvex
