// REAL, FLOAT or DOUBLE into a single-field or SECOND interval (ApproxNumToSingleFieldIntervalCvt:
// the magnitude cut toward zero, 22015 TOO_LARGE beyond the leading precision or for a NaN or an
// infinity; into SECOND the fraction cut to the precision without a result), and any number into
// a multi-field interval (NumToIntervalCvt: always 22015 INVALID, the target untouched).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOINTERVALCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOINTERVALCVT_H

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

template <typename S, TDWType T>
class ApproxNumToSingleFieldIntervalCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

class NumToIntervalCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

}} // namespace Orvex::Support

#endif
