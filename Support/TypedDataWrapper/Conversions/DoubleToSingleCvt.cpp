// FLOAT or DOUBLE into REAL, and the cells of the numeric casts among the eleven fixed-width
// numbers, chosen by the rule of the numeric matrix.
#include "Support/TypedDataWrapper/Conversions/DoubleToSingleCvt.h"

#include <limits>
#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/ApproxNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumMaxCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumMinCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumRangeCvt.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"

namespace Orvex { namespace Support {

AutoPtr<ConversionResult> DoubleToSingleCvt::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW((TDW_SQL_DOUBLE == in_source.GetMetadata()->GetTDWType()) ||
        (TDW_SQL_FLOAT == in_source.GetMetadata()->GetTDWType()));
    ORVEX_ASSERT_THROW(TDW_SQL_REAL == in_target.GetMetadata()->GetTDWType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    in_target.SetConvertedLength(sizeof(float));
    const double value = SqlToSqlImpl::ReadValue<double>(in_source);
    SqlToSqlImpl::WriteValue<float>(in_target, static_cast<float>(value));
    const double largest = std::numeric_limits<float>::max();
    if (value > largest)
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_LARGE);
    }
    if (value < -largest)
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_SMALL);
    }
    return AutoPtr<ConversionResult>();
}

namespace {

// The numeric matrix: a target that holds every source value widens (N); a signed source into an
// unsigned target at least as wide tests the lower bound (Min); an unsigned source into a
// narrower type or the signed one of its width the upper (Max); a signed source into a narrower
// type both (Rng); approximate into integer Apx; FLOAT and DOUBLE into REAL D2S.
template <TDWType S, TDWType T>
struct NumericCellBuilder
{
    typedef SqlReprOf<S> Source;
    typedef SqlReprOf<T> Target;

    static constexpr SqlToSqlBuilderFunc Choose()
    {
        using namespace SqlToSqlTypes;
        if constexpr (IsApprox(S) && (TDW_SQL_REAL == T))
        {
            return &SqlToSqlBuilder<DoubleToSingleCvt>;
        }
        else if constexpr (IsApprox(S) && IsInteger(T))
        {
            return &SqlToSqlBuilder<ApproxNumToNumCvt<Source, Target>>;
        }
        else if constexpr (IsApprox(T) || (sizeof(Target) > sizeof(Source) &&
                                              (std::is_signed<Target>::value || std::is_unsigned<Source>::value)))
        {
            return &SqlToSqlBuilder<NumToNumCvt<Source, Target>>;
        }
        else if constexpr (std::is_unsigned<Source>::value)
        {
            return &SqlToSqlBuilder<NumToNumMaxCvt<Source, Target>>;
        }
        else if constexpr (std::is_unsigned<Target>::value && (sizeof(Target) >= sizeof(Source)))
        {
            return &SqlToSqlBuilder<NumToNumMinCvt<Source, Target>>;
        }
        else
        {
            return &SqlToSqlBuilder<NumToNumRangeCvt<Source, Target>>;
        }
    }

    static constexpr SqlToSqlBuilderFunc Builder = Choose();
};

}

namespace Impl {

void FillSqlToSqlNumericCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::NUMERIC>, NumericCellBuilder>(io_table);
}

}

}} // namespace Orvex::Support
