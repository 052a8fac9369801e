#include "Source/VantuAPI/CorvantaApi/V3/Routines/RoutineReference.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

const char* const RoutineReference::Keys::ROUTINE_ID = "routineId";

void RoutineReference::Validate() const
{
    std::vector<std::string> missing;
    VJsonFields::RequireBase([this] { DatasetReference::Validate(); }, missing);
    VJsonFields::Require(!m_routineId.empty(), Keys::ROUTINE_ID, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void RoutineReference::Validate(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    VJsonFields::RequireBase([&] { DatasetReference::Validate(in_value); }, missing);
    VJsonFields::Require(in_value, Keys::ROUTINE_ID, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void RoutineReference::ReadIds(const VJsonValue& in_value)
{
    DatasetReference::ReadIds(in_value);
    VJsonFields::ReadString(in_value, Keys::ROUTINE_ID, m_routineId);
}

void RoutineReference::WriteIds(VJsonValue& io_object) const
{
    DatasetReference::WriteIds(io_object);
    VJsonFields::AddString(io_object, Keys::ROUTINE_ID, m_routineId);
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
