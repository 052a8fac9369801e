// The filler of the C-to-SQL converter table.
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/CToSqlConverterCells.h"

namespace Orvex { namespace Support {

namespace {

// The builder of each cell of CToSqlConverterCells: a family of C-to-SQL converters defines it for
// its pairs (a static member Builder of type CToSqlBuilderFunc).
template <TDWType Source, TDWType Target>
struct CToSqlCellBuilder;

}

void InitializeCToSqlConverterTable(IConversionFlagsSource*, CToSqlConverterTable& io_table)
{
    FillConverterTable<CToSqlConverterCells, CToSqlCellBuilder>(io_table);
}

}} // namespace Orvex::Support
