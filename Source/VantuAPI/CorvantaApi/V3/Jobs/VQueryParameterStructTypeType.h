// The type of one struct field: "name", "type" and "description".
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryParameterType;

class VQueryParameterStructTypeType : public VRequestBodyObject<VJsonValue>
{
public:
    // Owns an empty type, not written.
    VQueryParameterStructTypeType();
    ~VQueryParameterStructTypeType() override;

    VQueryParameterStructTypeType* SetName(std::string in_name);
    VQueryParameterStructTypeType* SetType(Support::AutoPtr<VQueryParameterType>& io_type);
    VQueryParameterStructTypeType* SetDescription(std::string in_description);

private:
    std::string m_description;
    std::string m_name;
    Support::AutoPtr<VQueryParameterType> m_type;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
