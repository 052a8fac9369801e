/*
 * Chooses the value holder by SQL type: one class for DOUBLE, and one shared by NUMERIC and
 * DECIMAL.
 */
#include "VSqlDataFactory.h"

#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Source/Utils/VDoubleSqlData.h"
#include "Source/Utils/VNumericSqlData.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

VSqlDataFactory::VSqlDataFactory(ILogger*) {}

AutoPtr<SqlData> VSqlDataFactory::CreateNewCustomSqlData(const SqlTypeMetadata& in_metadata)
{
    if (in_metadata.GetTDWType() == TDW_SQL_DOUBLE)
    {
        return AutoPtr<SqlData>(new VDoubleSqlData(in_metadata));
    }
    if ((in_metadata.GetTDWType() == TDW_SQL_NUMERIC) || (in_metadata.GetTDWType() == TDW_SQL_DECIMAL))
    {
        return AutoPtr<SqlData>(new VNumericSqlData(in_metadata));
    }
    // An empty pointer means no custom holder. A type added here also needs a converter that can
    // read its holder.
    return AutoPtr<SqlData>();
}

} // namespace Vantu
} // namespace Orvex
