// The functors shared by many sources: identity copies and the refusal of a number into a
// multi-field interval.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCOMMONTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCOMMONTOCFUNCTOR_H

#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"

namespace Orvex { namespace Support { namespace Impl {

// Bytes of the value of an identity pair.
constexpr std::int32_t IdentitySize(TDWType in_c)
{
    // Keyed by the C type alone. A type not listed falls to the default of 8, so an identity pair
    // of another size needs its own case, or the copy takes the wrong number of bytes.
    switch (in_c)
    {
        case TDW_C_BIT:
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
        // Three 16-bit fields: year, month and day.
        case TDW_C_TYPE_DATE: return 6;
        default: return 8;
    }
}

// Source and target must share one layout, since the bytes go over unconverted and nothing is
// posted. The source length is ignored: the size is fixed by C at compile time.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::IDENTITY, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata&, IConversionFlagsSource*) {}

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener&)
    {
        constexpr std::int32_t size = IdentitySize(C);
        // Set ahead of the null test, so a call without a buffer still learns the size. The
        // target's capacity is not checked here; a non-null target must hold size bytes.
        io_targetLength = size;
        if (nullptr != in_target)
        {
            std::memcpy(in_target, in_source, size);
        }
    }
};

template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::NUMBER_TO_MULTI_INTERVAL, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata&, IConversionFlagsSource*) {}

    // Nothing written; the length stays the capacity.
    void operator()(const void*, std::int32_t, void*, std::int32_t&, IConversionListener& in_listener)
    {
        // The source is never read, so the pair of types alone decides: even a 0 is refused.
        PostIntervalOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
    }
};

}}} // namespace Orvex::Support::Impl

#endif
