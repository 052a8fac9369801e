// The column a result-set column list normally holds.
#pragma once

#include "DSI/DSIColumn.h"

namespace Orvex {
namespace DSI {

class DSIResultSetColumn : public DSIColumn
{
public:
    DSIResultSetColumn(
        Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
        Support::AutoPtr<DSIColumnMetadata> in_columnMetadata);
};

} // namespace DSI
} // namespace Orvex
