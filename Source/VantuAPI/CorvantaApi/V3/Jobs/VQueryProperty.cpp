/*
 * Stores a key and a value and adds them to the JSON through the same two setters, whether they
 * come from the constructor or from later calls.
 */
#include "VQueryProperty.h"

#include "Source/Utils/VantuAPIConstants.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VQueryProperty::VQueryProperty()
{
}

VQueryProperty::VQueryProperty(std::string in_key, std::string in_value)
{
    // Using the setters fills the field and the JSON member together, so the getters agree with
    // what is written.
    SetKey(std::move(in_key));
    SetValue(std::move(in_value));
}

VQueryProperty::~VQueryProperty()
{
}

VQueryProperty* VQueryProperty::SetKey(std::string in_key)
{
    m_key = std::move(in_key);
    AddString(CV_REQUESTKEY_KEY, m_key);
    return this;
}

VQueryProperty* VQueryProperty::SetValue(std::string in_value)
{
    m_value = std::move(in_value);
    AddString(CV_REQUESTKEY_VALUE, m_value);
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
