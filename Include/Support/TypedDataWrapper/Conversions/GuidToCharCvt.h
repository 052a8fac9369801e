// A GUID as its 36-character text (GuidToCharCvt, narrow char* or wide wchar_t* target) and text
// into a GUID (CharToGuidCvt): the plain form in either case, in braces, or the escape clause
// "{guid '...'}", blanks around ignored. Text that is no GUID is 22003 INVALID.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_GUIDTOCHARCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_GUIDTOCHARCVT_H

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Orvex { namespace Support {

template <typename T>
class GuidToCharCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

// Also from an application buffer (wide text in the driver manager's encoding), where text that is
// no GUID is 22018.
template <typename T>
class CharToGuidCvt final : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
    AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& in_target) override;
};

extern template class GuidToCharCvt<char*>;
extern template class GuidToCharCvt<wchar_t*>;
extern template class CharToGuidCvt<char*>;
extern template class CharToGuidCvt<wchar_t*>;

}} // namespace Orvex::Support

#endif
