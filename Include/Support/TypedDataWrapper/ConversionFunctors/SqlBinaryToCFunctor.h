// SQL binary values to C text: upper-case hexadecimal digits, cut on whole bytes with 01004.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLBINARYTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLBINARYTOCFUNCTOR_H

#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support { namespace Impl {

// Writes in_count bytes as 2 x in_count hexadecimal digits, each as one code unit of the encoding.
void WriteHexDigits(const unsigned char* in_bytes, std::int32_t in_count, unsigned char* out_target,
    EncodingType in_encoding);

// The capacity comes from the C metadata when the functor is built. io_targetLength is purely an
// output here and reports the length of the uncut text, even when the target holds less.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::BINARY_TO_TEXT, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata, IConversionFlagsSource*)
        : m_targetLength(GetTargetCapacity(in_cMetadata)),
          m_targetEncoding((TDW_C_WCHAR == C) ? orvex_wstring::s_driverManagerEncoding : ENC_US_ASCII)
    {
    }

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener)
    {
        // The sizes are computed in 64 bits because doubling a 32-bit length and multiplying by
        // the unit can overflow. 600,000,000 source bytes in two-byte units need 2,400,000,000
        // bytes, which does not fit the length and is reported as SQLTOC_NO_TOTAL.
        const std::int64_t unit = CodeUnitSize(m_targetEncoding);
        const std::int64_t digits = 2 * static_cast<std::int64_t>(in_sourceLength);
        const std::int64_t full = digits * unit;
        io_targetLength = (full > std::numeric_limits<std::int32_t>::max()) ? SQLTOC_NO_TOTAL
                                                                            : static_cast<std::int32_t>(full);
        const std::int64_t capacity = m_targetLength;
        std::int64_t bytes = in_sourceLength;
        if (capacity < full + unit)
        {
            PostStringTruncation(in_listener);
            // Whole source bytes only: an even number of digits and the terminator.
            bytes = (capacity < unit) ? -1 : ((capacity - unit) / unit) / 2;
        }
        // A count of -1 marks a buffer without room even for the terminator. Its few bytes, fewer
        // than one code unit, are cleared instead.
        if ((nullptr == in_target) || (bytes < 0))
        {
            if ((nullptr != in_target) && (capacity > 0))
            {
                std::memset(in_target, 0, static_cast<std::size_t>(capacity));
            }
            return;
        }
        unsigned char* target = static_cast<unsigned char*>(in_target);
        WriteHexDigits(static_cast<const unsigned char*>(in_source), static_cast<std::int32_t>(bytes), target,
            m_targetEncoding);
        // The terminator follows the last digit. With 10 bytes of two-byte units the cut leaves 2
        // source bytes: 8 bytes of digits, then the terminator at offset 8.
        std::memset(target + 2 * bytes * unit, 0, static_cast<std::size_t>(unit));
    }

private:
    std::int32_t m_targetLength;
    EncodingType m_targetEncoding;
};

}}} // namespace Orvex::Support::Impl

#endif
