// Answers nested deeper than any of the service's: refused with a parse error, not parsed into a
// document whose parse or release would overflow the stack, on both roads of the body's parse.
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonNesting.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"

#include <gtest/gtest.h>
#include <rapidjson/error/error.h>

#include <string>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace {

// A body parsed in place, as every answer but those of query results.
class PlainProbe : public VHTTPResponse
{
public:
    PlainProbe() : VHTTPResponse(nullptr, "https://h", "/e") {}

    void Parse(const std::string& in_body)
    {
        GetPayload().m_body = in_body;
        GetPayload().m_isParsed = false;
        ParseBody();
    }
};

// A body whose rows stay in it, as the answers of query results.
class RowsProbe : public VJobsGetQueryResultsResponse
{
public:
    RowsProbe() : VJobsGetQueryResultsResponse(nullptr, "https://h", "/e", "j", "p") {}

    void Parse(const std::string& in_body)
    {
        GetPayload().m_body = in_body;
        GetPayload().m_isParsed = false;
        ParseBody();
    }
};

// in_depth arrays in one another, in a member of the root (the root's object is level 1).
std::string Nested(const std::string& in_key, std::size_t in_depth)
{
    return "{\"" + in_key + "\":" + std::string(in_depth, '[') + std::string(in_depth, ']') + "}";
}

struct DepthCase
{
    const char* m_text;
    std::size_t m_limit;
    std::size_t m_expected; // offset of the first bracket too deep; npos: none
};

} // namespace

TEST(JsonNesting, FindsTheFirstBracketTooDeepOutsideStrings)
{
    const std::size_t none = std::string::npos;
    const DepthCase cases[] = {
        {"", 1, none},
        {"[]", 0, 0},
        {"[[1],[2]]", 2, none},
        {"[[1],[[2]]]", 2, 6},
        {"{\"a\":{\"b\":[]}}", 2, 10},
        {"[\"[[[{{\"]", 1, none},
        {"[\"\\\"[[\"]", 1, none},
        {"[\"\\\\\",[[]]]", 2, 7},
        {"[\"open [[", 1, none},
        {"[]]]][[", 2, none},
        {"[[]]]][[[", 2, 8},
    };
    for (const DepthCase& c : cases)
    {
        const std::string text(c.m_text);
        const std::size_t found = VJsonNesting::FindTooDeep(text.c_str(), text.size(), c.m_limit);
        EXPECT_EQ((none == c.m_expected) ? text.size() : c.m_expected, found) << text << " limit " << c.m_limit;
    }
    // The reader's text ends at a NUL: what stands after it counts for nothing.
    const std::string cut = std::string("[1]") + '\0' + "[[[";
    EXPECT_EQ(cut.size(), VJsonNesting::FindTooDeep(cut.c_str(), cut.size(), 1));
    const std::string inString = std::string("[\"a") + '\0' + "\",[[[]]]]";
    EXPECT_EQ(inString.size(), VJsonNesting::FindTooDeep(inString.c_str(), inString.size(), 1));
}

TEST(JsonNesting, AnswersTooDeepGiveAParseErrorOnBothRoads)
{
    const std::size_t limit = VJsonNesting::MAX_DEPTH;
    PlainProbe plain;
    RowsProbe rows;
    // At the limit: the document of a whole parse.
    for (const char* key : {"junk", "rows"})
    {
        SCOPED_TRACE(key);
        const std::string text = Nested(key, limit - 1);
        VJsonDocument expected;
        expected.Parse(text.c_str());
        ASSERT_FALSE(expected.HasParseError());
        plain.Parse(text);
        EXPECT_TRUE(plain.IsParsed());
        EXPECT_TRUE(expected == plain.GetDocument());
        rows.Parse(text);
        EXPECT_TRUE(rows.IsParsed());
    }
    // Beyond it, by one level and by far more than a stack holds: an invalid value where the
    // first level too deep opens.
    for (const std::size_t depth : {limit, std::size_t(400000)})
    {
        for (const char* key : {"junk", "rows"})
        {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(depth));
            const std::string text = Nested(key, depth);
            const std::size_t offset = std::string("{\"\":").size() + std::string(key).size() + limit - 1;
            plain.Parse(text);
            EXPECT_FALSE(plain.IsParsed());
            EXPECT_EQ(rapidjson::kParseErrorValueInvalid, plain.GetDocument().GetParseError());
            EXPECT_EQ(offset, plain.GetDocument().GetErrorOffset());
            rows.Parse(text);
            EXPECT_FALSE(rows.IsParsed());
            EXPECT_EQ(rapidjson::kParseErrorValueInvalid, rows.GetDocument().GetParseError());
            EXPECT_EQ(offset, rows.GetDocument().GetErrorOffset());
        }
    }
    // A syntax error before the depth is reached keeps its own error and offset.
    const std::string broken = "{\"a\":[1 2]," + std::string(100000, '[');
    VJsonDocument expected;
    expected.Parse(broken.c_str());
    plain.Parse(broken);
    EXPECT_EQ(expected.GetParseError(), plain.GetDocument().GetParseError());
    EXPECT_EQ(expected.GetErrorOffset(), plain.GetDocument().GetErrorOffset());
    rows.Parse(broken);
    EXPECT_EQ(expected.GetParseError(), rows.GetDocument().GetParseError());
    EXPECT_EQ(expected.GetErrorOffset(), rows.GetDocument().GetErrorOffset());
}
