#include "VTableType.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* NameOf(TableTypeEnum in_value)
{
    switch (in_value)
    {
        case TABLE: return "TABLE";
        case VIEW: return "VIEW";
        case EXTERNAL: return "EXTERNAL";
        case MATERIALIZED_VIEW: return "MATERIALIZED_VIEW";
        case SNAPSHOT: return "SNAPSHOT";
    }
    return "TABLE";
}
} // namespace

VTableType::VTableType(TableTypeEnum in_value) : m_value(in_value), m_name(NameOf(in_value))
{
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
