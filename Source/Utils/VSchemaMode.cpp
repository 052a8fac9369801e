/*
 * Converts the schema mode to and from its name. The directions treat the unknown differently: an
 * unknown name becomes NO_SCHEMA, while an unknown number is shown as INVALID.
 */
#include "VSchemaMode.h"

namespace Orvex {
namespace Vantu {

const std::string VSchemaMode::SchemaModeStrings::NO_SCHEMA = "NO_SCHEMA";
const std::string VSchemaMode::SchemaModeStrings::SCHEMA_ONLY = "SCHEMA_ONLY";
const std::string VSchemaMode::SchemaModeStrings::INVALID = "INVALID";

SchemaModeEnum VSchemaMode::GetModeFromString(const std::string& in_name)
{
    // The comparison is case-sensitive: "schema_only" gives NO_SCHEMA.
    return (in_name == "SCHEMA_ONLY") ? SCHEMA_ONLY : NO_SCHEMA;
}

const std::string& VSchemaMode::ToString() const
{
    switch (m_value)
    {
    case SCHEMA_ONLY:
        return SchemaModeStrings::SCHEMA_ONLY;
    case NO_SCHEMA:
        return SchemaModeStrings::NO_SCHEMA;
    default:
        return SchemaModeStrings::INVALID;
    }
}

} // namespace Vantu
} // namespace Orvex
