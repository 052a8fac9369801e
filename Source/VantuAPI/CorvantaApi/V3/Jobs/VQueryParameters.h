// A JSON array of VQueryParameter objects, in order of addition; owns its elements.
#pragma once

#include "DriverSupport/HTTP/DSRequestBodyArray.h"
#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameter.h"

#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryParameters : public DriverSupport::DSRequestBodyArray
{
public:
    VQueryParameters();
    ~VQueryParameters() override;

    // Takes the element and appends its JSON.
    VQueryParameters* AddParameter(Support::AutoPtr<VQueryParameter>& io_element);

    const std::vector<Support::AutoPtr<VQueryParameter> >& GetElements() const { return m_elements; }

private:
    std::vector<Support::AutoPtr<VQueryParameter> > m_elements;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
