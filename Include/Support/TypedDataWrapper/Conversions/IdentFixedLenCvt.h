// Copies of a value's bytes: a fixed-size value into a target of its own representation
// (IdentFixedLenCvt), variable-length bytes unchanged (IdentVarLenCvt: binary into binary, text
// into text of one encoding), and the binary image of a fixed-size value (FixedToBinaryCvt).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_IDENTFIXEDLENCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_IDENTFIXEDLENCVT_H

#include <cstdint>
#include <type_traits>

#include <sqlext.h>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

class TDWDate;
class TDWExactNumericType;
class TDWTime;
class TDWTimestamp;

template <typename T>
class IdentFixedLenCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        if (SqlToSqlImpl::IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        std::memcpy(in_target.GetBuffer(), in_source.GetBuffer(), sizeof(T));
        in_target.SetConvertedLength(sizeof(T));
        return AutoPtr<ConversionResult>();
    }
};

// A target that cannot hold all the bytes gets those that fit and 01004.
class IdentVarLenCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

namespace SqlToSqlImpl {

// The largest binary image (the exact numeric's).
const std::uint32_t MAX_IMAGE_LENGTH = 68;

// The image of a fixed-size value: its fields in host byte order as they lie in the value, every
// padding byte zero; a time packed into 10 bytes. Returns the image's length.
template <typename T, typename std::enable_if<std::is_arithmetic<T>::value, int>::type = 0>
std::uint32_t BinaryImage(const T& in_value, unsigned char* out_image)
{
    std::memcpy(out_image, &in_value, sizeof(T));
    return sizeof(T);
}
std::uint32_t BinaryImage(const TDWExactNumericType& in_value, unsigned char* out_image);
std::uint32_t BinaryImage(const TDWDate& in_value, unsigned char* out_image);
std::uint32_t BinaryImage(const TDWTime& in_value, unsigned char* out_image);
std::uint32_t BinaryImage(const TDWTimestamp& in_value, unsigned char* out_image);
// The interval values: their 32-bit fields, then the negative flag and zero padding.
std::uint32_t IntervalImage(const void* in_value, std::uint32_t in_size, bool in_isNegative, unsigned char* out_image);
template <typename T>
auto BinaryImage(const T& in_value, unsigned char* out_image) -> decltype(in_value.m_isNegative, std::uint32_t())
{
    return IntervalImage(&in_value, sizeof(T), in_value.m_isNegative, out_image);
}

// Writes bytes into a binary holder: all of them, or those that fit and 01004. The converted
// length is the whole count.
AutoPtr<ConversionResult> WriteBytes(const unsigned char* in_bytes, std::uint32_t in_length, SqlData& io_target);

} // namespace SqlToSqlImpl

template <typename T>
class FixedToBinaryCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        if constexpr (std::is_same<T, TDWTime>::value)
        {
            ORVEX_ASSERT_THROW((SQL_TIME == in_source.GetMetadata()->GetSqlType()) ||
                (SQL_TYPE_TIME == in_source.GetMetadata()->GetSqlType()));
        }
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsBinaryType());
        if (SqlToSqlImpl::IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        unsigned char image[SqlToSqlImpl::MAX_IMAGE_LENGTH];
        const std::uint32_t length =
            SqlToSqlImpl::BinaryImage(*reinterpret_cast<const T*>(in_source.GetBuffer()), image);
        return SqlToSqlImpl::WriteBytes(image, length, in_target);
    }
};

}} // namespace Orvex::Support

#endif
