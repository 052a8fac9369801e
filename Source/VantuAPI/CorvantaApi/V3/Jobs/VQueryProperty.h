// One connection property: "key" and "value".
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryProperty : public VRequestBodyObject<VJsonValue>
{
public:
    VQueryProperty();

    // Stores both and writes "key", then "value".
    VQueryProperty(std::string in_key, std::string in_value);
    ~VQueryProperty() override;

    VQueryProperty* SetKey(std::string in_key);
    VQueryProperty* SetValue(std::string in_value);

    const std::string& GetKey() const { return m_key; }
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_key;
    std::string m_value;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
