/*
 * Registers the conversion-table cells for integer SQL sources by filling two families, number
 * targets first and then text or interval targets.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

namespace Orvex { namespace Support { namespace Impl {

void FillSqlToCIntegerCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::INTEGER_TO_NUMBER>(io_table);
    FillSqlToCFamily<SqlToCFamily::INTEGER_TO_TEXT_OR_INTERVAL>(io_table);
}

}}} // namespace Orvex::Support::Impl
