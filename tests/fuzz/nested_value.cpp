// Nested and repeated cells rendered by the schema text of their column: the input's first byte
// gives the column (repeated, ISO timestamps, the timestamp precision, a TIMESTAMP or an ARRAY
// column), its first line the schema (a field's JSON, or an element type name), the rest the cell.
// Every refusal is an ErrorException; a rendering is the cell's JSON with only string values
// rewritten, in the same shape.
// Fuzzing: -max_len=16384
#include "VantuFuzz.h"

#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/CellValues/VNestedValueRenderer.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <sql.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Orvex::Vantu;

namespace {

// The same tree of the same kinds of values but for the text of strings that are not member names
// (and numbers, which the writer may give in fewer digits).
bool SameShape(const VJsonValue& in_a, const VJsonValue& in_b)
{
    if (in_a.GetType() != in_b.GetType())
    {
        return false;
    }
    if (in_a.IsObject())
    {
        if (in_a.MemberCount() != in_b.MemberCount())
        {
            return false;
        }
        for (VJsonValue::ConstMemberIterator a = in_a.MemberBegin(), b = in_b.MemberBegin(); a != in_a.MemberEnd();
             ++a, ++b)
        {
            if ((a->name != b->name) || !SameShape(a->value, b->value))
            {
                return false;
            }
        }
        return true;
    }
    if (in_a.IsArray())
    {
        if (in_a.Size() != in_b.Size())
        {
            return false;
        }
        for (rapidjson::SizeType i = 0; i < in_a.Size(); ++i)
        {
            if (!SameShape(in_a[i], in_b[i]))
            {
                return false;
            }
        }
        return true;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if ((0 == in_size) || (in_size > 16384))
    {
        return 0;
    }
    VantuFuzz::SetUp();
    const std::uint8_t flags = in_data[0];
    const std::string rest(reinterpret_cast<const char*>(in_data) + 1, in_size - 1);
    const std::size_t newline = rest.find('\n');
    const std::string schema = rest.substr(0, newline);
    const std::string text = (std::string::npos == newline) ? std::string() : rest.substr(newline + 1);

    std::vector<_CVCellMetadata> columns(1);
    _CVCellMetadata& cell = columns[0];
    cell.sqlType = SQL_VARCHAR;
    cell.isRepeated = 0 != (flags & 1);
    cell.isNested = !cell.isRepeated;
    cell.timestampPrecision = static_cast<std::int16_t>((flags >> 2) & 15);
    cell.cvType = VCVDatatype(std::string((flags & 64) ? "TIMESTAMP" : "ARRAY"));
    const bool picos = 0 != (flags & 2);
    const VCellTextDecoder decoder(nullptr, columns, picos);
    const VNestedValueRenderer renderer(nullptr, decoder, picos);

    std::string rendered;
    if (VantuFuzz::Refused([&] { rendered = renderer.Render(cell, text, schema); }))
    {
        return 0;
    }
    VJsonDocument before;
    before.Parse(text.c_str(), text.size());
    VJsonDocument after;
    after.Parse(rendered.c_str(), rendered.size());
    if (before.HasParseError() || after.HasParseError() || !SameShape(before, after))
    {
        VantuFuzz::Fail("rendered as " + rendered);
    }
    return 0;
}
