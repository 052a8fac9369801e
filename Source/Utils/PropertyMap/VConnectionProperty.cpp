/*
 * Resolves the key's names before the base class is built, so an unlisted key throws and no
 * property object comes into being.
 */
#include "VConnectionProperty.h"

#include "Source/Core/VConnectionPropertyTables.h"

#include <utility>

namespace Orvex {
namespace Vantu {

VConnectionProperty::VConnectionProperty(
    VConnectionPropertyKey in_key,
    bool in_isSensitive,
    Support::AutoPtr<Support::Variant> in_default) :
    VConfigurationProperty(V_CONNECTION_PROPERTY_NAMES_MAP().at(in_key), in_isSensitive, std::move(in_default))
{
}

} // namespace Vantu
} // namespace Orvex
