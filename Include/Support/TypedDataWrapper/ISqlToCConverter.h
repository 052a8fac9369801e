// Converts a SQL value into an application buffer for one pair of types;
// the converter factory makes it.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCCONVERTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCCONVERTER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

namespace Orvex { namespace Support {

class SqlData;
class SqlCData;

class ISqlToCConverter
{
public:
    virtual ~ISqlToCConverter() {}

    // Null on success, else the outcome, which the caller owns and posts.
    virtual AutoPtr<ConversionResult> Convert(SqlData& io_source, SqlCData& io_target) = 0;
};

}} // namespace Orvex::Support

#endif
