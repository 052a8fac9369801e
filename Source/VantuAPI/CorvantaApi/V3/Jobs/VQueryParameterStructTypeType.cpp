/*
 * Describes one field of a struct type by storing what its setters receive and adding it to the
 * JSON under the matching key.
 */
#include "VQueryParameterStructTypeType.h"

#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterType.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// m_type points to an object from the start, even if SetType is not called. The chain of
// construction ends there: the new type creates an empty list of struct types, which holds no
// further field.
VQueryParameterStructTypeType::VQueryParameterStructTypeType() : m_type(new VQueryParameterType())
{
}

VQueryParameterStructTypeType::~VQueryParameterStructTypeType()
{
    m_type.Reset();
}

VQueryParameterStructTypeType* VQueryParameterStructTypeType::SetName(std::string in_name)
{
    m_name = std::move(in_name);
    AddString(CV_REQUESTKEY_NAME, m_name);
    return this;
}

VQueryParameterStructTypeType* VQueryParameterStructTypeType::SetType(Support::AutoPtr<VQueryParameterType>& io_type)
{
    // On the first call the caller receives the empty type made by the constructor in exchange for
    // its own.
    m_type.Swap(io_type);
    AddMember(CV_REQUESTKEY_TYPE, m_type->GetRequestValue());
    return this;
}

VQueryParameterStructTypeType* VQueryParameterStructTypeType::SetDescription(std::string in_description)
{
    m_description = std::move(in_description);
    AddString(CV_REQUESTKEY_DESCRIPTION, m_description);
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
