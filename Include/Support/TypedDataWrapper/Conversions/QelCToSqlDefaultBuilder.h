// The builders of the C-to-SQL converter table: the default builder of each pair's functor and the
// builder of the twelve character-to-character cells.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELCTOSQLDEFAULTBUILDER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELCTOSQLDEFAULTBUILDER_H

#include <type_traits>

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/Conversions/QelCToSqlConverter.h"

// The functor families.
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlApproxNumFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlBinaryFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlBitGuidFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlCharFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlCharToIntervalFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlDateTimeFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlExactNumFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlIntervalFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlNumberToTextFunctor.h"

namespace Orvex { namespace Support {

namespace Impl {

template <class T, class = void>
struct IsCompleteCToSqlFunctor : std::false_type {};
template <class T>
struct IsCompleteCToSqlFunctor<T, decltype(void(sizeof(T)))> : std::true_type {};

} // namespace Impl

// Whether the functor of a pair is defined.
template <TDWType C, TDWType SQL>
constexpr bool HasCToSqlFunctor()
{
    return Impl::IsCompleteCToSqlFunctor<CToSqlFunctor<C, SQL>>::value;
}

// A converter around the functor of the pair, the functor built in place from the two
// descriptions and the flags source.
template <TDWType C, TDWType SQL>
struct QelCToSqlDefaultBuilder
{
    static AutoPtr<ICToSqlConverter> Builder(
        const SqlCTypeMetadata& in_cMetadata,
        const SqlTypeMetadata& in_sqlMetadata,
        IConversionFlagsSource* in_flagsSource)
    {
        return AutoPtr<ICToSqlConverter>(
            new QelCToSqlConverter<CToSqlFunctor<C, SQL>>(in_cMetadata, in_sqlMetadata, in_flagsSource));
    }
};

// The twelve character-to-character cells: a copy when the two encodings are equal, else a
// transcoding converter.
AutoPtr<ICToSqlConverter> CToSqlIdentCharCvtBuilder(
    const SqlCTypeMetadata& in_cMetadata,
    const SqlTypeMetadata& in_sqlMetadata,
    IConversionFlagsSource* in_flagsSource);

}} // namespace Orvex::Support

#endif
