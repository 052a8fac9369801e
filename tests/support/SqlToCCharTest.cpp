// Character data into character buffers: the functor chosen per encoding pair, and texts of one- to
// four-byte characters cut at every capacity and read in parts, against encoders of the test's own.
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

#include "SqlToCTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace Orvex::Support;
using SqlToCTest::Hex;

namespace
{
    // COPY keeps the bytes, GENERIC goes through CharToFromWCharCvtFunctor, and FAST is whatever
    // KindOf finds to be neither of the two.
    enum class Kind
    {
        COPY,
        FAST,
        GENERIC
    };

    // Code points as bytes of an encoding; characters Latin-1 cannot hold become 0x1A.
    std::string Encode(const std::vector<char32_t>& in_text, EncodingType in_encoding)
    {
        // Written apart from the library so that the expected bytes do not come from the code
        // under test. UTF-32BE has no case and would reach the default, so callers must not ask
        // for it.
        std::string out;
        for (char32_t c : in_text)
        {
            switch (in_encoding)
            {
                case ENC_UTF8:
                    if (c < 0x80)
                        out += static_cast<char>(c);
                    else if (c < 0x800)
                    {
                        // U+00E9: 0xE9 >> 6 is 3 and gives 0xC3, the low six bits are 0x29 and
                        // give 0xA9.
                        out += static_cast<char>(0xC0 | (c >> 6));
                        out += static_cast<char>(0x80 | (c & 0x3F));
                    }
                    else if (c < 0x10000)
                    {
                        // U+20AC: the top four bits give 0xE2, the next six 0x82, the last six
                        // 0xAC.
                        out += static_cast<char>(0xE0 | (c >> 12));
                        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (c & 0x3F));
                    }
                    else
                    {
                        out += static_cast<char>(0xF0 | (c >> 18));
                        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (c & 0x3F));
                    }
                    break;
                case ENC_UTF16_LE:
                case ENC_UTF16_BE:
                {
                    std::vector<char16_t> units;
                    if (c < 0x10000)
                        units.push_back(static_cast<char16_t>(c));
                    else
                    {
                        // Surrogate pair: for U+1F600 the offset is 0xF600, whose upper ten bits
                        // 0x3D give 0xD83D and whose lower ten 0x200 give 0xDE00.
                        units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                        units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
                    }
                    for (char16_t u : units)
                    {
                        // The byte order is applied to each 16-bit unit separately; the high
                        // surrogate stays first in both orders.
                        const char lo = static_cast<char>(u & 0xFF);
                        const char hi = static_cast<char>(u >> 8);
                        out += (ENC_UTF16_LE == in_encoding) ? lo : hi;
                        out += (ENC_UTF16_LE == in_encoding) ? hi : lo;
                    }
                    break;
                }
                case ENC_UTF32_LE:
                    for (int i = 0; i < 4; ++i)
                        out += static_cast<char>((c >> (8 * i)) & 0xFF);
                    break;
                case ENC_CP1252:
                case ENC_IBM_5348:
                {
                    // The characters of 0x80-0x9F that the texts use.
                    const std::map<char32_t, char> upper = {{U'\u20AC', '\x80'}, {U'\u0160', '\x8A'},
                        {U'\u0152', '\x8C'}, {U'\u2122', '\x99'}};
                    // Outside the map, ASCII and 0xA0 to 0xFF keep their value as in Latin-1.
                    // Everything else becomes 0x1A, so a text with another character of 0x80-0x9F
                    // needs a new map entry first.
                    const auto found = upper.find(c);
                    out += (upper.end() != found) ? found->second
                                                  : (((c < 0x80) || ((c >= 0xA0) && (c < 0x100))) ? static_cast<char>(c)
                                                                                                   : '\x1A');
                    break;
                }
                case ENC_ISO_8859_2:
                {
                    const std::map<char32_t, char> letters = {{U'\u0141', '\xA3'}, {U'\u010D', '\xE8'},
                        {U'\u00E9', '\xE9'}, {U'\u0159', '\xF8'}, {U'\u00DF', '\xDF'}};
                    // Only these five letters are known above ASCII. Any other would be expected
                    // as 0x1A even if the encoding has it.
                    const auto found = letters.find(c);
                    out += (c < 0x80) ? static_cast<char>(c) : ((letters.end() != found) ? found->second : '\x1A');
                    break;
                }
                default:
                    out += (c < 0x100) ? static_cast<char>(c) : '\x1A';
                    break;
            }
        }
        return out;
    }

    // Byte offsets after each character.
    std::vector<std::size_t> Boundaries(const std::vector<char32_t>& in_text, EncodingType in_encoding)
    {
        // ends[i] is the size of the first i characters, with ends[0] = 0 for the empty prefix.
        // For a, U+00E9, U+20AC in UTF-8 it is 0, 1, 3, 6. Encoding the characters one by one is
        // valid because none of them depends on its neighbours.
        std::vector<std::size_t> ends = {0};
        for (std::size_t i = 0; i < in_text.size(); ++i)
        {
            ends.push_back(ends.back() + Encode({in_text[i]}, in_encoding).size());
        }
        return ends;
    }

    class PlatformScope
    {
    public:
        // Pairs set-up and tear-down of the platform. As a member of the fixture it starts after
        // the base fixture is constructed and ends before that is destroyed, once for each test.
        PlatformScope() { Platform::InitializePlatform(false, Platform::ODBC); }
        ~PlatformScope() { Platform::UninitializePlatform(); }
    };
}

class SqlToCChar : public SqlToCTest::SqlToCFixture
{
protected:
    AutoPtr<ISqlToCConverter> Build(EncodingType in_source, EncodingType in_target, SQLLEN in_capacity,
        AutoPtr<SqlTypeMetadata>& out_sql, AutoPtr<SqlCData>& out_c)
    {
        // The wide SQL type and C type follow from the encodings alone, so a test names just two
        // encodings and a capacity. Both metadata objects go back to the caller, which needs them
        // for the data and the buffer.
        const bool wide = (ENC_UTF16_LE == in_source) || (ENC_UTF16_BE == in_source) ||
            (ENC_UTF32_LE == in_source) || (ENC_UTF32_BE == in_source);
        out_sql = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(wide ? SQL_WVARCHAR : SQL_VARCHAR, false);
        out_sql->SetEncoding(in_source);
        const bool wideTarget = (ENC_UTF16_LE == in_target) || (ENC_UTF32_LE == in_target) ||
            (ENC_UTF16_BE == in_target) || (ENC_UTF32_BE == in_target);
        out_c.Reset(new SqlCData(m_cMetadataFactory, wideTarget ? SQL_C_WCHAR : SQL_C_CHAR));
        out_c->GetMetadata()->SetEncoding(in_target);
        // The capacity, in bytes, is set before the converter is built from the metadata.
        out_c->GetMetadata()->SetOctetLength(in_capacity);
        return SqlToCIdentCharCvtBuilder(*out_sql, *out_c->GetMetadata(), nullptr);
    }

    Kind KindOf(EncodingType in_source, EncodingType in_target)
    {
        AutoPtr<SqlTypeMetadata> sql;
        AutoPtr<SqlCData> c;
        AutoPtr<ISqlToCConverter> converter = Build(in_source, in_target, 16, sql, c);
        ISqlToCConverter* raw = converter.Get();
        // The copy functor is a template over the code unit width, so each of the three widths is
        // a type of its own and needs its own cast.
        if ((nullptr != dynamic_cast<QelSqlToCConverter<CharToCharIdentEncCvtFunctor<1>>*>(raw)) ||
            (nullptr != dynamic_cast<QelSqlToCConverter<CharToCharIdentEncCvtFunctor<2>>*>(raw)) ||
            (nullptr != dynamic_cast<QelSqlToCConverter<CharToCharIdentEncCvtFunctor<4>>*>(raw)))
        {
            return Kind::COPY;
        }
        if (nullptr != dynamic_cast<QelSqlToCConverter<CharToFromWCharCvtFunctor>*>(raw))
        {
            return Kind::GENERIC;
        }
        // Reached by exclusion: a converter of a new class would be counted as fast until it gets
        // a check of its own here.
        return Kind::FAST;
    }

    // One conversion of the bytes with the capacity; the buffer after it (with 16 guard bytes).
    SqlToCTest::Outcome Run(EncodingType in_source, EncodingType in_target, const std::string& in_bytes,
        SQLLEN in_capacity)
    {
        AutoPtr<SqlTypeMetadata> sql;
        AutoPtr<SqlCData> c;
        AutoPtr<ISqlToCConverter> converter = Build(in_source, in_target, in_capacity, sql, c);
        AutoPtr<SqlData> data = m_dataFactory.CreateNewSqlData(*sql);
        data->SetLength(static_cast<std::uint32_t>(in_bytes.size()));
        if (!in_bytes.empty())
        {
            std::memcpy(data->GetBuffer(), in_bytes.data(), in_bytes.size());
        }
        // The guard bytes behind the capacity and the bytes inside it start as 0xEE. That shows
        // both a write past the end and which bytes in the buffer were left alone.
        std::vector<unsigned char> buffer(static_cast<std::size_t>(in_capacity) + 16, 0xEE);
        c->SetBuffer(buffer.data());
        AutoPtr<ConversionResult> result = converter->Convert(*data, *c);
        SqlToCTest::Outcome outcome;
        // A null result means nothing to report and leaves the state empty. Any result other than
        // string truncation becomes a question mark, which is neither of the two states the tests
        // name.
        if (nullptr != result.Get())
        {
            outcome.state = (CONV_STRING_TRUNCATION == result->GetConversionState()) ? "01004" : "?";
        }
        outcome.buffer.assign(buffer.begin(), buffer.end());
        outcome.length = c->GetProducedLength();
        for (std::size_t i = static_cast<std::size_t>(in_capacity); i < buffer.size(); ++i)
        {
            outcome.guardIntact = outcome.guardIntact && (0xEE == buffer[i]);
        }
        return outcome;
    }

    PlatformScope m_platform;
};

TEST_F(SqlToCChar, FunctorChosenByTheTwoEncodings)
{
    // The order of this array gives the meaning of the letters in each row below: letter i belongs
    // to columns[i]. From UTF-16LE, fcgggfff reads fast to UTF-8, copy to itself, generic to
    // UTF-16BE.
    const EncodingType columns[] = {ENC_UTF8, ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE, ENC_UTF32_BE, ENC_LATIN1,
        ENC_CP1252, ENC_IBM_5348};
    // c copy, f fast, g generic; rows by source: UTF-8, UTF-16LE, UTF-16BE, UTF-32LE, UTF-32BE,
    // Latin-1, cp1252, ibm-5348, US-ASCII.
    const std::map<EncodingType, std::string> rows = {
        {ENC_UTF8, "cfffffff"},
        {ENC_UTF16_LE, "fcgggfff"},
        {ENC_UTF16_BE, "fgcggfff"},
        {ENC_UTF32_LE, "gggcgggg"},
        {ENC_UTF32_BE, "ggggcggg"},
        {ENC_LATIN1, "fffffcff"},
        {ENC_CP1252, "fffggfcc"},
        {ENC_IBM_5348, "fffggfcc"},
        {ENC_US_ASCII, "cggggccc"},
    };
    for (const auto& row : rows)
    {
        for (std::size_t i = 0; i < 8; ++i)
        {
            const Kind kind = KindOf(row.first, columns[i]);
            const char got = (Kind::COPY == kind) ? 'c' : ((Kind::FAST == kind) ? 'f' : 'g');
            EXPECT_EQ(row.second[i], got) << "from " << row.first << " to " << columns[i];
        }
    }
    // Other pairs: US-ASCII copies into an ASCII-compatible encoding, the rest is generic.
    EXPECT_EQ(Kind::COPY, KindOf(ENC_US_ASCII, ENC_ISO_8859_2));
    EXPECT_EQ(Kind::GENERIC, KindOf(ENC_ISO_8859_2, ENC_UTF8));
}

// Every capacity from 0 to the full size: the longest prefix of whole characters that fits with the
// terminator, the full length, and 01004 exactly when the text was cut.
TEST_F(SqlToCChar, CutsOnlyBetweenCharactersAtEveryCapacity)
{
    // One- to four-byte characters in mixed order: 21 bytes in UTF-8 and 22 in UTF-16, where each
    // U+1F600 takes a surrogate pair.
    const std::vector<char32_t> text = {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'b', U'\u20AC', U'\U0001F600',
        U'\u00E9', U'c'};
    // Encodings with fewer characters get a text that both sides can hold, so no substitution
    // changes the lengths.
    const std::vector<char32_t> latin = {U'a', U'\u00E9', U'b', U'\u00FF', U'c'};
    struct Pair
    {
        EncodingType source;
        EncodingType target;
        const std::vector<char32_t>* text;
    };
    const Pair pairs[] = {
        {ENC_UTF8, ENC_UTF8, &text},
        {ENC_UTF8, ENC_UTF16_LE, &text},
        {ENC_UTF8, ENC_UTF32_LE, &text},
        {ENC_UTF16_LE, ENC_UTF16_LE, &text},
        {ENC_UTF16_LE, ENC_UTF8, &text},
        {ENC_UTF16_LE, ENC_UTF32_LE, &text},
        {ENC_UTF16_LE, ENC_UTF16_BE, &text},
        {ENC_UTF32_LE, ENC_UTF32_LE, &text},
        {ENC_UTF8, ENC_LATIN1, &latin},
        {ENC_LATIN1, ENC_UTF8, &latin},
        {ENC_LATIN1, ENC_UTF16_LE, &latin},
        {ENC_CP1252, ENC_UTF8, &latin},
        {ENC_LATIN1, ENC_LATIN1, &latin},
    };
    for (const Pair& pair : pairs)
    {
        const std::string source = Encode(*pair.text, pair.source);
        const std::string full = Encode(*pair.text, pair.target);
        const std::vector<std::size_t> ends = Boundaries(*pair.text, pair.target);
        const std::size_t unit = static_cast<std::size_t>(EncodingInfo::GetNumBytesInCodeUnit(pair.target));
        // The last capacity, full size plus one code unit, is the first that needs no cut; for the
        // UTF-8 text that is 22.
        for (std::size_t capacity = 0; capacity <= full.size() + unit; ++capacity)
        {
            const SqlToCTest::Outcome outcome = Run(pair.source, pair.target, source, static_cast<SQLLEN>(capacity));
            const std::string where = std::to_string(pair.source) + " to " + std::to_string(pair.target) +
                ", capacity " + std::to_string(capacity);
            EXPECT_EQ(static_cast<SQLLEN>(full.size()), outcome.length) << where;
            EXPECT_TRUE(outcome.guardIntact) << where;
            std::size_t kept = 0;
            for (std::size_t end : ends)
            {
                // The ends rise, so the last match is the longest. In UTF-8 they begin 0, 1, 3, 6,
                // 10: capacity 7 keeps 6 bytes, and so does 10, because the terminator has no room
                // after the tenth.
                if (end + unit <= capacity)
                {
                    kept = end;
                }
            }
            const bool cut = full.size() + unit > capacity;
            EXPECT_EQ(cut ? "01004" : "", outcome.state) << where;
            if (capacity >= unit)
            {
                EXPECT_EQ(Hex(full.substr(0, kept) + std::string(unit, '\0')), Hex(outcome.buffer.substr(0, kept + unit)))
                    << where;
            }
            else
            {
                // Without room for one code unit not even the terminator is written; the full
                // length and 01004 are still reported.
                EXPECT_EQ(Hex(std::string(capacity, '\xEE')), Hex(outcome.buffer.substr(0, capacity))) << where;
            }
        }
    }
}

// A long value read in parts at every capacity from the smallest that holds the widest character:
// each part holds whole characters and a terminator, reports the length still to come, and the
// parts join into the whole text. Unicode texts mix one- to four-byte characters; the ANSI texts
// hold what their encodings can.
TEST_F(SqlToCChar, ReadInPartsAtEveryCapacity)
{
    std::vector<char32_t> unicode;
    std::vector<char32_t> western;
    std::vector<char32_t> central;
    for (int i = 0; i < 60; ++i)
    {
        // UTF-8 lengths of 1, 2, 3 and 4 in turn, so the cut falls at different places within the
        // pattern as the capacity grows.
        const char32_t mixed[] = {U'x', U'\u00E9', U'\u20AC', U'\U0001F600'};
        unicode.push_back(mixed[i % 4]);
        const char32_t cp1252[] = {U'a', U'\u00E9', U'\u20AC', U'\u0160', U'\u00FF', U'\u2122'};
        western.push_back(cp1252[i % 6]);
        const char32_t latin2[] = {U'b', U'\u0141', U'\u00E9', U'\u010D', U'\u0159', U'\u00DF'};
        central.push_back(latin2[i % 6]);
    }
    std::vector<char32_t> latin1;
    for (int i = 0; i < 60; ++i)
    {
        const char32_t chars[] = {U'c', U'\u00E9', U'\u00FF', U'\u00A0'};
        latin1.push_back(chars[i % 4]);
    }
    struct Pair
    {
        EncodingType source;
        EncodingType target;
        const std::vector<char32_t>* text;
    };
    const Pair pairs[] = {
        // Identity copies, fast and generic transcoding between the Unicode encodings.
        {ENC_UTF8, ENC_UTF8, &unicode},
        {ENC_UTF8, ENC_UTF16_LE, &unicode},
        {ENC_UTF8, ENC_UTF16_BE, &unicode},
        {ENC_UTF8, ENC_UTF32_LE, &unicode},
        {ENC_UTF16_LE, ENC_UTF8, &unicode},
        {ENC_UTF16_LE, ENC_UTF16_LE, &unicode},
        {ENC_UTF16_LE, ENC_UTF32_LE, &unicode},
        {ENC_UTF16_BE, ENC_UTF8, &unicode},
        {ENC_UTF16_LE, ENC_UTF16_BE, &unicode},
        // The application's ANSI encodings, to and from the warehouse's and the driver manager's.
        {ENC_UTF8, ENC_CP1252, &western},
        {ENC_UTF16_LE, ENC_CP1252, &western},
        {ENC_CP1252, ENC_UTF8, &western},
        {ENC_CP1252, ENC_UTF16_LE, &western},
        {ENC_CP1252, ENC_CP1252, &western},
        {ENC_UTF8, ENC_LATIN1, &latin1},
        {ENC_LATIN1, ENC_UTF8, &latin1},
        {ENC_LATIN1, ENC_UTF16_LE, &latin1},
        {ENC_UTF8, ENC_ISO_8859_2, &central},
        {ENC_UTF16_LE, ENC_ISO_8859_2, &central},
        {ENC_ISO_8859_2, ENC_UTF8, &central},
        {ENC_ISO_8859_2, ENC_UTF16_LE, &central},
    };
    for (const Pair& pair : pairs)
    {
        const std::vector<char32_t>& text = *pair.text;
        const std::size_t unit = static_cast<std::size_t>(EncodingInfo::GetNumBytesInCodeUnit(pair.target));
        std::size_t widest = 0;
        for (char32_t c : text)
        {
            widest = std::max(widest, Encode({c}, pair.target).size());
        }
        // The widest character plus the terminator is the smallest capacity at which each part is
        // sure to advance. In UTF-8 with U+1F600 the range is 5 to 21, in UTF-16 6 to 22; odd
        // UTF-16 sizes leave a byte over.
        for (std::size_t capacity = widest + unit; capacity <= widest + unit + 16; ++capacity)
        {
            const std::string where = std::to_string(pair.source) + " to " + std::to_string(pair.target) +
                ", capacity " + std::to_string(capacity);
            std::size_t done = 0;
            std::string joined;
            int calls = 0;
            // Every pass takes at least one character, so 60 passes are enough; the limit is a
            // stop for a loop that makes no progress.
            while ((done < text.size()) && (calls++ < 1000))
            {
                // The position is kept here, in characters of the test's text, not in the
                // converter: each part is a fresh conversion of what remains.
                const std::vector<char32_t> rest(text.begin() + static_cast<std::ptrdiff_t>(done), text.end());
                const std::string restTarget = Encode(rest, pair.target);
                const SqlToCTest::Outcome outcome =
                    Run(pair.source, pair.target, Encode(rest, pair.source), static_cast<SQLLEN>(capacity));
                EXPECT_EQ(static_cast<SQLLEN>(restTarget.size()), outcome.length) << where;
                EXPECT_TRUE(outcome.guardIntact) << where;
                // The whole characters that fit with the terminator.
                const std::vector<std::size_t> ends = Boundaries(rest, pair.target);
                std::size_t chars = 0;
                // In UTF-8 at capacity 5 the ends 0, 1, 3, 6 give two characters: 3 + 1 fits, 6 +
                // 1 does not.
                while ((chars + 1 < ends.size()) && (ends[chars + 1] + unit <= capacity))
                {
                    ++chars;
                }
                // ASSERT rather than EXPECT, since a part without a character would repeat the
                // same conversion.
                ASSERT_GT(chars, 0u) << where;
                EXPECT_EQ((chars < rest.size()) ? "01004" : "", outcome.state) << where;
                EXPECT_EQ(Hex(restTarget.substr(0, ends[chars]) + std::string(unit, '\0')),
                    Hex(outcome.buffer.substr(0, ends[chars] + unit)))
                    << where;
                joined += outcome.buffer.substr(0, ends[chars]);
                done += chars;
            }
            EXPECT_EQ(Hex(Encode(text, pair.target)), Hex(joined)) << where;
        }
    }
}

TEST_F(SqlToCChar, PartEdgeCases)
{
    // U+00E9 from UTF-8 into UTF-16LE: 4 bytes hold it, 3 only the terminator, 1 nothing.
    SqlToCTest::Outcome outcome = Run(ENC_UTF8, ENC_UTF16_LE, "\xC3\xA9", 4);
    // Explicit lengths keep the zero bytes in these literals, which would otherwise end the
    // string.
    EXPECT_EQ(Hex(std::string("\xE9\0\0\0", 4)), Hex(outcome.buffer.substr(0, 4)));
    EXPECT_EQ(2, outcome.length);
    outcome = Run(ENC_UTF8, ENC_UTF16_LE, "\xC3\xA9", 3);
    EXPECT_EQ("01004", outcome.state);
    // The third byte keeps its fill: half a code unit is not used for anything.
    EXPECT_EQ(Hex(std::string("\0\0\xEE", 3)), Hex(outcome.buffer.substr(0, 3)));
    outcome = Run(ENC_UTF8, ENC_UTF16_LE, "\xC3\xA9", 1);
    EXPECT_EQ("01004", outcome.state);
    // The full length, 2, is reported although nothing was written.
    EXPECT_EQ(2, outcome.length);
    EXPECT_EQ('\xEE', outcome.buffer[0]);
    // The euro sign into Latin-1 and cp1252; a lone continuation byte becomes U+FFFD.
    EXPECT_EQ('\x1A', Run(ENC_UTF8, ENC_LATIN1, "\xE2\x82\xAC", 4).buffer[0]);
    EXPECT_EQ('\x80', Run(ENC_UTF8, ENC_CP1252, "\xE2\x82\xAC", 4).buffer[0]);
    outcome = Run(ENC_UTF8, ENC_UTF16_LE, "\x80", 8);
    EXPECT_EQ(Hex(std::string("\xFD\xFF\0\0", 4)), Hex(outcome.buffer.substr(0, 4)));
    // A substituted character is not reported; the state stays empty as long as nothing is cut.
    EXPECT_EQ("", outcome.state);
    // An odd UTF-16 length: the stray byte becomes one substitution character.
    outcome = Run(ENC_UTF16_LE, ENC_UTF8, std::string("A\0B", 3), 16);
    // The stray 0x42 is not taken for a letter; U+FFFD takes three bytes in UTF-8, 4 in all with
    // the A.
    EXPECT_EQ(Hex("A\xEF\xBF\xBD"), Hex(outcome.buffer.substr(0, 4)));
    EXPECT_EQ(4, outcome.length);
    // An empty value: the terminator alone; a target below one code unit is cut.
    outcome = Run(ENC_UTF8, ENC_UTF16_LE, "", 2);
    EXPECT_EQ(0, outcome.length);
    EXPECT_EQ("", outcome.state);
    EXPECT_EQ("01004", Run(ENC_UTF8, ENC_UTF16_LE, "", 1).state);
    // The identity copy, W = 2, capacity 7, 6 bytes: 4 bytes and the terminator.
    outcome = Run(ENC_UTF16_LE, ENC_UTF16_LE, std::string("a\0b\0c\0", 6), 7);
    // Three characters and a terminator would need 8 bytes. Two take 4 + 2 = 6, and the seventh
    // byte stays 0xEE.
    EXPECT_EQ(Hex(std::string("a\0b\0\0\0\xEE", 7)), Hex(outcome.buffer.substr(0, 7)));
    EXPECT_EQ(6, outcome.length);
    EXPECT_EQ("01004", outcome.state);
}

// Short UTF-8 text (up to 128 bytes) into the UTF-16 and UTF-32 encodings, well-formed or not,
// gives what the transcoder gives for it: the same text after 200 ASCII letters (a source too
// long for the short path) ends in the same bytes, and the lengths differ by the letters' share;
// at every capacity from one code unit short of the whole the short text is cut where the long
// one would be cut after the letters.
TEST_F(SqlToCChar, ShortTextAgreesWithTheTranscoder)
{
    // Well-formed characters, some at the edges of their ranges, stand beside overlong forms,
    // encoded surrogates, values above U+10FFFF, lone continuation bytes and sequences broken off
    // early. Joined at random, a broken sequence can also be followed by a byte that seems to
    // continue it. The zero byte needs the counted constructor, because a plain literal would be
    // empty.
    const std::vector<std::string> pieces = {"a", "Z", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF",
        "\xEF\xBF\xBD", "\x80", "\xBF", "\xC0\xAF", "\xC1\xBF", "\xC2", "\xE0\x80\x80", "\xE0\xA0", "\xED\xA0\x80",
        "\xED\x9F\xBF", "\xF0\x80\x80\x80", "\xF0\x90", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFE", "\xFF",
        std::string(1, '\0')};
    const std::string letters(200, 'q');
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(31);
    for (const EncodingType target : {ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE, ENC_UTF32_BE})
    {
        const SQLLEN unit = (ENC_UTF16_LE == target || ENC_UTF16_BE == target) ? 2 : 4;
        for (int i = 0; i < 400; ++i)
        {
            std::string text;
            const std::size_t count = random() % 30;
            for (std::size_t k = 0; k < count; ++k)
            {
                const std::string& piece = pieces[random() % pieces.size()];
                if (text.size() + piece.size() > 128)
                {
                    break;
                }
                text += piece;
            }
            // Neither run is cut: at four bytes for each source byte, 128 bytes give at most 512
            // and 328 give at most 1312, plus the terminator.
            const SqlToCTest::Outcome alone = Run(ENC_UTF8, target, text, 1024);
            const SqlToCTest::Outcome after = Run(ENC_UTF8, target, letters + text, 2048);
            // 200 letters take 400 bytes in UTF-16 and 800 in UTF-32; behind them the long result
            // must equal the short one.
            const SQLLEN skip = static_cast<SQLLEN>(letters.size()) * unit;
            ASSERT_EQ(after.length - skip, alone.length) << Hex(text);
            ASSERT_EQ(Hex(after.buffer.substr(static_cast<std::size_t>(skip), static_cast<std::size_t>(alone.length))),
                Hex(alone.buffer.substr(0, static_cast<std::size_t>(alone.length))))
                << Hex(text);
            // A complete result needs alone.length plus one unit, so each capacity in this range
            // cuts the text. Steps of one byte include sizes that are not whole code units. An
            // empty text skips the loop.
            for (SQLLEN capacity = unit; capacity <= alone.length; capacity += 1)
            {
                const SqlToCTest::Outcome cut = Run(ENC_UTF8, target, text, capacity);
                const SqlToCTest::Outcome longCut = Run(ENC_UTF8, target, letters + text, skip + capacity);
                ASSERT_EQ(longCut.length - skip, cut.length) << Hex(text) << " capacity " << capacity;
                // The comparison covers the whole capacity, so the two paths must agree on the
                // terminator and on the bytes they leave unwritten too.
                ASSERT_EQ(Hex(longCut.buffer.substr(static_cast<std::size_t>(skip), static_cast<std::size_t>(capacity))),
                    Hex(cut.buffer.substr(0, static_cast<std::size_t>(capacity))))
                    << Hex(text) << " capacity " << capacity;
                ASSERT_EQ(longCut.state, cut.state);
                ASSERT_TRUE(cut.guardIntact);
            }
        }
    }
}

TEST_F(SqlToCChar, GenericConverterIsKeptAndReinitialised)
{
    AutoPtr<SqlTypeMetadata> sql;
    AutoPtr<SqlCData> c;
    // UTF-16LE to UTF-16BE is a generic pair, which is what the cast below relies on.
    AutoPtr<ISqlToCConverter> converter = Build(ENC_UTF16_LE, ENC_UTF16_BE, 16, sql, c);
    auto* generic = dynamic_cast<QelSqlToCConverter<CharToFromWCharCvtFunctor>*>(converter.Get());
    ASSERT_NE(nullptr, generic);
    // The functor makes its converter at the first conversion, not on construction.
    EXPECT_FALSE(generic->GetFunctor().HasConverter());
    AutoPtr<SqlData> data = m_dataFactory.CreateNewSqlData(*sql);
    std::vector<unsigned char> buffer(16, 0xEE);
    c->SetBuffer(buffer.data());
    // The second value is shorter and shares data object, converter and buffer with the first. Its
    // terminator has to overwrite bytes 2 and 3, where the b of the first value stood.
    for (const std::string& value : {std::string("a\0b\0", 4), std::string("c\0", 2)})
    {
        data->SetLength(static_cast<std::uint32_t>(value.size()));
        std::memcpy(data->GetBuffer(), value.data(), value.size());
        EXPECT_EQ(nullptr, converter->Convert(*data, *c).Get());
        EXPECT_EQ(static_cast<SQLLEN>(value.size()), c->GetProducedLength());
        std::string swapped;
        for (std::size_t i = 0; i < value.size(); i += 2)
        {
            // Exchanging the bytes of each pair turns UTF-16LE into UTF-16BE.
            swapped += value[i + 1];
            swapped += value[i];
        }
        EXPECT_EQ(Hex(swapped + std::string(2, '\0')),
            Hex(std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(value.size() + 2))));
        EXPECT_TRUE(generic->GetFunctor().HasConverter());
    }
}
