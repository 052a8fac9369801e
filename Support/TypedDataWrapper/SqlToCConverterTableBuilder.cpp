// The filler of the SQL-to-C converter table.
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/SqlToCConverterCells.h"

namespace Orvex { namespace Support {

namespace {

// The builder of each cell of SqlToCConverterCells: a family of SQL-to-C converters defines it for
// its pairs (a static member Builder of type SqlToCBuilderFunc).
template <TDWType Source, TDWType Target>
struct SqlToCCellBuilder;

}

void InitializeSqlToCConverterTable(IConversionFlagsSource*, SqlToCConverterTable& io_table)
{
    FillConverterTable<SqlToCConverterCells, SqlToCCellBuilder>(io_table);
}

}} // namespace Orvex::Support
