// The special-value texts now live with the typed-data constants.
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
