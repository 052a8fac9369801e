// SQL character and binary values to C BINARY: the raw bytes, cut with 01004.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLVARIABLETOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLVARIABLETOCFUNCTOR_H

#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"

namespace Orvex { namespace Support { namespace Impl {

template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::VARIABLE_TO_BINARY, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata, IConversionFlagsSource*)
        : m_targetLength(GetTargetCapacity(in_cMetadata))
    {
    }

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener)
    {
        io_targetLength = in_sourceLength;
        if (nullptr == in_target)
        {
            return;
        }
        std::int32_t count = in_sourceLength;
        if (m_targetLength < in_sourceLength)
        {
            count = m_targetLength;
            PostStringTruncation(in_listener);
        }
        if (count > 0)
        {
            std::memcpy(in_target, in_source, static_cast<std::size_t>(count));
        }
    }

private:
    std::int32_t m_targetLength;
};

}}} // namespace Orvex::Support::Impl

#endif
