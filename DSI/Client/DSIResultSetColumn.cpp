#include "DSI/DSIResultSetColumn.h"

namespace Orvex {
namespace DSI {

DSIResultSetColumn::DSIResultSetColumn(
    Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
    Support::AutoPtr<DSIColumnMetadata> in_columnMetadata) :
    DSIColumn(std::move(in_metadata), std::move(in_columnMetadata))
{
}

} // namespace DSI
} // namespace Orvex
