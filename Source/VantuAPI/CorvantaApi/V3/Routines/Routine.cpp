#include "Source/VantuAPI/CorvantaApi/V3/Routines/Routine.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Routines/RoutineReference.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

const char* const Routine::Keys::ROUTINE_REFERENCE = "routineReference";
const char* const Routine::Keys::ROUTINE_TYPE = "routineType";

Routine& Routine::ParseJson(const VJsonValue& in_value)
{
    YcpResource::ParseJson(in_value);
    VJsonFields::ReadString(in_value, Keys::ROUTINE_TYPE, m_routineType);
    if (!m_routineReference)
    {
        m_routineReference = std::make_shared<RoutineReference>();
    }
    m_routineReference->ParseJson(*VJsonFields::Find(in_value, Keys::ROUTINE_REFERENCE));
    VJsonFields::ReadString(in_value, "definitionBody", m_definitionBody);
    VJsonFields::ReadString(in_value, "language", m_language);
    VJsonFields::ReadModels(in_value, "arguments", m_arguments);
    VJsonFields::ReadString(in_value, "description", m_description);
    return *this;
}

VJsonValue Routine::ToJson() const
{
    VJsonValue object = YcpResource::ToJson();
    VJsonFields::AddModel(object, Keys::ROUTINE_REFERENCE, m_routineReference);
    VJsonFields::AddString(object, Keys::ROUTINE_TYPE, m_routineType);
    VJsonFields::AddStringIfSet(object, "language", m_language);
    VJsonFields::AddModels(object, "arguments", m_arguments);
    VJsonFields::AddStringIfSet(object, "definitionBody", m_definitionBody);
    VJsonFields::AddStringIfSet(object, "description", m_description);
    return object;
}

void Routine::Validate() const
{
    std::vector<std::string> missing;
    VJsonFields::Require(static_cast<bool>(m_routineReference), Keys::ROUTINE_REFERENCE, missing);
    VJsonFields::Require(!m_routineType.empty(), Keys::ROUTINE_TYPE, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void Routine::Validate(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    VJsonFields::Require(in_value, Keys::ROUTINE_REFERENCE, missing);
    VJsonFields::Require(in_value, Keys::ROUTINE_TYPE, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
