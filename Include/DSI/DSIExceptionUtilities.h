#pragma once

// The two standard raises offered to data stores.

#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DSI {

class DSIExceptionUtilities
{
public:
    DSIExceptionUtilities() {}

    // DSIException, HYC00, "FuncNotSupported", no parameters: an optional feature the data store
    // does not provide.
    [[noreturn]] static void DSIThrowFunctionNotSupportedException();

    // DSIException, 28000, "DSIReqSettingNotFound" with the setting's key unchanged as its one
    // parameter: a required connection setting is missing.
    [[noreturn]] static void DSIThrowRequiredSettingNotFoundException(const Support::orvex_wstring& in_settingKey);
};

} // namespace DSI
} // namespace Orvex
