// The bulk converters of character data into date-time and interval structures.
#include "DSISqlToCBulkFamilyFill.h"

#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharTextToDateTimeFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharTextToIntervalFunctor.h"

ORVEX_DSI_SQLTOC_BULK_FAMILY(CHAR_TO_DATETIME)
ORVEX_DSI_SQLTOC_BULK_FAMILY(CHAR_TO_INTERVAL)
