#pragma once

#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/orvex_wstring.h"

#include <map>

namespace Orvex {
namespace DSI {

// The restriction map of one catalog call: for each output column that the call restricts, one
// text a source may narrow its walk with. A value may be a null string.
typedef std::map<DSIOutputMetadataColumnTag, Support::orvex_wstring> DSIMetadataRestrictions;

} // namespace DSI
} // namespace Orvex
