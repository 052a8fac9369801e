// One table named by project, dataset and table id, with its type.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/VTableType.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VTableIdentifier
{
public:
    // With every argument defaulted, an identifier can be empty and of type TABLE. The constructor
    // is not explicit, so a lone std::string converts to an identifier with just a project.
    VTableIdentifier(std::string in_project = std::string(), std::string in_dataset = std::string(),
                     std::string in_table = std::string(), VTableType in_type = VTableType(TABLE));

    const std::string& GetProject() const { return m_project; }
    const std::string& GetDataset() const { return m_dataset; }
    const std::string& GetTable() const { return m_table; }
    const VTableType& GetTableType() const { return m_type; }

    // Ids compare exactly, case included, but types compare by enumerator and not by name: two
    // types made from different unknown texts are both UNSUPPORTED and so count as equal.
    bool operator==(const VTableIdentifier& in_other) const
    {
        return (m_project == in_other.m_project) && (m_dataset == in_other.m_dataset) &&
               (m_table == in_other.m_table) && (m_type.GetValue() == in_other.m_type.GetValue());
    }

private:
    std::string m_project;
    std::string m_dataset;
    std::string m_table;
    VTableType m_type;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
