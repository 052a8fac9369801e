// The message components of the warehouse driver and of the driver support.
#pragma once

namespace Orvex {
namespace Vantu {

// The warehouse driver's message file "OrvexCorvantaODBCMessages".
constexpr int V_ERROR = 100;
// The driver support's message file "DSMessages".
constexpr int DS_ERROR = 110;

} // namespace Vantu
} // namespace Orvex
