// The cells of the SQL-to-SQL converter table: the pairs of SQL to SQL types that
// convert. Each family of SQL-to-SQL converters adds its pairs here, with Add(source, target),
// Add({sources}, {targets}), AddRange({sources}, first, last) or Add(otherFamily.CELLS).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERCELLS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERCELLS_H

#include "Support/TypedDataWrapper/TDWTypePairSet.h"

namespace Orvex { namespace Support {

struct SqlToSqlConverterCells
{
    static constexpr TDWTypePairSet CELLS = [] {
        TDWTypePairSet cells;
        // No family of SQL-to-SQL converters yet: every pair is unsupported.
        return cells;
    }();
};

}} // namespace Orvex::Support

#endif
