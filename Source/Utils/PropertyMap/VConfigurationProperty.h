// One setting: its names (canonical name first, then the aliases), a secret flag, an optional
// default and an optional value.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/Variant.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {

class VConfigurationProperty
{
public:
    VConfigurationProperty();
    VConfigurationProperty(
        const std::string& in_key,
        bool in_isSensitive,
        Support::AutoPtr<Support::Variant> in_default = Support::AutoPtr<Support::Variant>());
    VConfigurationProperty(
        std::vector<std::string> in_names,
        bool in_isSensitive,
        Support::AutoPtr<Support::Variant> in_default = Support::AutoPtr<Support::Variant>());
    VConfigurationProperty(const VConfigurationProperty& in_other);
    VConfigurationProperty(VConfigurationProperty&& io_other) noexcept;
    VConfigurationProperty& operator=(VConfigurationProperty in_other) noexcept;
    virtual ~VConfigurationProperty();

    // The canonical key name; empty for a default-built property.
    const std::string& GetKey() const;

    // Every name, canonical name first.
    const std::vector<std::string>& GetKeyAliases() const { return m_names; }

    // A copy of the default, or an empty value.
    Support::Variant GetDefaultValue() const;

    // A copy of the value when set, else GetDefaultValue().
    Support::Variant GetValue() const;

    bool HasValue() const { return !m_value.IsNull(); }

    bool IsSensitive() const { return m_isSensitive; }

    void SetValue(const Support::Variant& in_value);
    void SetDefaultValue(const Support::Variant& in_value);

    void Swap(VConfigurationProperty& io_other) noexcept;

private:
    Support::AutoPtr<Support::Variant> m_default;
    bool m_isSensitive;
    std::vector<std::string> m_names;
    Support::AutoPtr<Support::Variant> m_value;
};

} // namespace Vantu
} // namespace Orvex
