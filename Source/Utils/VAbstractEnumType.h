// The base of the driver's enumeration value classes: the value and its canonical text.
#pragma once

#include <string>

namespace Orvex {
namespace Vantu {

template <typename E>
class VAbstractEnumType
{
public:
    explicit VAbstractEnumType(E in_value) : m_value(in_value) {}
    virtual ~VAbstractEnumType() = default;

    virtual const std::string& ToString() const = 0;

    void ToString(std::string& out_text) const { out_text = ToString(); }

    E GetValue() const { return m_value; }

protected:
    E m_value;
};

} // namespace Vantu
} // namespace Orvex
