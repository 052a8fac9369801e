// The field values of a struct parameter: one member per field name, in order of first addition.
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <map>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VQueryParameterValue;

class VQueryParameterStructValues : public VRequestBodyObject<VJsonValue>
{
public:
    VQueryParameterStructValues();
    ~VQueryParameterStructValues() override;

    // The member name refers to the map's own copy of in_name; a second value for a name replaces the first.
    VQueryParameterStructValues* AddStructValue(const std::string& in_name, Support::AutoPtr<VQueryParameterValue>& io_value);

private:
    std::map<std::string, Support::AutoPtr<VQueryParameterValue> > m_fields;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
