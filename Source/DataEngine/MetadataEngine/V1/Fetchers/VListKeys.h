// The keys by which the list fetchers keep their pages apart, and how a key reads in a log line.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// The key of a list that has one chain of pages only (the projects).
struct VNoKey
{
    bool operator<(const VNoKey&) const { return false; }
};

inline std::string KeyText(const VNoKey&)
{
    return std::string();
}
inline std::string KeyText(const std::string& in_projectId)
{
    return in_projectId;
}
inline std::string KeyText(const CorvantaApi::DatasetReference& in_dataset)
{
    return in_dataset.m_projectId + "." + in_dataset.m_datasetId;
}
inline std::string KeyText(const CorvantaApi::TableReference& in_table)
{
    return in_table.m_projectId + "." + in_table.m_datasetId + "." + in_table.m_tableId;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
