/*
 * Defines the text constants shared by the value types: spellings of special numbers, pieces of
 * literals and type names. The type names are generated from macro lists.
 */
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

// Built in this order during static initialisation; read-only afterwards.
const std::string POS_INF_STR("INFINITY");
const std::string NEG_INF_STR("-INFINITY");
const std::string NAN_STR("NaN");
const orvex_wstring POS_INF_WSTR("INFINITY");
const orvex_wstring NEG_INF_WSTR("-INFINITY");
const orvex_wstring NAN_WSTR("NaN");

const orvex_wstring EMPTY_WSTR("");
const orvex_wstring SINGLE_QUOTE_WSTR("'");
const orvex_wstring BINARY_LITERAL_PREFIX_WSTR("0x");

// Stringizes the suffix, so a suffix CHAR gives TN_CHAR with the text SQL_CHAR; the code argument
// is ignored.
#define ORVEX_TDW_DEFINE_TN(suffix, code) const orvex_wstring TN_##suffix("SQL_" #suffix);
ORVEX_TDW_SQL_TYPE_NAMES(ORVEX_TDW_DEFINE_TN)
#undef ORVEX_TDW_DEFINE_TN
const orvex_wstring TN_UNKNOWN("UNKNOWN");

#define ORVEX_TDW_DEFINE_LTN(name) const orvex_wstring LTN_##name(#name);
ORVEX_TDW_LOCAL_TYPE_NAMES(ORVEX_TDW_DEFINE_LTN)
#undef ORVEX_TDW_DEFINE_LTN

}} // namespace Orvex::Support
