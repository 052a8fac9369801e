/*
 * Moves values between JSON objects and plain C++ fields. Readers look a member up through Find,
 * leave the target as it was when the member is absent, and otherwise copy the value out, so the
 * result does not depend on the document's lifetime. Writers build a value and hand it to Add,
 * which appends it. Presence tests gather names in a list supplied by the caller, and
 * ThrowIfMissing turns that list into one exception. Nothing is kept between calls.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include "Support/DiagState.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"

#include <cerrno>
#include <cstdlib>

namespace Orvex {
namespace Vantu {

namespace {
[[noreturn]] void RefuseJsonType(const char* in_key, const char* in_what)
{
    throw InvalidJsonException(std::string("JSON key `") + in_key + "` must be " + in_what + ".",
                               Support::DIAG_GENERAL_ERROR);
}

// A null result means only that the member is absent, since a wrong type throws. A JSON null is a
// present member and fails the type test, so {"a":null} read as a string is refused.
const VJsonValue* FindOfType(const VJsonValue& in_object, const char* in_key, bool (VJsonValue::*in_test)() const,
                            const char* in_what)
{
    const VJsonValue* value = VJsonFields::Find(in_object, in_key);
    if ((nullptr != value) && !(value->*in_test)())
    {
        RefuseJsonType(in_key, in_what);
    }
    return value;
}

std::string CopyString(const VJsonValue& in_string)
{
    // The length is passed along because a JSON string may hold a zero byte, at which a copy by
    // pointer alone would end.
    return std::string(in_string.GetString(), in_string.GetStringLength());
}
} // namespace

const VJsonValue* VJsonFields::Find(const VJsonValue& in_object, const char* in_key)
{
    // FindMember requires an object, so any other value is answered here as having no members.
    if (!in_object.IsObject())
    {
        return nullptr;
    }
    const VJsonValue::ConstMemberIterator it = in_object.FindMember(in_key);
    return (it == in_object.MemberEnd()) ? nullptr : &it->value;
}

VJsonValue* VJsonFields::Find(VJsonValue& io_object, const char* in_key)
{
    // Casting const away is sound because the caller passed the object itself as non-const.
    return const_cast<VJsonValue*>(Find(static_cast<const VJsonValue&>(io_object), in_key));
}

bool VJsonFields::HasString(const VJsonValue& in_object, const char* in_key)
{
    const VJsonValue* value = Find(in_object, in_key);
    return (nullptr != value) && value->IsString();
}

std::string VJsonFields::StringOf(const VJsonValue& in_object, const char* in_key)
{
    return HasString(in_object, in_key) ? CopyString(*Find(in_object, in_key)) : std::string();
}

void VJsonFields::ReadString(const VJsonValue& in_object, const char* in_key, std::string& io_field)
{
    if (const VJsonValue* value = FindOfType(in_object, in_key, &VJsonValue::IsString, "a string"))
    {
        io_field = CopyString(*value);
    }
}

void VJsonFields::ReadDecimalText(const VJsonValue& in_object, const char* in_key, std::string& io_field)
{
    const VJsonValue* value = Find(in_object, in_key);
    if (nullptr == value)
    {
        return;
    }
    if (value->IsString())
    {
        io_field = CopyString(*value);
    }
    else if (value->IsInt64())
    {
        // The signed test comes first and takes every integer that fits, negatives included.
        io_field = std::to_string(value->GetInt64());
    }
    else if (value->IsUint64())
    {
        // Reached only by integers above the signed range, such as 9223372036854775808. A number
        // with a fraction, even 1.0, passes neither test and is refused.
        io_field = std::to_string(value->GetUint64());
    }
    else
    {
        RefuseJsonType(in_key, "a string or an integer");
    }
}

void VJsonFields::ReadFlag(const VJsonValue& in_object, const char* in_key, bool& io_flag)
{
    if (const VJsonValue* value = Find(in_object, in_key))
    {
        // No type is refused here: the number 1 or the string "true" sets the flag to false.
        io_flag = value->IsTrue();
    }
}

void VJsonFields::ReadInt64(const VJsonValue& in_object, const char* in_key, std::int64_t& io_field)
{
    const VJsonValue* value = Find(in_object, in_key);
    if (nullptr == value)
    {
        return;
    }
    if (value->IsInt64())
    {
        io_field = value->GetInt64();
        return;
    }
    // An empty string skips the conversion and ends in the refusal below, so text[0] is always a
    // real character.
    if (value->IsString() && (0 != value->GetStringLength()))
    {
        const std::string text = CopyString(*value);
        char* end = nullptr;
        // strtoll sets errno on overflow but never resets it, so an old error would otherwise be
        // taken for this one's.
        errno = 0;
        const long long number = std::strtoll(text.c_str(), &end, 10);
        // strtoll itself would skip leading spaces and accept a plus sign; this test refuses " 5"
        // and "+5".
        const bool signOrDigit = ('-' == text[0]) || ((text[0] >= '0') && (text[0] <= '9'));
        // The conversion must use up the whole text: "12a" stops after two of three characters and
        // is refused, as is "9223372036854775808", which sets errno.
        if (signOrDigit && (0 == errno) && (end == text.c_str() + text.size()))
        {
            io_field = static_cast<std::int64_t>(number);
            return;
        }
    }
    RefuseJsonType(in_key, "a 64-bit integer");
}

void VJsonFields::ReadStrings(const VJsonValue& in_object, const char* in_key, std::vector<std::string>& io_list)
{
    const VJsonValue* array = FindOfType(in_object, in_key, &VJsonValue::IsArray, "an array");
    if (nullptr == array)
    {
        return;
    }
    // Emptied only after the type test, so a member that is no array leaves the old list intact. A
    // bad element throws midway: ["a",1] leaves just "a".
    io_list.clear();
    for (const VJsonValue& element : array->GetArray())
    {
        if (!element.IsString())
        {
            RefuseJsonType(in_key, "an array of strings");
        }
        io_list.push_back(CopyString(element));
    }
}

void VJsonFields::ReadStringMap(const VJsonValue& in_object, const char* in_key,
                                std::map<std::string, std::string>& io_map)
{
    const VJsonValue* object = FindOfType(in_object, in_key, &VJsonValue::IsObject, "an object");
    if (nullptr == object)
    {
        return;
    }
    io_map.clear();
    for (const auto& member : object->GetObject())
    {
        if (!member.value.IsString())
        {
            RefuseJsonType(in_key, "an object of strings");
        }
        io_map[CopyString(member.name)] = CopyString(member.value);
    }
}

bool VJsonFields::ForEach(const VJsonValue& in_object, const char* in_key,
                          const std::function<void(const VJsonValue&)>& in_reader)
{
    const VJsonValue* array = FindOfType(in_object, in_key, &VJsonValue::IsArray, "an array");
    if (nullptr == array)
    {
        return false;
    }
    for (const VJsonValue& element : array->GetArray())
    {
        in_reader(element);
    }
    // An empty array also returns true, though the reader was never called.
    return true;
}

void VJsonFields::Add(VJsonValue& io_object, const char* in_key, VJsonValue&& io_value)
{
    // CrtAllocator has no state and works on malloc and free, so values made with this local one
    // stay valid after it is gone.
    rapidjson::CrtAllocator allocator;
    VJsonValue name(in_key, allocator);
    // AddMember takes over both values and leaves them null. It does not look for an existing
    // name, so adding a key twice stores two members, of which Find returns the first.
    io_object.AddMember(name, io_value, allocator);
}

VJsonValue VJsonFields::String(const std::string& in_text)
{
    rapidjson::CrtAllocator allocator;
    return VJsonValue(in_text.data(), static_cast<rapidjson::SizeType>(in_text.size()), allocator);
}

void VJsonFields::AddString(VJsonValue& io_object, const char* in_key, const std::string& in_text)
{
    Add(io_object, in_key, String(in_text));
}

void VJsonFields::AddStringIfSet(VJsonValue& io_object, const char* in_key, const std::string& in_text)
{
    if (!in_text.empty())
    {
        AddString(io_object, in_key, in_text);
    }
}

void VJsonFields::AddBool(VJsonValue& io_object, const char* in_key, bool in_flag)
{
    Add(io_object, in_key, VJsonValue(in_flag));
}

void VJsonFields::AddInt64(VJsonValue& io_object, const char* in_key, std::int64_t in_number)
{
    Add(io_object, in_key, VJsonValue(static_cast<std::int64_t>(in_number)));
}

void VJsonFields::AddStrings(VJsonValue& io_object, const char* in_key, const std::vector<std::string>& in_list)
{
    if (in_list.empty())
    {
        return;
    }
    rapidjson::CrtAllocator allocator;
    VJsonValue array(rapidjson::kArrayType);
    for (const std::string& text : in_list)
    {
        VJsonValue value = String(text);
        // PushBack moves the value into the array, leaving the local one null.
        array.PushBack(value, allocator);
    }
    Add(io_object, in_key, std::move(array));
}

void VJsonFields::AddStringMap(VJsonValue& io_object, const char* in_key,
                               const std::map<std::string, std::string>& in_map)
{
    if (in_map.empty())
    {
        return;
    }
    rapidjson::CrtAllocator allocator;
    VJsonValue object(rapidjson::kObjectType);
    for (const auto& entry : in_map)
    {
        VJsonValue name = String(entry.first);
        VJsonValue value = String(entry.second);
        object.AddMember(name, value, allocator);
    }
    Add(io_object, in_key, std::move(object));
}

void VJsonFields::Require(const VJsonValue& in_object, const char* in_key, std::vector<std::string>& io_missing)
{
    // A member whose value is JSON null counts as present.
    Require(Has(in_object, in_key), in_key, io_missing);
}

void VJsonFields::Require(bool in_present, const char* in_key, std::vector<std::string>& io_missing)
{
    if (!in_present)
    {
        io_missing.emplace_back(in_key);
    }
}

void VJsonFields::Expect(bool in_present, const char* in_key)
{
    if (!in_present)
    {
        throw MissingRequiredJsonFieldsException(in_key);
    }
}

// The caught names replace the list instead of joining it, so call this before any Require on the
// same list, or the names gathered earlier are lost. Other exceptions pass through to the caller.
void VJsonFields::RequireBase(const std::function<void()>& in_baseTest, std::vector<std::string>& io_missing)
{
    try
    {
        in_baseTest();
    }
    catch (const MissingRequiredJsonFieldsException& error)
    {
        io_missing = error.GetMissingFields();
    }
}

// Taken by value so that a caller can move its list in and the names can be moved on into the
// exception.
void VJsonFields::ThrowIfMissing(std::vector<std::string> in_missing)
{
    if (!in_missing.empty())
    {
        throw MissingRequiredJsonFieldsException(std::move(in_missing));
    }
}

} // namespace Vantu
} // namespace Orvex
