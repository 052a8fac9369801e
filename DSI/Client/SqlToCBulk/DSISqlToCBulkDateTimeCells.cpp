// The bulk converters of dates, times, timestamps and intervals.
#include "DSISqlToCBulkFamilyFill.h"

#include "Support/TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlIntervalToTextFunctor.h"

ORVEX_DSI_SQLTOC_BULK_FAMILY(DATETIME_TO_C)
ORVEX_DSI_SQLTOC_BULK_FAMILY(INTERVAL_TO_INTERVAL)
ORVEX_DSI_SQLTOC_BULK_FAMILY(INTERVAL_TO_TEXT_OR_NUMBER)
