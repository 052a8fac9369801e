// The cell steps of the transcoder (a whole short cell at once, ASCII cells stored exactly, the
// last bytes of longer text as one padded block, ASCII after a block of single bytes 64 bytes at a
// time): runs of ASCII of every length up to past the widest block and of lengths up to past four
// such steps after it, at the start or after other characters, ending in each kind of character,
// a malformed byte or a cut-off sequence, with the room ending inside the run, after it and inside
// the last character. Every implementation and the one-shot form give the character loop's result,
// and ICU's on complete valid text.
#include "ovconv_helpers.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <set>
#include <string>
#include <vector>

using namespace Orvex;
using OvconvTest::Convert;
using OvconvTest::Outcome;
using OvconvTest::SizeFor;

namespace {

template <OVCONV_TYPE Src, OVCONV_TYPE Dst>
int32_t OneShot(BUF* in_src, BUF* io_dst, uint32_t)
{
    return ovconv_proc_icu69_final<Src, Dst>(in_src, io_dst);
}

struct CellTarget {
    OVCONV_TYPE src;
    OVCONV_TYPE dst;
    OVCONV_FUNC oneShot;
};

// Rooms around the edges of a text of in_run ASCII characters and in_out output bytes (at the
// bound): inside the run, at its end, inside and at the end of the output.
std::set<size_t> EdgeRooms(size_t in_run, size_t in_width, size_t in_out, size_t in_bound)
{
    std::set<size_t> rooms = {in_bound, in_out, in_run * in_width / 2, in_run * in_width};
    for (size_t r : {in_out, in_run * in_width})
        for (size_t less = 1; less <= 3 && less <= r; ++less) rooms.insert(r - less);
    rooms.insert(in_run * in_width + 1);
    return rooms;
}

// Converts in_in with every implementation, and the one-shot form with its flags, at every room
// of EdgeRooms, checking each against the character loop; returns the loop's output at the bound.
std::string CheckAllRooms(const CellTarget& in_t, const std::string& in_in, size_t in_run, uint32_t in_flags)
{
    const std::vector<OVCONV_FUNC> impls = OvconvTest::Impls(in_t.src, in_t.dst);
    const size_t bound = SizeFor(in_t.src, in_t.dst, in_in.size());
    const Outcome atBound = Convert(impls[0], in_in, in_flags, bound);
    const size_t width = in_t.dst == OVCONV_UTF8 ? 1 : in_t.dst == OVCONV_UTF32LE ? 4 : 2;
    for (size_t room : EdgeRooms(in_run, width, atBound.out.size(), bound)) {
        if (room > bound) continue;
        const Outcome loop = Convert(impls[0], in_in, in_flags, room);
        for (size_t i = 1; i < impls.size(); ++i)
            EXPECT_EQ(Convert(impls[i], in_in, in_flags, room), loop) << "impl " << i << " room " << room;
        if (in_flags == (OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69)) {
            EXPECT_EQ(Convert(in_t.oneShot, in_in, 0, room), loop) << "one-shot, room " << room;
        }
    }
    return atBound.out;
}

std::string Ascii(size_t in_n)
{
    std::string s;
    for (size_t i = 0; i < in_n; ++i) s.push_back(static_cast<char>('!' + (i * 7) % 94));
    return s;
}

TEST(OvconvCells, Utf8AsciiRunsIntoEveryKindOfEnd)
{
    struct End {
        const char* bytes;
        bool valid;
    };
    const End ends[] = {{"", true},
                        {"\xC3\xA9", true},
                        {"\xE2\x82\xAC", true},
                        {"\xF0\x9F\x98\x80", true},
                        {"\xC3\xA9\xE4\xB8\x96z\xF0\x9F\x8E\x89\xD0\x96", true},
                        {"\xFF", false},
                        {"\x80", false},
                        {"\xED\xA0\x80", false},   // a surrogate
                        {"\xE0\x80\xAF", false},   // overlong
                        {"\xE2\x82", false},       // cut off (at the end of the text when nothing follows)
                        {"\xF0\x9F\x98", false}};
    const std::string afters[] = {"", " and \xE4\xB8\x96 after"};
    // Runs past a block of single bytes and the 64-byte ASCII steps after it, at the text's start
    // and after characters of two and three bytes.
    const std::string befores[] = {"", "\xC3\xA9\xE2\x82\xAC"};
    const CellTarget targets[] = {{OVCONV_UTF8, OVCONV_UTF16LE, &OneShot<OVCONV_UTF8, OVCONV_UTF16LE>},
                                  {OVCONV_UTF8, OVCONV_UTF16BE, &OneShot<OVCONV_UTF8, OVCONV_UTF16BE>},
                                  {OVCONV_UTF8, OVCONV_UTF32LE, &OneShot<OVCONV_UTF8, OVCONV_UTF32LE>}};
    for (const CellTarget& t : targets)
        for (const std::string& before : befores)
        for (size_t run = 0; run <= 260; ++run)
            for (const End& end : ends)
                for (const std::string& after : afters)
                    for (uint32_t flags : {OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69, 0u}) {
                        const std::string in = before + Ascii(run) + end.bytes + after;
                        SCOPED_TRACE(testing::Message() << "to " << ovconv_name[t.dst] << ", before " << before.size()
                                                        << ", run " << run << ", end " << (&end - ends) << ", after "
                                                        << after.size() << ", flags " << flags);
                        const std::string out = CheckAllRooms(t, in, run, flags);
                        if (end.valid && flags && t.dst == OVCONV_UTF16LE) {
                            std::u16string icu(in.size() + 1, u'\0');
                            int32_t length = 0;
                            UErrorCode status = U_ZERO_ERROR;
                            u_strFromUTF8(reinterpret_cast<UChar*>(&icu[0]), static_cast<int32_t>(icu.size()), &length,
                                          in.data(), static_cast<int32_t>(in.size()), &status);
                            ASSERT_TRUE(U_SUCCESS(status));
                            const char* bytes = reinterpret_cast<const char*>(icu.data());
                            EXPECT_EQ(out, std::string(bytes, 2 * static_cast<size_t>(length)));
                        }
                    }
}

std::string Units(const std::u16string& in_units, bool in_big)
{
    std::string s;
    for (char16_t u : in_units) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        s += in_big ? std::string{hi, lo} : std::string{lo, hi};
    }
    return s;
}

TEST(OvconvCells, Utf16AsciiRunsIntoEveryKindOfEnd)
{
    struct End {
        std::u16string units;
        bool valid;
    };
    const End ends[] = {{u"", true},
                        {u"\u00E9", true},
                        {u"\u4E16", true},
                        {u"\U0001F600", true},
                        {u"\u0800\u07FF\u0080\U0001F389\u0416", true},
                        {std::u16string(1, char16_t(0xD83D)), false},  // a high surrogate alone (or cut off)
                        {std::u16string(1, char16_t(0xDE00)), false},  // a low surrogate alone
                        {std::u16string{char16_t(0xD83D), u'A'}, false}};
    const std::u16string afters[] = {u"", u" and \u4E16 after"};
    for (bool big : {false, true}) {
        const CellTarget t = big ? CellTarget{OVCONV_UTF16BE, OVCONV_UTF8, &OneShot<OVCONV_UTF16BE, OVCONV_UTF8>}
                                 : CellTarget{OVCONV_UTF16LE, OVCONV_UTF8, &OneShot<OVCONV_UTF16LE, OVCONV_UTF8>};
        for (size_t run = 0; run <= 40; ++run)
            for (const End& end : ends)
                for (const std::u16string& after : afters)
                    for (bool odd : {false, true})
                        for (uint32_t flags : {OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69, 0u}) {
                            std::u16string units;
                            for (char c : Ascii(run)) units.push_back(static_cast<char16_t>(c));
                            units += end.units + after;
                            const std::string in = Units(units, big) + (odd ? "\x41" : "");
                            SCOPED_TRACE(testing::Message()
                                         << "from " << ovconv_name[t.src] << ", run " << run << ", end " << (&end - ends)
                                         << ", after " << after.size() << ", odd " << odd << ", flags " << flags);
                            const std::string out = CheckAllRooms(t, in, run, flags);
                            if (end.valid && !odd && flags) {
                                std::string icu(3 * units.size() + 1, '\0');
                                int32_t length = 0;
                                UErrorCode status = U_ZERO_ERROR;
                                u_strToUTF8(&icu[0], static_cast<int32_t>(icu.size()), &length,
                                            reinterpret_cast<const UChar*>(units.data()),
                                            static_cast<int32_t>(units.size()), &status);
                                ASSERT_TRUE(U_SUCCESS(status));
                                EXPECT_EQ(out, icu.substr(0, static_cast<size_t>(length)));
                            }
                        }
    }
}

// Short UTF-16 texts of every length up to three windows, of units of one, two and three UTF-8
// bytes in changing orders or of three bytes alone, some with a surrogate pair, a lone surrogate or an odd last byte, at
// every room up to the bound: the tail window's shifted load and its exact stores against the
// character loop, and ICU's output on valid text.
TEST(OvconvCells, ShortUtf16TextsAtEveryRoom)
{
    const char16_t alphabet[] = {u'a', 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x4E16, 0xFFFF};
    const std::u16string inserts[] = {u"", u"\U0001F600", std::u16string(1, char16_t(0xDC00))};
    for (bool big : {false, true}) {
        const CellTarget t = big ? CellTarget{OVCONV_UTF16BE, OVCONV_UTF8, &OneShot<OVCONV_UTF16BE, OVCONV_UTF8>}
                                 : CellTarget{OVCONV_UTF16LE, OVCONV_UTF8, &OneShot<OVCONV_UTF16LE, OVCONV_UTF8>};
        const std::vector<OVCONV_FUNC> impls = OvconvTest::Impls(t.src, t.dst);
        for (size_t length = 1; length <= 24; ++length)
            for (size_t order = 0; order < 6; ++order)
                for (const std::u16string& insert : inserts)
                    for (bool odd : {false, true}) {
                        // The last order: three bytes each.
                        std::u16string units;
                        for (size_t i = 0; i < length; ++i)
                            units.push_back(order < 5 ? alphabet[(i * (2 * order + 1) + order) % 8]
                                                      : static_cast<char16_t>(0x800 + 0x777 * i));
                        if (!insert.empty()) units.insert((order * 5) % length, insert);
                        const std::string in = Units(units, big) + (odd ? "\x41" : "");
                        SCOPED_TRACE(testing::Message() << "from " << ovconv_name[t.src] << ", length " << length
                                                        << ", order " << order << ", insert " << (&insert - inserts)
                                                        << ", odd " << odd);
                        const size_t bound = SizeFor(t.src, t.dst, in.size());
                        for (size_t room = 0; room <= bound; ++room) {
                            const Outcome loop = Convert(impls[0], in, OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69, room);
                            for (size_t i = 1; i < impls.size(); ++i)
                                EXPECT_EQ(Convert(impls[i], in, OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69, room), loop)
                                    << "impl " << i << " room " << room;
                            EXPECT_EQ(Convert(t.oneShot, in, 0, room), loop) << "one-shot, room " << room;
                        }
                        if (&insert != &inserts[2] && !odd) {
                            std::string icu(3 * units.size() + 1, '\0');
                            int32_t written = 0;
                            UErrorCode status = U_ZERO_ERROR;
                            u_strToUTF8(&icu[0], static_cast<int32_t>(icu.size()), &written,
                                        reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                                        &status);
                            ASSERT_TRUE(U_SUCCESS(status));
                            EXPECT_EQ(Convert(t.oneShot, in, 0, bound).out, icu.substr(0, static_cast<size_t>(written)));
                        }
                    }
    }
}

}  // namespace
