// The wide-string converter the collation workers trim and encode with.
#pragma once

#include "Support/IWStringConverter.h"

namespace Orvex {
namespace DSI {

// One for the process, independent of the platform object's life, so that a worker may outlive
// the platform; thread-safe.
Support::IWStringConverter& DSICollationConverter();

} // namespace DSI
} // namespace Orvex
