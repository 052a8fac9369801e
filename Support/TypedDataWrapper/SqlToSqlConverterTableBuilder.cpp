// The filler of the SQL-to-SQL converter table.
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/SqlToSqlConverterCells.h"

namespace Orvex { namespace Support {

namespace {

// The builder of each cell of SqlToSqlConverterCells: a family of SQL-to-SQL converters defines it for
// its pairs (a static member Builder of type SqlToSqlBuilderFunc).
template <TDWType Source, TDWType Target>
struct SqlToSqlCellBuilder;

}

void InitializeSqlToSqlConverterTable(IConversionFlagsSource*, SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlConverterCells, SqlToSqlCellBuilder>(io_table);
}

}} // namespace Orvex::Support
