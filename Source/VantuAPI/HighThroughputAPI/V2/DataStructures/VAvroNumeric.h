// A NUMERIC column's cell: the unscaled value as big-endian two's complement bytes, with the
// decimal precision and scale of the value and the number of 64-bit words of its magnitude.
#pragma once

#include "Support/AutoArrayPtr.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroBytes.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class TDWExactNumericType;
}
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VAvroNumeric : public VAvroBytes
{
public:
    // The column's digits, which every value is fitted to.
    static const std::uint32_t s_precision = 38;
    static const std::uint32_t s_scale = 9;
    static const std::uint8_t s_littleEndianVectorSize = 2;

    explicit VAvroNumeric(CorvantaDatatype in_type);
    VAvroNumeric(CorvantaDatatype in_type,
                 Bytes in_value,
                 std::uint32_t in_precision,
                 std::uint32_t in_scale,
                 std::uint8_t in_words);
    // Precision, scale and word count of the source; not null, not negative.
    VAvroNumeric(const VAvroNumeric& in_other);
    VAvroNumeric& operator=(const VAvroNumeric& in_other);
    ~VAvroNumeric() override;

    // The scale of the unscaled values to come (the schema's).
    void SetScale(std::uint32_t in_scale) { m_scale = in_scale; }
    std::uint32_t GetScale() const { return m_scale; }
    // The scale the column is described with: below the column's own, the values take it where
    // only zeros go.
    void SetDescribedScale(std::uint32_t in_scale) { m_describedScale = in_scale; }
    bool IsNegative() const { return m_isNegative; }

    // The value, fitted to the column's precision and scale, then to the described scale. Bytes shorter than the words are
    // sign-extended; longer ones must only repeat the sign, else VHighThroughputApiErrorException.
    void ConvertToTDWExactNumeric(Support::TDWExactNumericType& out_value);

    // The 8 x words big-endian bytes as little-endian words (the first eight bytes the most
    // significant word); sizes the array to the word count.
    void ConvertBigEndianToLittleEndian(const unsigned char* in_bytes, Support::AutoArrayPtr<std::uint64_t>& io_words) const;
    // Negates the words in place.
    static void DoTwosComplementConversion(Support::AutoArrayPtr<std::uint64_t>& io_words);

protected:
    VAvroNumeric(CorvantaDatatype in_type, std::uint32_t in_precision, std::uint32_t in_scale, std::uint8_t in_words);

    std::uint8_t m_littleEndianVectorSize;
    bool m_isNegative;
    std::uint32_t m_precision;
    std::uint32_t m_scale;
    // The column's digits (those of NUMERIC or BIGNUMERIC).
    std::uint32_t m_columnPrecision;
    std::uint32_t m_columnScale;
    std::uint32_t m_describedScale;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
