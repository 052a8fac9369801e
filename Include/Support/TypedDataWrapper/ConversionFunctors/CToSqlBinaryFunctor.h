// The functors of raw application bytes (TDW_C_BINARY) into every SQL type. They interpret
// nothing and are never called: the converter copies the bytes itself (QelCToSqlConverter). A
// fixed-length SQL type takes the exact binary image of its value; a character or binary type takes
// the bytes unchanged, up to its byte length.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLBINARYFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLBINARYFUNCTOR_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"

namespace Orvex { namespace Support {

constexpr bool IsCToSqlRawCopyTarget(TDWType in_sqlType)
{
    return (TDW_SQL_CHAR <= in_sqlType) && (in_sqlType <= TDW_SQL_GUID);
}

// The byte count a raw image of a fixed-length SQL value must have: the size of the value, except
// the time value, whose image packs the fraction right after the seconds.
constexpr std::int32_t CToSqlRawImageSize(TDWType in_sqlType)
{
    return (TDW_SQL_TYPE_TIME == in_sqlType) ? 10 : CToSqlFixedTargetSize(in_sqlType);
}

template <TDWType SQL>
class CToSqlFunctor<TDW_C_BINARY, SQL, typename std::enable_if<IsCToSqlRawCopyTarget(SQL)>::type>
{
public:
    // The converter copies the bytes itself instead of calling the functor.
    static constexpr bool RAW_COPY = true;
    static constexpr bool VARIABLE_TARGET = IsCToSqlCharTarget(SQL) || IsCToSqlBinaryTarget(SQL);

    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
    {
        if constexpr (VARIABLE_TARGET)
        {
            // The byte length: the declared length, in code units of the encoding for text.
            const std::uint64_t width = IsCToSqlCharTarget(SQL)
                ? static_cast<std::uint64_t>(CToSqlCodeUnitWidth(in_sqlMetadata.GetEncoding()))
                : 1u;
            m_lengthLimit = in_sqlMetadata.GetLength() * width;
            // The first maximum size, from the buffer's capacity (widened with its sign).
            const std::int32_t capacity = static_cast<std::int32_t>(in_cMetadata.GetCapacity());
            const std::uint64_t wide = static_cast<std::uint64_t>(static_cast<std::int64_t>(capacity));
            m_maxSize = static_cast<std::uint32_t>(
                ((0 == m_lengthLimit) || (wide < m_lengthLimit)) ? wide : m_lengthLimit);
        }
        else
        {
            (void)in_cMetadata;
            (void)in_sqlMetadata;
        }
    }

    // 0: no limit.
    std::uint64_t GetLengthLimit() const { return m_lengthLimit; }
    std::uint32_t GetMaxSize() const { return m_maxSize; }
    void SetMaxSize(std::uint32_t in_maxSize) { m_maxSize = in_maxSize; }

private:
    std::uint64_t m_lengthLimit = 0;
    std::uint32_t m_maxSize = 0;
};

}} // namespace Orvex::Support

#endif
