// The locale-aware collation: its names and locale strings, and its comparisons, sort keys,
// hashes and LIKE matches against the Unicode library's own Python binding (tests/dsi/icu_oracle.py).
#include "CollationTestSupport.h"

#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIUnicodeCollation.h"
#include "Support/SharedPtr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <random>
#include <sstream>
#include <unistd.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace CollationTest;

namespace {

// Sets four members and leaves the rest at their defaults; callers that need another option assign
// it on the returned copy. The two flags are positional, case first and accent second.
DSICollatingSequence Sequence(const char* in_language, const char* in_country, bool in_case, bool in_accent)
{
    DSICollatingSequence sequence;
    sequence.m_language = in_language;
    sequence.m_country = in_country;
    sequence.m_caseSensitive = in_case;
    sequence.m_accentSensitive = in_accent;
    return sequence;
}

std::string Hex(const std::string& in_bytes)
{
    // The oracle's input is split by blanks, so an empty value needs a visible placeholder. The
    // expected sort keys are compared through this function as well, so an empty key has to read
    // "-" on both sides.
    if (in_bytes.empty())
    {
        return "-";
    }
    std::ostringstream out;
    // Reading the bytes as unsigned keeps 0xC3 as "c3"; a negative char would be widened to
    // "ffffffc3".
    for (const unsigned char b : in_bytes)
    {
        // The width applies to the next output alone and so is set for each byte; without it the
        // byte 9 would print as "9" instead of "09".
        out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(b);
    }
    return out.str();
}

// Questions for the oracle, asked in one run; answers come back in the order asked.
class Oracle
{
public:
    // Queues a collation definition and returns its number. Numbers count up from zero in call
    // order, and a definition produces no answer line.
    int Define(const DSICollatingSequence& in_sequence)
    {
        const int id = m_defined++;
        // The fields are positional, so their order here and in the script must change together.
        // Language, country, variant and collation type have no field of their own because the
        // locale string already contains them.
        m_input << "S " << id << " " << DSIUnicodeCollation::CreateUnicodeLocaleString(in_sequence) << " "
                << in_sequence.m_caseSensitive << " " << in_sequence.m_accentSensitive << " "
                << in_sequence.m_kanaSensitive << " " << in_sequence.m_identical << " "
                << in_sequence.m_numericOrdering << " " << in_sequence.m_ignorePunctuation << " "
                << in_sequence.m_caseFirst << " " << in_sequence.m_frenchCollation << " "
                << in_sequence.m_normalization << "\n";
        return id;
    }

    // Nothing is sent yet; the line waits in m_input until Run(). Each question, be it "K" for a
    // sort key, "C" for a comparison or "L" for a LIKE match, yields one answer line.
    void Ask(const std::string& in_line) { m_input << in_line << "\n"; }

    // Runs the oracle; false (with the reason) when it cannot run.
    bool Run(std::vector<std::string>& out_answers, std::string& out_failure)
    {
        const char* dir = std::getenv("ORVEX_TEST_TMP");
        // The process id keeps test processes that run at the same time from overwriting each
        // other's files.
        const std::string base = std::string(dir ? dir : "/tmp") + "/icu_oracle_" + std::to_string(getpid());
        {
            // The inner scope closes the stream, so the whole input is on disk before the script
            // starts reading it.
            std::ofstream input(base + ".in");
            input << m_input.str();
        }
        const std::string command = "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/dsi/icu_oracle.py " + base + ".in > " +
            base + ".out";
        // Non-zero covers both a script that exits with an error and a command that could not be
        // started. The two files are then left in place, and the message names the command that
        // used them.
        if (0 != std::system(command.c_str()))
        {
            out_failure = "the oracle failed: " + command;
            return false;
        }
        std::ifstream output(base + ".out");
        // Answers are appended, so callers pass an empty vector when they want to pair answers and
        // questions by index.
        for (std::string line; std::getline(output, line);)
        {
            out_answers.push_back(line);
        }
        std::remove((base + ".in").c_str());
        std::remove((base + ".out").c_str());
        return true;
    }

private:
    std::ostringstream m_input;
    int m_defined = 0;
};

// Each group is aimed at one option: precomposed against combining accents, trailing blanks and
// tabs, punctuation, "ue" against u-umlaut, digits, and accents at different places in a word. The
// emoji lies outside the basic plane and so takes two UTF-16 units. Every word is compared with
// every word, 25 times 25 pairs for each collation.
const std::u32string WORDS[] = {
    U"resume", U"R\u00E9sum\u00E9", U"R\u00C9SUM\u00C9", U"r\u00E9sum\u00E9", U"Resume", U"re\u0301sume\u0301",
    U"abc", U"ABC", U"abc  ", U"abc\t", U"a-b", U"ab", U"M\u00FCller", U"Mueller", U"Muller", U"file10", U"file9",
    U"c\u00F4te", U"cot\u00E9", U"c\u00F4t\u00E9", U"cote", U"", U"  ", U"\U0001F600", U"a\U0001F600",
};

// Four plain English collations cover the combinations of case and accent sensitivity, and five
// more switch on special options. The position in this list is also the number the oracle gives
// the collation.
std::vector<DSICollatingSequence> Sequences()
{
    std::vector<DSICollatingSequence> sequences = {
        Sequence("en", "", false, false), Sequence("en", "US", false, true), Sequence("en", "", true, false),
        Sequence("en", "", true, true),
    };
    DSICollatingSequence identical = Sequence("en", "", true, true);
    identical.m_identical = true;
    // German phonebook order treats u-umlaut like "ue", which is what the words "Mueller" and
    // "Muller" are there to tell apart.
    DSICollatingSequence phonebook = Sequence("de", "DE", false, true);
    phonebook.m_collationType = DSI_COLLATION_PHONEBOOK;
    // Numeric ordering puts "file9" before "file10"; compared character by character, the "1"
    // would come first.
    DSICollatingSequence numeric = Sequence("en", "", true, true);
    numeric.m_numericOrdering = true;
    numeric.m_caseFirst = 2;
    DSICollatingSequence shifted = Sequence("en", "", false, false);
    shifted.m_ignorePunctuation = 1;
    // With French ordering, accent differences are weighed from the end of the word, which swaps
    // the order of the two words that have a single accent on "o" or on "e".
    DSICollatingSequence french = Sequence("fr", "CA", false, true);
    french.m_frenchCollation = true;
    french.m_normalization = true;
    sequences.insert(sequences.end(), { identical, phonebook, numeric, shifted, french });
    return sequences;
}

} // namespace

TEST(UnicodeCollation, NamesAndLocaleStrings)
{
    DSICollatingSequence phonebook = Sequence("de", "DE", false, true);
    phonebook.m_collationType = DSI_COLLATION_PHONEBOOK;
    EXPECT_EQ("de_DE@collation=phonebook", DSIUnicodeCollation::CreateUnicodeLocaleString(phonebook));
    // The name is built from the collation type, the locale parts and then the sensitivity marks,
    // so these settings can be told apart by name alone.
    EXPECT_EQ("phonebook_de_DE_CI_AS_HI", DSIUnicodeCollation(phonebook).GetCollationName().GetAsUTF8());

    DSICollatingSequence standard = Sequence("en", "", false, false);
    EXPECT_EQ("en", DSIUnicodeCollation::CreateUnicodeLocaleString(standard));
    EXPECT_EQ("standard_en_CI_AI_HI", DSIUnicodeCollation(standard).GetCollationName().GetAsUTF8());

    // A collation type outside the enum is not an error: the locale string drops its collation
    // keyword, and the name starts with "UNKNOWN".
    DSICollatingSequence unknown = standard;
    unknown.m_collationType = static_cast<DSICollationType>(17);
    EXPECT_EQ("en", DSIUnicodeCollation::CreateUnicodeLocaleString(unknown));
    // A find() result of 0 means that the name begins with this text; what follows it is left
    // unchecked.
    EXPECT_EQ(0u, DSIUnicodeCollation(unknown).GetCollationName().GetAsUTF8().find("UNKNOWN_en"));

    DSICollatingSequence everything = Sequence("sv", "SE", true, true);
    everything.m_variant = "X";
    // With m_identical set, the expected name has IDENT where the earlier ones have their case,
    // accent and HI marks, even though both sensitivity flags are on.
    everything.m_identical = true;
    everything.m_caseFirst = 1;
    everything.m_ignorePunctuation = 2;
    everything.m_frenchCollation = true;
    everything.m_normalization = true;
    everything.m_numericOrdering = true;
    everything.m_collationType = DSI_COLLATION_SEARCH;
    EXPECT_EQ("sv_SE_X@collation=search", DSIUnicodeCollation::CreateUnicodeLocaleString(everything));
    EXPECT_EQ("search_sv_SE_X_IDENT_CFL_IPS_CB_NFD_NUMERIC", DSIUnicodeCollation(everything).GetCollationName().GetAsUTF8());

    // Two separate objects with the same settings must be equal, so IsEqual() has to compare
    // settings and not addresses. The third object differs in numeric ordering alone, and that is
    // enough to make it unequal.
    SharedPtr<ICollation> a(new DSIUnicodeCollation(phonebook));
    SharedPtr<ICollation> b(new DSIUnicodeCollation(phonebook));
    DSICollatingSequence numeric = phonebook;
    numeric.m_numericOrdering = true;
    SharedPtr<ICollation> c(new DSIUnicodeCollation(numeric));
    EXPECT_TRUE(a->IsEqual(*b));
    EXPECT_FALSE(a->IsEqual(*c));
    // Asked in both directions, since each class has its own IsEqual() and has to recognise the
    // foreign type itself.
    EXPECT_FALSE(a->IsEqual(DSIBinaryCollation()));
    EXPECT_FALSE(DSIBinaryCollation().IsEqual(*a));

    // The collation needs a language only when a worker is made.
    DSIUnicodeCollation nameless(Sequence("", "", false, false));
    // Construction stands outside the expectation, so a constructor that threw would fail the
    // test.
    EXPECT_THROW(nameless.CreateCollator(ENC_UTF8), std::runtime_error);
}

TEST(UnicodeCollation, WorkersAgreeWithTheUnicodeLibrary)
{
    const std::vector<DSICollatingSequence> sequences = Sequences();
    Oracle oracle;
    std::vector<int> ids;
    for (const DSICollatingSequence& sequence : sequences)
    {
        ids.push_back(oracle.Define(sequence));
    }
    // The questions go out in a fixed nesting: for each collation and left word, one sort key and
    // then 25 comparisons. That makes 9 * 25 * 26 = 5850 answers, which the checking loops below
    // must read back in the same nesting.
    for (const int id : ids)
    {
        for (const std::u32string& left : WORDS)
        {
            // The oracle is always given UTF-8, whatever encoding the worker under test reads, so
            // one answer serves all encodings.
            oracle.Ask("K " + std::to_string(id) + " " + Hex(Encode(left, ENC_UTF8)));
            for (const std::u32string& right : WORDS)
            {
                oracle.Ask("C " + std::to_string(id) + " " + Hex(Encode(left, ENC_UTF8)) + " " + Hex(Encode(right, ENC_UTF8)));
            }
        }
    }
    std::vector<std::string> answers;
    std::string failure;
    ASSERT_TRUE(oracle.Run(answers, failure)) << failure;
    // Cursor into the answers. It moves once for each question, so skipping or adding a read would
    // shift all the later expectations.
    std::size_t next = 0;
    int equalPairs = 0;
    for (std::size_t s = 0; s < sequences.size(); ++s)
    {
        const DSIUnicodeCollation collation(sequences[s]);
        const std::string name = collation.GetCollationName().GetAsUTF8();
        std::map<EncodingType, AutoPtr<ICollator>> collators;
        std::map<EncodingType, AutoPtr<ISortKeyGetter>> keys;
        for (const EncodingType encoding : { ENC_UTF8, ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE })
        {
            collators[encoding] = collation.CreateCollator(encoding);
            keys[encoding] = collation.CreateSortKeyGetter(encoding);
        }
        AutoPtr<IHasher> hasher = collation.CreateHasher(ENC_UTF16_LE);
        // Seeded once before any hashing, so the hashes compared below all start from the same
        // seed.
        hasher->Seed(9);
        for (const std::u32string& left : WORDS)
        {
            // Stops the test before an out-of-range read if the oracle returned fewer lines than
            // were asked for.
            ASSERT_LT(next, answers.size());
            const std::string expectedKey = answers[next++];
            for (const EncodingType encoding : { ENC_UTF8, ENC_UTF16_LE })
            {
                const std::string value = Encode(left, encoding);
                // The buffer has the announced length, and GetSortKey() must then return the same
                // number. A length that was merely an upper bound would fail here.
                std::string key(keys[encoding]->GetSortKeyLength(Bytes(value), Length(value)), '\0');
                ASSERT_EQ(Length(key), keys[encoding]->GetSortKey(Bytes(value), Length(value),
                    reinterpret_cast<unsigned char*>(&key[0]), Length(key)));
                // The same expected bytes are used for both encodings: a sort key depends on the
                // text and not on how it was encoded.
                EXPECT_EQ(expectedKey, Hex(key)) << name << " key of " << Encode(left, ENC_UTF8) << " in " << encoding;
            }
            for (const std::u32string& right : WORDS)
            {
                ASSERT_LT(next, answers.size());
                // Compare() is held to the oracle's exact number, not just to its sign.
                const int expected = std::stoi(answers[next++]);
                for (auto& collator : collators)
                {
                    const std::string l = Encode(left, collator.first);
                    const std::string r = Encode(right, collator.first);
                    EXPECT_EQ(expected, collator.second->Compare(Bytes(l), Length(l), Bytes(r), Length(r)))
                        << name << ": " << Encode(left, ENC_UTF8) << " / " << Encode(right, ENC_UTF8) << " in "
                        << collator.first;
                }
                // Hashes are checked for equal values alone, because unequal values are allowed to
                // collide.
                if (0 == expected)
                {
                    // Equal values hash alike, blanks alone as the empty value.
                    const std::string l = Encode(left, ENC_UTF16_LE);
                    const std::string r = Encode(right, ENC_UTF16_LE);
                    EXPECT_EQ(hasher->Hash(Bytes(l), Length(l)), hasher->Hash(Bytes(r), Length(r)))
                        << name << ": " << Encode(left, ENC_UTF8) << " / " << Encode(right, ENC_UTF8);
                    ++equalPairs;
                }
            }
        }
    }
    // All answers must have been used; a surplus line would mean that the two sides had drifted
    // apart.
    EXPECT_EQ(answers.size(), next);
    // A word always equals itself, which alone gives 9 * 25 = 225 equal pairs. Demanding more
    // makes sure that the hash check also saw pairs of different words.
    EXPECT_GT(equalPairs, static_cast<int>(sequences.size() * (sizeof(WORDS) / sizeof(WORDS[0]))));

    // The stated cases: case and accent levels.
    const std::string resume = Encode(U"resume", ENC_UTF8);
    const std::string accented = Encode(U"R\u00E9sum\u00E9", ENC_UTF8);
    const std::string lowerAccented = Encode(U"r\u00E9sum\u00E9", ENC_UTF8);
    const std::string upper = Encode(U"Resume", ENC_UTF8);
    // Builds a new collation and collator on each call. The temporaries last until the end of the
    // statement, so the comparison finishes before they are destroyed.
    auto compare = [](bool in_case, bool in_accent, const std::string& in_left, const std::string& in_right) {
        return DSIUnicodeCollation(Sequence("en", "", in_case, in_accent))
            .CreateCollator(ENC_UTF8)
            ->Compare(Bytes(in_left), Length(in_left), Bytes(in_right), Length(in_right));
    };
    EXPECT_EQ(0, compare(false, false, accented, resume));
    EXPECT_NE(0, compare(false, true, accented, resume));
    // Case-sensitive but accent-insensitive: "Resume" and "resume" differ, while the next line
    // shows that an accent on the same lower-case letters still makes no difference.
    EXPECT_NE(0, compare(true, false, upper, resume));
    EXPECT_EQ(0, compare(true, false, resume, lowerAccented));

    // The collation is a temporary that is gone after this statement, yet the hasher is used
    // further on. A hasher therefore must not hold on to the collation that made it.
    AutoPtr<IHasher> seeded = DSIUnicodeCollation(Sequence("en", "", false, false)).CreateHasher(ENC_UTF8);
    seeded->Seed(77);
    // The empty value hashes to 0 whatever the seed, and so must a value of blanks and a tab on
    // the next line. A null pointer is refused once the length is not zero.
    EXPECT_EQ(0u, seeded->Hash(Bytes(resume), 0));
    EXPECT_EQ(0u, seeded->Hash(Bytes("  \t"), 3));
    EXPECT_THROW(seeded->Hash(nullptr, 3), std::runtime_error);
    AutoPtr<ISortKeyGetter> keys = DSIUnicodeCollation(Sequence("en", "", false, false)).CreateSortKeyGetter(ENC_UTF8);
    EXPECT_FALSE(keys->GetSortKeyProperty(SORT_KEY_PROPERTY_RETRIEVABLE));
    EXPECT_THROW(keys->GetSortKeyProperty(static_cast<SortKeyProperties>(2)), std::runtime_error);
    // Matches the property checked above: the key cannot be turned back into the value, and asking
    // for that raises an error instead of returning data.
    EXPECT_EQ("NotImplYet", DSICoreTest::CatchError([&] { keys->RetrieveData(Bytes("x"), 1, nullptr, 0, -1); }).m_key);
}

namespace {

struct UnicodeLikeCase
{
    std::u32string m_pattern;
    std::u32string m_value;
    bool m_caseSensitive;
    bool m_accentSensitive;
    bool m_expected;
};

bool UnicodeMatches(const UnicodeLikeCase& in_case, EncodingType in_encoding)
{
    const DSIUnicodeCollation collation(Sequence("en", "", in_case.m_caseSensitive, in_case.m_accentSensitive));
    const std::string pattern = Encode(in_case.m_pattern, in_encoding);
    // The escape character is "!" in all cases run through this function, so a pattern writes a
    // literal percent sign as "!%". Pattern, escape and value share one encoding because the
    // matcher is told of just one.
    const std::string escape = Encode(U"!", in_encoding);
    const std::string value = Encode(in_case.m_value, in_encoding);
    AutoPtr<ILikeMatcher> matcher =
        collation.CreateLikeMatcher(Bytes(pattern), Length(pattern), Bytes(escape), Length(escape), in_encoding);
    return matcher->Match(Bytes(value), Length(value));
}

} // namespace

TEST(UnicodeLikeMatcher, GraphemesAccentsAndCaseLevels)
{
    // Some rows worth tracing: "%a%a" needs two separate letters, so "a" fails and "aa" matches.
    // Trailing blanks in the value are ignored, so "a_" matches "ab" followed by two blanks, but a
    // trailing tab counts as a character. The combining accent makes two code points and the emoji
    // two UTF-16 units, yet "_" takes either whole and "__" matches neither.
    const UnicodeLikeCase cases[] = {
        { U"resum%", U"r\u00E9sum\u00E9", false, false, true },
        { U"resum%", U"R\u00C9SUM\u00C9", false, false, true },
        { U"resum%", U"Resume", false, true, true },
        { U"resum%", U"r\u00E9sum\u00E9", false, true, false },
        // "_" is one user-perceived character.
        { U"_", U"e\u0301", false, true, true }, { U"_", U"\U0001F600", false, true, true },
        { U"__", U"e\u0301", false, true, false }, { U"__", U"\U0001F600", false, true, false },
        { U"%a%a", U"a", false, false, false }, { U"%a%a", U"aa", false, false, true },
        { U"a_", U"a", false, false, false }, { U"a_", U"ab", false, false, true }, { U"a_", U"ab  ", false, false, true },
        // Case-sensitive, accent-insensitive: the case is checked on every candidate.
        { U"%Re%", U"xxR\u00E9xx", true, false, true }, { U"%Re%", U"xxr\u00E9xx", true, false, false },
        { U"%Re%", U"re Re", true, false, true }, { U"%Re", U"re", true, false, false },
        { U"abc", U"abc  ", false, false, true }, { U"abc", U"abc\t", false, false, false },
        { U"a!%", U"a%", false, false, true }, { U"a!%", U"ab", false, false, false }, { U"", U"", false, false, true },
    };
    for (const UnicodeLikeCase& c : cases)
    {
        // Code units of two, one and four bytes, in both byte orders, must lead to the same
        // result.
        for (const EncodingType encoding : { ENC_UTF16_LE, ENC_UTF8, ENC_UTF32_BE })
        {
            EXPECT_EQ(c.m_expected, UnicodeMatches(c, encoding))
                << Encode(c.m_pattern, ENC_UTF8) << " LIKE " << Encode(c.m_value, ENC_UTF8) << " case "
                << c.m_caseSensitive << " accent " << c.m_accentSensitive << " in " << encoding;
        }
    }

    const DSIUnicodeCollation collation(Sequence("en", "", false, false));
    const std::string pattern = Encode(U"a%", ENC_UTF16_LE);
    // A non-null escape of length zero is an error, whereas a null pointer, tried next, means that
    // the pattern has no escape character.
    EXPECT_EQ("22019", StateOf(DSICoreTest::CatchError([&] {
        collation.CreateLikeMatcher(Bytes(pattern), Length(pattern), Bytes(pattern), 0, ENC_UTF16_LE);
    })));
    EXPECT_TRUE(collation.CreateLikeMatcher(Bytes(pattern), Length(pattern), nullptr, 0, ENC_UTF16_LE)
                    ->Match(Bytes(Encode(U"abc", ENC_UTF16_LE)), 6));
    const std::string bang = Encode(U"!", ENC_UTF16_LE);
    const std::string trailing = Encode(U"a!", ENC_UTF16_LE);
    // The pattern ends right after the escape character, leaving nothing to be escaped. This has a
    // different state from a bad escape character.
    EXPECT_EQ("22025", StateOf(DSICoreTest::CatchError([&] {
        collation.CreateLikeMatcher(Bytes(trailing), Length(trailing), Bytes(bang), Length(bang), ENC_UTF16_LE);
    })));
    const std::string percent = Encode(U"%", ENC_UTF16_LE);
    // The percent sign is a wildcard already and cannot be the escape character as well.
    EXPECT_EQ("22019", StateOf(DSICoreTest::CatchError([&] {
        collation.CreateLikeMatcher(Bytes(pattern), Length(pattern), Bytes(percent), Length(percent), ENC_UTF16_LE);
    })));
}

// Random patterns and values against a matcher of the oracle's own: graphemes from the Unicode
// library's break iterator and literal stretches equal under its collator.
TEST(UnicodeLikeMatcher, RandomPatternsAgreeWithTheUnicodeLibrary)
{
    // The positions matter: 1 to 5 are forms of "e", 6 and 7 of "r", and the code that builds
    // values picks replacements by these ranges. The emoji is last so that patterns, which draw
    // from the first nine, leave it out while values can contain it.
    const std::u32string letters[] = { U"a", U"e", U"E", U"\u00E9", U"\u00C9", U"e\u0301", U"r", U"R", U" ",
        U"\U0001F600" };
    const std::u32string wildcards[] = { U"%", U"_", U"!%" };
    std::vector<DSICollatingSequence> sequences = { Sequence("en", "", false, false), Sequence("en", "", false, true),
        Sequence("en", "", true, false), Sequence("en", "", true, true) };
    // A fixed seed makes every run ask the same questions. The generator's output is set by the
    // C++ standard, and taking remainders instead of using a distribution keeps the choices the
    // same across libraries.
    std::mt19937 random(34);
    struct Question
    {
        // An index into sequences that doubles as the oracle's number for the collation.
        std::size_t m_sequence;
        std::u32string m_pattern;
        std::u32string m_value;
    };
    std::vector<Question> questions;
    Oracle oracle;
    for (const DSICollatingSequence& sequence : sequences)
    {
        // The returned number is dropped because it equals the position in the list: definitions
        // start at zero and are made in list order.
        oracle.Define(sequence);
    }
    for (int i = 0; i < 600; ++i)
    {
        Question q{ random() % sequences.size(), U"", U"" };
        // Half the values are made from the pattern, its letters swapped for look-alikes of
        // another case or accent.
        std::vector<std::u32string> parts;
        // Zero to four parts, about a third of them wildcards. The parts are also kept apart from
        // the joined pattern, so that an escaped "!%" can be told from a bare "%" when the value
        // is built.
        for (int n = static_cast<int>(random() % 5); n > 0; --n)
        {
            parts.push_back((0 == random() % 3) ? wildcards[random() % 3] : letters[random() % 9]);
            q.m_pattern += parts.back();
        }
        if (0 == random() % 2)
        {
            // Builds a value that fits the shape of the pattern: "%" becomes zero to two letters,
            // "_" one letter, and a letter one of its look-alikes. For "e%_" this could give "E",
            // then "ar", then "a". Whether it really matches still depends on the collation, since
            // a swapped case or accent counts in the sensitive ones.
            for (const std::u32string& part : parts)
            {
                if (U"%" == part)
                {
                    for (int n = static_cast<int>(random() % 3); n > 0; --n)
                    {
                        q.m_value += letters[random() % 10];
                    }
                }
                else if (U"_" == part)
                {
                    q.m_value += letters[random() % 10];
                }
                else if (U"!%" == part)
                {
                    // The value gets the bare percent sign, which is what the escaped form stands
                    // for.
                    q.m_value += U"%";
                }
                else
                {
                    // letters[1..5] are forms of "e", letters[6..7] of "r".
                    const std::size_t at = static_cast<std::size_t>(std::find(letters, letters + 10, part) - letters);
                    // "a" and the blank belong to neither range and are copied unchanged.
                    q.m_value += ((1 <= at) && (at <= 5)) ? letters[1 + random() % 5]
                        : ((6 <= at) && (at <= 7)) ? letters[6 + random() % 2] : part;
                }
            }
        }
        else
        {
            // The other half are zero to five unrelated letters, which mostly supply the
            // non-matching answers.
            for (int n = static_cast<int>(random() % 6); n > 0; --n)
            {
                q.m_value += letters[random() % 10];
            }
        }
        oracle.Ask("L " + std::to_string(q.m_sequence) + " " + Hex(Encode(q.m_pattern, ENC_UTF8)) + " " +
            Hex(Encode(q.m_value, ENC_UTF8)));
        questions.push_back(q);
    }
    std::vector<std::string> answers;
    std::string failure;
    ASSERT_TRUE(oracle.Run(answers, failure)) << failure;
    // Questions and answers are paired by index below, so the counts must agree before any result
    // is read.
    ASSERT_EQ(questions.size(), answers.size());
    // Both answers come often enough for the comparison to mean something.
    const long matches = std::count(answers.begin(), answers.end(), "1");
    EXPECT_GT(matches, 60);
    EXPECT_GT(static_cast<long>(answers.size()) - matches, 60);
    for (std::size_t i = 0; i < questions.size(); ++i)
    {
        const Question& q = questions[i];
        // Reuses the case type of the hand-written test with the oracle's verdict as the
        // expectation. Exactly "1" counts as a match, and any other text as none.
        const UnicodeLikeCase c{ q.m_pattern, q.m_value, sequences[q.m_sequence].m_caseSensitive,
            sequences[q.m_sequence].m_accentSensitive, "1" == answers[i] };
        // One encoding is enough here, as the test above already runs its cases in three.
        EXPECT_EQ(c.m_expected, UnicodeMatches(c, ENC_UTF16_LE))
            << Encode(q.m_pattern, ENC_UTF8) << " LIKE " << Encode(q.m_value, ENC_UTF8) << " with "
            << DSIUnicodeCollation(sequences[q.m_sequence]).GetCollationName().GetAsUTF8();
    }
}
