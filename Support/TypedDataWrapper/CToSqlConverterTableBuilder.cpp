// The filler of the C-to-SQL converter table and the builder of its character-to-character cells.
#include "Support/NumberCast.h"
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/CToSqlConverterCells.h"
#include "Support/TypedDataWrapper/Conversions/QelCToSqlDefaultBuilder.h"

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlDiffEncodingFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlIdentEncodingFunctor.h"

namespace Orvex { namespace Support {

namespace {

// A character converter, its functor built from the two descriptions.
template <class F>
AutoPtr<ICToSqlConverter> BuildCharConverter(
    const SqlCTypeMetadata& in_cMetadata,
    const SqlTypeMetadata& in_sqlMetadata,
    IConversionFlagsSource* in_flagsSource)
{
    return AutoPtr<ICToSqlConverter>(new QelCToSqlConverter<F>(in_cMetadata, in_sqlMetadata, in_flagsSource));
}

// The builder of each cell: the character-to-character builder or the default builder of the pair.
template <TDWType C, TDWType SQL>
struct CToSqlCellBuilder
{
    static_assert(CToSqlConverterCells::MATRIX.Contains(C, SQL), "a cell of the matrix");

    static constexpr CToSqlBuilderFunc Choose()
    {
        if constexpr (CToSqlConverterCells::IDENT_CHAR_CELLS.Contains(C, SQL))
        {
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
    // The buffer's capacity is the first byte count the maximum size is derived from: a negative
    // one is refused as the two sizing rules refuse it (the copy only when the target has a limit).
    const std::int32_t capacity = static_cast<std::int32_t>(in_cMetadata.GetCapacity());
    if (in_cMetadata.GetEncoding() == in_sqlMetadata.GetEncoding())
    {
        if (0 != Impl::CToSqlTargetOctetCapacity(in_sqlMetadata, in_sqlMetadata.GetEncoding()))
        {
            (void)orvex_number_cast_throw<unsigned int>(capacity, "UpdateMaxTargetSize",
                "../../Include/Support/TypedDataWrapper/ConversionFunctors/CCharToSqlFunctor", 557);
        }
        switch (CToSqlCodeUnitWidth(in_sqlMetadata.GetEncoding()))
        {
            case 2: return BuildCharConverter<CToSqlIdentEncodingFunctor<2>>(in_cMetadata, in_sqlMetadata, in_flagsSource);
            case 4: return BuildCharConverter<CToSqlIdentEncodingFunctor<4>>(in_cMetadata, in_sqlMetadata, in_flagsSource);
            default: return BuildCharConverter<CToSqlIdentEncodingFunctor<1>>(in_cMetadata, in_sqlMetadata, in_flagsSource);
        }
    }
    (void)orvex_number_cast_throw<unsigned long long>(capacity, "GetMaxBytesAfterConversion",
        "../../Include/Support/EncodingInfo", 190);
    return BuildCharConverter<CToSqlDiffEncodingFunctor>(in_cMetadata, in_sqlMetadata, in_flagsSource);
}

void InitializeCToSqlConverterTable(IConversionFlagsSource*, CToSqlConverterTable& io_table)
{
    FillConverterTable<CToSqlConverterCells, CToSqlCellBuilder>(io_table);
}

}} // namespace Orvex::Support
