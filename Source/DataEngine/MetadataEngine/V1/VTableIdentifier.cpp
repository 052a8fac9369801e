/*
 * Builds the identifier by moving its by-value string arguments into the members, so a caller
 * passing temporaries pays for no string copy.
 */
#include "VTableIdentifier.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VTableIdentifier::VTableIdentifier(std::string in_project, std::string in_dataset, std::string in_table,
                                   VTableType in_type) :
    m_project(std::move(in_project)), m_dataset(std::move(in_dataset)), m_table(std::move(in_table)), m_type(in_type)
{
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
