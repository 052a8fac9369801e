// NUMERIC cells into application text from the text the cell kept, against the general converter
// over a generated corpus: the same bytes, length and outcome at every capacity.
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/CellValues/VNumericToCConverter.h"
#include "Source/Utils/Factories/VSqlConverterFactory.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/Utils/VNumericSqlData.h"
#include "testdatastore/RecordingWarningListener.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;
using OrvexTest::RecordingWarningListener;

namespace {

// Stands in for the three result fields when a conversion hands back no ConversionResult;
// RunSameAsEachCell reads it as "this cell posted nothing".
const int NO_RESULT = -1;

// What one conversion leaves for the application to see. Two conversions count as the same when
// every field matches, so a difference in the outcome alone fails a test even where the bytes
// agree.
struct Outcome
{
    // The whole buffer, with the eight spare bytes past the capacity, so a write beyond the end
    // shows up as a difference.
    std::vector<unsigned char> m_bytes;
    SQLLEN m_length;
    bool m_null;
    int m_state;
    int m_overflow;
    int m_fraction;

    bool operator==(const Outcome& in_other) const
    {
        return (m_bytes == in_other.m_bytes) && (m_length == in_other.m_length) && (m_null == in_other.m_null) &&
               (m_state == in_other.m_state) && (m_overflow == in_other.m_overflow) &&
               (m_fraction == in_other.m_fraction);
    }
};

// Text for a failure message. The null flag and the overflow and fraction fields are left out, so
// two outcomes can print alike and still differ. The 0xEE filler and the zero bytes of wide
// characters both print as '~'.
std::string Show(const Outcome& in_outcome)
{
    std::string text = "length " + std::to_string(in_outcome.m_length) + " state " +
                       std::to_string(in_outcome.m_state) + " bytes ";
    for (const unsigned char c : in_outcome.m_bytes)
    {
        text += (c >= 32 && c < 127) ? static_cast<char>(c) : '~';
    }
    return text;
}

// Holds one cell twice: m_fast, which can keep the cell's text, and m_plain, which has the value
// alone. Converting each through its own factory gives the two outcomes that ExpectSame compares.
class NumericTextConverter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The singletons are in place before any metadata or holder is made; TearDown lets the
        // holders go first and then destroys the singletons in reverse order.
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(new SqlCDataTypeUtilities());
        SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(new SqlCTypeMetadataFactory());
        // One metadata object describes both holders, so a difference between their outcomes
        // cannot come from the column's description.
        m_metadata = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(SQL_NUMERIC, false);
        m_fast = m_dataFactory.CreateNewSqlData(*m_metadata);
        m_plain = m_baseDataFactory.CreateNewSqlData(*m_metadata);
    }

    void TearDown() override
    {
        m_fast.Reset();
        m_plain.Reset();
        m_metadata.Reset();
        SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
        SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
    }

    // Both holders take the cell as the fetcher reads it; false when the text is refused.
    bool Load(CorvantaDatatype in_type, const std::string& in_text)
    {
        // Parsed once and copied into both holders. When the parse throws, neither holder has been
        // touched and both still have the cell loaded before, so a caller must not compare after
        // false.
        TDWExactNumericType value;
        try
        {
            VCellTextDecoder::RestStringToNumeric(in_type, in_text, value);
        }
        catch (...)
        {
            return false;
        }
        VNumericSqlData& fast = dynamic_cast<VNumericSqlData&>(*m_fast);
        fast.GetValue() = value;
        fast.SetNull(false);
        // Must come after the value is written: writing through GetValue() drops the kept text, as
        // ChangedValueLeavesTheText checks.
        fast.SetCorvantaValue(in_text);
        dynamic_cast<SqlFixedLengthType<TDWExactNumericType>&>(*m_plain).GetValue() = value;
        m_plain->SetNull(false);
        return true;
    }

    bool KeepsText() const
    {
        // The lengths are asked for because the call needs them; whether a text comes back is the
        // answer. The const cast matters, since the holder's writable access is what gives the
        // text up.
        std::int32_t length = 0;
        std::int32_t digits = 0;
        return nullptr != dynamic_cast<const VNumericSqlData&>(*m_fast).GetValueText(length, digits);
    }

    // Converts the source once into a fresh target and buffer, so nothing carries over between
    // calls. in_encoding is used for wide targets and ignored for SQL_C_CHAR.
    Outcome Convert(SqlData& in_source, SqlConverterFactory& in_factory, std::int16_t in_cType, SQLLEN in_capacity,
                    EncodingType in_encoding, bool in_buffer)
    {
        SqlCData target(m_cMetadataFactory, in_cType);
        // Eight bytes more than the converter is told of, all set to 0xEE: bytes it leaves alone
        // keep the filler, and an overrun replaces it.
        std::vector<unsigned char> buffer(static_cast<std::size_t>(in_capacity) + 8, 0xEE);
        target.SetBuffer(buffer.data());
        // With false the pointer is still set but marked as not to be used, so a converter that
        // writes anyway changes the filler.
        target.SetBufferValid(in_buffer);
        target.GetMetadata()->SetOctetLength(in_capacity);
        if (SQL_C_WCHAR == in_cType)
        {
            target.GetMetadata()->SetEncoding(in_encoding);
        }
        // A value no text length can have, so a converter that leaves the length unset is seen to
        // have done so.
        target.SetProducedLength(-99);
        RecordingWarningListener listener;
        AutoPtr<ISqlToCConverter> converter = in_factory.CreateNewSqlToCConverter(in_source, target, &listener);
        AutoPtr<ConversionResult> result = converter->Convert(in_source, target);
        return {buffer,
                target.GetProducedLength(),
                target.IsNull(),
                result ? static_cast<int>(result->GetConversionState()) : NO_RESULT,
                result ? static_cast<int>(result->GetOverflowSpecifier()) : NO_RESULT,
                result ? static_cast<int>(result->GetFractionalTruncationSpecifier()) : NO_RESULT};
    }

    // Every capacity up to past the text, every text target; true when all agree.
    void ExpectSame(const std::string& in_text)
    {
        const struct
        {
            std::int16_t m_cType;
            EncodingType m_encoding;
        } targets[] = {{SQL_C_CHAR, ENC_US_ASCII}, {SQL_C_WCHAR, ENC_UTF16_LE}, {SQL_C_WCHAR, ENC_UTF32_LE}};
        for (const auto& t : targets)
        {
            // Bytes in one code unit of the target: 1, 2 or 4.
            const SQLLEN unit = (ENC_UTF32_LE == t.m_encoding) ? 4 : (SQL_C_WCHAR == t.m_cType) ? 2 : 1;
            // Shaping a text to nine fraction digits can add ten characters, as "7" becomes
            // "7.000000000"; 14 more units leave room for those and a terminator. For "7" in
            // UTF-32 the last capacity is (1 + 14) * 4 = 60 bytes.
            const SQLLEN most = (static_cast<SQLLEN>(in_text.size()) + 14) * unit;
            // Steps by bytes and not by units, so a wide target also meets capacities that end
            // inside a character, such as 5 bytes of UTF-16.
            for (SQLLEN capacity = 0; capacity <= most; ++capacity)
            {
                for (const bool buffer : {true, false})
                {
                    // Without a buffer just the length and the outcome can vary, so capacities 0
                    // and 1 are tried and the rest of the sweep is left out.
                    if (!buffer && (capacity > 1))
                    {
                        continue;
                    }
                    const Outcome fast = Convert(*m_fast, m_factory, t.m_cType, capacity, t.m_encoding, buffer);
                    const Outcome general = Convert(*m_plain, m_baseFactory, t.m_cType, capacity, t.m_encoding, buffer);
                    // A failed ASSERT leaves this method but not the test that called it; a caller
                    // that loops has to look at HasFatalFailure itself.
                    ASSERT_TRUE(fast == general) << in_text << " into " << capacity << " bytes of C type " << t.m_cType
                                                 << ": " << Show(fast) << " against " << Show(general);
                }
            }
        }
    }

    SqlTypeMetadataFactory m_sqlMetadataFactory{ENC_UTF8, ENC_UTF16_LE};
    SqlCTypeMetadataFactory m_cMetadataFactory;
    VSqlDataFactory m_dataFactory{nullptr};
    SqlDataFactory m_baseDataFactory;
    VSqlConverterFactory m_factory{nullptr};
    SqlConverterFactory m_baseFactory;
    // Declared after the factories, so destroyed before them should TearDown not have emptied
    // them.
    AutoPtr<SqlTypeMetadata> m_metadata;
    AutoPtr<SqlData> m_fast;
    AutoPtr<SqlData> m_plain;
};

} // namespace

// A text is kept for a NUMERIC when it has no leading zero, no exponent, no bare point and at most
// nine fraction digits: "1.1234567891" has ten and is not kept, though its value still loads.
// Exponents are tried in short and long texts, with and without a point.
TEST_F(NumericTextConverter, KeepsOnlyPlainTexts)
{
    const struct
    {
        CorvantaDatatype m_type;
        const char* m_text;
        bool m_kept;
    } cases[] = {
        {CV_NUMERIC, "123.456000000", true},
        {CV_NUMERIC, "-123.4", true},
        {CV_NUMERIC, "7", true},
        {CV_NUMERIC, "99999999999999999999999999999.999999999", true},
        {CV_NUMERIC, "-99999999999999999999999999999.999999999", true},
        {CV_NUMERIC, "0.5", false},
        {CV_NUMERIC, "0", false},
        {CV_NUMERIC, "-0", false},
        {CV_NUMERIC, "007.5", false},
        {CV_NUMERIC, "1.5e3", false},
        {CV_NUMERIC, "1.", false},
        {CV_NUMERIC, "1.1234567891", false},
        {CV_NUMERIC, "1234567890123e5", false},
        {CV_NUMERIC, "12345.678901e2", false},
        {CV_NUMERIC, "-1234567.1234567e1", false},
        {CV_NUMERIC, "123456789.12345678", true},
        {CV_NUMERIC, "1234567890123456", true},
        {CV_BIGNUMERIC, "123.456", false},
    };
    for (const auto& row : cases)
    {
        ASSERT_TRUE(Load(row.m_type, row.m_text)) << row.m_text;
        EXPECT_EQ(row.m_kept, KeepsText()) << row.m_text;
        // Compared for the refused texts too: dropping the text may change how the cell is
        // converted, but not what the application gets.
        ExpectSame(row.m_text);
    }
}

namespace {

// Plain and other texts of every integer and fraction width, either sign.
std::vector<std::string> NumericCorpus()
{
    // A fixed seed and plain remainders, in place of a library distribution, give the same corpus
    // on every run and platform, so a failing text can be found again.
    std::mt19937_64 random(20261217);
    // Cases that random digits seldom or never make: signed zeros, exponents, a tenth fraction
    // digit that calls for rounding, integers at and past 29 digits, and a sign, point or letter
    // out of place in a text of otherwise plausible length. Some may be refused by the parse,
    // which both users of the corpus allow for.
    std::vector<std::string> corpus = {"0", "-0", "0.0", "-0.000000000", ".5", "-.5", "00", "000123.5", "1e5",
        "-1.5E-3", "1E+28", "+5", "5.", "12345678901234567890123456789", "123456789012345678901234567890",
        "1.000000000", "10", "-10.10", "0.000000001", "-0.000000001", "1.0000000005", "99999999999999999999999999999.9999999995",
        "--1.123456789", "1-2.123456789", "12.4.12345678", "-.123456789", "1.12345678x", "1x.123456789", "01.123456789",
        "-12.12345678.", "999999999999999999999999999999.123456789", "-99999999999999999999999999999.123456789"};
    // Takes the generator by reference, so each call moves the one sequence on; adding a call
    // earlier changes the texts that follow.
    auto digits = [&random](int in_count, bool in_leadingNonZero) {
        std::string text;
        for (int i = 0; i < in_count; ++i)
        {
            // The first digit is drawn from 1 to 9 when it must not be zero (1 + random % 9), any
            // other from 0 to 9.
            const int low = (0 == i && in_leadingNonZero) ? 1 : 0;
            text += static_cast<char>('0' + low + static_cast<int>(random() % static_cast<unsigned>(10 - low)));
        }
        return text;
    };
    // Widths run one past what a kept text can have on either side: 30 integer digits against 29,
    // and 10 fraction digits against 9.
    for (int integer = 0; integer <= 30; ++integer)
    {
        for (int fraction = 0; fraction <= 10; ++fraction)
        {
            for (int sample = 0; sample < 2; ++sample)
            {
                std::string text = (random() & 1) ? "-" : "";
                // The first sample of each width has no leading zero; the second may have one,
                // which makes it a text that is not kept. Width 0 becomes "0", since a bare point
                // is covered by the fixed texts.
                text += (0 == integer) ? std::string("0") : digits(integer, 0 == sample);
                if (fraction > 0)
                {
                    text += "." + digits(fraction, false);
                }
                corpus.push_back(text);
            }
        }
    }
    return corpus;
}

} // namespace

// The shape of texts of every length up to past the longest, with one byte changed at each place,
// against the plain grammar read by a regular expression: the same verdict and the same shaped
// text.
TEST(NumericTextShape, MatchesThePlainGrammar)
{
    // Group 2 is the integer digits without the sign and group 4 the fraction digits; the expected
    // shape is worked out from their lengths.
    const std::regex plain("(-?)([1-9][0-9]*)(\\.([0-9]+))?");
    // '/' and ':' are the ASCII neighbours of '0' and '9', so a digit test that is off by one at
    // either end is caught. '0' and '5' keep many texts valid, while a leading '0' must be
    // refused.
    const char others[] = {'.', '-', '/', ':', 'e', ' ', '\0', '\x80', '\xFF', '0', '5'};
    std::vector<std::string> texts;
    // The longest text that can be shaped has 40 characters: a sign, 38 digits and a point. Sizes
    // up to 52 go well beyond it.
    for (std::size_t size = 1; size <= 52; ++size)
    {
        // The point in the middle, and before nine digits.
        for (const std::size_t point : {size / 2, (size > 11) ? size - 10 : 1})
        {
            std::string base(size, '7');
            // Sizes 1 and 2 stay digits alone; at size 1 the second choice of point, 1, would lie
            // past the text's last character.
            if (size > 2)
            {
                base[point] = '.';
            }
            // The changed place may be the point itself: a digit there turns the text into a whole
            // number, and a '.' elsewhere gives it a second point.
            for (std::size_t at = 0; at < size; ++at)
            {
                for (const char other : others)
                {
                    texts.push_back(base);
                    texts.back()[at] = other;
                }
            }
        }
    }
    int shaped = 0;
    for (const std::string& text : texts)
    {
        for (const std::int32_t scale : {0, 3, 9})
        {
            // The matches point into text, so they may be read only while it stands.
            std::smatch parts;
            bool expected = std::regex_match(text, parts, plain);
            std::string padded = text;
            std::int32_t expectedDigits = 0;
            if (expected)
            {
                const std::size_t fraction = static_cast<std::size_t>(parts[4].length());
                expectedDigits = static_cast<std::int32_t>(parts[2].length());
                // The grammar alone is not enough: the fraction must fit the scale and the digits
                // after padding must not pass 38. "777.7777" is refused at scale 3, and 30 integer
                // digits are refused at scale 9, as 39.
                expected = (fraction <= static_cast<std::size_t>(scale)) && (expectedDigits + scale <= 38);
                // A whole number gets its point here and its zeros below: "7" becomes "7.000" at
                // scale 3, and stays "7" at scale 0.
                if ((scale > 0) && (0 == fraction))
                {
                    padded += '.';
                }
                // The smaller of the two lengths keeps the unsigned difference from wrapping when
                // the fraction is longer than the scale; nothing is added then. "77.5" at scale 3
                // gets two zeros, "77.500".
                padded.append(static_cast<std::size_t>(scale) - std::min<std::size_t>(fraction, scale), '0');
            }
            char out[VNumericSqlData::TEXT_ROOM];
            std::int32_t digits = -1;
            // A length of 0 means the text was refused. The text is read back by its length, not
            // up to a terminator, and digits counts those before the point, without the sign: 2
            // for "-77.500".
            const std::int32_t length = VNumericSqlData::ShapeText(text, scale, out, digits);
            ASSERT_EQ(expected, 0 != length) << text << " at scale " << scale;
            if (expected)
            {
                ++shaped;
                EXPECT_EQ(padded, std::string(out, static_cast<std::size_t>(length))) << text;
                EXPECT_EQ(expectedDigits, digits) << text;
            }
        }
    }
    // Makes sure that the generated texts reach the accepting branch, and not just agreement on
    // refusals.
    EXPECT_GT(shaped, 1000);
}

TEST_F(NumericTextConverter, SameAsGeneralOverCorpus)
{
    const std::vector<std::string> corpus = NumericCorpus();
    int kept = 0;
    for (const std::string& text : corpus)
    {
        for (const CorvantaDatatype type : {CV_NUMERIC, CV_BIGNUMERIC})
        {
            // A refused text leaves the holders with the cell before it, so there is nothing of
            // this text to compare.
            if (!Load(type, text))
            {
                continue;
            }
            kept += KeepsText() ? 1 : 0;
            ExpectSame(text);
            // Stops at the first differing text; without this the loop would go on through the
            // corpus and report each later one.
            if (HasFatalFailure())
            {
                return;
            }
        }
    }
    // The first samples with 1 to 29 integer and 0 to 9 fraction digits are 29 * 10 = 290 keepable
    // texts, and about nine in ten of the second samples join them. A count near 400 would mean
    // that plain texts are being dropped.
    EXPECT_GT(kept, 400);
}

// Were the text "1.5" to outlive the write of 2.25, the fast conversion would hand the application
// the old number.
TEST_F(NumericTextConverter, ChangedValueLeavesTheText)
{
    ASSERT_TRUE(Load(CV_NUMERIC, "1.5"));
    TDWExactNumericType other;
    VCellTextDecoder::RestStringToNumeric(CV_NUMERIC, "2.25", other);
    dynamic_cast<VNumericSqlData&>(*m_fast).GetValue() = other;
    dynamic_cast<SqlFixedLengthType<TDWExactNumericType>&>(*m_plain).GetValue() = other;
    EXPECT_FALSE(KeepsText());
    ExpectSame("2.25");
}

// A run of cells set out as the block reader sets them (the text beside a value read at the plain
// scale, or the text alone where the page read a column wanted only as text) against each cell
// converted alone from the holder the reader fills: the same bytes and length, and alone exactly
// where the cell posts an outcome or keeps no text.
TEST_F(NumericTextConverter, RunSameAsEachCell)
{
    std::vector<_CVCellMetadata> columns(3);
    columns[0].sqlType = SQL_NUMERIC;
    columns[0].cvType = VCVDatatype(std::string("NUMERIC"));
    columns[1].sqlType = SQL_DECIMAL;
    columns[1].cvType = VCVDatatype(std::string("BIGNUMERIC"));
    // The same NUMERIC column again, set below to be wanted only as text, so the corpus goes
    // through both ways of reading it.
    columns[2] = columns[0];
    VCellTextDecoder decoder(nullptr, columns, false);
    decoder.SetTextTarget(2, true);
    // A column wanted only as text has no reader and yields no value words, which the loop below
    // checks for each cell.
    ASSERT_EQ(nullptr, decoder.GetColumnReader(2));
    // One cell as the page read it. Empty words mean that no value was read, and StoreValue is
    // then given a null pointer in their place.
    struct Cell
    {
        std::string m_text;
        std::uint16_t m_column;
        std::vector<std::uint64_t> m_words;
    };
    std::vector<Cell> cells;
    for (const std::string& text : NumericCorpus())
    {
        for (std::uint16_t column = 0; column < 3; ++column)
        {
            std::uint64_t words[2] = {};
            bool textNeeded = false;
            const unsigned count = decoder.ReadCellValue(column, text, words, textNeeded);
            EXPECT_TRUE((2 != column) || (0 == count)) << text;
            cells.push_back({text, column, std::vector<std::uint64_t>(words, words + count)});
        }
    }
    const struct
    {
        std::int16_t m_cType;
        EncodingType m_encoding;
    } targets[] = {{SQL_C_CHAR, ENC_US_ASCII}, {SQL_C_WCHAR, ENC_UTF16_LE}, {SQL_C_WCHAR, ENC_UTF32_LE}};
    int converted = 0;
    int posted = 0;
    for (const auto& t : targets)
    {
        const SQLLEN unit = (ENC_UTF32_LE == t.m_encoding) ? 4 : (SQL_C_WCHAR == t.m_cType) ? 2 : 1;
        // Every byte up to 12 units, then every fifth. Five is odd, so the longer steps also land
        // inside wide characters: for UTF-16 they go 24, 29, 34.
        for (SQLLEN capacity = 0; capacity <= 50 * unit; capacity += (capacity < 12 * unit) ? 1 : 5)
        {
            for (const bool buffer : {true, false})
            {
                if (!buffer && (capacity > 1))
                {
                    continue;
                }
                // Has no buffer of its own: the run takes just its metadata, and each cell brings
                // its own target pointer.
                SqlCData target(m_cMetadataFactory, t.m_cType);
                target.GetMetadata()->SetOctetLength(capacity);
                if (SQL_C_WCHAR == t.m_cType)
                {
                    target.GetMetadata()->SetEncoding(t.m_encoding);
                }
                const std::size_t room = static_cast<std::size_t>(capacity) + 8;
                // One block for all cells, each with its capacity and eight filler bytes after it.
                // At capacity 10 the room is 18, so cell 3 starts at byte 54 and an overrun of
                // cell 2 is seen in its own slice.
                std::vector<unsigned char> buffers(cells.size() * room, 0xEE);
                std::vector<SqlRunCell> run(cells.size());
                for (std::size_t i = 0; i < cells.size(); ++i)
                {
                    const Cell& cell = cells[i];
                    SqlRunCell& out = run[i];
                    out.m_value = nullptr;
                    // Every cell starts out as one to convert alone, and the run has to clear the
                    // mark on those it did convert.
                    out.m_alone = true;
                    out.m_text = nullptr;
                    out.m_target = buffer ? &buffers[i * room] : nullptr;
                    out.m_produced = -99;
                    // Cells of a column that keeps no plain text go in with null pointers, and are
                    // expected back still marked alone.
                    if (VCellTextDecoder::KeepsPlainNumericText(columns[cell.m_column]))
                    {
                        out.m_value = out.m_text = cell.m_text.data();
                        out.m_textLength = static_cast<std::int32_t>(cell.m_text.size());
                    }
                }
                RecordingWarningListener listener;
                AutoPtr<ISqlToCConverter> converter = m_factory.CreateNewSqlToCConverter(*m_fast, target, &listener);
                ASSERT_TRUE(
                    converter->ConvertRun(*target.GetMetadata(), run.data(), static_cast<std::uint32_t>(run.size())));
                for (std::size_t i = 0; i < cells.size(); ++i)
                {
                    const Cell& cell = cells[i];
                    const std::uint64_t* words = cell.m_words.empty() ? nullptr : cell.m_words.data();
                    // A text whose value cannot be stored throws here; the run must have left that
                    // cell alone, so that the error can still be raised for it.
                    try
                    {
                        decoder.StoreValue(columns[cell.m_column], cell.m_text, words, m_fast.Get());
                    }
                    catch (...)
                    {
                        EXPECT_TRUE(run[i].m_alone) << cell.m_text;
                        continue;
                    }
                    m_fast->SetNull(false);
                    const Outcome alone = Convert(*m_fast, m_factory, t.m_cType, capacity, t.m_encoding, buffer);
                    // A run has no way in this test to hand back an outcome for one cell, so any
                    // result, such as one for truncation, sends the cell to be converted alone, as
                    // does a holder without text.
                    const bool goesAlone = (NO_RESULT != alone.m_state) || !KeepsText();
                    ASSERT_EQ(goesAlone, run[i].m_alone) << cell.m_text << " into " << capacity << " bytes";
                    posted += (NO_RESULT != alone.m_state) ? 1 : 0;
                    if (run[i].m_alone)
                    {
                        continue;
                    }
                    ++converted;
                    // A cell the run converted is by the check above one that posted nothing, so
                    // null and the outcome fields are fixed here; the slice includes the filler,
                    // which must match as well.
                    const Outcome fromRun = {std::vector<unsigned char>(buffers.begin() + i * room,
                                                 buffers.begin() + (i + 1) * room),
                        run[i].m_produced, false, NO_RESULT, NO_RESULT, NO_RESULT};
                    ASSERT_TRUE(fromRun == alone) << cell.m_text << " into " << capacity << " bytes of C type "
                                                  << t.m_cType << ": " << Show(fromRun) << " against " << Show(alone);
                }
            }
        }
    }
    // Both floors keep the comparison from passing idly: a run that leaves everything alone, or
    // capacities that never cut a text short, would fail here.
    EXPECT_GT(converted, 10000);
    EXPECT_GT(posted, 1000);
}
