#include "DSI/ConvertedStringCursor.h"
#include "DSI/DSIException.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/ErrorException.h"
#include "Support/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

typedef DSITypeUtilities DTU;
typedef DTU::ConstByteSpan Span;

const std::uint64_t NO_TOTAL = DTU::NO_TOTAL;
const std::int32_t ALL = DTU::RETRIEVE_ALL_DATA;

Span Bytes(const std::string& in_bytes)
{
    return Span(reinterpret_cast<const unsigned char*>(in_bytes.data()), in_bytes.size());
}

orvex_wstring FromUtf8(const std::string& in_text)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

std::string Utf16le(const std::string& in_utf8)
{
    const orvex_wstring text = FromUtf8(in_utf8);
    return std::string(reinterpret_cast<const char*>(text.GetConstBuffer()), static_cast<std::size_t>(text.GetLengthInBytes()));
}

// The text of the exception that in_call raises, "" when it raises nothing.
std::string ErrorText(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const ErrorException& e)
    {
        return "ErrorException " + e.GetMessageKeyOrText().GetAsUTF8();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}

// One platform (for the converters) and type descriptions for every test of this file.
class DSITypeUtilitiesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false, Platform::ODBC); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }

    DSITypeUtilitiesTest() : m_factory(&m_utilities, ENC_UTF8, ENC_UTF16_LE) {}

    // A character (or binary) description in the given encoding, kept for the test's duration.
    const SqlTypeMetadata& Metadata(std::int16_t in_sqlType, EncodingType in_encoding, TDWBufferOwnership in_ownership)
    {
        m_metadata.push_back(m_factory.CreateNewSqlTypeMetadata(in_sqlType, false, in_ownership));
        m_metadata.back()->SetEncoding(in_encoding);
        return *m_metadata.back();
    }

    std::unique_ptr<SqlVarLengthOwnedType> OwnedCell(EncodingType in_encoding, std::int16_t in_sqlType = SQL_VARCHAR)
    {
        return std::unique_ptr<SqlVarLengthOwnedType>(
            new SqlVarLengthOwnedType(Metadata(in_sqlType, in_encoding, TDW_BUFFER_OWNED)));
    }

    std::unique_ptr<SqlVarLengthAttachedType> AttachedCell(EncodingType in_encoding, std::int16_t in_sqlType = SQL_VARCHAR)
    {
        return std::unique_ptr<SqlVarLengthAttachedType>(
            new SqlVarLengthAttachedType(Metadata(in_sqlType, in_encoding, TDW_BUFFER_ATTACHED)));
    }

    static std::string Contents(SqlData& in_cell)
    {
        return std::string(reinterpret_cast<const char*>(in_cell.GetBuffer()), in_cell.GetLength());
    }

    SqlDataTypeUtilities m_utilities;
    SqlTypeMetadataFactory m_factory;
    std::vector<AutoPtr<SqlTypeMetadata>> m_metadata;
};

TEST_F(DSITypeUtilitiesTest, BytesComeInPiecesWithTheBytesLeftFromTheOffset)
{
    const std::string value = "0123456789";
    struct Case
    {
        std::uint64_t m_offset;
        std::int32_t m_max;
        const char* m_cell;
        std::uint64_t m_left;
        bool m_more;
    } cases[] = {
        {4, 3, "456", 6, true},
        {0, ALL, "0123456789", 10, false},
        {7, 10, "789", 3, false},
        {0, 0, "", 10, true},
        {10, 5, "", 0, false},
    };
    for (const Case& c : cases)
    {
        auto cell = OwnedCell(ENC_UTF8, SQL_VARBINARY);
        EXPECT_EQ(c.m_left, DTU::OutputVarBinaryData(Bytes(value), *cell, c.m_offset, c.m_max)) << c.m_offset;
        EXPECT_EQ(c.m_cell, Contents(*cell)) << c.m_offset;
        EXPECT_FALSE(cell->IsNull());

        auto old = OwnedCell(ENC_UTF8, SQL_VARBINARY);
        EXPECT_EQ(c.m_more, DTU::OutputVarBinaryData(value.data(), 10, old.get(), static_cast<std::int32_t>(c.m_offset), c.m_max));
        EXPECT_EQ(c.m_cell, Contents(*old));

        auto text = OwnedCell(ENC_UTF8);
        EXPECT_EQ(c.m_more, DTU::OutputVarCharStringData(value, text.get(), static_cast<std::int32_t>(c.m_offset), c.m_max));
        EXPECT_EQ(c.m_cell, Contents(*text));
    }

    // A value longer than the cell's first buffer, read in pieces of 3, comes back whole.
    const std::string big(1000, 'x');
    auto cell = OwnedCell(ENC_UTF8);
    std::string read;
    for (std::uint64_t offset = 0;;)
    {
        const std::uint64_t left = DTU::OutputVarCharStringData(big, *cell, offset, 3);
        read += Contents(*cell);
        offset += cell->GetLength();
        if (left <= cell->GetLength())
        {
            break;
        }
    }
    EXPECT_EQ(big, read);
}

TEST_F(DSITypeUtilitiesTest, NullValuesMakeNullCellsAndEmptyValuesEmptyOnes)
{
    auto cell = OwnedCell(ENC_UTF16_LE);
    const orvex_wstring nullText;
    const std::function<std::uint64_t()> nulls[] = {
        [&] { return DTU::OutputVarBinaryData(Span(), *cell, 0, ALL); },
        [&] { return DTU::OutputVarCharStringData(static_cast<const std::string*>(nullptr), *cell, 0, ALL); },
        [&] { return DTU::OutputWVarCharStringData(static_cast<const orvex_wstring*>(nullptr), *cell, 0, ALL); },
        [&] { return DTU::OutputWVarCharStringData(nullText, *cell, 0, ALL); },
        [&] { return DTU::OutputConvertedStringData(Span(), ENC_UTF8, *cell, 0, ALL); },
    };
    for (const auto& call : nulls)
    {
        cell->SetNull(false);
        EXPECT_EQ(0u, call());
        EXPECT_TRUE(cell->IsNull());
    }
    EXPECT_FALSE(DTU::OutputWVarCharStringData(nullText, cell.get(), 0, ALL));
    EXPECT_TRUE(cell->IsNull());

    // Empty, in the cell's encoding and in another one.
    EXPECT_EQ(0u, DTU::OutputWVarCharStringData(FromUtf8(""), *cell, 0, ALL));
    EXPECT_FALSE(cell->IsNull());
    EXPECT_EQ(0u, cell->GetLength());
    auto utf8 = OwnedCell(ENC_UTF8);
    EXPECT_FALSE(DTU::OutputWVarCharStringData(FromUtf8(""), utf8.get(), 0, ALL));
    EXPECT_FALSE(utf8->IsNull());
    EXPECT_EQ(0u, utf8->GetLength());
}

TEST_F(DSITypeUtilitiesTest, SameEncodingTextIsCutOnCodeUnits)
{
    struct Case
    {
        EncodingType m_encoding;
        std::string m_value;
        std::uint64_t m_offset;
        std::int32_t m_max;
        std::uint32_t m_copied;
        std::uint64_t m_left;
    } cases[] = {
        {ENC_UTF16_LE, Utf16le("abcde"), 0, 5, 4, 10},
        {ENC_UTF16_LE, Utf16le("abcde"), 1, 4, 3, 9},    // one byte finishes the unit, then one unit
        {ENC_UTF16_LE, Utf16le("abcde"), 1, 1, 1, 9},    // a maximum within the lead is kept
        {ENC_UTF16_LE, Utf16le("abcde"), 2, 20, 8, 8},
        {ENC_UTF32_LE, std::string(12, 'a'), 2, 7, 6, 10},
        {ENC_UTF8, "\xC3\xA9z", 0, 1, 1, 3},             // single-byte units: cut inside the character
    };
    for (const Case& c : cases)
    {
        auto cell = OwnedCell(c.m_encoding);
        EXPECT_EQ(c.m_left, DTU::OutputConvertedStringData(Bytes(c.m_value), c.m_encoding, *cell, c.m_offset, c.m_max))
            << c.m_encoding << " " << c.m_offset << " " << c.m_max;
        EXPECT_EQ(c.m_value.substr(static_cast<std::size_t>(c.m_offset), c.m_copied), Contents(*cell));
    }
}

// "aé€😀b": UTF-8 61 | C3 A9 | E2 82 AC | F0 9F 98 80 | 62 (11 bytes); UTF-16 12 bytes, bound 24.
TEST_F(DSITypeUtilitiesTest, ConvertedTextComesInWholeCharactersAndASplitCharacterFirst)
{
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b";
    const orvex_wstring value = FromUtf8(utf8);
    struct Case
    {
        std::uint64_t m_offset;
        std::int32_t m_max;
        std::string m_cell;
        std::uint64_t m_result;
    } cases[] = {
        {0, ALL, utf8, 11},
        {0, 24, utf8, 11},
        {0, 23, utf8, 11},                                  // below the bound: streamed, the whole fits
        {0, 4, "a\xC3\xA9", NO_TOTAL},
        {3, 4, "\xE2\x82\xAC", NO_TOTAL},                   // the next read starts at the bytes received
        {6, 4, "\xF0\x9F\x98\x80", NO_TOTAL},
        {10, 4, "b", 1},
        {0, 0, "", NO_TOTAL},
        {2, ALL, utf8.substr(2), 9},                        // inside é: its tail first
        {5, 2, "\xAC", NO_TOTAL},                           // the tail alone, no room for more
        {4, 1, "\x82", NO_TOTAL},                           // the tail is cut to the maximum
        {11, ALL, "", 0},
    };
    for (const Case& c : cases)
    {
        auto cell = OwnedCell(ENC_UTF8);
        EXPECT_EQ(c.m_result, DTU::OutputWVarCharStringData(value, *cell, c.m_offset, c.m_max))
            << c.m_offset << " " << c.m_max;
        EXPECT_EQ(c.m_cell, Contents(*cell)) << c.m_offset << " " << c.m_max;

        auto old = OwnedCell(ENC_UTF8);
        const bool more = (NO_TOTAL == c.m_result) || (c.m_cell.size() < c.m_result);
        EXPECT_EQ(more, DTU::OutputWVarCharStringData(value, old.get(), static_cast<std::int32_t>(c.m_offset), c.m_max));
    }

    // Through the conversion library: CESU-8 writes the emoji as six bytes ED A0 BD ED B8 80.
    const orvex_wstring emoji = FromUtf8("\xF0\x9F\x98\x80" "b");
    auto cesu = OwnedCell(ENC_CESU_8);
    EXPECT_EQ(5u, DTU::OutputWVarCharStringData(emoji, *cesu, 2, ALL));
    EXPECT_EQ("\xBD\xED\xB8\x80" "b", Contents(*cesu));
    // Each surrogate is a three-byte sequence of its own there.
    EXPECT_EQ(NO_TOTAL, DTU::OutputWVarCharStringData(emoji, *cesu, 0, 5));
    EXPECT_EQ("\xED\xA0\xBD", Contents(*cesu));
}

// Reads the whole value piece by piece, each read starting where the bytes received end.
std::string ReadInPieces(
    const std::function<std::uint64_t(SqlData&, std::uint64_t)>& in_read, SqlData& io_cell, std::size_t* out_pieces)
{
    std::string read;
    std::size_t pieces = 0;
    for (std::uint64_t offset = 0;; ++pieces)
    {
        const std::uint64_t result = in_read(io_cell, offset);
        read += std::string(reinterpret_cast<const char*>(io_cell.GetBuffer()), io_cell.GetLength());
        offset += io_cell.GetLength();
        if (NO_TOTAL != result)
        {
            EXPECT_EQ(result, io_cell.GetLength());
            break;
        }
        if (0 == io_cell.GetLength())
        {
            ADD_FAILURE() << "no progress at " << offset;
            break;
        }
    }
    if (out_pieces)
    {
        *out_pieces = pieces + 1;
    }
    return read;
}

// The fast transcoder (UTF-8, UTF-16) and the conversion library (CESU-8, whose supplementary
// characters take six bytes) both deliver whole characters, also past the scratch buffer's size.
TEST_F(DSITypeUtilitiesTest, ConvertedTextReadInPiecesComesBackWhole)
{
    std::string shortText;
    for (int i = 0; i < 20; ++i)
    {
        shortText += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    }
    // 40000 bytes of UTF-8: later pieces skip more than one scratch buffer.
    std::string longText;
    for (int i = 0; i < 4000; ++i)
    {
        longText += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    }
    struct Case
    {
        const std::string* m_utf8;
        EncodingType m_target;
        std::int32_t m_max;
    } cases[] = {
        {&shortText, ENC_UTF8, 4}, {&shortText, ENC_UTF8, 7}, {&shortText, ENC_UTF16_BE, 5},
        {&shortText, ENC_CESU_8, 6}, {&shortText, ENC_CESU_8, 13}, {&longText, ENC_UTF8, 9999},
        {&longText, ENC_UTF16_BE, 9999}, {&longText, ENC_CESU_8, 9999},
    };
    for (const Case& c : cases)
    {
        const orvex_wstring value = FromUtf8(*c.m_utf8);
        auto cell = OwnedCell(c.m_target);
        std::size_t pieces = 0;
        const std::string read = ReadInPieces(
            [&](SqlData& io_cell, std::uint64_t in_offset) {
                return DTU::OutputWVarCharStringData(value, io_cell, in_offset, c.m_max);
            },
            *cell, &pieces);

        // The reference: the whole value at once.
        auto whole = OwnedCell(c.m_target);
        DTU::OutputWVarCharStringData(value, *whole, 0, ALL);
        EXPECT_EQ(Contents(*whole), read) << c.m_target << " " << c.m_max;
        EXPECT_LE(Contents(*whole).size() / static_cast<std::size_t>(c.m_max), pieces) << c.m_target << " " << c.m_max;
    }

    // And back: UTF-8 into a UTF-16LE cell.
    auto cell = OwnedCell(ENC_UTF16_LE);
    const std::string read = ReadInPieces(
        [&](SqlData& io_cell, std::uint64_t in_offset) {
            return DTU::OutputConvertedStringData(Bytes(shortText), ENC_UTF8, io_cell, in_offset, 6);
        },
        *cell, nullptr);
    EXPECT_EQ(Utf16le(shortText), read);
}

// Whether the part ends no character of the target encoding in its middle (a UTF-16 surrogate
// pair or a UTF-8 sequence is whole) and starts none in its middle either.
bool WholeCharacters(const std::string& in_part, EncodingType in_encoding)
{
    const auto byte = [&](std::size_t in_at) { return static_cast<unsigned char>(in_part[in_at]); };
    switch (in_encoding)
    {
        case ENC_UTF16_LE:
        case ENC_UTF16_BE:
        {
            if (0 != in_part.size() % 2)
            {
                return false;
            }
            const std::size_t high = (ENC_UTF16_LE == in_encoding) ? 1 : 0;
            const auto unit = [&](std::size_t in_at) { return byte(in_at + high) & 0xFC; };
            return in_part.empty() || ((0xDC != unit(0)) && (0xD8 != unit(in_part.size() - 2)));
        }
        case ENC_UTF32_LE:
            return 0 == in_part.size() % 4;
        default:
            // UTF-8 and CESU-8: whole sequences from the first byte to the last.
            for (std::size_t at = 0; at < in_part.size();)
            {
                const unsigned char lead = byte(at);
                const std::size_t length = (lead < 0x80) ? 1 : (lead >= 0xF0) ? 4 : (lead >= 0xE0) ? 3 : (lead >= 0xC0) ? 2 : 0;
                if ((0 == length) || (at + length > in_part.size()))
                {
                    return false;
                }
                at += length;
            }
            return true;
    }
}

// A read in parts that goes on from a cursor gives, part by part, what a read from the start of
// the value gives: the same bytes and the same result at every maximum, so the cuts fall at every
// character boundary, and no part splits a character (a surrogate pair, a UTF-8 sequence).
TEST_F(DSITypeUtilitiesTest, ConvertedTextReadWithACursorGivesThePartsOfAReadFromTheStart)
{
    std::string mixed;
    std::string reversed;
    for (int i = 0; i < 20; ++i)
    {
        mixed += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
        reversed += "\xF0\x9F\x98\x80\xE2\x82\xAC\xC3\xA9" "b";
    }
    // Past the 32768 bytes of the scratch buffer.
    std::string longText;
    for (int i = 0; i < 4000; ++i)
    {
        longText += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    }
    struct Pair
    {
        EncodingType m_source;
        EncodingType m_target;
        std::int32_t m_smallest; // the bytes of the target's longest character
    } pairs[] = {
        {ENC_UTF8, ENC_UTF16_LE, 4}, {ENC_UTF8, ENC_UTF32_LE, 4}, {ENC_UTF16_LE, ENC_UTF8, 4},
        {ENC_UTF16_LE, ENC_UTF16_BE, 4}, {ENC_UTF8, ENC_CESU_8, 6},
    };
    struct Text
    {
        const std::string* m_utf8;
        std::vector<std::int32_t> m_maxima;
    } texts[] = {
        {&mixed, {}}, {&reversed, {}}, {&longText, {4094, 4096, 9999}},
    };
    for (int max = 4; max <= 24; ++max)
    {
        texts[0].m_maxima.push_back(max);
        texts[1].m_maxima.push_back(max);
    }
    for (const Text& t : texts)
    {
        for (const Pair& p : pairs)
        {
            const std::string source = (ENC_UTF8 == p.m_source) ? *t.m_utf8 : Utf16le(*t.m_utf8);
            auto whole = OwnedCell(p.m_target);
            DTU::OutputConvertedStringData(Bytes(source), p.m_source, *whole, 0, ALL);
            for (const std::int32_t max : t.m_maxima)
            {
                if (max < p.m_smallest)
                {
                    continue;
                }
                const std::string where = std::to_string(p.m_source) + " to " + std::to_string(p.m_target) +
                                          ", maximum " + std::to_string(max) + ", " + std::to_string(source.size()) + " bytes";
                ConvertedStringCursor cursor;
                auto cell = OwnedCell(p.m_target);
                auto fromStart = OwnedCell(p.m_target);
                std::string read;
                for (std::uint64_t offset = 0;;)
                {
                    const std::uint64_t result = DTU::OutputConvertedStringData(Bytes(source), p.m_source, *cell, offset, max, cursor);
                    const std::string part = Contents(*cell);
                    ASSERT_EQ(DTU::OutputConvertedStringData(Bytes(source), p.m_source, *fromStart, offset, max), result)
                        << where << ", offset " << offset;
                    ASSERT_EQ(Contents(*fromStart), part) << where << ", offset " << offset;
                    EXPECT_TRUE(WholeCharacters(part, p.m_target)) << where << ", offset " << offset;
                    read += part;
                    offset += part.size();
                    if (NO_TOTAL != result)
                    {
                        EXPECT_EQ(0u, cursor.GetOffset()) << where << ": the last part lets the value go";
                        break;
                    }
                    ASSERT_FALSE(part.empty()) << where << ", offset " << offset;
                    EXPECT_EQ(offset, cursor.GetOffset()) << where;
                }
                EXPECT_EQ(Contents(*whole), read) << where;
            }
        }
    }
}

// A cursor goes on only for its own value, in the same pair of encodings, from where its last
// part ended or later; anything else is converted from the start, as without a cursor.
TEST_F(DSITypeUtilitiesTest, ACursorGoesOnOnlyFromWhereItsValueStopped)
{
    // "aé€😀" five times: 50 bytes of UTF-8 and 50 of UTF-16; the emojis at UTF-16 offsets 6, 16, ...
    std::string value;
    for (int i = 0; i < 5; ++i)
    {
        value += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    }
    std::string other = value;
    other[0] = 'z';
    auto wide = OwnedCell(ENC_UTF16_LE);
    auto wider = OwnedCell(ENC_UTF32_LE);
    auto reference = OwnedCell(ENC_UTF16_LE);
    ConvertedStringCursor cursor;
    // One part through the cursor, checked against a read from the start; the cursor's offset
    // afterwards.
    const auto part = [&](const std::string& in_value, SqlData& io_cell, std::uint64_t in_offset, std::int32_t in_max) {
        const std::uint64_t result = DTU::OutputConvertedStringData(Bytes(in_value), ENC_UTF8, io_cell, in_offset, in_max, cursor);
        auto fromStart = OwnedCell(io_cell.GetMetadata()->GetEncoding());
        EXPECT_EQ(DTU::OutputConvertedStringData(Bytes(in_value), ENC_UTF8, *fromStart, in_offset, in_max), result)
            << in_offset << " " << in_max;
        EXPECT_EQ(Contents(*fromStart), Contents(io_cell)) << in_offset << " " << in_max;
        return cursor.GetOffset();
    };
    const std::string u16 = Utf16le(value);
    EXPECT_EQ(6u, part(value, *wide, 0, 6));
    EXPECT_EQ(u16.substr(0, 6), Contents(*wide));
    EXPECT_EQ(6u, part(value, *wide, 6, 2));      // no room for the emoji: nothing, and it waits
    EXPECT_EQ(0u, wide->GetLength());
    EXPECT_EQ(10u, part(value, *wide, 6, 4));     // and comes with room for it
    EXPECT_EQ(u16.substr(6, 4), Contents(*wide));
    EXPECT_EQ(26u, part(value, *wide, 20, 8));    // forward past the last part; the emoji does not fit
    EXPECT_EQ(12u, part(value, *wide, 4, 8));     // back: from the start
    EXPECT_EQ(24u, part(value, *wide, 18, 6));    // inside a surrogate pair: its low half first
    EXPECT_EQ(u16.substr(18, 6), Contents(*wide));
    EXPECT_EQ(30u, part(other, *wide, 24, 6));    // another value of the same size
    EXPECT_EQ(Utf16le(other).substr(24, 6), Contents(*wide));
    EXPECT_EQ(32u, part(other, *wider, 32, 2));   // another target encoding: nothing fits there
    EXPECT_EQ(0u, wider->GetLength());
    EXPECT_EQ(0u, part(other, *wide, 30, ALL));   // the rest: the value is let go
    EXPECT_EQ(Utf16le(other).substr(30), Contents(*wide));

    // The older shape with a cursor answers as without one.
    EXPECT_TRUE(DTU::OutputConvertedStringData(value.data(), 50, ENC_UTF8, reference.get(), 0, 10, cursor));
    EXPECT_EQ(10u, cursor.GetOffset());
    EXPECT_FALSE(DTU::OutputConvertedStringData(value.data(), 50, ENC_UTF8, reference.get(), 10, 40, cursor));
    EXPECT_EQ(u16.substr(10), Contents(*reference));

    // Another cell than the last one resets the cursor; the same cell keeps it.
    cursor.SetCell(1, 2);
    EXPECT_EQ(10u, part(value, *wide, 0, 10));
    cursor.SetCell(1, 2);
    EXPECT_EQ(10u, cursor.GetOffset());
    cursor.SetCell(1, 3);
    EXPECT_EQ(0u, cursor.GetOffset());
    EXPECT_EQ(10u, part(value, *wide, 0, 10));
    cursor.SetCell(2, 3);
    EXPECT_EQ(0u, cursor.GetOffset());

    // NULL and the whole value at once leave the cursor empty.
    EXPECT_EQ(0u, DTU::OutputConvertedStringData(Span(), ENC_UTF8, *wide, 0, 10, cursor));
    EXPECT_TRUE(wide->IsNull());
    EXPECT_EQ(10u, part(value, *wide, 0, 10));
    EXPECT_EQ(0u, part(value, *wide, 0, ALL));
}

TEST_F(DSITypeUtilitiesTest, CallerErrorsAreAssertions)
{
    const std::string value = "0123456789";
    const orvex_wstring wide = FromUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b");
    auto owned = OwnedCell(ENC_UTF8);
    auto binary = OwnedCell(ENC_UTF8, SQL_VARBINARY);
    auto attached = AttachedCell(ENC_UTF8);
    struct Case
    {
        const char* m_expected;
        std::function<void()> m_call;
    } cases[] = {
        {"(RETRIEVE_ALL_DATA == in_maxSize) || (in_maxSize >= 0)",
            [&] { DTU::OutputVarBinaryData(Bytes(value), *owned, 0, -2); }},
        {"in_offset <= in_value.size()", [&] { DTU::OutputVarBinaryData(Bytes(value), *owned, 11, ALL); }},
        {"out_data.GetMetadata()->GetBufferOwnership() == TDW_BUFFER_OWNED",
            [&] { DTU::OutputVarCharStringData(value, *attached, 0, ALL); }},
        {"TDW_BUFFER_ATTACHED == out_data.GetMetadata()->GetBufferOwnership()",
            [&] { DTU::OutputAttachedVarBinaryData(Bytes(value), *owned, 0, ALL); }},
        {"out_data.GetMetadata()->IsAnyCharacterType()",
            [&] { DTU::OutputWVarCharStringData(wide, *binary, 0, ALL); }},
        {"static_cast<orvex_uint64>(in_offset) <= in_value.size()",
            [&] { DTU::OutputConvertedStringData(Bytes(value), ENC_UTF8, *owned, 11, ALL); }},
        {"in_offset <= lengthUpperBound", [&] { DTU::OutputWVarCharStringData(wide, *owned, 25, ALL); }},
        {"in_offset(== 12) was greater than the total converted length of the value(== 11)",
            [&] { DTU::OutputWVarCharStringData(wide, *owned, 12, ALL); }},
        {"io_data", [&] { DTU::OutputVarCharStringData(value, static_cast<SqlData*>(nullptr), 0, ALL); }},
        {"in_data", [&] { DTU::OutputVarBinaryData(value.data(), 10, nullptr, 0, ALL); }},
        {"in_data", [&] { DTU::OutputWVarCharStringData(wide, static_cast<SqlData*>(nullptr), 0, ALL); }},
        {"ErrorException NumberCastError", [&] { DTU::OutputVarCharStringData(value, owned.get(), -1, ALL); }},
        {"ErrorException NumberCastError",
            [&] {
                AutoArrayPtr<unsigned char> holder;
                DTU::OutputAttachedStringData(Bytes(value), ENC_UTF8, *attached, -1, ALL, holder);
            }},
        {"io_data.GetMetadata()->GetBufferOwnership() == TDW_BUFFER_ATTACHED",
            [&] {
                AutoArrayPtr<unsigned char> holder;
                DTU::OutputAttachedStringData(Bytes(value), ENC_UTF8, *owned, 0, ALL, holder);
            }},
    };
    for (const Case& c : cases)
    {
        const std::string text = ErrorText(c.m_call);
        EXPECT_NE(std::string::npos, text.find(c.m_expected)) << text;
        if (0 != std::string(c.m_expected).compare(0, 14, "ErrorException"))
        {
            EXPECT_EQ(0u, text.find("Assertion Failed at ")) << text;
        }
    }
}

TEST_F(DSITypeUtilitiesTest, AttachedOutputPointsIntoTheValueOrTheHolder)
{
    const std::string value = "0123456789";
    auto cell = AttachedCell(ENC_UTF8, SQL_VARBINARY);
    EXPECT_EQ(6u, DTU::OutputAttachedVarBinaryData(Bytes(value), *cell, 4, 3));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(value.data()) + 4, cell->GetBuffer());
    EXPECT_EQ(3u, cell->GetLength());
    EXPECT_FALSE(DTU::OutputAttachedVarBinaryData(value.data(), 10, *cell, 0, ALL));
    EXPECT_EQ(10u, cell->GetLength());

    // The same encoding: the cell points into the value itself.
    const std::string utf16 = Utf16le("abcde");
    auto wideCell = AttachedCell(ENC_UTF16_LE);
    AutoArrayPtr<unsigned char> holder;
    EXPECT_TRUE(DTU::OutputAttachedStringData(Bytes(utf16), ENC_UTF16_LE, *wideCell, 2, 4, holder));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(utf16.data()) + 2, wideCell->GetBuffer());
    EXPECT_EQ(4u, wideCell->GetLength());
    EXPECT_TRUE(holder.IsNull());

    // Another encoding: converted into the holder, sized to the bound (5 units: 10 bytes, 20).
    auto utf8Cell = AttachedCell(ENC_UTF8);
    EXPECT_FALSE(DTU::OutputAttachedStringData(Bytes(utf16), ENC_UTF16_LE, *utf8Cell, 1, ALL, holder));
    ASSERT_FALSE(holder.IsNull());
    EXPECT_EQ(20u, holder.GetLength());
    EXPECT_EQ(holder.Get() + 1, utf8Cell->GetBuffer());
    EXPECT_EQ("bcde", Contents(*utf8Cell));

    // A smaller value keeps the array; a larger one grows it by 1.5 (20, 30, 45 for a bound of 44).
    unsigned char* const first = holder.Get();
    EXPECT_FALSE(DTU::OutputAttachedStringData(Bytes(Utf16le("xy")), ENC_UTF16_LE, *utf8Cell, 0, ALL, holder));
    EXPECT_EQ(first, holder.Get());
    EXPECT_EQ("xy", Contents(*utf8Cell));
    const std::string longer = Utf16le("0123456789a");
    EXPECT_TRUE(DTU::OutputAttachedStringData(Bytes(longer), ENC_UTF16_LE, *utf8Cell, 0, 5, holder));
    EXPECT_EQ(45u, holder.GetLength());
    EXPECT_EQ("01234", Contents(*utf8Cell));
}

TEST_F(DSITypeUtilitiesTest, HexTextBothWays)
{
    unsigned char bytes[3] = {0x11, 0x22, 0x33};
    DTU::HexStringToBinary("0aFf", 4, bytes);
    EXPECT_EQ(0x0A, bytes[0]);
    EXPECT_EQ(0xFF, bytes[1]);
    EXPECT_EQ(0x33, bytes[2]);

    char text[5] = {'#', '#', '#', '#', '#'};
    DTU::BinaryToHexString(bytes, 2, text);
    EXPECT_EQ("0AFF#", std::string(text, 5));

    // An invalid digit: the bytes before it are written.
    try
    {
        DTU::HexStringToBinary("AB0g", 4, bytes);
        ADD_FAILURE() << "no exception";
    }
    catch (const DSIException& e)
    {
        EXPECT_EQ("DSIHexToBinaryConversionInvalidCharacterError", e.GetMessageKeyOrText().GetAsUTF8());
        ASSERT_EQ(1u, e.GetMessageParams().size());
        EXPECT_EQ("g", e.GetMessageParams()[0].GetAsUTF8());
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        EXPECT_EQ(DSI_ERROR, e.GetComponentId());
    }
    EXPECT_EQ(0xAB, bytes[0]);

    EXPECT_NE(std::string::npos, ErrorText([&] { DTU::HexStringToBinary("0a0", 3, bytes); }).find("odd number of bytes: 3"));
    EXPECT_NE(std::string::npos, ErrorText([&] { DTU::HexStringToBinary(nullptr, 2, bytes); }).find("in_hexString"));
    EXPECT_NE(std::string::npos, ErrorText([&] { DTU::BinaryToHexString(bytes, 1, nullptr); }).find("out_buffer"));
}

TEST_F(DSITypeUtilitiesTest, DefaultTypeNamesComeFromTheProcessWideUtilities)
{
    orvex_wstring name;
    EXPECT_NE(std::string::npos, ErrorText([&] { DTU::GetDefaultTypeName(SQL_BIGINT, name); }).find("s_instance"));

    SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
    const std::pair<std::int16_t, const char*> cases[] = {
        {SQL_BIGINT, "SQL_BIGINT"}, {0, "UNKNOWN"}, {SQL_TYPE_TIMESTAMP, "SQL_TYPE_TIMESTAMP"}, {SQL_TIME, "SQL_TIME"},
        {SQL_WLONGVARCHAR, "SQL_WLONGVARCHAR"}, {SQL_INTERVAL_MINUTE_TO_SECOND, "SQL_INTERVAL_MINUTE_TO_SECOND"},
        {SQL_GUID, "SQL_GUID"}, {200, "UNKNOWN"},
    };
    for (const auto& c : cases)
    {
        DTU::GetDefaultTypeName(c.first, name);
        EXPECT_EQ(c.second, name.GetAsUTF8()) << c.first;
    }
    SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
}

} // namespace
