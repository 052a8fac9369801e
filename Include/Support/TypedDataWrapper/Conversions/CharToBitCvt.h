// Narrow (char*) or wide (wchar_t*) text into BIT: "0" and "1", or an exact decimal decided as a
// number into BIT is; empty or blank text and the infinity and NaN words are 22003 INVALID, other
// text that is no decimal 22018.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOBITCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOBITCVT_H

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

template <typename T>
class CharToBitCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

extern template class CharToBitCvt<char*>;
extern template class CharToBitCvt<wchar_t*>;

}} // namespace Orvex::Support

#endif
