// Wide text into an integer: narrowed to single-byte text (a character above U+00FF is 22018),
// then read as CharToNumCvt reads narrow text.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_WCHARTONUMCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_WCHARTONUMCVT_H

#include "Support/TypedDataWrapper/Conversions/CharToNumCvt.h"

namespace Orvex { namespace Support {

template <typename T>
class WCharToNumCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsWideCharacterType());
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntegerType());
        return SqlToSqlImpl::TextToInteger<wchar_t*, T>(in_source, in_target);
    }
};

}} // namespace Orvex::Support

#endif
