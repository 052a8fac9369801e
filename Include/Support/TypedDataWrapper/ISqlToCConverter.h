// Converts a SQL value into an application buffer for one pair of types;
// the converter factory makes it.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCCONVERTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCCONVERTER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

#include <cstdint>

namespace Orvex { namespace Support {

class SqlData;
class SqlCData;
class SqlCTypeMetadata;
struct SqlRunCell;

class ISqlToCConverter
{
public:
    virtual ~ISqlToCConverter() {}

    // Null on success, else the outcome, which the caller owns and posts.
    virtual AutoPtr<ConversionResult> Convert(SqlData& io_source, SqlCData& io_target) = 0;

    // Converts the run's cells that are neither NULL nor alone, one after another, as Convert
    // would each into a target of in_target's description, and marks alone those whose conversion
    // posted an outcome (their targets may be written); one that writes the cells' texts converts
    // those with a text (SqlRunCell::m_text) too. False, having done nothing, when the
    // converter takes no runs.
    virtual bool ConvertRun(const SqlCTypeMetadata& in_target, SqlRunCell* io_cells, std::uint32_t in_count)
    {
        return false;
    }
};

}} // namespace Orvex::Support

#endif
