// The shared reading and writing of the REST models' members: members found by exact name (the
// first of a repeated name), strings copied, flags true only for the literal true, and the
// required-member tests that collect every missing name into one error. A member of another JSON
// type than the model reads is refused with an InvalidJsonException naming the key.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvex {
namespace Vantu {

class VJsonFields
{
public:
    // The member's value, or null when the value is no object or has no such member.
    static const VJsonValue* Find(const VJsonValue& in_object, const char* in_key);
    static VJsonValue* Find(VJsonValue& io_object, const char* in_key);
    // Whether the member is a string, and a copy of it (empty when it is absent or no string).
    static bool HasString(const VJsonValue& in_object, const char* in_key);
    static std::string StringOf(const VJsonValue& in_object, const char* in_key);
    static bool Has(const VJsonValue& in_object, const char* in_key) { return nullptr != Find(in_object, in_key); }

    // A present member replaces the field with a copy of its string.
    static void ReadString(const VJsonValue& in_object, const char* in_key, std::string& io_field);
    // A present member replaces the field with the decimal text of a string or of an integer.
    static void ReadDecimalText(const VJsonValue& in_object, const char* in_key, std::string& io_field);
    // A present member replaces the field: true only for the literal true.
    static void ReadFlag(const VJsonValue& in_object, const char* in_key, bool& io_flag);
    // A present member replaces the field: a JSON integer or the decimal text of one.
    static void ReadInt64(const VJsonValue& in_object, const char* in_key, std::int64_t& io_field);
    // A present member empties the list and appends a copy of each string of the array.
    static void ReadStrings(const VJsonValue& in_object, const char* in_key, std::vector<std::string>& io_list);
    // A present member empties the map and stores each string member; a repeated name keeps the last.
    static void ReadStringMap(const VJsonValue& in_object, const char* in_key,
                              std::map<std::string, std::string>& io_map);
    // The elements of a present array member, each given to the reader in order; false when absent.
    static bool ForEach(const VJsonValue& in_object, const char* in_key,
                        const std::function<void(const VJsonValue&)>& in_reader);

    // A present member becomes a new model that replaces the field, parsed by its own ParseJson.
    template <class Model>
    static void ReadModel(const VJsonValue& in_object, const char* in_key, std::shared_ptr<Model>& io_field)
    {
        if (const VJsonValue* value = Find(in_object, in_key))
        {
            io_field = std::make_shared<Model>();
            io_field->ParseJson(*value);
        }
    }
    // A present array appends one parsed model per element (after emptying the list, unless kept).
    template <class Model>
    static void ReadModels(const VJsonValue& in_object, const char* in_key, std::vector<Model>& io_list,
                           bool in_keepEarlier = false)
    {
        if (Has(in_object, in_key) && !in_keepEarlier)
        {
            io_list.clear();
        }
        ForEach(in_object, in_key, [&io_list](const VJsonValue& in_element) {
            Model model;
            model.ParseJson(in_element);
            io_list.push_back(std::move(model));
        });
    }

    // Members appended to an object; every string is copied.
    static void Add(VJsonValue& io_object, const char* in_key, VJsonValue&& io_value);
    static void AddString(VJsonValue& io_object, const char* in_key, const std::string& in_text);
    static void AddStringIfSet(VJsonValue& io_object, const char* in_key, const std::string& in_text);
    static void AddBool(VJsonValue& io_object, const char* in_key, bool in_flag);
    static void AddInt64(VJsonValue& io_object, const char* in_key, std::int64_t in_number);
    // An array of strings, and an object of string members: nothing when empty.
    static void AddStrings(VJsonValue& io_object, const char* in_key, const std::vector<std::string>& in_list);
    static void AddStringMap(VJsonValue& io_object, const char* in_key, const std::map<std::string, std::string>& in_map);
    static VJsonValue String(const std::string& in_text);
    // A set model's ToJson; nothing when the pointer is null.
    template <class Model>
    static void AddModel(VJsonValue& io_object, const char* in_key, const std::shared_ptr<Model>& in_model)
    {
        if (in_model)
        {
            Add(io_object, in_key, in_model->ToJson());
        }
    }
    // An array of the models' ToJson; nothing for an empty list.
    template <class Model>
    static void AddModels(VJsonValue& io_object, const char* in_key, const std::vector<Model>& in_list)
    {
        if (in_list.empty())
        {
            return;
        }
        rapidjson::CrtAllocator allocator;
        VJsonValue array(rapidjson::kArrayType);
        for (const Model& model : in_list)
        {
            VJsonValue value = model.ToJson();
            array.PushBack(value, allocator);
        }
        Add(io_object, in_key, std::move(array));
    }

    // Appends the key to the list when the object lacks it (or, in the second form, when the test fails).
    static void Require(const VJsonValue& in_object, const char* in_key, std::vector<std::string>& io_missing);
    static void Require(bool in_present, const char* in_key, std::vector<std::string>& io_missing);
    // Runs a base model's test and takes over the names of the missing-field error it raises.
    static void RequireBase(const std::function<void()>& in_baseTest, std::vector<std::string>& io_missing);
    // A missing-field error naming the key when the object lacks it (or the test fails).
    static void Expect(const VJsonValue& in_object, const char* in_key) { Expect(Has(in_object, in_key), in_key); }
    static void Expect(bool in_present, const char* in_key);
    // Throws one MissingRequiredJsonFieldsException when the list is not empty.
    static void ThrowIfMissing(std::vector<std::string> in_missing);
};

} // namespace Vantu
} // namespace Orvex
