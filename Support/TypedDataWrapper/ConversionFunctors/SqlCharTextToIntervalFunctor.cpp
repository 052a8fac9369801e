/*
 * Hands the caller's converter table to FillSqlToCFamily for the CHAR_TO_INTERVAL family of
 * conversions and keeps nothing itself.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharTextToIntervalFunctor.h"

#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

namespace Orvex { namespace Support { namespace Impl {

void FillSqlToCCharIntervalCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::CHAR_TO_INTERVAL>(io_table);
}

}}} // namespace Orvex::Support::Impl
