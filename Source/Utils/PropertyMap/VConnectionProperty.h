// A connection key's property: its names come from the process-wide names table.
#pragma once

#include "Source/Core/VConnectionPropertyKey.h"
#include "Source/Utils/PropertyMap/VConfigurationProperty.h"

namespace Orvex {
namespace Vantu {

class VConnectionProperty : public VConfigurationProperty
{
public:
    VConnectionProperty() = default;

    // A key without names raises std::out_of_range ("map::at").
    VConnectionProperty(
        VConnectionPropertyKey in_key,
        bool in_isSensitive,
        Support::AutoPtr<Support::Variant> in_default = Support::AutoPtr<Support::Variant>());
};

} // namespace Vantu
} // namespace Orvex
