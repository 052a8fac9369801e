#include "DSI/Client/DSISqlToCBulkConverterFactory.h"

#include "SqlToCBulk/DSISqlToCBulkFamilies.h"

namespace Orvex {
namespace DSI {

Support::AutoPtr<DSISqlToCBulkConverterFactory_DoubleToMax> InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(
    IConnection& in_connection)
{
    Support::AutoPtr<DSISqlToCBulkConverterFactory_DoubleToMax> factory(
        new DSISqlToCBulkConverterFactory_DoubleToMax(in_connection));
    Impl::FillSqlToCBulkTable(*factory);
    return factory;
}

} // namespace DSI
} // namespace Orvex
