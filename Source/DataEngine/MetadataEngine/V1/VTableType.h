// The type of a table: its enumerator and its name. A value made from the service's text keeps that
// text, whatever enumerator it stands for (UNSUPPORTED for a text that names none).
#pragma once

#include "Source/Utils/VAbstractEnumType.h"

#include <cstdint>
#include <map>
#include <set>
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
    SNAPSHOT = 4,
    UNSUPPORTED = 5
};

class VTableType : public VAbstractEnumType<TableTypeEnum>
{
public:
    struct TypeNames
    {
        static const std::string TABLE;
        static const std::string VIEW;
        static const std::string EXTERNAL;
        static const std::string MATERIALIZED_VIEW;
        static const std::string SNAPSHOT;
        static const std::string UNSUPPORTED;
    };

    // A value not in the enumeration (taken as unsigned) is UNSUPPORTED.
    explicit VTableType(TableTypeEnum in_value = TABLE);
    explicit VTableType(const std::string& in_name);

    VTableType& operator=(TableTypeEnum in_value);
    // The text the value holds already changes nothing.
    VTableType& operator=(const std::string& in_name);

    const std::string& GetTypeName() const { return m_name; }
    const std::string& ToString() const override { return m_name; }
    using VAbstractEnumType<TableTypeEnum>::ToString;

    static const std::map<TableTypeEnum, std::string> s_enumToNameMap;
    static const std::map<std::string, TableTypeEnum> s_nameToEnumMap;
    // Every type but UNSUPPORTED: what the table-type list shows.
    static const std::set<TableTypeEnum> s_supportedTableTypes;

private:
    std::string m_name;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
