// The type of a parameter: "type", and for arrays and structs "arrayType" and "structTypes".
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryParameterStructTypes;

class VQueryParameterType : public VRequestBodyObject<VJsonValue>
{
public:
    // Owns an empty struct-type list, not written.
    VQueryParameterType();
    ~VQueryParameterType() override;

    VQueryParameterType* SetType(std::string in_type);
    VQueryParameterType* SetArrayType(Support::AutoPtr<VQueryParameterType>& io_arrayType);
    VQueryParameterType* SetStructTypes(Support::AutoPtr<VQueryParameterStructTypes>& io_structTypes);

    const std::string& GetType() const { return m_type; }

private:
    Support::AutoPtr<VQueryParameterType> m_arrayType;
    Support::AutoPtr<VQueryParameterStructTypes> m_structTypes;
    std::string m_type;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
