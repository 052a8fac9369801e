#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTableStruct.h"

#include "DSI/DSIResultSetColumns.h"

#include <utility>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VTableStruct::VTableStruct(std::string in_projectId, std::string in_datasetId, std::string in_tableId) :
    m_datasetId(std::move(in_datasetId)),
    m_projectId(std::move(in_projectId)),
    m_tableId(std::move(in_tableId)),
    m_columns(new DSI::DSIResultSetColumns(true))
{
}

VTableStruct::~VTableStruct() = default;

VTableStruct::VTableStruct(VTableStruct&& io_other) noexcept :
    m_datasetId(std::exchange(io_other.m_datasetId, std::string())),
    m_projectId(std::exchange(io_other.m_projectId, std::string())),
    m_tableId(std::exchange(io_other.m_tableId, std::string())),
    m_columns(std::move(io_other.m_columns))
{
}

VTableStruct& VTableStruct::operator=(VTableStruct&& io_other) noexcept
{
    m_datasetId = std::move(io_other.m_datasetId);
    m_projectId = std::move(io_other.m_projectId);
    m_tableId = std::move(io_other.m_tableId);
    std::swap(m_columns, io_other.m_columns);
    return *this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
