// A column that carries a data store's own 16-bit column id.
#pragma once

#include "DSI/DSIColumn.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

class DSICustomMetadataColumn : public DSIColumn
{
public:
    DSICustomMetadataColumn(
        Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
        Support::AutoPtr<DSIColumnMetadata> in_columnMetadata,
        std::uint16_t in_customColumnID);

    std::uint16_t GetCustomColumnID() const { return m_customColumnID; }

private:
    std::uint16_t m_customColumnID;
};

} // namespace DSI
} // namespace Orvex
