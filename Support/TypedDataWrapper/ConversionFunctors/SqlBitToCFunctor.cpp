/*
 * Registers the conversions from a bit source to C types in the converter table through
 * FillSqlToCFamily.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

namespace Orvex { namespace Support { namespace Impl {

void FillSqlToCBitCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::BIT_TO_C>(io_table);
}

}}} // namespace Orvex::Support::Impl
