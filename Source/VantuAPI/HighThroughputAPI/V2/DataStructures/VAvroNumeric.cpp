#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroNumeric.h"

#include "Support/NumberCast.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Source/Utils/VNumericSqlData.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VHighThroughputApiErrorException.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

VAvroNumeric::VAvroNumeric(CorvantaDatatype in_type) :
    VAvroNumeric(in_type, s_precision, s_scale, s_littleEndianVectorSize)
{
}

VAvroNumeric::VAvroNumeric(CorvantaDatatype in_type,
                           std::uint32_t in_precision,
                           std::uint32_t in_scale,
                           std::uint8_t in_words) :
    VAvroBytes(in_type),
    m_littleEndianVectorSize(in_words),
    m_isNegative(false),
    m_precision(in_precision),
    m_scale(in_scale),
    m_columnPrecision(in_precision),
    m_columnScale(in_scale),
    m_describedScale(in_scale)
{
}

VAvroNumeric::VAvroNumeric(CorvantaDatatype in_type,
                           Bytes in_value,
                           std::uint32_t in_precision,
                           std::uint32_t in_scale,
                           std::uint8_t in_words) :
    VAvroNumeric(in_type, (CV_BIGNUMERIC == in_type) ? 77 : s_precision, (CV_BIGNUMERIC == in_type) ? 38 : s_scale,
                 in_words)
{
    m_data = std::move(in_value);
    m_precision = in_precision;
    m_scale = in_scale;
}

VAvroNumeric::VAvroNumeric(const VAvroNumeric& in_other) :
    VAvroBytes(in_other),
    m_littleEndianVectorSize(in_other.m_littleEndianVectorSize),
    m_isNegative(false),
    m_precision(in_other.m_precision),
    m_scale(in_other.m_scale),
    m_columnPrecision(in_other.m_columnPrecision),
    m_columnScale(in_other.m_columnScale),
    m_describedScale(in_other.m_describedScale)
{
}

VAvroNumeric& VAvroNumeric::operator=(const VAvroNumeric& in_other)
{
    VAvroDataCell::operator=(in_other);
    m_littleEndianVectorSize = in_other.m_littleEndianVectorSize;
    m_isNegative = in_other.m_isNegative;
    m_precision = in_other.m_precision;
    m_scale = in_other.m_scale;
    m_columnPrecision = in_other.m_columnPrecision;
    m_columnScale = in_other.m_columnScale;
    m_describedScale = in_other.m_describedScale;
    return *this;
}

VAvroNumeric::~VAvroNumeric() = default;

void VAvroNumeric::ConvertToTDWExactNumeric(TDWExactNumericType& out_value)
{
    const Bytes& held = GetData();
    const std::size_t width = 8u * m_littleEndianVectorSize;
    // The service writes exactly the width; a shorter value is sign-extended, and a longer one is
    // taken when its extra leading bytes only repeat the sign.
    unsigned char bytes[64];
    const bool negative = !held.empty() && (0 != (held[0] & 0x80));
    const unsigned char fill = negative ? 0xFF : 0x00;
    std::size_t skip = 0;
    while ((held.size() - skip > width) && (fill == held[skip]))
    {
        ++skip;
    }
    const std::size_t length = held.size() - skip;
    if ((length > width) || ((length == width) && (length > 0) && (negative != (0 != (held[skip] & 0x80)))))
    {
        throw VHighThroughputApiErrorException("A decimal value of " + std::to_string(held.size()) +
                                               " bytes does not fit in " + std::to_string(width) + " bytes.");
    }
    std::memset(bytes, fill, width - length);
    if (length > 0)
    {
        std::memcpy(bytes + (width - length), held.data() + skip, length);
    }

    AutoArrayPtr<std::uint64_t> words;
    ConvertBigEndianToLittleEndian(bytes, words);
    m_isNegative = (0 != (words[m_littleEndianVectorSize - 1] >> 63));
    if (m_isNegative)
    {
        DoTwosComplementConversion(words);
    }
    unsigned char magnitude[64];
    for (std::size_t w = 0; w < m_littleEndianVectorSize; ++w)
    {
        for (std::size_t b = 0; b < 8; ++b)
        {
            magnitude[w * 8 + b] = static_cast<unsigned char>(words[static_cast<std::uint32_t>(w)] >> (8 * b));
        }
    }
    out_value = TDWExactNumericType(magnitude, ORVEX_NUMBER_CAST(std::int16_t, width), !m_isNegative,
                                    ORVEX_NUMBER_CAST(std::int16_t, m_scale));
    if (m_scale != m_columnScale)
    {
        out_value.Adjust(static_cast<std::uint16_t>(m_columnPrecision), static_cast<std::int16_t>(m_columnScale), nullptr);
    }
    if (m_describedScale < m_columnScale)
    {
        VNumericSqlData::NarrowScale(out_value, static_cast<std::int32_t>(m_describedScale));
    }
}

void VAvroNumeric::ConvertBigEndianToLittleEndian(const unsigned char* in_bytes, AutoArrayPtr<std::uint64_t>& io_words) const
{
    const std::uint32_t count = m_littleEndianVectorSize;
    if (io_words.IsNull() || (io_words.GetLength() != count))
    {
        io_words = AutoArrayPtr<std::uint64_t>(count);
    }
    for (std::uint32_t k = 0; k < count; ++k)
    {
        std::uint64_t word = 0;
        for (std::uint32_t b = 0; b < 8; ++b)
        {
            word = (word << 8) | in_bytes[k * 8 + b];
        }
        io_words[count - 1 - k] = word;
    }
}

void VAvroNumeric::DoTwosComplementConversion(AutoArrayPtr<std::uint64_t>& io_words)
{
    const std::uint32_t count = io_words.GetLength();
    std::uint32_t i = 0;
    while ((i < count) && (0 == io_words[i]))
    {
        ++i;
    }
    if (i < count)
    {
        io_words[i] = ~io_words[i] + 1;
        for (++i; i < count; ++i)
        {
            io_words[i] = ~io_words[i];
        }
    }
}

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
