// A JSON array of VQueryParameterStructTypeType objects, in order of addition; owns its elements.
#pragma once

#include "DriverSupport/HTTP/DSRequestBodyArray.h"
#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterStructTypeType.h"

#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryParameterStructTypes : public DriverSupport::DSRequestBodyArray
{
public:
    VQueryParameterStructTypes();
    ~VQueryParameterStructTypes() override;

    // Takes the element and appends its JSON.
    VQueryParameterStructTypes* AddStructType(Support::AutoPtr<VQueryParameterStructTypeType>& io_element);

    const std::vector<Support::AutoPtr<VQueryParameterStructTypeType> >& GetElements() const { return m_elements; }

private:
    std::vector<Support::AutoPtr<VQueryParameterStructTypeType> > m_elements;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
