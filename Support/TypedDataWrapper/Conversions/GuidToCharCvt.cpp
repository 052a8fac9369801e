#include "Support/TypedDataWrapper/Conversions/GuidToCharCvt.h"

#include <type_traits>

#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

namespace {

const std::uint32_t GUID_TEXT_LENGTH = 36;

// The trimmed text, or the 36 or more characters inside an escape clause; false for an empty
// text or a malformed clause.
bool StringToGuid(const char* in_strValue, std::uint32_t in_length, TDWGuid& out_guid)
{
    ORVEX_ASSERT_THROW(in_strValue || (0 == in_length));
    const char* text = in_strValue;
    std::uint32_t length = in_length;
    if (!SqlToSqlImpl::TrimBlanks(text, length))
    {
        return false;
    }
    static const char PREFIX[] = "{guid '";
    const std::uint32_t prefixLength = sizeof(PREFIX) - 1;
    if (('{' == text[0]) && (length >= GUID_TEXT_LENGTH + prefixLength + 2))
    {
        if ((0 != std::memcmp(text, PREFIX, prefixLength)) || ('\'' != text[length - 2]) || ('}' != text[length - 1]))
        {
            return false;
        }
        text += prefixLength;
        length -= prefixLength + 2;
    }
    out_guid.Set(text, length, false);
    return out_guid.IsValid();
}

}

template <typename T>
AutoPtr<ConversionResult> GuidToCharCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->GetTDWType() == TDW_SQL_GUID);
    if constexpr (std::is_same<T, char*>::value)
    {
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsCharacterType());
    }
    else
    {
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsWideCharacterType());
    }
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    char text[GUID_TEXT_LENGTH];
    reinterpret_cast<const TDWGuid*>(in_source.GetBuffer())->ToCharArray(text, false);
    if (!SqlToSqlImpl::WriteText<T>(text, GUID_TEXT_LENGTH, in_target))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    return AutoPtr<ConversionResult>();
}

template <typename T>
AutoPtr<ConversionResult> CharToGuidCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    if constexpr (std::is_same<T, char*>::value)
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
    }
    else
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsWideCharacterType());
    }
    ORVEX_ASSERT_THROW(TDW_SQL_GUID == in_target.GetMetadata()->GetTDWType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    in_target.SetConvertedLength(sizeof(TDWGuid));
    SqlToSqlImpl::SourceText text;
    if (!text.Read<T>(in_source))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    if (!StringToGuid(text.text, text.length, *reinterpret_cast<TDWGuid*>(in_target.GetBuffer())))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    return AutoPtr<ConversionResult>();
}

template <typename T>
AutoPtr<ConversionResult> CharToGuidCvt<T>::Convert(SqlCData& in_source, SqlData& in_target)
{
    if constexpr (std::is_same<T, char*>::value)
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
    }
    else
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsWideCharacterType());
    }
    ORVEX_ASSERT_THROW(TDW_SQL_GUID == in_target.GetMetadata()->GetTDWType());
    in_target.SetNull(in_source.IsNull());
    if (in_source.IsNull())
    {
        return AutoPtr<ConversionResult>();
    }
    in_target.SetConvertedLength(sizeof(TDWGuid));
    const unsigned char* buffer = in_source.GetBufferAtOffset();
    const std::uint32_t length = (in_source.GetSourceLength() > 0) ? static_cast<std::uint32_t>(in_source.GetSourceLength()) : 0;
    AutoArrayPtr<char> narrow;
    const char* text = reinterpret_cast<const char*>(buffer);
    std::uint32_t count = length;
    if constexpr (std::is_same<T, wchar_t*>::value)
    {
        narrow = ToAsciiString(buffer, length, orvex_wstring::s_driverManagerEncoding);
        if (narrow.IsNull())
        {
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        }
        text = narrow.Get();
        count = narrow.GetLength() - 1;
    }
    if (!StringToGuid(text, count, *reinterpret_cast<TDWGuid*>(in_target.GetBuffer())))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    return AutoPtr<ConversionResult>();
}

template class GuidToCharCvt<char*>;
template class GuidToCharCvt<wchar_t*>;
template class CharToGuidCvt<char*>;
template class CharToGuidCvt<wchar_t*>;

}} // namespace Orvex::Support
