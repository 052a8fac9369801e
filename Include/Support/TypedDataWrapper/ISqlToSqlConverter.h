// Converts one SQL value into another SQL value for one pair of types;
// the converter factory makes it.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISQLTOSQLCONVERTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISQLTOSQLCONVERTER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

namespace Orvex { namespace Support {

class SqlData;

class ISqlToSqlConverter
{
public:
    virtual ~ISqlToSqlConverter() {}

    // Null on success, else the outcome, which the caller owns and posts.
    virtual AutoPtr<ConversionResult> Convert(SqlData& io_source, SqlData& io_target) = 0;
};

}} // namespace Orvex::Support

#endif
