/*
 * Keeps the JSON array and the vector of owning pointers in step, adding one entry to both per
 * call.
 */
#include "VQueryParameterStructTypes.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VQueryParameterStructTypes::VQueryParameterStructTypes()
{
}

VQueryParameterStructTypes::~VQueryParameterStructTypes()
{
}

VQueryParameterStructTypes* VQueryParameterStructTypes::AddStructType(Support::AutoPtr<VQueryParameterStructTypeType>& io_element)
{
    // The JSON must be taken while io_element still holds the element, because the next line moves
    // ownership into m_elements.
    AppendToBodyArray(GetRequestValue(), io_element->GetRequestValue());
    m_elements.emplace_back(std::move(io_element));
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
