// Randomised checks of the transcoder: equality with ICU on valid text for every pair, block
// steps against the character loop, the size bound, and piecewise against one-shot conversion.
// Fixed seeds and bounded iterations keep the run short and repeatable.
#include "ovconv_helpers.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Orvex;
using OvconvTest::Outcome;
using OvconvTest::Convert;
using OvconvTest::SizeFor;

namespace {

// Indexed by the OVCONV_TYPE value, so the order must follow the enum. The names that state the
// byte order keep ICU from adding a byte order mark, which it does for plain UTF-16 and which
// would not match the converters' output.
const char* const kIcuName[OVCONV_TYPE_COUNT] = {"UTF-8",    "UTF-16LE",   "UTF-16BE",    "UTF-32LE",
                                                 "UTF-32BE", "ISO-8859-1", "windows-1252"};

struct Pair {
    OVCONV_TYPE src;
    OVCONV_TYPE dst;
};

std::vector<Pair> AllPairs()
{
    std::vector<Pair> v;
    for (int s = 0; s < OVCONV_TYPE_COUNT; ++s)
        for (int d = 0; d < OVCONV_TYPE_COUNT; ++d)
            if (ovconv_has_proc(s, d)) v.push_back({static_cast<OVCONV_TYPE>(s), static_cast<OVCONV_TYPE>(d)});
    return v;
}

// GoogleTest takes only letters, digits and underscores in a parameter name, hence the hyphens of
// names such as UTF-16BE become underscores. Names must also stay distinct, which source and
// destination together ensure.
std::string PairName(const ::testing::TestParamInfo<Pair>& in_info)
{
    std::string n = std::string(ovconv_name[in_info.param.src]) + "_" + ovconv_name[in_info.param.dst];
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
}

// The reference result. ucnv_convert takes the target name first and replaces malformed input by
// default instead of failing, so this also serves malformed UTF-8. The buffer covers the worst
// growth, one input byte becoming a four-byte UTF-32 unit, and the 16 extra bytes keep it
// non-empty and leave room for the terminator.
std::string IcuConvert(OVCONV_TYPE in_src, OVCONV_TYPE in_dst, const std::string& in_bytes)
{
    UErrorCode st = U_ZERO_ERROR;
    std::string out(in_bytes.size() * 4 + 16, '\0');
    const int32_t n = ucnv_convert(kIcuName[in_dst], kIcuName[in_src], &out[0], static_cast<int32_t>(out.size()),
                                   in_bytes.data(), static_cast<int32_t>(in_bytes.size()), &st);
    EXPECT_TRUE(U_SUCCESS(st)) << u_errorName(st);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Text in runs of characters of one kind, so that block steps and character loops alternate.
class TextMaker {
public:
    explicit TextMaker(uint32_t in_seed) : m_rng(in_seed) {}

    // Uniform over 0 to in_n - 1. in_n must be at least 1: for 0 the upper limit wraps to
    // 0xFFFFFFFF and the result could be any 32-bit value.
    uint32_t Below(uint32_t in_n) { return std::uniform_int_distribution<uint32_t>(0, in_n - 1)(m_rng); }

    std::u32string Text(size_t in_maxChars)
    {
        static const uint32_t cp1252Extra[] = {0x20AC, 0x201A, 0x0192, 0x2026, 0x0160, 0x0152, 0x017D,
                                               0x2018, 0x2122, 0x0178, 0x02DC, 0x203A, 0x2013};
        std::u32string t;
        const size_t n = Below(static_cast<uint32_t>(in_maxChars + 1));
        while (t.size() < n) {
            // The kind is drawn once for each run, not for each character. Kinds 0 and 1 are both
            // ASCII, but only kind 0 has runs of up to 48, long enough to span several 16-byte
            // blocks; the others stop at 20.
            const uint32_t kind = Below(9);
            const uint32_t run = 1 + Below(kind == 0 ? 48 : 20);
            for (uint32_t i = 0; i < run && t.size() < n; ++i) {
                uint32_t cp;
                switch (kind) {
                    case 0: case 1: cp = Below(0x80); break;
                    case 2: cp = 0x80 + Below(0x780); break;
                    case 3: cp = 0x80 + Below(0x80); break;   // C2/C3 leads
                    case 4: cp = 0xA0 + Below(0x60); break;
                    // Draws U+0800 to U+FFFF and moves surrogates down by 0x800, so U+D800 becomes
                    // U+D000 and U+DFFF becomes U+D7FF. A surrogate left in the UTF-32 text would
                    // be malformed, and the ICU comparison needs valid text.
                    case 5: cp = 0x800 + Below(0xF800); if (cp >= 0xD800 && cp < 0xE000) cp -= 0x800; break;
                    case 6: cp = 0x10000 + Below(0x100000); break;
                    // Characters that cp1252 keeps in 0x80 to 0x9F, although their code points lie
                    // above U+00FF. Random draws would seldom hit them, and they are what
                    // separates a cp1252 target from a Latin-1 one.
                    case 7: cp = cp1252Extra[Below(sizeof cp1252Extra / sizeof *cp1252Extra)]; break;
                    default: cp = Below(2) ? Below(0x80) : 0x80 + Below(0x780); break;
                }
                t.push_back(cp);
            }
        }
        return t;
    }

    // Bytes of a text in a source encoding; Latin-1 and cp1252 get random bytes in runs.
    // in_noIgnorables: leave out default-ignorable code points, which ICU drops instead of
    // substituting when a target cannot represent them.
    std::string Bytes(OVCONV_TYPE in_src, size_t in_maxChars, bool in_noIgnorables = false)
    {
        if (in_src == OVCONV_LATIN1 || in_src == OVCONV_CP1252) {
            std::string s;
            const size_t n = Below(static_cast<uint32_t>(in_maxChars + 1));
            while (s.size() < n) {
                const uint32_t kind = Below(3);
                const uint32_t run = 1 + Below(40);
                for (uint32_t i = 0; i < run && s.size() < n; ++i)
                    s.push_back(static_cast<char>(kind == 0 ? Below(0x80) : kind == 1 ? 0x80 + Below(0x20) : Below(0x100)));
            }
            return s;
        }
        std::u32string t = Text(in_maxChars);
        if (in_noIgnorables)
            for (char32_t& c : t)
                if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) c = U'?';
        // Hands the memory of the code points to ICU as UTF-32LE, which holds on a little-endian
        // host only.
        return IcuConvert(OVCONV_UTF32LE, in_src, std::string(reinterpret_cast<const char*>(t.data()), t.size() * 4));
    }

    // Valid text with malformed bytes and cuts mixed in.
    std::string Mangled(OVCONV_TYPE in_src, size_t in_maxChars)
    {
        std::string s = Bytes(in_src, in_maxChars);
        const uint32_t edits = Below(6);
        for (uint32_t i = 0; i < edits && !s.empty(); ++i) {
            const size_t at = Below(static_cast<uint32_t>(s.size()));
            switch (Below(5)) {
                case 0: s[at] = static_cast<char>(Below(256)); break;
                case 1: s.erase(at, 1); break;
                case 2: s.insert(at, 1, static_cast<char>(0x80 + Below(0x80))); break;
                case 3: {
                    // Any lead byte with continuation bytes: overlong, surrogate, out-of-range forms.
                    std::string seq(1, static_cast<char>(0xC0 + Below(0x40)));
                    for (uint32_t k = Below(4); k; --k) seq.push_back(static_cast<char>(0x80 + Below(0x40)));
                    s.insert(at, seq);
                    break;
                }
                // String and length are drawn separately, so all four pairings occur: ED A0 80 is
                // a UTF-8 surrogate, ED A0 its cut-off form, 00 DC a lone low surrogate in
                // UTF-16LE, and with length 3 the literal's terminating zero comes along. The
                // explicit length is needed because the second string starts with a zero byte.
                default: s.insert(at, Below(2) ? "\xED\xA0\x80" : "\x00\xDC", Below(2) ? 3 : 2); break;
            }
        }
        return s;
    }

private:
    std::mt19937 m_rng;
};

class OvconvRandom : public ::testing::TestWithParam<Pair> {
protected:
    OVCONV_FUNC Fast() const { return ovconv_proc(GetParam().src, GetParam().dst); }
    // The character loop first, then every implementation with block steps available here.
    std::vector<OVCONV_FUNC> Impls() const { return OvconvTest::Impls(GetParam().src, GetParam().dst); }
    size_t Bound(size_t in_n) const { return SizeFor(GetParam().src, GetParam().dst, in_n); }
    // A different seed for each pair, as dst stays below 31: UTF-8 to UTF-16LE gives 1235,
    // UTF-16LE to UTF-8 gives 1265. A pair run alone through a test filter therefore sees the same
    // texts as in the full run.
    uint32_t Seed() const { return 1234u + 31u * GetParam().src + GetParam().dst; }
};

TEST_P(OvconvRandom, MatchesIcuOnValidText)
{
    const Pair p = GetParam();
    TextMaker maker(Seed());
    for (int iter = 0; iter < 250; ++iter) {
        // The first 200 texts have up to 80 characters, the last 50 up to 700, so that block steps
        // also run for long stretches. Only the single-byte targets need the ignorable code points
        // removed, as every other target can represent them.
        const std::string in = maker.Bytes(p.src, iter < 200 ? 80 : 700, p.dst == OVCONV_LATIN1 || p.dst == OVCONV_CP1252);
        const std::string expected = IcuConvert(p.src, p.dst, in);
        // The rule sets differ only on malformed text, so valid text must match ICU with and
        // without the ICU-69 flag.
        const uint32_t flags = OVCONV_FLAG_FINAL | (iter % 2 ? OVCONV_FLAG_ICU69 : 0u);
        const size_t inOff = maker.Below(16), outOff = maker.Below(16);
        for (OVCONV_FUNC impl : Impls())
            ASSERT_EQ(Convert(impl, in, flags, Bound(in.size()), inOff, outOff), (Outcome{OVCONV_OK, in.size(), expected}))
                << "iteration " << iter;
    }
}

// Block steps against the character loop on malformed text, with every flag combination and
// output room cut short at random points.
TEST_P(OvconvRandom, BlockStepsEqualCharacterLoop)
{
    const Pair p = GetParam();
    TextMaker maker(Seed() + 1);
    for (int iter = 0; iter < 400; ++iter) {
        const std::string in = maker.Mangled(p.src, 120);
        const uint32_t flags = maker.Below(4);
        const size_t bound = Bound(in.size());
        const size_t room = maker.Below(3) ? maker.Below(static_cast<uint32_t>(bound + 1)) : bound;
        const size_t inOff = maker.Below(16), outOff = maker.Below(16);
        const std::vector<OVCONV_FUNC> impls = Impls();
        const Outcome loop = Convert(impls[0], in, flags, room, inOff, outOff);
        for (size_t i = 1; i < impls.size(); ++i)
            ASSERT_EQ(Convert(impls[i], in, flags, room, inOff, outOff), loop) << "iteration " << iter << " impl " << i;
        ASSERT_LE(loop.out.size(), room);
        if (room == bound) {
            // The bound is always enough: only a character cut off by the end stays unread.
            ASSERT_NE(loop.rc, OVCONV_OUTPUT_FULL) << "iteration " << iter;
            // With the final flag a cut-off sequence is replaced, and UTF-16BE reports success for
            // an odd last byte. What remains is UTF-16LE, which keeps its odd byte unread and
            // returns OVCONV_INCOMPLETE.
            if ((flags & OVCONV_FLAG_FINAL) && loop.rc != OVCONV_OK) {
                ASSERT_EQ(p.src, OVCONV_UTF16LE);
                ASSERT_EQ(in.size() - loop.consumed, 1u);
            }
        }
    }
}

// A stream fed in random pieces, unread bytes carried to the next call, gives the one-shot result.
TEST_P(OvconvRandom, PiecewiseEqualsOneShot)
{
    const Pair p = GetParam();
    TextMaker maker(Seed() + 2);
    for (int iter = 0; iter < 150; ++iter) {
        const std::string in = maker.Mangled(p.src, 100);
        const uint32_t rules = maker.Below(2) ? OVCONV_FLAG_ICU69 : 0u;
        const Outcome whole = Convert(Fast(), in, rules | OVCONV_FLAG_FINAL, Bound(in.size()));
        std::string carry, out;
        size_t at = 0;
        while (at < in.size()) {
            const size_t piece = std::min<size_t>(1 + maker.Below(9), in.size() - at);
            carry += in.substr(at, piece);
            at += piece;
            // The final flag belongs to the last piece alone. Given earlier, E2 82 at the end of a
            // piece would become U+FFFD although AC follows in the next one.
            const uint32_t flags = rules | (at == in.size() ? OVCONV_FLAG_FINAL : 0u);
            const std::vector<OVCONV_FUNC> impls = Impls();
            // Each piece may run on a different implementation: all that passes between calls is
            // the unread bytes in carry, so the choice must not show in the result. The room is
            // the bound for carry, not for the piece, which is why OVCONV_OUTPUT_FULL counts as a
            // failure below.
            const Outcome r = Convert(impls[maker.Below(static_cast<uint32_t>(impls.size()))], carry, flags, Bound(carry.size()));
            ASSERT_TRUE(r.rc == OVCONV_OK || r.rc == OVCONV_INCOMPLETE) << r.rc;
            out += r.out;
            carry.erase(0, r.consumed);
        }
        ASSERT_EQ(out, whole.out) << "iteration " << iter;
        // Bytes still in carry are those no call accepted, such as an odd last byte of UTF-16, and
        // the one-shot call must leave just as many.
        ASSERT_EQ(in.size() - carry.size(), whole.consumed) << "iteration " << iter;
    }
}

INSTANTIATE_TEST_SUITE_P(AllPairs, OvconvRandom, ::testing::ValuesIn(AllPairs()), PairName);

// The ICU-69 rules replace malformed UTF-8 exactly as ICU does.
TEST(OvconvRandomUtf8, Icu69RulesMatchIcuOnMalformedText)
{
    TextMaker maker(77);
    for (int iter = 0; iter < 1500; ++iter) {
        std::string in = maker.Mangled(OVCONV_UTF8, 40);
        if (iter % 3 == 0)
            for (int i = 0; i < 6; ++i) in.push_back(static_cast<char>(0x80 + maker.Below(0x80)));
        const Outcome r = Convert(ovconv_proc(OVCONV_UTF8, OVCONV_UTF16LE), in, OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69,
                              SizeFor(OVCONV_UTF8, OVCONV_UTF16LE, in.size()));
        ASSERT_EQ(r, (Outcome{OVCONV_OK, in.size(), IcuConvert(OVCONV_UTF8, OVCONV_UTF16LE, in)})) << "iteration " << iter;
    }
}

// Every lead byte with continuation bytes of every range, placed inside and across the blocks
// that the block steps classify, gives the character loop's result.
TEST(OvconvBlockUtf8, EverySequenceShapeInBlocks)
{
    // Both sides of the limits UTF-8 sets for a second byte: after E0 it starts at A0, after ED it
    // ends at 9F, after F0 it starts at 90 and after F4 it ends at 8F. 'A' breaks the sequence
    // instead.
    const int seconds[] = {0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 'A'};
    const int thirds[] = {0x80, 0xBF, 'A'};
    const int fourths[] = {0x80, 'A'};
    // The sequence starts at byte 10, inside a 16-byte block; at byte 29, with its fourth byte
    // past the first 32; or at byte 16, right after a block of mixed characters. The 40 letters
    // after it keep it away from the end of the text, where shorter steps could take over.
    const std::string before[] = {std::string(10, 'a'), std::string(29, 'a'), "\xC3\xA9 \xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80 xyz"};
    const std::string after(40, 'z');
    for (OVCONV_TYPE dst : {OVCONV_UTF16LE, OVCONV_UTF32LE, OVCONV_CP1252}) {
        const std::vector<OVCONV_FUNC> impls = OvconvTest::Impls(OVCONV_UTF8, dst);
        for (int lead = 0x80; lead < 0x100; ++lead)
            for (int b1 : seconds)
                for (int b2 : thirds)
                    for (int b3 : fourths)
                        for (const std::string& pre : before) {
                            const std::string in = pre + std::string{char(lead), char(b1), char(b2), char(b3)} + after;
                            const uint32_t flags = OVCONV_FLAG_FINAL | ((lead + b1) % 2 ? OVCONV_FLAG_ICU69 : 0u);
                            const size_t room = SizeFor(OVCONV_UTF8, dst, in.size());
                            const Outcome loop = Convert(impls[0], in, flags, room);
                            for (size_t i = 1; i < impls.size(); ++i)
                                ASSERT_EQ(Convert(impls[i], in, flags, room), loop)
                                    << std::hex << lead << " " << b1 << " " << b2 << " " << b3 << " impl " << i;
                        }
    }
}

}  // namespace

// Long runs of two-, three- and four-byte characters between ASCII runs, starting at every
// offset of a block: every implementation gives ICU's result, in both directions, and the
// character loop's result when the text is cut inside its last characters.
TEST(OvconvBlockUtf8, LongRunsAtEveryOffset)
{
    const std::u32string runs[] = {U"\u00E9\u0416\u00DF\u03A9", U"\u20AC\u4E16\u3053\uFFFC", U"\u00E9\u4E16",
                                   U"a\u0416b\u20AC", U"\u4E16\u4E16\U0001F600\u00E9"};
    for (const std::u32string& run : runs)
        for (size_t lead = 0; lead < 48; ++lead)
            for (size_t reps : {5, 12}) {
                std::u32string t(lead, U'x');
                for (size_t i = 0; i < reps; ++i) t += run;
                t += U" and ";
                for (size_t i = 0; i < reps; ++i) t += run;
                t.append(lead % 7, U'z');
                const std::string u8 = IcuConvert(OVCONV_UTF32LE, OVCONV_UTF8,
                                                  std::string(reinterpret_cast<const char*>(t.data()), t.size() * 4));
                const std::string u16 = IcuConvert(OVCONV_UTF8, OVCONV_UTF16LE, u8);
                const std::pair<OVCONV_TYPE, OVCONV_TYPE> pairs[] = {
                    {OVCONV_UTF8, OVCONV_UTF16LE}, {OVCONV_UTF8, OVCONV_UTF16BE}, {OVCONV_UTF8, OVCONV_UTF32LE},
                    {OVCONV_UTF16LE, OVCONV_UTF8}};
                for (const auto& p : pairs) {
                    const std::string& in = p.first == OVCONV_UTF8 ? u8 : u16;
                    const std::vector<OVCONV_FUNC> impls = OvconvTest::Impls(p.first, p.second);
                    const size_t room = SizeFor(p.first, p.second, in.size());
                    const Outcome expected{OVCONV_OK, in.size(), IcuConvert(p.first, p.second, in)};
                    // One flag set for each cut of 0, 1 or 2 bytes. For UTF-8 text ending in
                    // U+20AC, cutting one byte leaves E2 82, which the final flag turns into one
                    // U+FFFD; cutting two leaves E2, which stays unread without the flag.
                    const uint32_t cutFlags[] = {OVCONV_FLAG_FINAL, OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69, 0};
                    for (size_t cut = 0; cut < 3; ++cut) {
                        const std::string part = in.substr(0, in.size() - cut);
                        const Outcome loop = Convert(impls[0], part, cutFlags[cut], room);
                        if (cut == 0) {
                            ASSERT_EQ(loop, expected) << "lead " << lead;
                        }
                        for (size_t i = 1; i < impls.size(); ++i)
                            ASSERT_EQ(Convert(impls[i], part, cutFlags[cut], room), loop)
                                << "lead " << lead << " cut " << cut << " impl " << i << " to " << p.second;
                    }
                }
            }
}
