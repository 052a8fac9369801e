// The hardware threads this process may run on.
#pragma once

namespace Orvex {
namespace Support {

// The hardware threads this process may run on, which a CPU set or affinity may narrow; at least 1.
unsigned UsableProcessors();

} // namespace Support
} // namespace Orvex
