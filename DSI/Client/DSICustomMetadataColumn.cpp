#include "DSI/DSICustomMetadataColumn.h"

namespace Orvex {
namespace DSI {

DSICustomMetadataColumn::DSICustomMetadataColumn(
    Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
    Support::AutoPtr<DSIColumnMetadata> in_columnMetadata,
    std::uint16_t in_customColumnID) :
    DSIColumn(std::move(in_metadata), std::move(in_columnMetadata)),
    m_customColumnID(in_customColumnID)
{
}

} // namespace DSI
} // namespace Orvex
