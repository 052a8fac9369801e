// Narrow (CharToApproxNumCvt) or wide (WCharToApproxNumCvt) text into REAL, FLOAT or DOUBLE: the
// infinity and NaN words are values, other text is read as a double (22018 when it is none),
// magnitudes below the smallest normal value become +0.0, and values beyond the target's range
// are 22003 (TOO_SMALL when the text begins with "-").
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOAPPROXNUMCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOAPPROXNUMCVT_H

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

// The text's value stored at out_value (when not null); null or a new result.
template <typename T>
AutoPtr<ConversionResult> StringToApproxNum(const char* in_strValue, std::uint32_t in_length, T* out_value);

extern template AutoPtr<ConversionResult> StringToApproxNum<float>(const char*, std::uint32_t, float*);
extern template AutoPtr<ConversionResult> StringToApproxNum<double>(const char*, std::uint32_t, double*);

template <typename T>
class CharToApproxNumCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

template <typename T>
class WCharToApproxNumCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

extern template class CharToApproxNumCvt<float>;
extern template class CharToApproxNumCvt<double>;
extern template class WCharToApproxNumCvt<float>;
extern template class WCharToApproxNumCvt<double>;

}} // namespace Orvex::Support

#endif
