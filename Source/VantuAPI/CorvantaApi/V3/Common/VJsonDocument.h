// The JSON document type of the REST layer: UTF-8 over malloc and free.
#pragma once

#include <rapidjson/document.h>

namespace Orvex {
namespace Vantu {

typedef rapidjson::GenericDocument<rapidjson::UTF8<char>, rapidjson::CrtAllocator, rapidjson::CrtAllocator>
    VJsonDocument;
typedef rapidjson::GenericValue<rapidjson::UTF8<char>, rapidjson::CrtAllocator> VJsonValue;

} // namespace Vantu
} // namespace Orvex
