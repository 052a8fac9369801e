// The cells of the SQL-to-C converter table: the pairs of SQL to application (C) types that
// convert, from the family table of the SQL-to-C functors.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERCELLS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERCELLS_H

#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFamily.h"
#include "Support/TypedDataWrapper/TDWTypePairSet.h"

namespace Orvex { namespace Support {

struct SqlToCConverterCells
{
    static constexpr TDWTypePairSet CELLS = SqlToCFamilyCells(SqlToCFamily::NONE);
};

}} // namespace Orvex::Support

#endif
