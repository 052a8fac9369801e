// The quick scan for an answer's rows against the reader: a cell text with a quote, backslash,
// escape, control or high byte at every place of its first 40 bytes, and a page that ends right
// after it, is found exactly when the reader takes the text; and so are cells of other shapes.
#include "Source/VantuAPI/CorvantaApi/V3/Common/VBodyFollower.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonSkimmer.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Orvex::Vantu::CorvantaApi::V3::VBodyFollower;
using Orvex::Vantu::CorvantaApi::V3::VJsonSkimmer;

namespace {

// Whether the scan finds the page's rows, which it must exactly when the reader takes the page:
// then as many as the reader's, each marked where a row starts and the array's end after them.
bool AgreesWithTheReader(const std::string& in_page)
{
    rapidjson::Document reader;
    reader.Parse(in_page.c_str());
    VJsonSkimmer::Rows rows;
    std::vector<std::size_t> marks;
    const bool skimmed = VJsonSkimmer::FindRows(in_page.c_str(), rows, &marks, 1);
    EXPECT_EQ(!reader.HasParseError(), skimmed);
    if (skimmed)
    {
        EXPECT_EQ(reader["rows"].Size(), rows.m_count);
        EXPECT_EQ(rows.m_count + 1, marks.size());
        for (std::size_t i = 0; (i + 1 < marks.size()) && (i < rows.m_count); ++i)
        {
            EXPECT_EQ('{', in_page[marks[i]]) << "row " << i;
        }
        EXPECT_EQ(']', in_page[marks.back()]);
    }
    return skimmed;
}

// For each depth from in_first to in_last, the page of in_value in as many arrays between
// in_prefix and in_suffix: the scan finds it, one row, exactly where it finds the page of
// in_other in its place; how many of the depths it found.
int FoundWhereOtherIs(const std::string& in_prefix,
                      const std::string& in_value,
                      const std::string& in_other,
                      const std::string& in_suffix,
                      int in_first,
                      int in_last)
{
    int found = 0;
    for (int depth = in_first; depth <= in_last; ++depth)
    {
        const std::string open = std::string(static_cast<std::size_t>(depth), '[');
        const std::string close = std::string(static_cast<std::size_t>(depth), ']');
        bool skimmed[2] = {};
        for (int shape = 0; shape < 2; ++shape)
        {
            const std::string page = in_prefix + open + (shape ? in_other : in_value) + close + in_suffix;
            VJsonSkimmer::Rows rows;
            skimmed[shape] = VJsonSkimmer::FindRows(page.c_str(), rows);
            if (skimmed[shape])
            {
                EXPECT_EQ(1u, rows.m_count) << depth;
            }
        }
        EXPECT_EQ(skimmed[1], skimmed[0]) << "depth " << depth;
        found += skimmed[0] ? 1 : 0;
    }
    return found;
}

} // namespace

TEST(JsonSkimmer, StringsAgreeWithTheReaderAtEveryPlace)
{
    const std::vector<std::string> odd = {"\"", "\\", "\\\"", "\\\\", "\\n", "\\u0041", "\\x", "\x01", "\x1F", "\x7F",
        "\xC3\xA9", "\xFF", " ", "}"};
    int found = 0;
    for (const std::string& piece : odd)
    {
        for (std::size_t place = 0; place <= 40; ++place)
        {
            std::string cell = std::string(place, 'a') + piece + std::string(place % 7, 'b');
            // The cell's text last in the page, and followed by more rows.
            for (const std::string& page :
                {"{\"rows\":[{\"f\":[{\"v\":\"" + cell + "\"}]}]}",
                 "{\"rows\":[{\"f\":[{\"v\":\"" + cell + "\"},{\"v\":null}]},{\"f\":[{\"v\":\"x\"}]}],\"k\":\"" + cell +
                     "\"}"})
            {
                SCOPED_TRACE(page);
                found += AgreesWithTheReader(page) ? 1 : 0;
            }
        }
    }
    // Most texts are plain or well escaped.
    EXPECT_GT(found, 600);
}

TEST(JsonSkimmer, CellShapesAgreeWithTheReader)
{
    const char* const cells[] = {"{\"v\":1}", "{\"v\":null}", "{\"v\":true}", "{\"v\": \"a\" }", "{\"v\":[1,{\"v\":2}]}",
        "{\"v\":{\"v\":{\"v\":\"x\"}}}", "{\"v\":1,\"w\":2}", "{\"v\":}", "{\"v\":1", "{\"v\":1]", "{\"v\":1e5}",
        "{\"v\":-0.5}", "{\"v\":01}", "{\"v\":\"a\",}", "{\"v\"  :2}", "{\"w\":1}", "{}", "{\"v\":null }", "{\"v\":nul}",
        "{\"v\":nulll}", "{\"v\":\"a\\tb\" }", "{\"v\":\"a\\tb\"]"};
    for (const char* cell : cells)
    {
        for (const std::string& page : {"{\"rows\":[{\"f\":[" + std::string(cell) + "]}," + cell + "]}",
                 "{\"rows\":[" + std::string(cell) + "],\"k\":" + cell + "}"})
        {
            SCOPED_TRACE(page);
            rapidjson::Document reader;
            reader.Parse(page.c_str());
            VJsonSkimmer::Rows rows;
            const bool skimmed = VJsonSkimmer::FindRows(page.c_str(), rows);
            // Exponents are left to the reader.
            EXPECT_EQ(!reader.HasParseError() && (std::string::npos == page.find("e5")), skimmed);
            if (skimmed)
            {
                EXPECT_EQ(reader["rows"].Size(), rows.m_count);
            }
        }
    }
}

// A cell of one scalar is passed as one value, yet at the depth limit as any other object: inside
// arrays nested around the limit it is found, or left to the reader, exactly where an object of
// another key is.
TEST(JsonSkimmer, CellsAtTheDepthLimitAsOtherObjects)
{
    const int found = FoundWhereOtherIs("{\"rows\":[{\"f\":", "{\"v\":1}", "{\"w\":1}", "}]}", 250, 260);
    // Both sides of the limit are seen.
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 11);
}

// Rows of the service's own form are passed whole; rows that differ from it anywhere, first
// cell, later cell or after the cells, are found or refused as the reader takes them, and so
// are rows of the form nested around the depth limit, exactly where rows of another key are.
TEST(JsonSkimmer, RowShapesAgreeWithTheReader)
{
    const char* const rows[] = {"{\"f\":[{\"v\":1},{\"v\":\"a\"},{\"v\":null}]}", "{\"f\":[{\"v\":1}, {\"v\":2}]}",
        "{\"f\":[{\"v\":1} ,{\"v\":2}]}", "{\"f\":[{\"v\":1},]}", "{\"f\":[{\"v\":1}] }", "{\"f\":[{\"v\":1}],\"g\":2}",
        "{\"f\":[{\"v\":1}}", "{\"f\":[{\"v\":1},{\"v\":[2]}]}", "{\"f\":[{\"v\":1},{\"w\":2}]}", "{\"f\" :[{\"v\":1}]}",
        "{\"f\":[{\"v\":1},{\"v\":2]}", "{\"f\":[]}", "{\"f\":[{\"v\":1}]", "{\"f\":[{\"v\":\"\\u0041\"},{\"v\":\"\\x\"}]}"};
    for (const char* row : rows)
    {
        for (const std::string& page : {"{\"rows\":[" + std::string(row) + "]}",
                 "{\"rows\":[" + std::string(row) + "," + row + "],\"k\":" + row + "}"})
        {
            SCOPED_TRACE(page);
            AgreesWithTheReader(page);
        }
    }
    const int found = FoundWhereOtherIs("{\"rows\":[", "{\"f\":[{\"v\":\"a\"}]}", "{\"g\":[{\"v\":\"a\"}]}", "]}", 250, 256);
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 7);
}

// A value skimmed from a place in a text ends where the reader, stopping after one value, ends
// it; one that the reader refuses is not skimmed, and one the skim gives up on only costs a parse.
TEST(JsonSkimmer, AValueFromAPlaceEndsWhereTheReaderEndsIt)
{
    const std::string values[] = {"{\"f\":[{\"v\":1},{\"v\":\"a\"},{\"v\":null}]}", "{\"f\":[{\"v\":1}, {\"v\":2}]}",
        "{\"f\":[{\"v\":1},]}", "{\"f\":[{\"v\":1}] }", "{\"f\":[{\"v\":1}],\"g\":[2,{\"h\":\"]}\"}]}",
        "{\"f\":[{\"v\":1}}", "{\"f\":[{\"v\":1},{\"v\":[2]}]}", "{\"f\":[]}", "{\"f\":[{\"v\":1}]",
        "{\"f\":[{\"v\":\"\\u0041\"},{\"v\":\"\\x\"}]}", "{}", "[]", "[1,[2,[3]]]", "\"te\\\"xt\"", "null", "true",
        "-12.5", "1e5", "{\"a\\u0062\":1}", "{\"f\":[{\"v\":\"" + std::string(40, 'x') + "\"}]}", "{", "}", ""};
    int skimmed = 0;
    for (const std::string& value : values)
    {
        for (const std::string& tail : {std::string(",{\"f\":[]}]"), std::string(" ]"), std::string()})
        {
            const std::string text = "[" + value + tail;
            SCOPED_TRACE(text);
            rapidjson::BaseReaderHandler<> handler;
            rapidjson::Reader reader;
            rapidjson::StringStream stream(text.c_str() + 1);
            const bool read = !reader.Parse<rapidjson::kParseStopWhenDoneFlag>(stream, handler).IsError();
            const std::size_t end = VJsonSkimmer::SkipValueAt(text.c_str(), text.size(), 1);
            if (0 != end)
            {
                EXPECT_TRUE(read);
                EXPECT_EQ(1 + stream.Tell(), end);
                ++skimmed;
            }
            else if (read)
            {
                EXPECT_TRUE(("1e5" == value) || ("{\"a\\u0062\":1}" == value));
            }
        }
        EXPECT_EQ(0u, VJsonSkimmer::SkipValueAt(value.c_str(), value.size(), value.size()));
    }
    EXPECT_GT(skimmed, 30);
}

namespace {

// Texts near a page's answer and far from it, found by the whole skim or not: rows of several
// shapes, fields after them, 0 bytes, malformed rows, deep arrays; with in_long, also one with a
// value longer than a skim's window between its rows.
std::vector<std::string> ComingTexts(bool in_long = false)
{
    std::string rows;
    for (int i = 0; i < 1500; ++i)
    {
        rows += (i ? (0 == i % 7 ? ",\n " : ",") : "");
        switch (i % 5)
        {
            case 0:
                rows += "{\"f\":[{\"v\":\"" + std::to_string(i) + "\"},{\"v\":null},{\"v\":\"a\\\"b\\u00e9\"}]}";
                break;
            case 1:
                rows += "{\"f\":[{\"v\":\"" + std::string(300 + i % 11, 'x') + "\"},{\"v\":true}]}";
                break;
            case 2:
                rows += "{\"f\":[{\"v\":[{\"v\":\"1\"},{\"v\":{\"f\":[{\"v\":-2.5}]}}]}]}";
                break;
            case 3:
                rows += "{ \"f\" : [ {\"v\": \"" + std::string(i % 40, 'y') + "\" } ] }";
                break;
            default:
                rows += "{\"f\":[]}";
        }
    }
    const std::string head = "{\"kind\":\"q\",\"schema\":{\"fields\":[{\"name\":\"rows\",\"type\":\"S" +
                             std::string(600, 's') + "\"}]},\"rows\":";
    const std::string deep = std::string(258, '[') + std::string(258, ']');
    std::vector<std::string> texts = {
        head + "[" + rows + "],\"totalRows\":\"3000\",\"pageToken\":\"t\"}\n",
        head + "[" + rows + "]}",
        head + "[" + rows + "],\"n\":1234567890}",
        head + "[" + rows + "]}" + std::string(1, '\0') + std::string(300, ' ') + "{}",
        head + "[" + rows + std::string(1, '\0') + "]}" + std::string(300, ' '),
        head + "[" + rows + ",{\"f\":[{\"v\":\"\\x\"}]}]}",
        head + "[" + rows + ",]}",
        head + "[" + rows + "]",
        head + "[" + rows + "]} {}",
        head + "[" + rows + "],\"rows\":[]}",
        head + "[" + rows + "," + deep + "]}",
        head + "[" + rows + "," + std::string(250, '[') + "{\"f\":[{\"v\":\"a\"}]}" + std::string(250, ']') + "," +
            rows + "]}",
        head + "[" + rows + "],\"n\":1e5}",
        head + "[]}",
        "{\"rows\":[{\"f\":[{\"v\":\"a\"}]}]}",
        "  {  }  ",
        "[" + rows + "]",
        "{\"a\":[" + rows + "],\"rows\":[{\"f\":[]}]}",
    };
    if (in_long)
    {
        texts.push_back(head + "[" + rows + ",{\"f\":[{\"v\":\"" + std::string(200000, 'z') + "\"}]}," + rows + "]}");
    }
    return texts;
}

} // namespace

// A text skimmed while it comes, in pieces of any size, is found exactly as the whole text is
// (up to its first 0 byte): the same answer, rows, bounds and marks; and for a long text most of
// the skim is done before its last piece.
TEST(JsonSkimmer, ATextSkimmedAsItComesIsFoundAsTheWholeText)
{
    const std::vector<std::string> texts = ComingTexts();
    const std::size_t pieces[] = {1, 7, 255, 256, 257, 1000, 16384, 1 << 20};
    int found = 0;
    for (const std::string& text : texts)
    {
        for (const std::size_t every : {std::size_t(1), std::size_t(64)})
        {
            VJsonSkimmer::Rows whole;
            std::vector<std::size_t> wholeMarks;
            const bool wholeFound = VJsonSkimmer::FindRows(text.c_str(), whole, &wholeMarks, every);
            found += wholeFound ? 1 : 0;
            for (const std::size_t piece : pieces)
            {
                SCOPED_TRACE(text.substr(0, 20) + "... of " + std::to_string(text.size()) + " bytes, every " +
                             std::to_string(every) + ", pieces of " + std::to_string(piece));
                VJsonSkimmer::RowsProgress progress;
                std::string come;
                std::size_t countBeforeLast = 0;
                for (std::size_t at = 0; at < text.size(); at += piece)
                {
                    countBeforeLast = progress.m_count;
                    come.append(text, at, piece);
                    VJsonSkimmer::AdvanceRows(come.data(), come.size(), progress, every);
                }
                VJsonSkimmer::Rows rowsFound;
                std::vector<std::size_t> marks;
                ASSERT_EQ(wholeFound, VJsonSkimmer::FinishRows(come.c_str(), come.size(), progress, rowsFound, &marks, every));
                if (wholeFound)
                {
                    EXPECT_EQ(whole.m_begin - text.c_str(), rowsFound.m_begin - come.c_str());
                    EXPECT_EQ(whole.m_end - text.c_str(), rowsFound.m_end - come.c_str());
                    EXPECT_EQ(whole.m_count, rowsFound.m_count);
                    EXPECT_TRUE(wholeMarks == marks);
                    if ((whole.m_count > 1000) && (piece < text.size() / 4))
                    {
                        EXPECT_GT(countBeforeLast, whole.m_count * 3 / 4) << "the skim follows the text";
                    }
                }
            }
        }
    }
    EXPECT_EQ(2 * 8, found);
}

namespace {

// The rest of a skim from where in_progress stands over the whole text in_come against a whole
// skim of in_text (the same bytes): the same answer, bounds, count and marks.
void ExpectFoundAsTheWholeText(const std::string& in_text,
                               const std::string& in_come,
                               VJsonSkimmer::RowsProgress& io_progress,
                               std::size_t in_every)
{
    ASSERT_EQ(in_text, in_come);
    VJsonSkimmer::Rows whole;
    std::vector<std::size_t> wholeMarks;
    const bool wholeFound = VJsonSkimmer::FindRows(in_text.c_str(), whole, &wholeMarks, in_every);
    VJsonSkimmer::Rows rows;
    std::vector<std::size_t> marks;
    ASSERT_EQ(wholeFound, VJsonSkimmer::FinishRows(in_come.c_str(), in_come.size(), io_progress, rows, &marks, in_every));
    if (wholeFound)
    {
        EXPECT_EQ(whole.m_begin - in_text.c_str(), rows.m_begin - in_come.c_str());
        EXPECT_EQ(whole.m_end - in_text.c_str(), rows.m_end - in_come.c_str());
        EXPECT_EQ(whole.m_count, rows.m_count);
        EXPECT_TRUE(wholeMarks == marks);
    }
}

} // namespace

// A text skimmed as it comes from a window that keeps only the bytes from where the skim stands
// is found as the whole text is, and the window stays small where the values are.
TEST(JsonSkimmer, ATextSkimmedFromAWindowIsFoundAsTheWholeText)
{
    const std::vector<std::string> texts = ComingTexts(true);
    for (const std::string& text : texts)
    {
        for (const std::size_t piece : {std::size_t(1), std::size_t(300), std::size_t(40000)})
        {
            SCOPED_TRACE(text.substr(0, 20) + "... of " + std::to_string(text.size()) + " bytes, pieces of " +
                         std::to_string(piece));
            VJsonSkimmer::RowsProgress progress;
            std::string window;
            std::size_t offset = 0;
            std::size_t largest = 0;
            for (std::size_t at = 0; at < text.size(); at += piece)
            {
                window.append(text, at, piece);
                largest = std::max(largest, window.size());
                VJsonSkimmer::AdvanceRows(window.data(), window.size(), progress, 64, offset);
                ASSERT_LE(offset, progress.m_at);
                window.erase(0, progress.m_at - offset);
                offset = progress.m_at;
            }
            // The first texts' values are all short.
            if (&text < &texts[3])
            {
                EXPECT_LT(largest, 2 * piece + 4096) << "the window holds the bytes from the skim's place";
            }
            ExpectFoundAsTheWholeText(text, text, progress, 64);
        }
    }
}

// A body followed on the follower's thread while it comes into its room, in pieces of any size,
// is found as the whole text is, whether the follow ends after the last piece or half way (the
// rest then comes without it); the follow has skimmed what was published by its end.
TEST(JsonSkimmer, ABodyFollowedWhileItComesIsFoundAsTheWholeText)
{
    const std::vector<std::string> texts = ComingTexts(true);
    for (const std::string& text : texts)
    {
        for (const std::size_t piece : {std::size_t(1000), std::size_t(16384), std::size_t(100003), text.size()})
        {
            for (const bool halfWay : {false, true})
            {
                SCOPED_TRACE(text.substr(0, 20) + "... of " + std::to_string(text.size()) + " bytes, pieces of " +
                             std::to_string(piece) + (halfWay ? ", ended half way" : ""));
                std::string body;
                body.reserve(text.size() + 1);
                const char* const room = body.data();
                VJsonSkimmer::RowsProgress progress;
                std::size_t published = 0;
                {
                    VBodyFollower follower(&body[0], body.capacity(), 64);
                    for (std::size_t at = 0; at < text.size(); at += piece)
                    {
                        if (halfWay && (at >= text.size() / 2))
                        {
                            break;
                        }
                        body.append(text, at, piece);
                        follower.Publish(body.size());
                    }
                    published = body.size();
                    progress = follower.Finish();
                }
                body.append(text, body.size(), std::string::npos);
                ASSERT_EQ(room, body.data()) << "the room stayed";
                // The first texts' values are all short: the follow has skimmed all but the last
                // bytes published.
                if (&text < &texts[3])
                {
                    EXPECT_GE(progress.m_at + 2048, published);
                }
                ExpectFoundAsTheWholeText(text, body, progress, 64);
            }
        }
    }
}
