/*
 * Holds a setting's default and its value in separate owned slots, where a null slot means not
 * set. Reads hand out copies and fall back from value to default to an empty Variant. Copying
 * duplicates both slots, so two properties do not share a Variant, and moving and assigning are
 * built on Swap.
 */
#include "VConfigurationProperty.h"

#include <utility>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {

AutoPtr<Variant> CopyOf(const AutoPtr<Variant>& in_value)
{
    return in_value.IsNull() ? AutoPtr<Variant>() : AutoPtr<Variant>(new Variant(*in_value));
}

// GetKey returns a reference, so the empty name needs a string that outlives the call.
const std::string& EmptyName()
{
    static const std::string s_empty;
    return s_empty;
}

} // namespace

VConfigurationProperty::VConfigurationProperty() : m_isSensitive(false) {}

VConfigurationProperty::VConfigurationProperty(
    const std::string& in_key,
    bool in_isSensitive,
    AutoPtr<Variant> in_default) :
    m_default(std::move(in_default)),
    m_isSensitive(in_isSensitive),
    m_names(1, in_key)
{
}

VConfigurationProperty::VConfigurationProperty(
    std::vector<std::string> in_names,
    bool in_isSensitive,
    AutoPtr<Variant> in_default) :
    m_default(std::move(in_default)),
    m_isSensitive(in_isSensitive),
    m_names(std::move(in_names))
{
}

VConfigurationProperty::VConfigurationProperty(const VConfigurationProperty& in_other) :
    m_default(CopyOf(in_other.m_default)),
    m_isSensitive(in_other.m_isSensitive),
    m_names(in_other.m_names),
    m_value(CopyOf(in_other.m_value))
{
}

// Starts empty and swaps, which leaves the source with no names, default or value.
VConfigurationProperty::VConfigurationProperty(VConfigurationProperty&& io_other) noexcept : m_isSensitive(false)
{
    Swap(io_other);
}

// The argument is already a separate object, so a failed copy throws before this property changes.
VConfigurationProperty& VConfigurationProperty::operator=(VConfigurationProperty in_other) noexcept
{
    Swap(in_other);
    return *this;
}

VConfigurationProperty::~VConfigurationProperty() = default;

void VConfigurationProperty::Swap(VConfigurationProperty& io_other) noexcept
{
    m_default.Swap(io_other.m_default);
    std::swap(m_isSensitive, io_other.m_isSensitive);
    m_names.swap(io_other.m_names);
    m_value.Swap(io_other.m_value);
}

const std::string& VConfigurationProperty::GetKey() const
{
    return m_names.empty() ? EmptyName() : m_names.front();
}

Variant VConfigurationProperty::GetDefaultValue() const
{
    return m_default.IsNull() ? Variant() : Variant(*m_default);
}

Variant VConfigurationProperty::GetValue() const
{
    // The default is read at call time, so a later SetDefaultValue shows through until a value is
    // set.
    return m_value.IsNull() ? GetDefaultValue() : Variant(*m_value);
}

void VConfigurationProperty::SetValue(const Variant& in_value)
{
    // The copy is made before the old value is released; if making it throws, the old value stays.
    m_value.Reset(new Variant(in_value));
}

void VConfigurationProperty::SetDefaultValue(const Variant& in_value)
{
    m_default.Reset(new Variant(in_value));
}

} // namespace Vantu
} // namespace Orvex
