// The polymorphic base of the C-to-SQL functors that carry their conversion in Convert. It holds
// no data and has no virtual destructor: a functor is held by value and never deleted through it.
// The converter calls the functor's own Convert directly (CToSqlCallFunctor).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLFUNCTORHELPER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLFUNCTORHELPER_H

#include <cstdint>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"

namespace Orvex { namespace Support {

template <class Functor, TDWType C, TDWType SQL>
class CToSqlFunctorHelper
{
public:
    virtual void Convert(
        const void* in_source,
        std::int32_t in_sourceLength,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener) = 0;

protected:
    CToSqlFunctorHelper() = default;
    CToSqlFunctorHelper(const CToSqlFunctorHelper&) = default;
    CToSqlFunctorHelper& operator=(const CToSqlFunctorHelper&) = default;
    ~CToSqlFunctorHelper() = default;
};

}} // namespace Orvex::Support

#endif
