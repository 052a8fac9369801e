#include "VQueryParameterStructValues.h"

#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterValue.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VQueryParameterStructValues::VQueryParameterStructValues()
{
}

VQueryParameterStructValues::~VQueryParameterStructValues()
{
    m_fields.clear();
}

VQueryParameterStructValues* VQueryParameterStructValues::AddStructValue(const std::string& in_name,
    Support::AutoPtr<VQueryParameterValue>& io_value)
{
    // Map keys never move, so the member name may refer to them.
    std::map<std::string, Support::AutoPtr<VQueryParameterValue> >::iterator it =
        m_fields.emplace(in_name, Support::AutoPtr<VQueryParameterValue>()).first;
    it->second = std::move(io_value);
    AddMember(it->first, it->second->GetRequestValue());
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
