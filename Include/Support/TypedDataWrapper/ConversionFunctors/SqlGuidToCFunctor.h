// SQL GUID to C text and the ODBC GUID structure; a GUID is delivered whole or refused with 22003.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLGUIDTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLGUIDTOCFUNCTOR_H

#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support { namespace Impl {

// The 36 upper-case characters of the GUID value (first group, two 16-bit groups, eight bytes).
void FormatGuid(const unsigned char* in_guid, char (&out_text)[37]);

// The target kind is settled at compile time. A TDW_C_GUID target takes the 16 source bytes as
// they are, and a text target goes through FormatGuid and then WriteAsciiAsCodeUnits.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::GUID_TO_C, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata, IConversionFlagsSource*)
        : m_targetLength(GetTargetCapacity(in_cMetadata)),
          m_targetEncoding((TDW_C_WCHAR == C) ? orvex_wstring::s_driverManagerEncoding : ENC_US_ASCII)
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        const unsigned char* source = static_cast<const unsigned char*>(in_source);
        unsigned char* target = static_cast<unsigned char*>(in_target);
        if constexpr (TDW_C_GUID == C)
        {
            // The length is set before the null test, so a null target still learns the size.
            io_targetLength = 16;
            if (nullptr != target)
            {
                std::memcpy(target, source, 16);
            }
            return;
        }
        const std::int32_t unit = CodeUnitSize(m_targetEncoding);
        // The 37th unit is the terminator: with two-byte units a buffer needs 74 bytes and one of
        // 73 is refused. The test comes before the null test, so a small capacity is refused for a
        // null target too.
        if (m_targetLength < 37 * unit)
        {
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            io_targetLength = m_targetLength;
            return;
        }
        // The terminator is not counted: 36 for one-byte units, 72 for two-byte units.
        io_targetLength = 36 * unit;
        if (nullptr != target)
        {
            char text[37];
            FormatGuid(source, text);
            WriteAsciiAsCodeUnits(text, 36, target, m_targetLength, m_targetEncoding, true);
        }
    }

private:
    // Counted in bytes, as it is compared with a multiple of the code unit size.
    std::int32_t m_targetLength;
    EncodingType m_targetEncoding;
};

}}} // namespace Orvex::Support::Impl

#endif
