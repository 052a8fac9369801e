// The bulk converters of character data into text, numbers, GUIDs and binary buffers, and of binary
// data into text.
#include "DSISqlToCBulkFamilyFill.h"

#include "Support/TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharTextToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlVariableToCFunctor.h"

ORVEX_DSI_SQLTOC_BULK_FAMILY(CHAR_TO_CHAR)
ORVEX_DSI_SQLTOC_BULK_FAMILY(CHAR_TO_NUMBER)
ORVEX_DSI_SQLTOC_BULK_FAMILY(VARIABLE_TO_BINARY)
ORVEX_DSI_SQLTOC_BULK_FAMILY(BINARY_TO_TEXT)
