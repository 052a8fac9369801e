#include "VJson.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {

namespace {

typedef VJsonValue Value;

// The first member of the object with exactly this name, or null.
const Value* FindMember(const Value& in_object, const char* in_name)
{
    return (nullptr == in_name) ? nullptr : VJsonFields::Find(in_object, in_name);
}

const Value* Walk(const VJsonDocument& in_doc, std::initializer_list<const char*> in_names)
{
    if (!in_doc.IsObject())
    {
        return nullptr;
    }
    const Value* current = &in_doc;
    for (const char* name : in_names)
    {
        current = FindMember(*current, name);
        if (nullptr == current)
        {
            return nullptr;
        }
    }
    return current;
}

bool StoreString(const Value* in_value, std::string& out_value)
{
    if ((nullptr == in_value) || !in_value->IsString())
    {
        return false;
    }
    // Up to the first NUL character.
    out_value.assign(in_value->GetString());
    return true;
}

} // namespace

bool VJson::ExtractString(const VJsonDocument& in_doc, const char* in_name1, std::string& out_value)
{
    return StoreString(Walk(in_doc, {in_name1}), out_value);
}

bool VJson::ExtractString(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                          std::string& out_value)
{
    return StoreString(Walk(in_doc, {in_name1, in_name2}), out_value);
}

bool VJson::ExtractString(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                          const char* in_name3, std::string& out_value)
{
    return StoreString(Walk(in_doc, {in_name1, in_name2, in_name3}), out_value);
}

bool VJson::ExtractString(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                          const char* in_name3, const char* in_name4, std::string& out_value)
{
    return StoreString(Walk(in_doc, {in_name1, in_name2, in_name3, in_name4}), out_value);
}

bool VJson::ExtractStringWithIndex(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                                   const char* in_name3, std::int16_t in_index, std::string& out_value)
{
    const Value* array = Walk(in_doc, {in_name1, in_name2});
    if ((nullptr == array) || !array->IsArray() || (in_index < 0) ||
        (static_cast<rapidjson::SizeType>(in_index) >= array->Size()))
    {
        return false;
    }
    return StoreString(FindMember((*array)[static_cast<rapidjson::SizeType>(in_index)], in_name3), out_value);
}

bool VJson::ExtractNumber(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                          std::int16_t& out_value)
{
    const Value* value = Walk(in_doc, {in_name1, in_name2});
    if ((nullptr == value) || !value->IsInt())
    {
        return false;
    }
    const int number = value->GetInt();
    if ((number < INT16_MIN) || (number > INT16_MAX))
    {
        return false;
    }
    out_value = static_cast<std::int16_t>(number);
    return true;
}

bool VJson::ExtractNumber(const VJsonDocument& in_doc, const char* in_name1, std::int16_t& out_value)
{
    const Value* value = Walk(in_doc, {in_name1});
    if ((nullptr == value) || !value->IsInt())
    {
        return false;
    }
    out_value = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value->GetInt())));
    return true;
}

bool VJson::ExtractBool(const VJsonDocument& in_doc, const char* in_name1, bool& out_value)
{
    const Value* value = Walk(in_doc, {in_name1});
    if (nullptr == value)
    {
        return false;
    }
    out_value = value->IsTrue();
    return true;
}

} // namespace Vantu
} // namespace Orvex
