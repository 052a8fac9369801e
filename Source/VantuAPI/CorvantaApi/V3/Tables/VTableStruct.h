// A table's identity with its result columns; movable, not copyable.
#pragma once

#include "Support/AutoPtr.h"

#include <string>

namespace Orvex {
namespace DSI {
class DSIResultSetColumns;
}
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VTableStruct
{
public:
    // An empty column list that owns its columns.
    VTableStruct(std::string in_projectId, std::string in_datasetId, std::string in_tableId);
    ~VTableStruct();
    // The source keeps empty ids and no list.
    VTableStruct(VTableStruct&& io_other) noexcept;
    // The ids move over and the two column lists are exchanged.
    VTableStruct& operator=(VTableStruct&& io_other) noexcept;

    std::string m_datasetId;
    std::string m_projectId;
    std::string m_tableId;
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
