// One routine of a routines.list page: its id, its procedures row by output-column tag, and one
// procedure-columns row per argument (by argument index, then tag). Absent cells read as empty text.
#pragma once

#include "DSI/DSIOutputMetadataColumnTag.h"

#include <cstdint>
#include <map>
#include <string>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VRoutineIdentifier
{
public:
    explicit VRoutineIdentifier(std::string in_routineId) : m_routineId(std::move(in_routineId)) {}
    virtual ~VRoutineIdentifier() = default;

    const std::string& GetRoutineId() const { return m_routineId; }

    // An absent tag is stored with empty text.
    std::string& GetRoutineInfo(DSI::DSIOutputMetadataColumnTag in_tag) { return m_routineInfo[in_tag]; }
    void UpdateRoutineInfo(DSI::DSIOutputMetadataColumnTag in_tag, std::string in_text)
    {
        m_routineInfo[in_tag] = std::move(in_text);
    }

    // Absent entries (the argument's row, the tag) are stored empty.
    std::string& GetColumnValue(std::uint32_t in_index, DSI::DSIOutputMetadataColumnTag in_tag)
    {
        return m_columnInfo[in_index][in_tag];
    }
    void UpdateColumn(std::uint32_t in_index, DSI::DSIOutputMetadataColumnTag in_tag, std::string in_text)
    {
        m_columnInfo[in_index][in_tag] = std::move(in_text);
    }

    // The number of argument rows.
    std::uint32_t GetColumnCount() const { return static_cast<std::uint32_t>(m_columnInfo.size()); }

private:
    std::map<DSI::DSIOutputMetadataColumnTag, std::string> m_routineInfo;
    std::string m_routineId;
    std::map<std::uint32_t, std::map<DSI::DSIOutputMetadataColumnTag, std::string>> m_columnInfo;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
