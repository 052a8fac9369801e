// The bulk converters of integers.
#include "DSISqlToCBulkFamilyFill.h"

#include "Support/TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"

ORVEX_DSI_SQLTOC_BULK_FAMILY(INTEGER_TO_NUMBER)
ORVEX_DSI_SQLTOC_BULK_FAMILY(INTEGER_TO_TEXT_OR_INTERVAL)
