// The bulk converters of approximate and exact numbers.
#include "DSISqlToCBulkFamilyFill.h"

#include "Support/TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"

ORVEX_DSI_SQLTOC_BULK_FAMILY(APPROX_TO_NUMBER)
ORVEX_DSI_SQLTOC_BULK_FAMILY(APPROX_TO_TEXT)
ORVEX_DSI_SQLTOC_BULK_FAMILY(EXACT_TO_C)
