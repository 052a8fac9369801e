// The quick scan for an answer's rows over arbitrary text: whatever it finds, the reader must
// accept the whole text, with a root whose one "rows" member is the array found, of as many
// elements as counted, and each row it marks must start where it says.
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonSkimmer.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using Orvex::Vantu::CorvantaApi::V3::VJsonSkimmer;

namespace {

// The value written out: a comparison that also holds for objects with repeated names.
std::string Written(const rapidjson::Value& in_value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    in_value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);
    VJsonSkimmer::Rows rows;
    std::vector<std::size_t> marks;
    const std::size_t every = 1 + (in_size % 3);
    if (!VJsonSkimmer::FindRows(text.c_str(), rows, &marks, every))
    {
        return 0;
    }
    rapidjson::Document whole;
    whole.Parse(text.c_str());
    if (whole.HasParseError() || !whole.IsObject())
    {
        std::abort();
    }
    unsigned members = 0;
    const rapidjson::Value* found = nullptr;
    for (const auto& member : whole.GetObject())
    {
        if ((4 == member.name.GetStringLength()) && (0 == std::memcmp(member.name.GetString(), "rows", 4)))
        {
            ++members;
            found = &member.value;
        }
    }
    if ((1 != members) || !found->IsArray() || (found->Size() != rows.m_count))
    {
        std::abort();
    }
    rapidjson::Document alone;
    alone.Parse(std::string(rows.m_begin, rows.m_end).c_str());
    if (alone.HasParseError() || (Written(alone) != Written(*found)))
    {
        std::abort();
    }
    // A mark for every every-th row, where that row's text starts, then the closing bracket.
    if ((marks.size() != (rows.m_count + every - 1) / every + 1) ||
        (static_cast<std::size_t>(rows.m_end - 1 - text.c_str()) != marks.back()))
    {
        std::abort();
    }
    for (std::size_t i = 0; i + 1 < marks.size(); ++i)
    {
        rapidjson::Document row;
        row.Parse<rapidjson::kParseStopWhenDoneFlag>(text.c_str() + marks[i]);
        if (row.HasParseError() || (Written(row) != Written((*found)[static_cast<rapidjson::SizeType>(i * every)])))
        {
            std::abort();
        }
    }
    return 0;
}
