// Character data to a character SQL type of the same encoding: the bytes are copied unchanged; a
// value of more characters than the column size is 22001 and nothing is copied. The code-unit
// width (1, 2 or 4) only names the instance.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLIDENTENCODINGFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLIDENTENCODINGFUNCTOR_H

#include <cstdint>
#include <cstring>
#include <limits>

#include "Support/NumberCast.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"

namespace Orvex { namespace Support {

namespace Impl {

// The target's octet capacity: its column size times the maximum bytes per code point of the
// encoding; 0 = no limit.
inline std::uint64_t CToSqlTargetOctetCapacity(const SqlTypeMetadata& in_sqlMetadata, EncodingType in_encoding)
{
    const std::int64_t columnSize = in_sqlMetadata.GetColumnSize();
    return (columnSize > 0)
        ? static_cast<std::uint64_t>(columnSize) * static_cast<std::uint64_t>(EncodingInfo::GetMaxBytesInCodePoint(in_encoding))
        : 0;
}

// The bytes an application buffer may hold: the fixed capacity when set, else the octet length.
inline std::int32_t CToSqlSourceCapacity(const SqlCTypeMetadata& in_cMetadata)
{
    const SQLLEN capacity = in_cMetadata.GetCapacity();
    if (capacity <= 0)
    {
        return 0;
    }
    return (static_cast<std::uint64_t>(capacity) > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        ? std::numeric_limits<std::int32_t>::max()
        : static_cast<std::int32_t>(capacity);
}

// The column size of a character target in characters; 0 = no limit.
inline std::uint64_t CToSqlTargetColumnSize(const SqlTypeMetadata& in_sqlMetadata)
{
    const std::int64_t columnSize = in_sqlMetadata.GetColumnSize();
    return (columnSize > 0) ? static_cast<std::uint64_t>(columnSize) : 0;
}

// Whether in_length bytes of in_encoding text hold more characters than in_columnSize (0 = no
// limit). Text of no more code units than the column size is not counted.
inline bool CToSqlExceedsColumn(
    const void* in_text, std::int32_t in_length, EncodingType in_encoding, std::uint64_t in_columnSize)
{
    if ((0 == in_columnSize) || (in_length <= 0))
    {
        return false;
    }
    const std::uint64_t units = static_cast<std::uint64_t>(in_length / EncodingInfo::GetNumBytesInCodeUnit(in_encoding));
    return (units > in_columnSize) &&
        (static_cast<std::uint64_t>(EncodingInfo::CountCodePoints(in_text, in_length, in_encoding)) > in_columnSize);
}

inline std::int32_t CToSqlCapBy(std::int64_t in_size, std::uint64_t in_capacity)
{
    if ((0 != in_capacity) && (static_cast<std::uint64_t>(in_size) > in_capacity))
    {
        in_size = static_cast<std::int64_t>(in_capacity);
    }
    return (in_size > std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                 : static_cast<std::int32_t>(in_size);
}

} // namespace Impl

template <int CodeUnitWidth>
class CToSqlIdentEncodingFunctor
{
    static_assert((1 == CodeUnitWidth) || (2 == CodeUnitWidth) || (4 == CodeUnitWidth), "a code-unit width");

public:
    CToSqlIdentEncodingFunctor(std::uint64_t in_targetOctetCapacity, std::int32_t in_maxTargetSize,
        std::uint64_t in_columnSize, EncodingType in_encoding)
        : m_targetOctetCapacity(in_targetOctetCapacity),
          m_maxTargetSize(in_maxTargetSize),
          m_columnSize(in_columnSize),
          m_encoding(in_encoding)
    {
    }

    CToSqlIdentEncodingFunctor(
        const SqlCTypeMetadata& in_cMetadata,
        const SqlTypeMetadata& in_sqlMetadata,
        IConversionFlagsSource*)
        : m_targetOctetCapacity(Impl::CToSqlTargetOctetCapacity(in_sqlMetadata, in_sqlMetadata.GetEncoding())),
          m_maxTargetSize(Impl::CToSqlCapBy(Impl::CToSqlSourceCapacity(in_cMetadata), m_targetOctetCapacity)),
          m_columnSize(Impl::CToSqlTargetColumnSize(in_sqlMetadata)),
          m_encoding(in_sqlMetadata.GetEncoding())
    {
    }

    // The source length, capped by the octet capacity when it is not 0; a negative length raises
    // the number-cast error.
    std::int32_t UpdateMaxTargetSize(std::int32_t in_sourceLength)
    {
        const std::uint64_t length =
            orvex_number_cast_throw<std::uint64_t>(in_sourceLength, "UpdateMaxTargetSize", __FILE__, __LINE__);
        m_maxTargetSize = Impl::CToSqlCapBy(static_cast<std::int64_t>(length), m_targetOctetCapacity);
        return m_maxTargetSize;
    }

    void operator()(
        const void* in_source,
        std::int32_t in_sourceLength,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        io_targetLength = m_maxTargetSize;
        if (nullptr != io_target)
        {
            if ((m_maxTargetSize < in_sourceLength) ||
                Impl::CToSqlExceedsColumn(in_source, in_sourceLength, m_encoding, m_columnSize))
            {
                in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
                return;
            }
            if (in_sourceLength > 0)
            {
                std::memcpy(io_target, in_source, static_cast<std::size_t>(in_sourceLength));
            }
        }
        io_targetLength = in_sourceLength;
    }

    std::uint64_t GetTargetOctetCapacity() const { return m_targetOctetCapacity; }
    std::int32_t GetMaxTargetSize() const { return m_maxTargetSize; }

private:
    std::uint64_t m_targetOctetCapacity;
    std::int32_t m_maxTargetSize;
    std::uint64_t m_columnSize;
    EncodingType m_encoding;
};

}} // namespace Orvex::Support

#endif
