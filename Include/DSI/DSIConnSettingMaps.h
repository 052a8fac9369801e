#pragma once

#include "Support/ConnectionSetting.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <map>

namespace Orvex {
namespace DSI {

// The settings of a connect: the connection string merged with the data-source entry. Keys
// compare without regard to case.
typedef std::map<Support::orvex_wstring, Support::Variant, Support::orvex_wstring::CaseInsensitiveComparator>
    DSIConnSettingRequestMap;

// The settings still missing or unusable, with their labels and accepted values; whoever owns
// the map deletes its settings.
typedef std::map<Support::orvex_wstring, Support::ConnectionSetting*, Support::orvex_wstring::CaseInsensitiveComparator>
    DSIConnSettingResponseMap;

} // namespace DSI
} // namespace Orvex
