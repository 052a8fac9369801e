/*
 * Defines the shared text spellings for the infinities and NaN.
 */
#include "Support/TypeDefinitions.h"

namespace Orvex { namespace Support {

const std::string POS_INF_STR("INFINITY");
const std::string NEG_INF_STR("-INFINITY");
const std::string NAN_STR("NaN");

}} // namespace Orvex::Support
