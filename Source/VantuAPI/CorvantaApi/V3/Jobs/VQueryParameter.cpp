/*
 * Builds the JSON of one query parameter as its setters are called: they store the argument in the
 * object, add the matching member from what was stored, and return this for chaining.
 */
#include "VQueryParameter.h"

#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterType.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterValue.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VQueryParameter::VQueryParameter()
{
}

VQueryParameter::~VQueryParameter()
{
    m_value.Reset();
    m_type.Reset();
}

VQueryParameter* VQueryParameter::SetName(std::string in_name)
{
    m_name = std::move(in_name);
    // Written from m_name because in_name has been moved from and its content is no longer
    // specified.
    AddString(CV_REQUESTKEY_NAME, m_name);
    return this;
}

VQueryParameter* VQueryParameter::SetType(Support::AutoPtr<VQueryParameterType>& io_type)
{
    // The caller's pointer leaves with whatever m_type held before. It must not come in null,
    // since the next line dereferences it.
    m_type.Swap(io_type);
    AddMember(CV_REQUESTKEY_PARAMETERTYPE, m_type->GetRequestValue());
    return this;
}

VQueryParameter* VQueryParameter::SetValue(Support::AutoPtr<VQueryParameterValue>& io_value)
{
    m_value.Swap(io_value);
    AddMember(CV_REQUESTKEY_PARAMETERVALUE, m_value->GetRequestValue());
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
