// Reads one typed value out of a JSON document along a fixed path of member names. Each function
// returns true and writes the output only when the path leads to a value of the expected type.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {

class VJson
{
public:
    static bool ExtractString(const VJsonDocument& in_doc, const char* in_name1, std::string& out_value);
    static bool ExtractString(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                              std::string& out_value);
    static bool ExtractString(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                              const char* in_name3, std::string& out_value);
    static bool ExtractString(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                              const char* in_name3, const char* in_name4, std::string& out_value);

    // name1.name2[index].name3
    static bool ExtractStringWithIndex(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                                       const char* in_name3, std::int16_t in_index, std::string& out_value);

    // An integer within the signed 16-bit range.
    static bool ExtractNumber(const VJsonDocument& in_doc, const char* in_name1, const char* in_name2,
                              std::int16_t& out_value);

    // The low 16 bits of a 32-bit integer.
    static bool ExtractNumber(const VJsonDocument& in_doc, const char* in_name1, std::int16_t& out_value);

    // True only for the literal true; false for any other value that is present.
    static bool ExtractBool(const VJsonDocument& in_doc, const char* in_name1, bool& out_value);
};

} // namespace Vantu
} // namespace Orvex
