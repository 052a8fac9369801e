// The cells of the SQL-to-C converter table: the pairs of SQL to application (C) types that
// convert. Each family of SQL-to-C converters adds its pairs here, with Add(source, target),
// Add({sources}, {targets}), AddRange({sources}, first, last) or Add(otherFamily.CELLS).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERCELLS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERCELLS_H

#include "Support/TypedDataWrapper/TDWTypePairSet.h"

namespace Orvex { namespace Support {

struct SqlToCConverterCells
{
    static constexpr TDWTypePairSet CELLS = [] {
        TDWTypePairSet cells;
        // No family of SQL-to-C converters yet: every pair is unsupported.
        return cells;
    }();
};

}} // namespace Orvex::Support

#endif
