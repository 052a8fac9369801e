// The copies and binary images of values, and the cells of the converters that move a value's
// bytes: same-type copies, binary images, hexadecimal text and GUID text.
#include "Support/TypedDataWrapper/Conversions/IdentFixedLenCvt.h"

#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/BinaryCvt.h"
#include "Support/TypedDataWrapper/Conversions/GuidToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlValueTypes.h"

namespace Orvex { namespace Support {

// Copies the source bytes unchanged and leaves truncation to WriteBytes, which handles a target
// that grants fewer bytes than the source holds. A null source ends the conversion before its
// buffer is read.
AutoPtr<ConversionResult> IdentVarLenCvt::Convert(SqlData& in_source, SqlData& in_target)
{
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    return SqlToSqlImpl::WriteBytes(in_source.GetBuffer(), in_source.GetLength(), in_target);
}

namespace SqlToSqlImpl {

namespace {

// Writes the raw bytes of one field and returns the position just behind it, so calls can be
// nested: the innermost writes first. The step is the size of the field's own type, so changing a
// member's type shifts every field after it in the image. Copying with memcpy puts no alignment
// demand on the output position.
template <typename F>
unsigned char* Put(unsigned char* io_at, const F& in_field)
{
    std::memcpy(io_at, &in_field, sizeof(F));
    return io_at + sizeof(F);
}

}

// Exponent, the fourteen magnitude words and their count, two zero bytes, the sign, the invalid
// flag, two zero bytes.
std::uint32_t BinaryImage(const TDWExactNumericType& in_value, unsigned char* out_image)
{
    static_assert(sizeof(TDWExactNumericType) == MAX_IMAGE_LENGTH, "the image is the value's size");
    // Clearing comes first because the gaps and the tail are skipped below, not written; they
    // would otherwise keep whatever the caller's buffer held.
    std::memset(out_image, 0, MAX_IMAGE_LENGTH);
    unsigned char* at = Put(out_image, in_value.GetExponent());
    const LargeInteger& magnitude = in_value.GetMagnitude();
    // The whole word array is copied, not just the words in use, so the count and the sign behind
    // it stay at fixed offsets.
    std::memcpy(at, magnitude.GetWords(), 4 * LargeInteger::WORD_ARRAY_SIZE);
    at = Put(at + 4 * LargeInteger::WORD_ARRAY_SIZE, magnitude.GetWordCount());
    at = Put(at + 2, in_value.GetSign());
    // The flag is inverted: 1 marks an invalid value, 0 a valid one.
    Put(at, static_cast<unsigned char>(in_value.IsValid() ? 0 : 1));
    return MAX_IMAGE_LENGTH;
}

// The fields are packed in the order year, month, day, and the length returned is the distance the
// writes advanced.
std::uint32_t BinaryImage(const TDWDate& in_value, unsigned char* out_image)
{
    return static_cast<std::uint32_t>(Put(Put(Put(out_image, in_value.Year), in_value.Month), in_value.Day) - out_image);
}

std::uint32_t BinaryImage(const TDWTime& in_value, unsigned char* out_image)
{
    unsigned char* at = Put(Put(Put(out_image, in_value.Hour), in_value.Minute), in_value.Second);
    return static_cast<std::uint32_t>(Put(at, in_value.Fraction) - out_image);
}

// Same packing as the date followed by the time, with the fraction last. No padding is inserted
// between fields, so the length is the sum of the field sizes.
std::uint32_t BinaryImage(const TDWTimestamp& in_value, unsigned char* out_image)
{
    unsigned char* at = Put(Put(Put(out_image, in_value.Year), in_value.Month), in_value.Day);
    at = Put(Put(Put(at, in_value.Hour), in_value.Minute), in_value.Second);
    return static_cast<std::uint32_t>(Put(at, in_value.Fraction) - out_image);
}

// Copies all but the last four bytes of the interval and writes the sign there as a single 0 or 1,
// followed by three zero bytes. With a size of 12, bytes 0 to 7 are the fields, byte 8 is the sign
// and bytes 9 to 11 are zero. The size must be at least 4, since the subtraction is unsigned.
std::uint32_t IntervalImage(const void* in_value, std::uint32_t in_size, bool in_isNegative, unsigned char* out_image)
{
    std::memset(out_image, 0, in_size);
    std::memcpy(out_image, in_value, in_size - 4);
    out_image[in_size - 4] = in_isNegative ? 1 : 0;
    return in_size;
}

// The converted length reports the full size, while the target's length ends up as the bytes
// really stored. With 10 bytes for a target that grants 6, the converted length is 10, six bytes
// are copied, the length becomes 6 and the result is a truncation.
AutoPtr<ConversionResult> WriteBytes(const unsigned char* in_bytes, std::uint32_t in_length, SqlData& io_target)
{
    io_target.SetConvertedLength(in_length);
    io_target.SetLength(in_length);
    // The length is read back because the target may grant less than was asked for; the copy has
    // to stay within this figure.
    const std::uint32_t room = io_target.GetLength();
    const std::uint32_t count = (room < in_length) ? room : in_length;
    if (count > 0)
    {
        std::memcpy(io_target.GetBuffer(), in_bytes, count);
    }
    if (count < in_length)
    {
        io_target.SetLength(count);
        return ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    }
    return AutoPtr<ConversionResult>();
}

} // namespace SqlToSqlImpl

namespace {

// Picks the converter for one source and target pair at compile time. The order of the tests
// matters: a text source with a non-binary target is taken to be text to GUID, and a binary source
// is settled before the general binary target is looked at. A new pair in this family must be
// checked against each earlier branch.
template <TDWType S, TDWType T>
struct BytesCellBuilder
{
    static constexpr SqlToSqlBuilderFunc Choose()
    {
        using namespace SqlToSqlTypes;
        if constexpr (IsText(S) && IsBinary(T))
        {
            return &SqlToSqlBuilder<VarLenToBinCvt<SqlReprOf<S>>>;
        }
        else if constexpr (IsText(S))
        {
            return &SqlToSqlBuilder<CharToGuidCvt<SqlReprOf<S>>>;
        }
        else if constexpr (IsBinary(S) && IsBinary(T))
        {
            return &SqlToSqlBuilder<IdentVarLenCvt>;
        }
        else if constexpr (IsBinary(S))
        {
            return &SqlToSqlBuilder<BinaryCvt<SqlReprOf<T>>>;
        }
        else if constexpr ((TDW_SQL_GUID == S) && IsText(T))
        {
            return &SqlToSqlBuilder<GuidToCharCvt<SqlReprOf<T>>>;
        }
        else if constexpr (IsBinary(T))
        {
            return &SqlToSqlBuilder<FixedToBinaryCvt<SqlReprOf<S>>>;
        }
        else
        {
            // Reached by pairs that no earlier branch took. The copy moves bytes without
            // converting, so a pair with differing representations must stop the build here.
            static_assert(std::is_same<SqlReprOf<S>, SqlReprOf<T>>::value, "a copy of one representation");
            return &SqlToSqlBuilder<IdentFixedLenCvt<SqlReprOf<S>>>;
        }
    }

    static constexpr SqlToSqlBuilderFunc Builder = Choose();
};

}

namespace Impl {

void FillSqlToSqlBytesCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::BYTES>, BytesCellBuilder>(io_table);
}

}

}} // namespace Orvex::Support
