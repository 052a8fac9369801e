// NUMERIC and DECIMAL values among themselves and with text: an exact value fitted to the
// target's scale (digits cut, 01S07) and precision (22003; DECIMAL targets skip the precision
// test); an exact value as narrow or wide text, with the two flags of the builder; text read as
// an exact value and fitted like one.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELEXACTNUMTOQELEXACTNUMCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELEXACTNUMTOQELEXACTNUMCVT_H

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

class TDWExactNumericType;

class QELExactNumToQELExactNumCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;

    // Copies the source value into the target value and fits it to the target description; the
    // short is not used.
    static AutoPtr<ConversionResult> ConvertNumeric(const TDWExactNumericType* in_sourceData, std::int16_t,
        TDWExactNumericType* io_targetData, const SqlTypeMetadata* in_targetMeta);
};

namespace SqlToSqlImpl {

// The two flags of the exact-number text writers, read when the converter is built.
class ExactTextFlags : public ISqlToSqlConverter
{
public:
    void SetConversionFlagsSource(IConversionFlagsSource* in_flagsSource);

protected:
    bool m_keepLeadingZero = false;
    bool m_truncateZero = false;
};

}

// The text of an exact value: "-", the integer digits (none below one, unless the leading zero is
// kept), "." and exactly scale digits; zero with a scale "." and zeros, or "0" when zero is
// truncated. Narrow (QELExactNumToCharCvt) or wide (QELExactNumToWCharCvt) targets.
class QELExactNumToCharCvt final : public SqlToSqlImpl::ExactTextFlags
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

class QELExactNumToWCharCvt final : public SqlToSqlImpl::ExactTextFlags
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

// Narrow (char*) or wide (wchar_t*) text; the infinity and NaN words are 22003, text with more
// than 134 significant digits 22003 INVALID, any other malformed text 22018.
template <typename T>
class CharToExactNumCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

extern template class CharToExactNumCvt<char*>;
extern template class CharToExactNumCvt<wchar_t*>;

}} // namespace Orvex::Support

#endif
