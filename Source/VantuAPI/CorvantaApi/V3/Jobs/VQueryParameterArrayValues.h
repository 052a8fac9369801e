// A JSON array of VQueryParameterValue objects, in order of addition; owns its elements.
#pragma once

#include "DriverSupport/HTTP/DSRequestBodyArray.h"
#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterValue.h"

#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryParameterArrayValues : public DriverSupport::DSRequestBodyArray
{
public:
    VQueryParameterArrayValues();
    ~VQueryParameterArrayValues() override;

    // Takes the element and appends its JSON.
    VQueryParameterArrayValues* AddArrayValue(Support::AutoPtr<VQueryParameterValue>& io_element);

    const std::vector<Support::AutoPtr<VQueryParameterValue> >& GetElements() const { return m_elements; }

private:
    std::vector<Support::AutoPtr<VQueryParameterValue> > m_elements;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
