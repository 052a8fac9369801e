// The type of a table with its name.
#pragma once

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

enum TableTypeEnum : std::int32_t
{
    TABLE = 0,
    VIEW = 1,
    EXTERNAL = 2,
    MATERIALIZED_VIEW = 3,
    SNAPSHOT = 4
};

class VTableType
{
public:
    explicit VTableType(TableTypeEnum in_value = TABLE);

    TableTypeEnum GetValue() const { return m_value; }
    const std::string& GetName() const { return m_name; }

private:
    TableTypeEnum m_value;
    std::string m_name;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
