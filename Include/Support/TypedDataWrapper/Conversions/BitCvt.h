// BIT into a number (the byte's value), an exact number (scale 0), a binary value (the byte as it
// is) or text ("1" for a non-zero byte, "0" otherwise; one code unit of a wide target's encoding).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BITCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BITCVT_H

#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support {

template <typename T>
class BitCvt final : public ISqlToSqlConverter
{
    static constexpr bool IS_TEXT = std::is_same<T, char*>::value || std::is_same<T, wchar_t*>::value;

public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->GetTDWType() == TDW_SQL_BIT);
        if constexpr (std::is_arithmetic<T>::value)
        {
            ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntegerType() || in_target.GetMetadata()->IsApproximateNumericType());
        }
        else if constexpr (std::is_same<T, TDWExactNumericType>::value)
        {
            ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsExactNumericType());
        }
        else if constexpr (std::is_same<T, unsigned char*>::value)
        {
            ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsBinaryType());
        }
        else
        {
            static_assert(IS_TEXT, "a number, an exact number, bytes or text");
            ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsAnyCharacterType());
        }
        if (SqlToSqlImpl::IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        const unsigned char bit = *in_source.GetBuffer();
        if constexpr (std::is_arithmetic<T>::value)
        {
            in_target.SetConvertedLength(sizeof(T));
            SqlToSqlImpl::WriteValue<T>(in_target, static_cast<T>(bit));
        }
        else if constexpr (std::is_same<T, TDWExactNumericType>::value)
        {
            in_target.SetConvertedLength(sizeof(TDWExactNumericType));
            *reinterpret_cast<TDWExactNumericType*>(in_target.GetBuffer()) = TDWExactNumericType(bit);
        }
        else
        {
            const char digit = (0 != bit) ? '1' : '0';
            const bool written = std::is_same<T, unsigned char*>::value
                ? SqlToSqlImpl::WriteNarrowText(reinterpret_cast<const char*>(&bit), 1, in_target)
                : SqlToSqlImpl::WriteText<typename std::conditional<IS_TEXT, T, char*>::type>(&digit, 1, in_target);
            if (!written)
            {
                return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
            }
        }
        return AutoPtr<ConversionResult>();
    }
};

}} // namespace Orvex::Support

#endif
