// The value of a parameter: "value" (text or null), "arrayValues" and "structValues".
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryParameterArrayValues;
class VQueryParameterStructValues;

class VQueryParameterValue : public VRequestBodyObject<VJsonValue>
{
public:
    // Owns empty array and struct value lists, not written.
    VQueryParameterValue();
    ~VQueryParameterValue() override;

    // A null pointer writes "value":null; otherwise the text is taken over and written.
    VQueryParameterValue* SetValue(Support::AutoPtr<std::string> in_value);
    VQueryParameterValue* SetArrayValues(Support::AutoPtr<VQueryParameterArrayValues>& io_values);
    VQueryParameterValue* SetStructValues(Support::AutoPtr<VQueryParameterStructValues>& io_values);

    const std::string& GetValue() const { return m_value; }

private:
    Support::AutoPtr<VQueryParameterArrayValues> m_arrayValues;
    Support::AutoPtr<VQueryParameterStructValues> m_structValues;
    std::string m_value;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
