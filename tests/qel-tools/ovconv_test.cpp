// Transcoder rules: malformed UTF-8 under both rule sets, UTF-16 surrogates and odd bytes,
// cp1252 tables, stop codes, sizes, names and substitution characters.
#include "ovconv_helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvex;
using OvconvTest::Outcome;
using OvconvTest::Convert;

namespace {

// Takes int because, where char is signed, values from 0x80 up would be a narrowing error in a
// list of char. Zero bytes are kept, unlike in a string built from a plain literal.
std::string B(std::initializer_list<int> in_bytes)
{
    std::string s;
    for (int b : in_bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Takes UTF-16 code units, not code points: a value above 0xFFFF would lose its upper bits, so a
// supplementary character is written as two surrogates, U+10FFFF as 0xDBFF, 0xDFFF.
std::string Utf16le(std::initializer_list<uint32_t> in_units)
{
    std::string s;
    for (uint32_t u : in_units) {
        s.push_back(static_cast<char>(u & 0xFF));
        s.push_back(static_cast<char>(u >> 8));
    }
    return s;
}

// The pair must be a supported one, as ovconv_proc returns nullptr for others. This runs only the
// converter that ovconv_proc picks, not each implementation.
Outcome Conv(OVCONV_TYPE in_src, OVCONV_TYPE in_dst, const std::string& in_input, uint32_t in_flags,
             size_t in_room = 64)
{
    return Convert(ovconv_proc(in_src, in_dst), in_input, in_flags, in_room);
}

struct Utf8Case {
    const char* name;
    std::string input;
    std::string icu69;   // UTF-16LE output with both flags
    std::string legacy;  // UTF-16LE output with the final flag alone
};

constexpr uint32_t R = 0xFFFD;

TEST(OvconvRules, MalformedUtf8UnderBothRuleSets)
{
    // The ICU-69 rules replace each longest start of a valid sequence, or a single byte where
    // there is none, while the legacy rules take a lead byte with the continuation bytes it
    // announces as one unit. ED A0 80 shows it: A0 may not follow ED, so ICU gives three U+FFFD
    // and legacy one. With E1 80 41 both agree, because E1 80 is a valid start and the letter ends
    // it.
    const std::vector<Utf8Case> cases = {
        {"overlong C0 80", B({0xC0, 0x80}), Utf16le({R, R}), Utf16le({R})},
        {"surrogate ED A0 80", B({0xED, 0xA0, 0x80}), Utf16le({R, R, R}), Utf16le({R})},
        {"above range F4 90 80 80", B({0xF4, 0x90, 0x80, 0x80}), Utf16le({R, R, R, R}), Utf16le({R})},
        {"bad lead F5 80 80 80", B({0xF5, 0x80, 0x80, 0x80}), Utf16le({R, R, R, R}), Utf16le({R})},
        {"overlong E0 80 80", B({0xE0, 0x80, 0x80}), Utf16le({R, R, R}), Utf16le({R})},
        {"five-byte form", B({0xF8, 0x88, 0x80, 0x80, 0x80}), Utf16le({R, R, R, R, R}), Utf16le({R})},
        {"FE with continuations", B({0xFE, 0x80, 0x80}), Utf16le({R, R, R}), Utf16le({R})},
        {"cut by a letter E1 80 41", B({0xE1, 0x80, 0x41}), Utf16le({R, 'A'}), Utf16le({R, 'A'})},
        {"cut by a letter F0 9F 98 41", B({0xF0, 0x9F, 0x98, 0x41}), Utf16le({R, 'A'}), Utf16le({R, 'A'})},
        {"lone continuations", B({0x80, 0xBF}), Utf16le({R, R}), Utf16le({R, R})},
        {"FF then letter", B({0xFF, 0x41}), Utf16le({R, 'A'}), Utf16le({R, 'A'})},
        {"cut off at the end", B({0xC3, 0xA9, 0xF0, 0x9F, 0x98}), Utf16le({0xE9, R}), Utf16le({0xE9, R})},
        {"lead then lead", B({0xE2, 0xE2, 0x82, 0xAC}), Utf16le({R, 0x20AC}), Utf16le({R, 0x20AC})},
        {"noncharacter and maximum stay", B({0xEF, 0xBF, 0xBE, 0xF4, 0x8F, 0xBF, 0xBF}),
         Utf16le({0xFFFE, 0xDBFF, 0xDFFF}), Utf16le({0xFFFE, 0xDBFF, 0xDFFF})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto proc : OvconvTest::Impls(OVCONV_UTF8, OVCONV_UTF16LE)) {
            const Outcome icu = Convert(proc, c.input, OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69, 64);
            EXPECT_EQ(icu.rc, OVCONV_OK);
            EXPECT_EQ(icu.consumed, c.input.size());
            EXPECT_EQ(icu.out, c.icu69);
            const Outcome legacy = Convert(proc, c.input, OVCONV_FLAG_FINAL, 64);
            EXPECT_EQ(legacy.rc, OVCONV_OK);
            EXPECT_EQ(legacy.consumed, c.input.size());
            EXPECT_EQ(legacy.out, c.legacy);
        }
    }
}

TEST(OvconvRules, Utf8CutOffWithoutFinalIsIncomplete)
{
    struct Case {
        std::string input;
        uint32_t flags;
        size_t consumed;
        std::string out;
    };
    const std::vector<Case> cases = {
        {B({0xE2, 0x82}), OVCONV_FLAG_ICU69, 0, ""},
        {B({0xE2, 0x82}), 0, 0, ""},
        {B({0x41, 0xF0, 0x9F, 0x98}), OVCONV_FLAG_ICU69, 1, Utf16le({'A'})},
        {B({0x41, 0xF0, 0x9F, 0x98}), 0, 1, Utf16le({'A'})},
        // Legacy rules wait for the continuation bytes of any lead; the ICU-69 rules replace a
        // lead that can start no valid sequence at once.
        {B({0xFE, 0x80, 0x80}), 0, 0, ""},
        {B({0xFE, 0x80, 0x80}), OVCONV_FLAG_ICU69, 3, Utf16le({R, R, R})},
        {B({0xE0, 0x80}), OVCONV_FLAG_ICU69, 2, Utf16le({R, R})},
        {B({0xE0, 0x80}), 0, 0, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        const Outcome r = Conv(OVCONV_UTF8, OVCONV_UTF16LE, c.input, c.flags);
        // The expected code follows from the count: input left unread means a sequence that still
        // waits for later bytes. E2 82 consumes 0 of 2 bytes and gives OVCONV_INCOMPLETE; E0 80
        // under the ICU-69 rules consumes both and gives OVCONV_OK, because no third byte could
        // make it valid.
        EXPECT_EQ(r.rc, c.consumed == c.input.size() ? OVCONV_OK : OVCONV_INCOMPLETE);
        EXPECT_EQ(r.consumed, c.consumed);
        EXPECT_EQ(r.out, c.out);
    }
    // With the final flag the cut-off E2 82 is one U+FFFD covering both bytes, by either rule set.
    for (uint32_t rules : {0u, uint32_t(OVCONV_FLAG_ICU69)}) {
        const Outcome r = Conv(OVCONV_UTF8, OVCONV_UTF16LE, B({0xE2, 0x82}), OVCONV_FLAG_FINAL | rules);
        EXPECT_EQ(r, (Outcome{OVCONV_OK, 2, Utf16le({R})}));
    }
}

TEST(OvconvRules, SupplementaryCharacterIntoEveryTarget)
{
    const std::string smile = B({0xF0, 0x9F, 0x98, 0x80});  // U+1F600
    const uint32_t f = OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69;
    // 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200,
    // give 0xDE00.
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_UTF16LE, smile, f).out, B({0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_UTF16BE, smile, f).out, B({0xD8, 0x3D, 0xDE, 0x00}));
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_UTF32LE, smile, f).out, B({0x00, 0xF6, 0x01, 0x00}));
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_UTF32BE, smile, f).out, B({0x00, 0x01, 0xF6, 0x00}));
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_LATIN1, smile, f).out, B({0x1A}));
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_CP1252, smile, f).out, B({0x1A}));
    // A surrogate pair into the single-byte targets is one 0x1A.
    for (OVCONV_TYPE dst : {OVCONV_LATIN1, OVCONV_CP1252}) {
        EXPECT_EQ(Conv(OVCONV_UTF16LE, dst, Utf16le({0xD83D, 0xDE00}), 0).out, B({0x1A}));
        EXPECT_EQ(Conv(OVCONV_UTF16BE, dst, B({0xD8, 0x3D, 0xDE, 0x00}), 0).out, B({0x1A}));
    }
}

TEST(OvconvRules, OutputFullStopsBeforeTheCharacter)
{
    // U+00E9 with one byte of room: nothing consumed, nothing written.
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_UTF16LE, B({0xC3, 0xA9}), OVCONV_FLAG_FINAL, 1),
              (Outcome{OVCONV_OUTPUT_FULL, 0, ""}));
    // A supplementary character needs all four bytes of room.
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_UTF16BE, B({0x41, 0xF0, 0x9F, 0x98, 0x80}), OVCONV_FLAG_FINAL, 5),
              (Outcome{OVCONV_OUTPUT_FULL, 1, B({0x00, 0x41})}));
    // 'a' takes one byte and U+20AC three, four in all. With three bytes of room the converter
    // stops after the first unit, two input bytes, and leaves the two free bytes out of the output
    // rather than store part of a character.
    EXPECT_EQ(Conv(OVCONV_UTF16LE, OVCONV_UTF8, Utf16le({'a', 0x20AC}), 0, 3),
              (Outcome{OVCONV_OUTPUT_FULL, 2, "a"}));
    EXPECT_EQ(Conv(OVCONV_LATIN1, OVCONV_UTF32BE, "ab", 0, 7), (Outcome{OVCONV_OUTPUT_FULL, 1, B({0, 0, 0, 'a'})}));
    EXPECT_EQ(Conv(OVCONV_CP1252, OVCONV_UTF8, B({0x80}), 0, 2), (Outcome{OVCONV_OUTPUT_FULL, 0, ""}));
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_LATIN1, "x", 0, 0), (Outcome{OVCONV_OUTPUT_FULL, 0, ""}));
}

TEST(OvconvRules, Utf16OddBytesAndSurrogates)
{
    const auto le = OVCONV_UTF16LE;
    const auto be = OVCONV_UTF16BE;
    // A single byte left: incomplete for little-endian, even with the final flag.
    for (uint32_t f : {0u, uint32_t(OVCONV_FLAG_FINAL)}) {
        EXPECT_EQ(Conv(le, OVCONV_UTF8, B({0x41, 0x00, 0x42}), f), (Outcome{OVCONV_INCOMPLETE, 2, "A"}));
        // Big-endian leaves the odd byte unread and reports success.
        EXPECT_EQ(Conv(be, OVCONV_UTF8, B({0x00, 0x41, 0x42}), f), (Outcome{OVCONV_OK, 2, "A"}));
    }
    EXPECT_EQ(Conv(le, OVCONV_UTF8, B({0x00, 0xD8}), 0), (Outcome{OVCONV_INCOMPLETE, 0, ""}));
    EXPECT_EQ(Conv(le, OVCONV_UTF8, B({0x00, 0xD8}), OVCONV_FLAG_FINAL), (Outcome{OVCONV_OK, 2, B({0xEF, 0xBF, 0xBD})}));
    EXPECT_EQ(Conv(be, OVCONV_UTF8, B({0xD8, 0x00}), 0), (Outcome{OVCONV_INCOMPLETE, 0, ""}));
    EXPECT_EQ(Conv(be, OVCONV_LATIN1, B({0xD8, 0x00}), OVCONV_FLAG_FINAL), (Outcome{OVCONV_OK, 2, B({0x1A})}));
    // A high surrogate and one more byte: incomplete without the flag; with it, U+FFFD and the
    // odd byte is left.
    EXPECT_EQ(Conv(le, OVCONV_UTF8, B({0x00, 0xD8, 0x00}), 0), (Outcome{OVCONV_INCOMPLETE, 0, ""}));
    EXPECT_EQ(Conv(le, OVCONV_UTF8, B({0x00, 0xD8, 0x00}), OVCONV_FLAG_FINAL),
              (Outcome{OVCONV_INCOMPLETE, 2, B({0xEF, 0xBF, 0xBD})}));
    // Unpaired surrogates are replaced unit by unit.
    EXPECT_EQ(Conv(le, OVCONV_UTF8, Utf16le({0xD800, 'A'}), 0).out, B({0xEF, 0xBF, 0xBD, 'A'}));
    // 0xDC00 has no high surrogate before it and the first 0xD800 is followed by another high one,
    // so each becomes U+FFFD. The second 0xD800 pairs with 0xDC00 to U+10000, or F0 90 80 80: a
    // rejected unit must not swallow the one after it.
    EXPECT_EQ(Conv(le, OVCONV_UTF8, Utf16le({0xDC00, 0xD800, 0xD800, 0xDC00}), 0).out,
              B({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 0xF0, 0x90, 0x80, 0x80}));
    EXPECT_EQ(Conv(le, OVCONV_CP1252, Utf16le({0xDC00, 'a'}), 0).out, B({0x1A, 'a'}));
}

TEST(OvconvRules, Cp1252Tables)
{
    const uint32_t f = OVCONV_FLAG_FINAL;
    EXPECT_EQ(Conv(OVCONV_CP1252, OVCONV_UTF8, B({0x80}), f).out, B({0xE2, 0x82, 0xAC}));
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_CP1252, B({0xE2, 0x82, 0xAC}), f).out, B({0x80}));
    EXPECT_EQ(Conv(OVCONV_UTF8, OVCONV_CP1252, B({0xC4, 0x80}), f).out, B({0x1A}));  // U+0100
    // cp1252 leaves 0x81 and 0x8D without a character, and they pass through as U+0081 and U+008D,
    // which Latin-1 has. 0x80 is U+20AC and 0x9F is U+0178, both above U+00FF, so they become
    // 0x1A.
    EXPECT_EQ(Conv(OVCONV_CP1252, OVCONV_LATIN1, B({0x81, 0x80, 0x8D, 0x9F, 0xA0}), f).out,
              B({0x81, 0x1A, 0x8D, 0x1A, 0xA0}));
    // The reverse case: Latin-1 0x80 is U+0080, and cp1252 uses that byte for U+20AC, so no byte
    // is left for it.
    EXPECT_EQ(Conv(OVCONV_LATIN1, OVCONV_CP1252, B({0x80, 0x81, 0x9D, 0xFF}), f).out, B({0x1A, 0x81, 0x9D, 0xFF}));

    // Every byte round-trips through UTF-16LE, and exactly the 27 mapped bytes leave Latin-1.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const Outcome wide = Conv(OVCONV_CP1252, OVCONV_UTF16LE, all, f, 512);
    ASSERT_EQ(wide.rc, OVCONV_OK);
    EXPECT_EQ(Conv(OVCONV_UTF16LE, OVCONV_CP1252, wide.out, f, 256).out, all);
    const Outcome narrow = Conv(OVCONV_CP1252, OVCONV_LATIN1, all, f, 256);
    int subs = 0;
    for (char c : narrow.out) subs += c == 0x1A;
    // Of the 32 bytes from 0x80 to 0x9F, cp1252 leaves five without a character, and those keep
    // their value.
    EXPECT_EQ(subs, 27 + 1);  // and 0x1A itself
    // Code points next to the table ranges have no byte.
    for (uint32_t cp : {0x14Fu, 0x17Fu, 0x200Fu, 0x203Bu, 0x20ABu, 0x2121u, 0xFFFDu})
        EXPECT_EQ(Conv(OVCONV_UTF16LE, OVCONV_CP1252, Utf16le({cp}), f).out, B({0x1A})) << std::hex << cp;
}

TEST(OvconvApi, ProcTable)
{
    int pairs = 0;
    // The loops run one step past the last type: OVCONV_TYPE_COUNT itself must give nullptr, while
    // the larger values in InvalidTypesAbort end the process.
    for (int s = 0; s <= OVCONV_TYPE_COUNT; ++s)
        for (int d = 0; d <= OVCONV_TYPE_COUNT; ++d) {
            const auto src = static_cast<OVCONV_TYPE>(s), dst = static_cast<OVCONV_TYPE>(d);
            const bool has = ovconv_proc(src, dst) != nullptr;
            EXPECT_EQ(has, ovconv_has_proc(s, d)) << s << " " << d;
            // The character loop must exist for every supported pair, since the other tests take
            // the first entry of Impls as that loop and compare the rest with it.
            EXPECT_EQ(has, ovconv_proc_impl(src, dst, OVCONV_IMPL_LOOP) != nullptr);
            pairs += has;
        }
    EXPECT_EQ(pairs, 22);
    EXPECT_EQ(ovconv_proc(OVCONV_UTF8, OVCONV_UTF8), nullptr);
    EXPECT_EQ(ovconv_proc(OVCONV_UTF16LE, OVCONV_UTF16BE), nullptr);
    EXPECT_EQ(ovconv_proc(OVCONV_UTF32LE, OVCONV_UTF8), nullptr);
    EXPECT_EQ(ovconv_proc(OVCONV_CP1252, OVCONV_UTF32LE), nullptr);
    EXPECT_EQ(ovconv_proc(OVCONV_TYPE_COUNT, static_cast<OVCONV_TYPE>(99)), nullptr);
    EXPECT_STREQ(ovconv_name[OVCONV_UTF16BE], "UTF-16BE");
    EXPECT_EQ(ovconv_unit[OVCONV_UTF32BE], 4u);
    EXPECT_STREQ(ovconv_errname[-OVCONV_OUTPUT_FULL], "OUTPUT_FULL");
}

TEST(OvconvApi, FinalEntryPoints)
{
    // C0 80 gives two U+FFFD and the cut-off E2 82 one, which shows that this entry point applies
    // both the ICU-69 rules and the final flag by itself: legacy rules would give one for C0 80,
    // and without the final flag E2 82 would stay unread.
    std::string in = B({0xC0, 0x80, 0xE2, 0x82});
    std::unique_ptr<char[]> o(new char[16]);
    BUF src{}, dst{};
    src.data = &in[0];
    // put marks the end of the readable bytes and get, zero from the braces, their start. In the
    // destination both start at zero, so put ends as the number of bytes written.
    src.size = src.put = in.size();
    dst.data = o.get();
    dst.size = 16;
    EXPECT_EQ((ovconv_proc_icu69_final<OVCONV_UTF8, OVCONV_UTF16LE>(&src, &dst)), OVCONV_OK);
    EXPECT_EQ(std::string(o.get(), dst.put), Utf16le({R, R, R}));

    std::string be = B({0x00, 0x41, 0xD8, 0x00});
    BUF s2{}, d2{};
    s2.data = &be[0];
    s2.size = s2.put = be.size();
    d2.data = o.get();
    d2.size = 16;
    EXPECT_EQ((ovconv_proc_icu69_final<OVCONV_UTF16BE, OVCONV_LATIN1>(&s2, &d2)), OVCONV_OK);
    EXPECT_EQ(std::string(o.get(), d2.put), B({0x41, 0x1A}));
}

TEST(OvconvApi, SizeBounds)
{
    EXPECT_EQ(ovconv_size(OVCONV_UTF8, OVCONV_UTF16LE, 3), 6u);
    // A two-byte unit can take three UTF-8 bytes, so the bound is 3 * 3 / 2 = 4.5, rounded up to
    // 5.
    EXPECT_EQ(ovconv_size(OVCONV_UTF16LE, OVCONV_UTF8, 3), 5u);
    EXPECT_EQ(ovconv_size(OVCONV_UTF16LE, OVCONV_LATIN1, 1), 1u);
    EXPECT_EQ(ovconv_size(OVCONV_CP1252, OVCONV_UTF8, 0), 0u);
    EXPECT_EQ(ovconv_size(OVCONV_UTF8, OVCONV_UTF16LE, 0x1FFFFFFF), 0x3FFFFFFEu);
    // Twice 0x20000000 would still fit in 32 bits, yet this size is refused with 0xFFFFFFFF, the
    // value that also reports an invalid type. A caller has to compare with it before using the
    // result as a size.
    EXPECT_EQ(ovconv_size(OVCONV_UTF8, OVCONV_UTF16LE, 0x20000000), 0xFFFFFFFFu);
    EXPECT_EQ(ovconv_size(OVCONV_UTF8, static_cast<OVCONV_TYPE>(7), 1), 0xFFFFFFFFu);
    EXPECT_EQ(ovconv_size(static_cast<OVCONV_TYPE>(-1), OVCONV_UTF8, 1), 0xFFFFFFFFu);
}

TEST(OvconvApi, EncodingNames)
{
    // The numbers are OVCONV_TYPE values. Case does not matter in the accepted names, hyphens may
    // be missing, and UTF16 or utf32 without a byte order mean little-endian. Spaces are not
    // trimmed, and an unknown, empty or null name gives -1.
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {"UTF16", 1},     {"Latin1", 5},    {"utf-8", 0},    {"UTF8", 0},        {"utf-16LE", 1},
        {"UTF-16BE", 2},  {"utf32", 3},     {"UTF-32be", 4}, {"ISO-8859-1", 5},  {"iso8859-1", 5},
        {"CP1252", 6},    {"MS-ANSI", 6},   {"msansi", 6},   {"ucs-2", -1},      {"utf-8 ", -1},
        {"", -1},         {"utf", -1}};
    for (const auto& c : cases) EXPECT_EQ(str2ovconv(c.first), c.second) << c.first;
    EXPECT_EQ(str2ovconv(nullptr), -1);
}

TEST(OvconvApi, SubstitutionCharacters)
{
    const std::vector<std::string> expected = {B({0xEF, 0xBF, 0xBD}), B({0xFD, 0xFF}), B({0xFF, 0xFD}),
                                               B({0xFD, 0xFF, 0x00, 0x00}), B({0x00, 0x00, 0xFF, 0xFD}),
                                               B({0x1A}), B({0x1A})};
    for (int t = 0; t < OVCONV_TYPE_COUNT; ++t) {
        BUF out{};  // empty: the substitution grows it
        EXPECT_EQ(ovconv_sub(static_cast<OVCONV_TYPE>(t), &out), 0);
        // The second call must append after the first, not overwrite it, hence the doubled
        // expected value.
        EXPECT_EQ(ovconv_sub(static_cast<OVCONV_TYPE>(t), &out), 0);
        ASSERT_NE(out.data, nullptr);
        EXPECT_EQ(std::string(out.data + out.get, out.put - out.get), expected[t] + expected[t]) << t;
        buf_exit(&out);
    }
    // A mapped buffer takes the character while it fits and cannot grow.
    char block[4];
    // Four bytes hold the three of U+FFFD in UTF-8. The UTF-16LE form needs two more with one
    // left, so the call throws, and put must still be 3: a failed call adds nothing.
    BUF mapped{block, sizeof block, BUF_MAPPED, 0, 0};
    EXPECT_EQ(ovconv_sub(OVCONV_UTF8, &mapped), 0);
    EXPECT_EQ(mapped.put, 3u);
    EXPECT_THROW(ovconv_sub(OVCONV_UTF16LE, &mapped), std::runtime_error);
    EXPECT_EQ(mapped.put, 3u);
}

using OvconvApiDeathTest = ::testing::Test;

TEST_F(OvconvApiDeathTest, InvalidTypesAbort)
{
    // Each statement runs in a child process and the text is a pattern matched against what it
    // prints to stderr. Values past OVCONV_TYPE_COUNT abort here, while ovconv_sub also aborts on
    // the count itself, which has no substitution character.
    EXPECT_DEATH(ovconv_proc(static_cast<OVCONV_TYPE>(8), OVCONV_UTF8), "Should never get here! src=8 dst=0");
    EXPECT_DEATH(ovconv_proc(OVCONV_UTF8, static_cast<OVCONV_TYPE>(9)), "Should never get here! src=0 dst=9");
    BUF out{};
    EXPECT_DEATH(ovconv_sub(OVCONV_TYPE_COUNT, &out), "OVCONV_TYPE_COUNT");
}

}  // namespace
