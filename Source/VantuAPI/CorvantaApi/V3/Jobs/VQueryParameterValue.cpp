/*
 * Holds a parameter value as text, as an array of values or as named struct fields, and writes the
 * form that a setter is called for. The setters do not exclude one another: calling two of them
 * with different keys adds both members.
 */
#include "VQueryParameterValue.h"

#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterArrayValues.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterStructValues.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// Both containers start without elements, so building a value does not build further values inside
// it.
VQueryParameterValue::VQueryParameterValue() :
    m_arrayValues(new VQueryParameterArrayValues()), m_structValues(new VQueryParameterStructValues())
{
}

VQueryParameterValue::~VQueryParameterValue()
{
    m_structValues.Reset();
    m_arrayValues.Reset();
}

VQueryParameterValue* VQueryParameterValue::SetValue(Support::AutoPtr<std::string> in_value)
{
    // The null is recorded in the JSON alone. m_value keeps its earlier content, which is empty on
    // a new object.
    if (in_value.IsNull())
    {
        AddNull(CV_REQUESTKEY_VALUE);
        return this;
    }
    // Takes the characters out of the string that in_value owns, so the JSON must be written from
    // m_value.
    m_value = std::move(*in_value);
    AddString(CV_REQUESTKEY_VALUE, m_value);
    return this;
}

VQueryParameterValue* VQueryParameterValue::SetArrayValues(Support::AutoPtr<VQueryParameterArrayValues>& io_values)
{
    m_arrayValues.Swap(io_values);
    AddMember(CV_REQUESTKEY_ARRAYVALUES, m_arrayValues->GetRequestValue());
    return this;
}

VQueryParameterValue* VQueryParameterValue::SetStructValues(Support::AutoPtr<VQueryParameterStructValues>& io_values)
{
    m_structValues.Swap(io_values);
    AddMember(CV_REQUESTKEY_STRUCTVALUES, m_structValues->GetRequestValue());
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
