/*
 * Fixes the value and document types, UTF-8 text on the C heap, that StringifyValue works with.
 */
#pragma once

// JSON values written as compact text.

#include <rapidjson/allocators.h>
#include <rapidjson/document.h>
#include <rapidjson/encodings.h>

#include <string>

namespace Orvex {
namespace DriverSupport {

// The allocator is part of the type, so a value built with RapidJSON's default pool allocator does
// not match these signatures.
typedef rapidjson::GenericValue<rapidjson::UTF8<>, rapidjson::CrtAllocator> DSJsonValue;
typedef rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::CrtAllocator> DSJsonDocument;

class DSRapidJSONUtils
{
public:
    static std::string StringifyValue(const DSJsonValue& in_value);
    static void StringifyValue(const DSJsonValue& in_value, std::string& out_text);
};

} // namespace DriverSupport
} // namespace Orvex
