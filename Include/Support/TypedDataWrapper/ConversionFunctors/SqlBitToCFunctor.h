// SQL BIT to C: text, binary, numeric, integer, floating-point and single-field interval buffers.
// A buffer too small for the value is 22003, never a truncation.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLBITTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLBITTOCFUNCTOR_H

#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/orvex_wstring.h"

#include <sqltypes.h>

namespace Orvex { namespace Support { namespace Impl {

// Size of a fixed-size C type that numbers are written into.
constexpr std::int32_t CNumberSize(TDWType in_c)
{
    // The default of 8 covers double and the 64-bit integers, so a new C type of another size
    // needs its own case. StoreCNumber copies this many bytes for integers, and the capacity check
    // in the functor relies on the same figure.
    switch (in_c)
    {
        case TDW_C_BIT:
        case TDW_C_BINARY:
        case TDW_C_STINYINT:
        case TDW_C_UTINYINT:
        case TDW_C_TINYINT: return 1;
        case TDW_C_SSHORT:
        case TDW_C_USHORT:
        case TDW_C_SHORT: return 2;
        case TDW_C_SLONG:
        case TDW_C_ULONG:
        case TDW_C_LONG:
        case TDW_C_FLOAT: return 4;
        // The ODBC numeric structure is packed bytes: precision, scale and sign at one byte each,
        // followed by a 16-byte magnitude.
        case TDW_C_NUMERIC: return 19;
        default: return 8;
    }
}

// Writes a small integer value as the C number type.
template <TDWType C>
void StoreCNumber(void* out_target, std::uint8_t in_value)
{
    switch (C)
    {
        case TDW_C_FLOAT:
        {
            const float value = in_value;
            std::memcpy(out_target, &value, sizeof(value));
            break;
        }
        case TDW_C_DOUBLE:
        {
            const double value = in_value;
            std::memcpy(out_target, &value, sizeof(value));
            break;
        }
        case TDW_C_NUMERIC:
        {
            SQL_NUMERIC_STRUCT numeric;
            // Clearing first zeroes the upper 15 bytes of the magnitude. It is little-endian, so
            // the value goes into val[0], and a sign of 1 means positive.
            std::memset(&numeric, 0, sizeof(numeric));
            numeric.precision = 1;
            numeric.scale = 0;
            numeric.sign = 1;
            numeric.val[0] = in_value;
            std::memcpy(out_target, &numeric, sizeof(numeric));
            break;
        }
        default:
        {
            const std::uint64_t value = in_value;
            // Little-endian: the low bytes of the 64-bit value are the narrower value.
            std::memcpy(out_target, &value, static_cast<std::size_t>(CNumberSize(C)));
            break;
        }
    }
}

// The capacity is fixed from the C metadata at construction, and io_targetLength is written but
// never read. The length is set before the size checks, so it is reported for a refused value too.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::BIT_TO_C, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata, IConversionFlagsSource*)
        : m_targetLength(GetTargetCapacity(in_cMetadata)),
          m_targetEncoding(orvex_wstring::s_driverManagerEncoding),
          m_cLeadingPrecision(in_cMetadata.GetIntervalPrecision())
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        const std::uint8_t bit = *static_cast<const std::uint8_t*>(in_source);
        // A non-zero source byte counts as 1, so a stored 5 becomes the digit 1 or the number 1.
        // The raw byte is kept as well because the binary target copies it unchanged.
        const std::uint8_t value = (0 != bit) ? 1 : 0;
        unsigned char* target = static_cast<unsigned char*>(in_target);
        if constexpr (TDW_C_CHAR == C)
        {
            io_targetLength = 1;
            // The digit and its terminator take two bytes. A shorter buffer is refused outright
            // since cutting the digit would leave no value.
            if (m_targetLength < 2)
            {
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            }
            else if (nullptr != target)
            {
                target[0] = static_cast<unsigned char>('0' + value);
                target[1] = 0;
            }
        }
        else if constexpr (TDW_C_WCHAR == C)
        {
            io_targetLength = CodeUnitSize(m_targetEncoding);
            const char digit = static_cast<char>('0' + value);
            // The writer checks the capacity itself and answers false when the digit does not fit,
            // so the byte count of a code unit need not be worked out here.
            if ((nullptr != target) &&
                !WriteAsciiAsCodeUnits(&digit, 1, target, m_targetLength, m_targetEncoding, true))
            {
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            }
        }
        else if constexpr (SqlToCTypes::IsCInterval(C))
        {
            io_targetLength = INTERVAL_STRUCT_SIZE;
            if (nullptr != target)
            {
                StartInterval(target, C, false);
            }
            // Both 0 and 1 take one digit, so a leading precision of 1 is enough for either value.
            // With 0 there is no room for the field, and the structure keeps what StartInterval
            // put there.
            if (m_cLeadingPrecision < 1)
            {
                PostIntervalOverflow(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
            }
            else if (nullptr != target)
            {
                StoreUInt32(target, CIntervalFieldOffset(C), value);
            }
        }
        else
        {
            constexpr std::int32_t size = CNumberSize(C);
            io_targetLength = size;
            if (m_targetLength < size)
            {
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            }
            else if (nullptr != target)
            {
                if constexpr (TDW_C_BINARY == C)
                {
                    // Binary receives the source byte itself, not the normalised 0 or 1 that the
                    // number types get.
                    target[0] = bit;
                }
                else
                {
                    StoreCNumber<C>(target, value);
                }
            }
        }
    }

private:
    std::int32_t m_targetLength;
    // Used by the wide text branch alone. Narrow text is written as single bytes.
    EncodingType m_targetEncoding;
    std::int32_t m_cLeadingPrecision;
};

}}} // namespace Orvex::Support::Impl

#endif
