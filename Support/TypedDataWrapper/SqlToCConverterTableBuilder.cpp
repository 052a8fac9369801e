// The filler of the SQL-to-C converter table: the character-to-character cells get the builder
// that chooses by encodings, every other cell the default builder of its pair.
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "Support/TypedDataWrapper/SqlToCConverterCells.h"

namespace Orvex { namespace Support {

namespace {

struct CharToCharCells
{
    static constexpr TDWTypePairSet CELLS = SqlToCFamilyCells(SqlToCFamily::CHAR_TO_CHAR);
};

template <TDWType Source, TDWType Target>
struct CharToCharCellBuilder
{
    static constexpr SqlToCBuilderFunc Builder = &SqlToCIdentCharCvtBuilder;
};

}

void InitializeSqlToCConverterTable(IConversionFlagsSource*, SqlToCConverterTable& io_table)
{
    FillConverterTable<CharToCharCells, CharToCharCellBuilder>(io_table);
    Impl::FillSqlToCIdentityCells(io_table);
    Impl::FillSqlToCBitCells(io_table);
    Impl::FillSqlToCBinaryCells(io_table);
    Impl::FillSqlToCIntegerCells(io_table);
    Impl::FillSqlToCApproxNumCells(io_table);
    Impl::FillSqlToCCharTextCells(io_table);
    Impl::FillSqlToCGuidCells(io_table);
    Impl::FillSqlToCDateTimeCells(io_table);
    Impl::FillSqlToCExactCells(io_table);
    Impl::FillSqlToCCharDateTimeCells(io_table);
    Impl::FillSqlToCCharIntervalCells(io_table);
    Impl::FillSqlToCIntervalCells(io_table);
    Impl::FillSqlToCIntervalTextCells(io_table);
}

}} // namespace Orvex::Support
