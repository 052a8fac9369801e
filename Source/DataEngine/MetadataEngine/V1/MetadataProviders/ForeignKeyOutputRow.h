// One row of SQLForeignKeys: the referenced (primary-key) side, the referring (foreign-key) side and
// the position of the column pair in the key, from 1.
#pragma once

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

struct ForeignKeyOutputRow
{
    std::string m_pkCatalog;
    std::string m_pkSchema;
    std::string m_pkTable;
    std::string m_pkColumn;
    // The name of the foreign-key constraint, given as the primary key's name.
    std::string m_pkName;
    std::string m_fkCatalog;
    std::string m_fkSchema;
    std::string m_fkTable;
    std::string m_fkColumn;
    std::string m_fkName;
    std::int32_t m_keySequence = 0;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
