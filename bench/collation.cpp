// LIKE matching and collation compares per call, beside the Unicode library's own calls on the
// same strings: a regular expression of the same pattern, and ucol_strcoll / ucol_strcollUTF8.
#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIUnicodeCollation.h"

#include <benchmark/benchmark.h>
#include <unicode/regex.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

using namespace Orvex;
using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// Catalog-like names: 100 of them, some of them matching each pattern below.
const std::vector<std::string>& Names()
{
    // Built once on the first call and handed out by reference, so every caller sees the same
    // names in the same order. Results kept by index, as in RegexMatches, depend on that.
    static const std::vector<std::string> s_names = [] {
        std::vector<std::string> names;
        const char* stems[] = { "abc_orders", "a_b_events", "customer_accounts", "ab_items", "xyz_abc", "axbxc" };
        for (int i = 0; i < 100; ++i)
        {
            // The six stems repeat, so names six apart share a stem: 0 gives "abc_orders_0" and 6
            // gives "abc_orders_6". Pairs relies on this step of six.
            names.push_back(std::string(stems[i % 6]) + "_" + std::to_string(i));
        }
        return names;
    }();
    return s_names;
}

// The text as raw UTF-16 bytes in a std::string, two per code unit, so "abc" becomes 6 bytes. The
// length is passed explicitly because ASCII characters leave zero bytes in the data. The units are
// in the machine's byte order, which is what ENC_UTF16_LE names on a little-endian machine.
std::string UTF16(const std::string& in_utf8)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(in_utf8);
    return std::string(reinterpret_cast<const char*>(text.getBuffer()), static_cast<std::size_t>(text.length()) * 2);
}

// Indexed by the benchmark argument, 0 to 3, together with EXPRESSIONS, so both arrays need the
// same length and order. "a_b%" takes "a_b_1" and "axbxc_5" stems alike, since "_" stands for one
// character of any kind, but not "ab_items_3", whose third character is "_".
const char* const PATTERNS[] = { "%", "abc%", "%a%b%c", "a_b%" };
// The same patterns as regular expressions: "%" is ".*", "_" is ".", trailing spaces allowed.
const char* const EXPRESSIONS[] = { ".* *", "abc.* *", ".*a.*b.*c *", "a.b.* *" };

// Borrows the string's buffer: the string has to outlive the use of the pointer, and its size() in
// bytes has to be passed beside it.
const unsigned char* Bytes(const std::string& in_text)
{
    return reinterpret_cast<const unsigned char*>(in_text.data());
}

// Reduces a compare result to -1, 0 or 1, so that results of different magnitude can be tested for
// equality: 7 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
int Sign(int in_value)
{
    return (in_value > 0) - (in_value < 0);
}

// Whether the Unicode library's regular expression of pattern in_pattern matches each name.
std::vector<bool> RegexMatches(int in_pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString(EXPRESSIONS[in_pattern]), 0, status);
    // One entry for each name in the order of Names(), which lets LikeMatcher look up its values
    // by the same index.
    std::vector<bool> matches;
    for (const std::string& name : Names())
    {
        matcher.reset(icu::UnicodeString::fromUTF8(name));
        matches.push_back(matcher.matches(status));
    }
    return matches;
}

// Times one compiled matcher over all names, then checks it against the regular expression outside
// the timed loop. Encoding the pattern and the names is done beforehand, so only the Match calls
// are measured.
void LikeMatcher(benchmark::State& io_state, const ICollation& in_collation, EncodingType in_encoding)
{
    const std::string pattern8 = PATTERNS[io_state.range(0)];
    // The pattern has to be in the same encoding as the values, since the matcher is given a
    // single encoding for both.
    const std::string pattern = (ENC_UTF16_LE == in_encoding) ? UTF16(pattern8) : pattern8;
    AutoPtr<ILikeMatcher> matcher = in_collation.CreateLikeMatcher(
        Bytes(pattern), static_cast<std::uint32_t>(pattern.size()), nullptr, 0, in_encoding);
    std::vector<std::string> values;
    for (const std::string& name : Names())
    {
        values.push_back((ENC_UTF16_LE == in_encoding) ? UTF16(name) : name);
    }
    std::size_t matches = 0;
    for (auto _ : io_state)
    {
        for (const std::string& value : values)
        {
            matches += matcher->Match(Bytes(value), static_cast<std::uint32_t>(value.size())) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(matches);
    // The matcher matches the names the regular expression matches.
    const std::vector<bool> expected = RegexMatches(static_cast<int>(io_state.range(0)));
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (matcher->Match(Bytes(values[i]), static_cast<std::uint32_t>(values[i].size())) != expected[i])
        {
            io_state.SkipWithError("the matcher and the regular expression disagree");
            break;
        }
    }
    // Counts one item per name matched, so the reported rate is matches per second and not passes
    // over the list.
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * values.size()));
}

void BM_BinaryLikeUTF8(benchmark::State& io_state)
{
    // The temporary collation lives until LikeMatcher returns, and so outlasts the matcher created
    // from it.
    LikeMatcher(io_state, DSIBinaryCollation(), ENC_UTF8);
}

void BM_BinaryLikeUTF16(benchmark::State& io_state)
{
    LikeMatcher(io_state, DSIBinaryCollation(), ENC_UTF16_LE);
}

// Sets the language alone and leaves the other fields at their defaults. Compare holds the
// resulting collator to the library's primary strength.
DSICollatingSequence CaseInsensitive()
{
    DSICollatingSequence sequence;
    sequence.m_language = "en";
    return sequence;
}

void BM_UnicodeLikeUTF16(benchmark::State& io_state)
{
    // The regular expression used for the check is case-sensitive. The two can still agree because
    // the names and patterns are all lower case; an "ABC_1" among the names could break the check.
    LikeMatcher(io_state, DSIUnicodeCollation(CaseInsensitive()), ENC_UTF16_LE);
}

// The Unicode library's regular expression of the same pattern, matched on the same UTF-16 names.
void BM_LibraryRegexUTF16(benchmark::State& io_state)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString(EXPRESSIONS[io_state.range(0)]), 0, status);
    // Converted ahead of the loop to keep the conversion out of the time, and kept in a vector
    // because the matcher refers to the text it is reset to instead of copying it.
    std::vector<icu::UnicodeString> values;
    for (const std::string& name : Names())
    {
        values.push_back(icu::UnicodeString::fromUTF8(name));
    }
    std::size_t matches = 0;
    for (auto _ : io_state)
    {
        for (const icu::UnicodeString& value : values)
        {
            matcher.reset(value);
            matches += matcher.matches(status) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(matches);
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * values.size()));
}

// Pairs of names that share long prefixes, compared by our collators and by the library itself.
std::vector<std::pair<std::string, std::string>> Pairs()
{
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::vector<std::string>& names = Names();
    // With 100 names i runs from 0 to 93, giving 94 pairs of one stem. The order follows the
    // digits as text: "xyz_abc_4" sorts after "xyz_abc_10".
    for (std::size_t i = 0; i + 6 < names.size(); ++i)
    {
        pairs.emplace_back(names[i], names[i + 6]);
    }
    // Tells the two orders apart: equal at primary strength, but -1 by bytes, as "R" (0x52) comes
    // before "r" (0x72).
    pairs.emplace_back("R\xC3\xA9sum\xC3\xA9 of the year", "resume of the year");
    return pairs;
}

// The order of each pair (-1, 0, 1): by the library's collator at primary strength (case and
// accents aside), or by bytes.
std::vector<int> ExpectedOrder(bool in_unicode)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("en", &status);
    ucol_setStrength(collator, UCOL_PRIMARY);
    std::vector<int> order;
    for (const auto& pair : Pairs())
    {
        // Always works on the UTF-8 pairs, even when the collator under test reads UTF-16; the
        // index alone ties a result to its pair.
        order.push_back(in_unicode ? Sign(ucol_strcollUTF8(collator, pair.first.data(),
                                                  static_cast<std::int32_t>(pair.first.size()), pair.second.data(),
                                                  static_cast<std::int32_t>(pair.second.size()), &status))
                                   : Sign(pair.first.compare(pair.second)));
    }
    ucol_close(collator);
    return order;
}

void Compare(benchmark::State& io_state, const ICollation& in_collation, EncodingType in_encoding, bool in_unicode)
{
    AutoPtr<ICollator> collator = in_collation.CreateCollator(in_encoding);
    std::vector<std::pair<std::string, std::string>> pairs = Pairs();
    if (ENC_UTF16_LE == in_encoding)
    {
        for (auto& pair : pairs)
        {
            // Replaced in place, so the pairs keep the positions that ExpectedOrder uses.
            pair = { UTF16(pair.first), UTF16(pair.second) };
        }
    }
    int sum = 0;
    for (auto _ : io_state)
    {
        for (const auto& pair : pairs)
        {
            sum += collator->Compare(Bytes(pair.first), static_cast<std::uint32_t>(pair.first.size()),
                Bytes(pair.second), static_cast<std::uint32_t>(pair.second.size()));
        }
    }
    benchmark::DoNotOptimize(sum);
    const std::vector<int> expected = ExpectedOrder(in_unicode);
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        const auto& pair = pairs[i];
        if (Sign(collator->Compare(Bytes(pair.first), static_cast<std::uint32_t>(pair.first.size()),
                Bytes(pair.second), static_cast<std::uint32_t>(pair.second.size()))) != expected[i])
        {
            io_state.SkipWithError("the collator orders a pair otherwise");
            break;
        }
    }
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * pairs.size()));
}

void BM_UnicodeCompareUTF16(benchmark::State& io_state)
{
    Compare(io_state, DSIUnicodeCollation(CaseInsensitive()), ENC_UTF16_LE, true);
}

void BM_UnicodeCompareUTF8(benchmark::State& io_state)
{
    Compare(io_state, DSIUnicodeCollation(CaseInsensitive()), ENC_UTF8, true);
}

// The baseline for Compare, with the same pairs and the same primary strength as ExpectedOrder.
// Both encodings are prepared before the loop, whichever is timed.
void LibraryCompare(benchmark::State& io_state, bool in_utf8)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("en", &status);
    ucol_setStrength(collator, UCOL_PRIMARY);
    std::vector<std::pair<std::string, std::string>> pairs = Pairs();
    std::vector<std::pair<icu::UnicodeString, icu::UnicodeString>> wide;
    for (const auto& pair : pairs)
    {
        wide.emplace_back(icu::UnicodeString::fromUTF8(pair.first), icu::UnicodeString::fromUTF8(pair.second));
    }
    int sum = 0;
    for (auto _ : io_state)
    {
        if (in_utf8)
        {
            for (const auto& pair : pairs)
            {
                sum += ucol_strcollUTF8(collator, pair.first.data(), static_cast<std::int32_t>(pair.first.size()),
                    pair.second.data(), static_cast<std::int32_t>(pair.second.size()), &status);
            }
        }
        else
        {
            for (const auto& pair : wide)
            {
                // Lengths here are in UTF-16 code units, whereas ucol_strcollUTF8 takes bytes.
                sum += ucol_strcoll(collator, pair.first.getBuffer(), pair.first.length(), pair.second.getBuffer(),
                    pair.second.length());
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    ucol_close(collator);
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * pairs.size()));
}

void BM_LibraryStrcollUTF16(benchmark::State& io_state)
{
    LibraryCompare(io_state, false);
}

void BM_LibraryStrcollUTF8(benchmark::State& io_state)
{
    LibraryCompare(io_state, true);
}

void BM_BinaryCompareUTF8(benchmark::State& io_state)
{
    Compare(io_state, DSIBinaryCollation(), ENC_UTF8, false);
}

} // namespace

// DenseRange includes both ends, so 0 to 3 covers the four patterns; a fifth would need a higher
// bound in all four registrations.
BENCHMARK(BM_BinaryLikeUTF8)->DenseRange(0, 3);
BENCHMARK(BM_BinaryLikeUTF16)->DenseRange(0, 3);
BENCHMARK(BM_UnicodeLikeUTF16)->DenseRange(0, 3);
BENCHMARK(BM_LibraryRegexUTF16)->DenseRange(0, 3);
BENCHMARK(BM_UnicodeCompareUTF16);
BENCHMARK(BM_UnicodeCompareUTF8);
BENCHMARK(BM_LibraryStrcollUTF16);
BENCHMARK(BM_LibraryStrcollUTF8);
BENCHMARK(BM_BinaryCompareUTF8);

BENCHMARK_MAIN();
