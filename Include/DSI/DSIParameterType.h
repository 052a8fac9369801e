#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

// The input/output kind of a statement parameter. Declared here with its width so that the
// semantics hooks can take it; the parameter layer defines the enumerators.
enum DSIParameterType : std::int32_t;

} // namespace DSI
} // namespace Orvex
