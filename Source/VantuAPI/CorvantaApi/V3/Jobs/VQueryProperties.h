// A JSON array of VQueryProperty objects, in order of addition; owns its elements.
#pragma once

#include "DriverSupport/HTTP/DSRequestBodyArray.h"
#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryProperty.h"

#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryProperties : public DriverSupport::DSRequestBodyArray
{
public:
    VQueryProperties();
    ~VQueryProperties() override;

    // Takes the element and appends its JSON.
    VQueryProperties* AddQueryProperty(Support::AutoPtr<VQueryProperty>& io_element);

    const std::vector<Support::AutoPtr<VQueryProperty> >& GetElements() const { return m_elements; }

private:
    std::vector<Support::AutoPtr<VQueryProperty> > m_elements;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
