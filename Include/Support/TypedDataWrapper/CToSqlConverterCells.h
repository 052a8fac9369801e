// The cells of the C-to-SQL converter table: the pairs of application (C) to SQL types that
// convert. Each family of C-to-SQL converters adds its pairs here, with Add(source, target),
// Add({sources}, {targets}), AddRange({sources}, first, last) or Add(otherFamily.CELLS).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CTOSQLCONVERTERCELLS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CTOSQLCONVERTERCELLS_H

#include "Support/TypedDataWrapper/TDWTypePairSet.h"

namespace Orvex { namespace Support {

struct CToSqlConverterCells
{
    static constexpr TDWTypePairSet CELLS = [] {
        TDWTypePairSet cells;
        // No family of C-to-SQL converters yet: every pair is unsupported.
        return cells;
    }();
};

}} // namespace Orvex::Support

#endif
