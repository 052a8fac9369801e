// The builders of the SQL-to-C converter table: the default builder of each pair's functor, the
// builder of the character-to-character cells, and the fillers of the table by functor family.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELSQLTOCDEFAULTBUILDER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELSQLTOCDEFAULTBUILDER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFamily.h"
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCConverter.h"

namespace Orvex { namespace Support {

// A converter around the functor of the pair, built from the two descriptions.
template <TDWType SQL, TDWType C>
struct QelSqlToCDefaultBuilder
{
    static AutoPtr<ISqlToCConverter> Builder(
        const SqlTypeMetadata& in_sqlMetadata,
        const SqlCTypeMetadata& in_cMetadata,
        IConversionFlagsSource* in_flagsSource)
    {
        return AutoPtr<ISqlToCConverter>(new QelSqlToCConverter<SqlToCFunctor<SQL, C>>(
            SqlToCFunctor<SQL, C>(in_sqlMetadata, in_cMetadata, in_flagsSource)));
    }
};

// The twelve character-to-character cells: an identity copy, one of the 30 fast transcoders or
// the general transcoder, chosen by the two encodings.
AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(
    const SqlTypeMetadata& in_sqlMetadata,
    const SqlCTypeMetadata& in_cMetadata,
    IConversionFlagsSource* in_flagsSource);

namespace Impl {

// The cells of one family, for FillConverterTable.
template <SqlToCFamily Family>
struct SqlToCFamilyCellSet
{
    static constexpr TDWTypePairSet CELLS = SqlToCFamilyCells(Family);
};

template <TDWType SQL, TDWType C>
struct SqlToCDefaultCellBuilder
{
    static constexpr SqlToCBuilderFunc Builder = &QelSqlToCDefaultBuilder<SQL, C>::Builder;
};

// Writes the default builder into every cell of the family. Each family's unit calls it once, so
// the functors of a family are instantiated in that unit only.
template <SqlToCFamily Family>
void FillSqlToCFamily(SqlToCConverterTable& io_table)
{
    FillConverterTable<SqlToCFamilyCellSet<Family>, SqlToCDefaultCellBuilder>(io_table);
}

// One per family other than the character-to-character one, defined in its unit.
void FillSqlToCIdentityCells(SqlToCConverterTable& io_table);
void FillSqlToCBitCells(SqlToCConverterTable& io_table);
void FillSqlToCBinaryCells(SqlToCConverterTable& io_table);
void FillSqlToCIntegerCells(SqlToCConverterTable& io_table);
void FillSqlToCApproxNumCells(SqlToCConverterTable& io_table);
void FillSqlToCCharTextCells(SqlToCConverterTable& io_table);
void FillSqlToCGuidCells(SqlToCConverterTable& io_table);
void FillSqlToCDateTimeCells(SqlToCConverterTable& io_table);
void FillSqlToCExactCells(SqlToCConverterTable& io_table);
void FillSqlToCCharDateTimeCells(SqlToCConverterTable& io_table);
void FillSqlToCCharIntervalCells(SqlToCConverterTable& io_table);
void FillSqlToCIntervalCells(SqlToCConverterTable& io_table);
void FillSqlToCIntervalTextCells(SqlToCConverterTable& io_table);

} // namespace Impl

}} // namespace Orvex::Support

#endif
