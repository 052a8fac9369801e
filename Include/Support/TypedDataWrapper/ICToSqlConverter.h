// Converts an application value into a SQL value for one pair of types;
// the converter factory makes it.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ICTOSQLCONVERTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ICTOSQLCONVERTER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

namespace Orvex { namespace Support {

class SqlCData;
class SqlData;

class ICToSqlConverter
{
public:
    virtual ~ICToSqlConverter() {}

    // Null on success, else the outcome, which the caller owns and posts.
    virtual AutoPtr<ConversionResult> Convert(SqlCData& io_source, SqlData& io_target) = 0;
};

}} // namespace Orvex::Support

#endif
