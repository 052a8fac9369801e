// FLOAT or DOUBLE into REAL: stored rounded to nearest first, then beyond the finite REAL range
// 22003 (the target keeping the REAL stored). NaN, precision lost and values too small for REAL
// pass without a result.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DOUBLETOSINGLECVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DOUBLETOSINGLECVT_H

#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Orvex { namespace Support {

class DoubleToSingleCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

}} // namespace Orvex::Support

#endif
