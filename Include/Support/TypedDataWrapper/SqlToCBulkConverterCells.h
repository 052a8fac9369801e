// The pairs that have a column-at-a-time SQL-to-C converter: every cell of the SQL-to-C converter
// table but six, whose columns the bulk fetch path leaves to the single-value converters.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBULKCONVERTERCELLS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBULKCONVERTERCELLS_H

#include "Support/TypedDataWrapper/SqlToCConverterCells.h"
#include "Support/TypedDataWrapper/TDWTypePairSet.h"

namespace Orvex { namespace Support {

constexpr TDWTypePairSet SqlToCBulkCells()
{
    TDWTypePairSet cells(SqlToCConverterCells::CELLS);
    cells.Remove(TDW_SQL_CHAR, TDW_C_LONG);
    cells.Remove(TDW_SQL_VARCHAR, TDW_C_LONG);
    cells.Remove(TDW_SQL_NUMERIC, TDW_C_LONG);
    cells.Remove(TDW_SQL_DECIMAL, TDW_C_LONG);
    cells.Remove(TDW_SQL_SINTEGER, TDW_C_INTERVAL_MINUTE_TO_SECOND);
    cells.Remove(TDW_SQL_INTERVAL_MINUTE, TDW_C_TINYINT);
    return cells;
}

struct SqlToCBulkConverterCells
{
    static constexpr TDWTypePairSet CELLS = SqlToCBulkCells();
};

}} // namespace Orvex::Support

#endif
