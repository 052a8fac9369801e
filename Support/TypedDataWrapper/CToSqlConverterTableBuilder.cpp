// The filler of the C-to-SQL converter table and the builder of its character-to-character cells.
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/CToSqlConverterCells.h"
#include "Support/TypedDataWrapper/Conversions/QelCToSqlDefaultBuilder.h"

#if __has_include("Support/TypedDataWrapper/ConversionFunctors/CToSqlIdentEncodingFunctor.h") && \
    __has_include("Support/TypedDataWrapper/ConversionFunctors/CToSqlDiffEncodingFunctor.h")
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlDiffEncodingFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlIdentEncodingFunctor.h"
#define ORVEX_CTOSQL_HAS_CHAR_FUNCTORS 1
#else
#define ORVEX_CTOSQL_HAS_CHAR_FUNCTORS 0
#endif

namespace Orvex { namespace Support {

namespace {

#if ORVEX_CTOSQL_HAS_CHAR_FUNCTORS
// A character converter whose maximum size is first derived from the buffer's capacity, so that a
// capacity the rule refuses fails the build of the converter.
template <class F>
AutoPtr<ICToSqlConverter> BuildCharConverter(
    const SqlCTypeMetadata& in_cMetadata,
    const SqlTypeMetadata& in_sqlMetadata,
    IConversionFlagsSource* in_flagsSource)
{
    AutoPtr<QelCToSqlConverter<F>> converter(new QelCToSqlConverter<F>(in_cMetadata, in_sqlMetadata, in_flagsSource));
    if constexpr (Impl::HasUpdateMaxTargetSize<F>::value)
    {
        converter->GetFunctor().UpdateMaxTargetSize(static_cast<std::int32_t>(in_cMetadata.GetCapacity()));
    }
    return AutoPtr<ICToSqlConverter>(converter.Release());
}
#endif

// The builder of each cell: the character-to-character builder or the default builder of the pair.
template <TDWType C, TDWType SQL>
struct CToSqlCellBuilder
{
    static_assert(CToSqlConverterCells::MATRIX.Contains(C, SQL), "a cell of the matrix");

    static constexpr CToSqlBuilderFunc Choose()
    {
        if constexpr (CToSqlConverterCells::IDENT_CHAR_CELLS.Contains(C, SQL))
        {
            static_assert(ORVEX_CTOSQL_HAS_CHAR_FUNCTORS || (C < 0), "the character functors are built");
            return &CToSqlIdentCharCvtBuilder;
        }
        else
        {
            static_assert(HasCToSqlFunctor<C, SQL>(), "the functor of every filled cell is built");
            return &QelCToSqlDefaultBuilder<C, SQL>::Builder;
        }
    }

    static constexpr CToSqlBuilderFunc Builder = Choose();
};

} // namespace

AutoPtr<ICToSqlConverter> CToSqlIdentCharCvtBuilder(
    const SqlCTypeMetadata& in_cMetadata,
    const SqlTypeMetadata& in_sqlMetadata,
    IConversionFlagsSource* in_flagsSource)
{
#if ORVEX_CTOSQL_HAS_CHAR_FUNCTORS
    if (in_cMetadata.GetEncoding() == in_sqlMetadata.GetEncoding())
    {
        switch (CToSqlCodeUnitWidth(in_sqlMetadata.GetEncoding()))
        {
            case 2: return BuildCharConverter<CToSqlIdentEncodingFunctor<2>>(in_cMetadata, in_sqlMetadata, in_flagsSource);
            case 4: return BuildCharConverter<CToSqlIdentEncodingFunctor<4>>(in_cMetadata, in_sqlMetadata, in_flagsSource);
            default: return BuildCharConverter<CToSqlIdentEncodingFunctor<1>>(in_cMetadata, in_sqlMetadata, in_flagsSource);
        }
    }
    return BuildCharConverter<CToSqlDiffEncodingFunctor>(in_cMetadata, in_sqlMetadata, in_flagsSource);
#else
    (void)in_cMetadata;
    (void)in_sqlMetadata;
    (void)in_flagsSource;
    return AutoPtr<ICToSqlConverter>();
#endif
}

void InitializeCToSqlConverterTable(IConversionFlagsSource*, CToSqlConverterTable& io_table)
{
    FillConverterTable<CToSqlConverterCells, CToSqlCellBuilder>(io_table);
}

}} // namespace Orvex::Support
