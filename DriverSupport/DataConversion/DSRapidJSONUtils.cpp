/*
 * Serialises a JSON value by letting it walk itself through a RapidJSON writer into a memory
 * buffer; the second overload hands that same text to the caller's string.
 */
#include "DriverSupport/DataConversion/DSRapidJSONUtils.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Orvex {
namespace DriverSupport {

std::string DSRapidJSONUtils::StringifyValue(const DSJsonValue& in_value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    in_value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void DSRapidJSONUtils::StringifyValue(const DSJsonValue& in_value, std::string& out_text)
{
    out_text = StringifyValue(in_value);
}

} // namespace DriverSupport
} // namespace Orvex
