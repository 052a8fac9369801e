// Member lookups over a parsed answer; a value that is not an object has no members.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// The key constants are texts of either kind.
inline const char* Cstr(const std::string& in_text)
{
    return in_text.c_str();
}
inline const char* Cstr(const char* in_text)
{
    return in_text;
}

// The member's value, or null when in_value is not an object or lacks it.
inline const VJsonValue* FindMember(const VJsonValue* in_value, const char* in_name)
{
    return (nullptr == in_value) ? nullptr : VJsonFields::Find(*in_value, in_name);
}

inline const VJsonValue* FindMember(const VJsonValue* in_value, const std::string& in_name)
{
    return FindMember(in_value, in_name.c_str());
}

template <typename A, typename B>
const VJsonValue* FindPath(const VJsonValue* in_value, const A& in_a, const B& in_b)
{
    return FindMember(FindMember(in_value, Cstr(in_a)), Cstr(in_b));
}

template <typename A, typename B, typename C>
const VJsonValue* FindPath(const VJsonValue* in_value, const A& in_a, const B& in_b, const C& in_c)
{
    return FindMember(FindPath(in_value, in_a, in_b), Cstr(in_c));
}

// Assigns the text of a string value and returns true; false, leaving out_text alone, otherwise.
inline bool ReadText(const VJsonValue* in_value, std::string& out_text)
{
    if ((nullptr == in_value) || !in_value->IsString())
    {
        return false;
    }
    out_text.assign(in_value->GetString(), in_value->GetStringLength());
    return true;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
