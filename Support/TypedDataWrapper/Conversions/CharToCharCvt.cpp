/*
 * Re-encodes character data between the source's and the target's encodings, with narrow and wide
 * text sharing one routine. The converters check the types, pass a null through and hand ReEncode
 * their own stream converter member, so what is left in it is there for the next call. Truncation
 * and similar results are gathered by a listener and returned, while exceptions leave the target
 * empty and travel on.
 */
#include "Support/TypedDataWrapper/Conversions/CharToCharCvt.h"

#include <limits>

#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "Support/TypedDataWrapper/SingleRowConversionListener.h"

namespace Orvex { namespace Support {

namespace SqlToSqlImpl {

AutoPtr<ConversionResult> ReEncode(SqlData& in_source, SqlData& io_target, AutoPtr<IWStreamConverter>& io_converter)
{
    const EncodingType sourceEncoding = in_source.GetMetadata()->GetEncoding();
    const EncodingType targetEncoding = io_target.GetMetadata()->GetEncoding();
    const std::uint32_t length = in_source.GetLength();
    // Worst case in bytes: 10 bytes of 2-byte units are 5 units, and with at most 4 one-byte units
    // per code point that makes 20. The product is 64-bit so that it cannot wrap before the cap
    // below, which exists because the helper takes 32-bit signed lengths.
    const std::uint64_t bound = static_cast<std::uint64_t>(length / CodeUnitWidth(sourceEncoding)) *
        static_cast<std::uint64_t>(EncodingInfo::GetMaxCodeUnitsInCodePoint(targetEncoding)) *
        CodeUnitWidth(targetEncoding);
    const std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    io_target.SetLength(static_cast<std::uint32_t>((bound < largest) ? bound : largest));
    SingleRowConversionListener listener;
    std::int32_t written = 0;
    try
    {
        StringTypesConversion::ConvertCharHelper(in_source.GetBuffer(), static_cast<std::int32_t>(length),
            sourceEncoding, io_target.GetBuffer(), static_cast<std::int32_t>(io_target.GetLength()), targetEncoding,
            written, nullptr, false, false, io_converter, listener);
    }
    catch (...)
    {
        // No bytes of a text that could not be read are left for a caller that goes on.
        io_target.SetLength(0);
        io_target.SetConvertedLength(0);
        throw;
    }
    // The worst-case length was only a reservation; both lengths now drop to the bytes written.
    io_target.SetLength(static_cast<std::uint32_t>(written));
    io_target.SetConvertedLength(static_cast<std::uint32_t>(written));
    return listener.TakeResult();
}

}

AutoPtr<ConversionResult> CharToCharCvt<unsigned char*>::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsCharacterType() || in_target.GetMetadata()->IsWideCharacterType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    return SqlToSqlImpl::ReEncode(in_source, in_target, m_converter);
}

AutoPtr<ConversionResult> WCharToWCharCvt<wchar_t*>::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsAnyCharacterType());
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsAnyCharacterType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    return SqlToSqlImpl::ReEncode(in_source, in_target, m_converter);
}

}} // namespace Orvex::Support
