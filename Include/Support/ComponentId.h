#pragma once

namespace Orvex {
namespace Support {

// Components whose message files hold the keys raised by the core layers. A preformatted message
// has no component (0).
const int ODBC_ERROR = 1;
const int DSI_ERROR = 2;
const int SUPPORT_ERROR = 3;

} // namespace Support
} // namespace Orvex
