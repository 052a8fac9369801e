// Text re-encoded into a text target of another encoding, narrow source (CharToCharCvt) or wide
// (WCharToWCharCvt): the target is sized to the most the text can become, then set to what was
// written. The stream converter is kept for the next value of the same pair of encodings, so one
// object converts on one thread at a time.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOCHARCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOCHARCVT_H

#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

namespace SqlToSqlImpl {

// The re-encoding of both classes. Bytes that are not valid in the source encoding raise the
// stream converter's "ICUBadInputErr", the target then holding no bytes.
AutoPtr<ConversionResult> ReEncode(SqlData& in_source, SqlData& io_target, AutoPtr<IWStreamConverter>& io_converter);

}

template <typename T>
class CharToCharCvt;

template <>
class CharToCharCvt<unsigned char*> final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;

private:
    AutoPtr<IWStreamConverter> m_converter;
};

template <typename T>
class WCharToWCharCvt;

template <>
class WCharToWCharCvt<wchar_t*> final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;

private:
    AutoPtr<IWStreamConverter> m_converter;
};

}} // namespace Orvex::Support

#endif
