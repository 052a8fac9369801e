// One query parameter: "name", "parameterType" and "parameterValue", each written by its setter.
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryParameterType;
class VQueryParameterValue;

class VQueryParameter : public VRequestBodyObject<VJsonValue>
{
public:
    VQueryParameter();
    ~VQueryParameter() override;

    VQueryParameter* SetName(std::string in_name);
    VQueryParameter* SetType(Support::AutoPtr<VQueryParameterType>& io_type);
    VQueryParameter* SetValue(Support::AutoPtr<VQueryParameterValue>& io_value);

    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
    Support::AutoPtr<VQueryParameterType> m_type;
    Support::AutoPtr<VQueryParameterValue> m_value;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
