#include "DSI/Client/DSISqlToCBulkConverterFactory.h"

#include "SqlToCBulk/DSISqlToCBulkFamilies.h"

namespace Orvex {
namespace DSI {

Support::AutoPtr<DSISqlToCBulkConverterFactory_CharToFloat> InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(
    IConnection& in_connection)
{
    Support::AutoPtr<DSISqlToCBulkConverterFactory_CharToFloat> factory(
        new DSISqlToCBulkConverterFactory_CharToFloat(in_connection));
    Impl::FillSqlToCBulkTable(*factory);
    return factory;
}

} // namespace DSI
} // namespace Orvex
