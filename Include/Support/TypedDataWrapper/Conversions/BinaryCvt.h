// Binary as hexadecimal text and back: BinaryCvt writes two upper-case digits a byte into narrow
// (char*) or wide (wchar_t*) text; VarLenToBinCvt reads pairs of digits of either case from narrow
// or wide text, an odd last digit unread. A target that cannot grow is cut with 01004.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BINARYCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BINARYCVT_H

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

template <typename T>
class BinaryCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

template <typename T>
class VarLenToBinCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

extern template class BinaryCvt<char*>;
extern template class BinaryCvt<wchar_t*>;
extern template class VarLenToBinCvt<char*>;
extern template class VarLenToBinCvt<wchar_t*>;

}} // namespace Orvex::Support

#endif
