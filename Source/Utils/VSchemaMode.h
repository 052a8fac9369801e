// The schema mode of statement preparation.
#pragma once

#include "Source/Utils/VAbstractEnumType.h"

#include <cstdint>

namespace Orvex {
namespace Vantu {

enum SchemaModeEnum : std::int32_t
{
    // Negative, so the underlying type has to stay signed.
    SCHEMA_ONLY = -1,
    NO_SCHEMA = 0
};

class VSchemaMode : public VAbstractEnumType<SchemaModeEnum>
{
public:
    // The nested scope lets these names repeat those of the enumerators without a clash.
    struct SchemaModeStrings
    {
        static const std::string NO_SCHEMA;
        static const std::string SCHEMA_ONLY;
        static const std::string INVALID;
    };

    explicit VSchemaMode(SchemaModeEnum in_value = NO_SCHEMA) : VAbstractEnumType(in_value) {}
    // Does not report an unknown name; the value is then NO_SCHEMA.
    explicit VSchemaMode(const std::string& in_name) : VAbstractEnumType(GetModeFromString(in_name)) {}

    VSchemaMode& operator=(SchemaModeEnum in_value)
    {
        m_value = in_value;
        return *this;
    }

    // -1 for exactly "SCHEMA_ONLY", 0 for every other text.
    static SchemaModeEnum GetModeFromString(const std::string& in_name);

    // Returns a reference to one of the static strings above, including INVALID for a value that
    // is no enumerator.
    const std::string& ToString() const override;
    using VAbstractEnumType::ToString;
};

} // namespace Vantu
} // namespace Orvex
