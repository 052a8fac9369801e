// The bulk converters of fixed-size values copied as they are, bits, memory images and GUIDs, and
// of numbers into multi-field intervals.
#include "DSISqlToCBulkFamilyFill.h"

#include "Support/TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCommonToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlFixedToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"

ORVEX_DSI_SQLTOC_BULK_FAMILY(IDENTITY)
ORVEX_DSI_SQLTOC_BULK_FAMILY(NUMBER_TO_MULTI_INTERVAL)
ORVEX_DSI_SQLTOC_BULK_FAMILY(BIT_TO_C)
ORVEX_DSI_SQLTOC_BULK_FAMILY(FIXED_TO_BINARY)
ORVEX_DSI_SQLTOC_BULK_FAMILY(GUID_TO_C)
