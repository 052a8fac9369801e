// The cells of the SQL-to-SQL converter table: the pairs of SQL to SQL types that convert, from
// the family table of the SQL-to-SQL converters (1168 in all).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERCELLS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERCELLS_H

#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/TDWTypePairSet.h"

namespace Orvex { namespace Support {

struct SqlToSqlConverterCells
{
    static constexpr TDWTypePairSet CELLS = SqlToSqlFamilyCells(SqlToSqlFamily::NONE);
};

static_assert(1168 == SqlToSqlConverterCells::CELLS.Count(), "the SQL-to-SQL table has 1168 cells");

}} // namespace Orvex::Support

#endif
