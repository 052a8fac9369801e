// Constants of the type definitions shared across the support library.
#ifndef ORVEX_SUPPORT_TYPEDEFINITIONS_H
#define ORVEX_SUPPORT_TYPEDEFINITIONS_H

#include <string>

namespace Orvex { namespace Support {

// Texts of the special floating-point values; set during static initialisation, never written
// afterwards.
extern const std::string POS_INF_STR;
extern const std::string NEG_INF_STR;
extern const std::string NAN_STR;

}} // namespace Orvex::Support

#endif
