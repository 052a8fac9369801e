#include "Source/VantuAPI/CorvantaApi/V3/Routines/RoutinesList.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <stdexcept>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const ROUTINES = "routines";

[[noreturn]] void RoutinesRequired()
{
    throw std::runtime_error("JSON key `routines` is required.");
}
} // namespace

RoutinesList& RoutinesList::ParseJson(const VJsonValue& in_value)
{
    // An answer without a body (204) has a null document: no routines either.
    if (in_value.IsNull() || (in_value.IsObject() && in_value.ObjectEmpty()))
    {
        return *this;
    }
    if (!VJsonFields::Has(in_value, ROUTINES))
    {
        RoutinesRequired();
    }
    VJsonFields::ReadModels(in_value, ROUTINES, m_routines);
    VJsonFields::ReadString(in_value, "nextPageToken", m_nextPageToken);
    return *this;
}

VJsonValue RoutinesList::ToJson() const
{
    if (m_routines.empty())
    {
        RoutinesRequired();
    }
    VJsonValue object = YcpResource::ToJson();
    VJsonFields::AddModels(object, ROUTINES, m_routines);
    VJsonFields::AddStringIfSet(object, "nextPageToken", m_nextPageToken);
    return object;
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
