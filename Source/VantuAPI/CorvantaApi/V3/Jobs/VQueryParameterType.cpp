/*
 * Describes a parameter type that can nest: an array type holds another object of this class, and
 * a struct type holds a list whose fields have types of this class again. The setters keep the
 * nested object and add its JSON to this one.
 */
#include "VQueryParameterType.h"

#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterStructTypes.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// Only the struct list is created here. Creating an m_arrayType as well would call this
// constructor again without end.
VQueryParameterType::VQueryParameterType() : m_structTypes(new VQueryParameterStructTypes())
{
}

VQueryParameterType::~VQueryParameterType()
{
    m_structTypes.Reset();
    m_arrayType.Reset();
}

VQueryParameterType* VQueryParameterType::SetType(std::string in_type)
{
    m_type = std::move(in_type);
    AddString(CV_REQUESTKEY_TYPE, m_type);
    return this;
}

VQueryParameterType* VQueryParameterType::SetArrayType(Support::AutoPtr<VQueryParameterType>& io_arrayType)
{
    m_arrayType.Swap(io_arrayType);
    AddMember(CV_REQUESTKEY_ARRAYTYPE, m_arrayType->GetRequestValue());
    return this;
}

VQueryParameterType* VQueryParameterType::SetStructTypes(Support::AutoPtr<VQueryParameterStructTypes>& io_structTypes)
{
    // Hands the previous list back through io_structTypes, which must not be null on entry.
    m_structTypes.Swap(io_structTypes);
    AddMember(CV_REQUESTKEY_STRUCTTYPES, m_structTypes->GetRequestValue());
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
