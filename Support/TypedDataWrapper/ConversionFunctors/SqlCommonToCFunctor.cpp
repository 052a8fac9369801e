#include "Support/TypedDataWrapper/ConversionFunctors/SqlCommonToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

namespace Orvex { namespace Support { namespace Impl {

void FillSqlToCIdentityCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::IDENTITY>(io_table);
    FillSqlToCFamily<SqlToCFamily::NUMBER_TO_MULTI_INTERVAL>(io_table);
}

}}} // namespace Orvex::Support::Impl
