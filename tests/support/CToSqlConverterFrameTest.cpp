// The single-value C-to-SQL converter around a functor, and the raw-byte converters of the
// TDW_C_BINARY row, which copy the application's bytes themselves.
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctorHelper.h"
#include "Support/TypedDataWrapper/Conversions/QelCToSqlConverter.h"
#include "Support/TypedDataWrapper/Conversions/QelCToSqlDefaultBuilder.h"
#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTime.h"

#include "CToSqlTestSupport.h"

namespace
{
    using namespace Orvex::Support;
    using namespace CToSqlTest;

    // What a scripted functor does in one call.
    struct Script
    {
        // OperatorFunctor and FlagsFunctor report this as their maximum size. HelperFunctor
        // ignores it and works out a size from each source length instead.
        std::int32_t maxSize = 8;
        // Play writes this into the length as it stands, so a test can report a negative count or
        // more bytes than the target was prepared for.
        std::int32_t produced = 0;
        // These are borrowed pointers, posted in order. The tests take the address of what the
        // MAKE_ functions return, and the script frees nothing.
        std::vector<const ConversionResult*> posts;
        bool throwAfterPosts = false;
        // What the functor saw.
        std::int32_t seenLength = -1;
        // Both seen lengths start at -1 so that a functor that was not called can be told from one
        // that was given a length of 0.
        std::int32_t seenSourceLength = -1;
        std::vector<std::int32_t> maxSizeRequests;
        int calls = 0;
        // Set by FlagsFunctor alone, and true only when the two flags arrive with the right values
        // in the right order.
        bool flagsPassed = false;
    };

    // The shared body of the three functors. It records what the functor was given, posts the
    // scripted results, then either throws or reports the scripted length. It has no access to the
    // source or target bytes, so tests built on it check lengths, states and calls but not
    // converted values.
    void Play(Script& io_script, std::int32_t in_sourceLength, std::int32_t& io_length, IConversionListener& io_listener)
    {
        ++io_script.calls;
        // The length is an in-out argument, so it has to be recorded here, before the last line of
        // Play overwrites it with the produced count.
        io_script.seenLength = io_length;
        io_script.seenSourceLength = in_sourceLength;
        for (const ConversionResult* post : io_script.posts)
        {
            io_listener.Post(*post);
        }
        // Throwing after the posts and before the length is written leaves the converter with a
        // pending result and no produced length, the case in which a posted copy could leak.
        if (io_script.throwAfterPosts)
        {
            throw std::runtime_error("functor failure");
        }
        io_length = io_script.produced;
    }

    // A functor with a fixed maximum size and a call operator.
    struct OperatorFunctor
    {
        // The functor keeps a pointer to the script rather than a copy. The script must therefore
        // outlive the converter, and a test can change it between two conversions and read back
        // what was seen.
        explicit OperatorFunctor(Script& in_script) : m_script(&in_script) {}
        std::int32_t GetMaxTargetSize() const { return m_script->maxSize; }
        void operator()(const void*, std::int32_t in_sourceLength, void*, std::int32_t& io_length,
            IConversionListener& io_listener)
        {
            Play(*m_script, in_sourceLength, io_length, io_listener);
        }
        Script* m_script;
    };

    // A functor sized per value, built on the helper base.
    struct HelperFunctor : public CToSqlFunctorHelper<HelperFunctor, TDW_C_CHAR, TDW_SQL_VARCHAR>
    {
        explicit HelperFunctor(Script& in_script) : m_script(&in_script) {}
        // The result depends on the source length alone: 6 bytes ask for 7 and 2 bytes ask for 3.
        // Each request is recorded so that a test can check how often, and in which order, the
        // converter asks.
        std::int32_t UpdateMaxTargetSize(std::int32_t in_sourceLength)
        {
            m_script->maxSizeRequests.push_back(in_sourceLength);
            return in_sourceLength + 1;
        }
        void Convert(const void*, std::int32_t in_sourceLength, void*, std::int32_t& io_length,
            IConversionListener& io_listener) override
        {
            Play(*m_script, in_sourceLength, io_length, io_listener);
        }
        Script* m_script;
    };

    // A number-to-text functor that takes its two flags with every call.
    struct FlagsFunctor
    {
        explicit FlagsFunctor(Script& in_script) : m_script(&in_script) {}
        std::int32_t GetMaxTargetSize() const { return m_script->maxSize; }
        // The two flags have opposite values on purpose. If the converter passed them in the wrong
        // order, the call would receive false and true, and flagsPassed would stay false.
        bool KeepLeadingZero() const { return true; }
        bool TruncateZero() const { return false; }
        void operator()(const void*, std::int32_t in_sourceLength, void*, std::int32_t& io_length,
            IConversionListener& io_listener, bool in_keepLeadingZero, bool in_truncateZero)
        {
            m_script->flagsPassed = in_keepLeadingZero && !in_truncateZero;
            Play(*m_script, in_sourceLength, io_length, io_listener);
        }
        Script* m_script;
    };

    // Adds to the shared fixture a way to run a converter around a scripted functor directly,
    // without going through the builder that Convert and ConvertInto are used for elsewhere in
    // these tests.
    class CToSqlConverterFrameTest : public CToSqlFixture
    {
    protected:
        // A source holder over the given bytes.
        struct CValue
        {
            CValue(SqlCTypeMetadataFactory& in_factory, std::int16_t in_code, const std::string& in_bytes)
                : bytes(in_bytes.begin(), in_bytes.end()), data(in_factory, in_code)
            {
                // The extra byte keeps the vector from being empty, so an empty value still has a
                // buffer that is not null. It must be added before the address is taken, because
                // growing the vector can move its storage.
                bytes.push_back(0);
                data.SetBuffer(bytes.data());
                // The length leaves out the extra zero byte: a 4-byte integer is reported as 4
                // although the vector holds 5.
                data.SetSourceLength(static_cast<SQLLEN>(in_bytes.size()));
            }
            std::vector<unsigned char> bytes;
            SqlCData data;
        };

        // Converts once and gathers the target's state and the returned result into an Outcome.
        // The AutoPtr holds the result while Read looks at it, and it is empty when the functor
        // posted nothing.
        template <class F>
        Outcome Run(QelCToSqlConverter<F>& io_converter, CValue& io_source, ConversionTest::SqlValue& io_target)
        {
            Outcome outcome;
            AutoPtr<ConversionResult> result = io_converter.Convert(io_source.data, *io_target.data);
            Read(*io_target.data, result, outcome);
            return outcome;
        }

        // Builds the whole text of a failed assertion, with the number the message carries. The
        // tests compare it exactly, so a change to that number or to the asserted expression in
        // the converter has to be repeated in the expected text.
        std::string AssertionText(int in_line, const char* in_text)
        {
            return "Assertion Failed at Convert:QelCToSqlConverter:" +
                std::to_string(in_line) + ": " + in_text;
        }
    };

    // The SQL types of fixed length and the byte count of their raw image.
    struct FixedImage
    {
        TDWType sqlType;
        // The source must have exactly this many bytes; any other count tried below is refused
        // with 22003.
        std::int32_t imageSize;
        // The bytes the target holds and reports as its converted length. It differs from the
        // image size only for the time type, with 12 against 10.
        std::uint32_t valueSize;
    };

    // The sizes follow from the fields. A time image is three 2-byte fields and a 4-byte fraction,
    // 10 bytes without padding. An exact number has a 4-byte exponent and fourteen 4-byte words,
    // which end at byte 60, then the count, sign and invalid mark within the last 8 bytes, 68 in
    // all.
    const FixedImage FIXED_IMAGES[] = {
        {TDW_SQL_BIT, 1, 1},
        {TDW_SQL_STINYINT, 1, 1},
        {TDW_SQL_UTINYINT, 1, 1},
        {TDW_SQL_SSMALLINT, 2, 2},
        {TDW_SQL_USMALLINT, 2, 2},
        {TDW_SQL_SINTEGER, 4, 4},
        {TDW_SQL_UINTEGER, 4, 4},
        {TDW_SQL_SBIGINT, 8, 8},
        {TDW_SQL_UBIGINT, 8, 8},
        {TDW_SQL_REAL, 4, 4},
        {TDW_SQL_FLOAT, 8, 8},
        {TDW_SQL_DOUBLE, 8, 8},
        {TDW_SQL_NUMERIC, 68, 68},
        {TDW_SQL_DECIMAL, 68, 68},
        {TDW_SQL_TYPE_DATE, 6, 6},
        {TDW_SQL_TYPE_TIME, 10, 12},
        {TDW_SQL_TYPE_TIMESTAMP, 16, 16},
        {TDW_SQL_INTERVAL_YEAR, 8, 8},
        {TDW_SQL_INTERVAL_MONTH, 8, 8},
        {TDW_SQL_INTERVAL_DAY, 8, 8},
        {TDW_SQL_INTERVAL_HOUR, 8, 8},
        {TDW_SQL_INTERVAL_MINUTE, 8, 8},
        {TDW_SQL_INTERVAL_SECOND, 12, 12},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, 12, 12},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, 12, 12},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 12, 12},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, 16, 16},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 16, 16},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, 20, 20},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, 24, 24},
        {TDW_SQL_GUID, 20, 20},
    };

    // Makes repeatable test bytes. Seed 1 gives 16, 53, 90 and so on. As 37 is odd, no value
    // repeats within 256 bytes, so a shifted or shortened copy shows up in a comparison. A size of
    // 0 gives an empty string.
    std::string Pattern(std::int32_t in_size, int in_seed)
    {
        std::string bytes;
        for (std::int32_t i = 0; i < in_size; ++i)
        {
            bytes += static_cast<char>((i * 37 + in_seed * 11 + 5) & 0xFF);
        }
        return bytes;
    }

    // The parts of an exact number's image: exponent, fourteen words, the count of words in use,
    // sign and invalid mark.
    std::string ExactImage(std::int32_t in_exponent, const std::vector<std::uint32_t>& in_words, std::uint16_t in_count,
        signed char in_sign, unsigned char in_invalid)
    {
        // Starting from a pattern leaves bytes 62, 63, 66 and 67, which no field below sets, with
        // values other than zero. The tests then also show that an accepted image is copied with
        // those bytes unchanged.
        std::string bytes = Pattern(68, 1);
        std::memcpy(&bytes[0], &in_exponent, 4);
        for (std::size_t i = 0; i < 14; ++i)
        {
            // Words that were not given become 0, so only the listed ones can break a rule. In {1,
            // 0, 0, 0, 0, 7} the 7 is word 5 and lands at byte 4 + 4 * 5 = 24.
            const std::uint32_t word = (i < in_words.size()) ? in_words[i] : 0;
            std::memcpy(&bytes[4 + 4 * i], &word, 4);
        }
        // The count is independent of how many words were passed, which lets a case claim 15 words
        // or leave a used word outside the count.
        std::memcpy(&bytes[60], &in_count, 2);
        bytes[64] = static_cast<char>(in_sign);
        bytes[65] = static_cast<char>(in_invalid);
        return bytes;
    }

    // A pattern image that its value type can hold: an exact number of one word, the flag of an
    // interval or a GUID 0 or 1.
    std::string SoundImage(TDWType in_sqlType, std::int32_t in_size, int in_seed)
    {
        if ((TDW_SQL_NUMERIC == in_sqlType) || (TDW_SQL_DECIMAL == in_sqlType))
        {
            // The top bit keeps the single word from being 0 whatever the seed, since an image
            // whose highest counted word is 0 is refused. The size argument is not used here,
            // because the image always has 68 bytes.
            return ExactImage(-3, {0x80000000u | static_cast<std::uint32_t>(in_seed)}, 1, -1, 0);
        }
        std::string bytes = Pattern(in_size, in_seed);
        // The range test relies on the numeric order of the interval values in TDWType. An
        // interval type outside this range would keep a pattern byte as its flag and could be
        // refused.
        if ((TDW_SQL_GUID == in_sqlType) || ((TDW_SQL_INTERVAL_DAY <= in_sqlType) &&
                                               (in_sqlType <= TDW_SQL_INTERVAL_YEAR_TO_MONTH)))
        {
            // The flag is the fourth byte from the end: byte 4 of an 8-byte interval, byte 20 of a
            // 24-byte one and byte 16 of a GUID. The three bytes after it keep their pattern and
            // are expected to come through unchanged.
            bytes[in_size - 4] = static_cast<char>(in_seed & 1);
        }
        return bytes;
    }
}

TEST_F(CToSqlConverterFrameTest, RawImagesOfEveryFixedTypeAreCopiedAndAnyOtherCountIsOutOfRange)
{
    for (const FixedImage& image : FIXED_IMAGES)
    {
        SCOPED_TRACE(image.sqlType);
        // The type's own number is the seed, so the image varies with the type and both flag
        // values can occur.
        const std::string bytes = SoundImage(image.sqlType, image.imageSize, image.sqlType);
        const Outcome exact = Convert({TDW_C_BINARY, bytes}, {image.sqlType});
        ASSERT_TRUE(exact.built);
        EXPECT_EQ("", exact.state);
        EXPECT_EQ(image.valueSize, exact.converted);
        EXPECT_EQ(image.valueSize, exact.length);
        EXPECT_FALSE(exact.isNull);
        // The 10-byte time image and its 12-byte value cannot match byte for byte. The next test
        // compares the time fields one by one instead.
        if (TDW_SQL_TYPE_TIME != image.sqlType)
        {
            EXPECT_EQ(Hex(bytes), Hex(exact.value));
        }

        // One byte fewer, one more, none, and (for the time value) the size of the value.
        for (std::int32_t count : {image.imageSize - 1, image.imageSize + 1, 0, static_cast<std::int32_t>(12)})
        {
            // The literal 12 is the right count for the types with a 12-byte image, so it must be
            // skipped there. For the time type it stays in and shows that the size of the value is
            // refused as a source size.
            if ((count == image.imageSize) || (count < 0))
            {
                continue;
            }
            ConversionTest::SqlValue target = MakeTarget({image.sqlType});
            // A recognisable fill shows whether a refused conversion wrote anything. ConvertInto
            // is used below because the target has to be filled before the conversion.
            std::memset(target.data->GetBuffer(), 0x5A, image.valueSize);
            const Outcome wrong = ConvertInto({TDW_C_BINARY, Pattern(count, 3)}, target);
            EXPECT_EQ("22003", wrong.state) << count << " bytes";
            EXPECT_EQ("NumericValOutOfRange", wrong.key);
            // Even when refused, a fixed type reports the size of its value as the converted
            // length, not the count of bytes it was offered.
            EXPECT_EQ(image.valueSize, wrong.converted);
            EXPECT_EQ(std::string(image.valueSize, '\x5A'), wrong.value) << "the previous value stays";
            EXPECT_FALSE(wrong.isNull);
        }
    }
}

TEST_F(CToSqlConverterFrameTest, RawImagesCarryTheirFieldsUnchecked)
{
    // The integer in native byte order.
    const Outcome integer = Convert({TDW_C_BINARY, B<std::int32_t>(-123456)}, {TDW_SQL_SINTEGER});
    EXPECT_EQ(B<std::int32_t>(-123456), integer.value);

    // A bit of 2 and a date with month 13 are stored as they are.
    EXPECT_EQ(std::string("\x02", 1), Convert({TDW_C_BINARY, std::string("\x02", 1)}, {TDW_SQL_BIT}).value);
    // The day of 40 is as impossible as the month of 13, yet the 6-byte image is accepted: for a
    // date only the byte count matters.
    const std::string date = B<std::int16_t>(2024) + B<std::uint16_t>(13) + B<std::uint16_t>(40);
    const Outcome badDate = Convert({TDW_C_BINARY, date}, {TDW_SQL_TYPE_DATE});
    EXPECT_EQ("", badDate.state);
    EXPECT_EQ(Hex(date), Hex(badDate.value));

    // The packed time image: the fraction follows the seconds.
    const std::string time = B<std::uint16_t>(23) + B<std::uint16_t>(59) + B<std::uint16_t>(58) +
        B<std::uint32_t>(123456789);
    ASSERT_EQ(10u, time.size());
    const Outcome packed = Convert({TDW_C_BINARY, time}, {TDW_SQL_TYPE_TIME});
    // This must stop the test on a mismatch, because the copy below reads sizeof(TDWTime) bytes
    // from the string.
    ASSERT_EQ(sizeof(TDWTime), packed.value.size());
    TDWTime value;
    std::memcpy(&value, packed.value.data(), sizeof(value));
    EXPECT_EQ(23, value.Hour);
    EXPECT_EQ(59, value.Minute);
    EXPECT_EQ(58, value.Second);
    EXPECT_EQ(123456789u, value.Fraction);
    EXPECT_EQ(12u, packed.converted);

    // Byte 16 of a GUID image is the valid flag, copied as it is; a bare 16-byte GUID is refused.
    std::string guid = Pattern(16, 9) + std::string("\x01\x00\x00\x00", 4);
    const Outcome full = Convert({TDW_C_BINARY, guid}, {TDW_SQL_GUID});
    TDWGuid held;
    std::memcpy(&held, full.value.data(), sizeof(held));
    EXPECT_TRUE(held.IsValid());
    // The 16 bytes lack the 4 that hold the flag, so the count is not 20 and the value is refused
    // for its size.
    EXPECT_EQ("22003", Convert({TDW_C_BINARY, Pattern(16, 9)}, {TDW_SQL_GUID}).state);
}

TEST_F(CToSqlConverterFrameTest, RawImagesTheirValueTypeCannotHoldAreRefused)
{
    // Every image here has the right size for its type, so a refusal comes from its content. For
    // exact numbers the count may be 0 to 14, the highest counted word must not be 0, words beyond
    // the count must be 0, the sign must be 1 or -1 and the invalid mark must be 0. Thus {1, 0}
    // with a count of 2 fails on its second word.
    const struct
    {
        TDWType sqlType;
        // Literals with zero bytes are given an explicit length, since they would otherwise end at
        // the first zero.
        std::string bytes;
        const char* state;
    } cases[] = {
        // Exact numbers: the words in use, their count, the sign and the invalid mark.
        {TDW_SQL_NUMERIC, ExactImage(-2, {4660}, 1, 1, 0), ""},
        {TDW_SQL_DECIMAL, ExactImage(0, {}, 0, -1, 0), ""},
        {TDW_SQL_NUMERIC, ExactImage(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 14, 1, 0), ""},
        {TDW_SQL_NUMERIC, ExactImage(0, {1}, 15, 1, 0), "22003"},
        {TDW_SQL_DECIMAL, ExactImage(0, {1}, 0xFFFF, 1, 0), "22003"},
        {TDW_SQL_NUMERIC, ExactImage(0, {1, 0}, 2, 1, 0), "22003"},
        {TDW_SQL_NUMERIC, ExactImage(0, {1, 0, 0, 0, 0, 7}, 1, 1, 0), "22003"},
        {TDW_SQL_NUMERIC, ExactImage(0, {1}, 1, 0, 0), "22003"},
        {TDW_SQL_NUMERIC, ExactImage(0, {1}, 1, 2, 0), "22003"},
        {TDW_SQL_DECIMAL, ExactImage(0, {1}, 1, 1, 1), "22003"},
        // The negative flag of an interval and the set flag of a GUID are 0 or 1.
        {TDW_SQL_INTERVAL_DAY, B<std::uint32_t>(0) + std::string("\x01\x00\x00\x00", 4), ""},
        {TDW_SQL_INTERVAL_DAY, B<std::uint32_t>(5) + std::string("\x02\x00\x00\x00", 4), "22003"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Pattern(20, 2) + std::string("\xFF\x00\x00\x00", 4), "22003"},
        {TDW_SQL_GUID, Pattern(16, 4) + std::string("\x00\x07\x07\x07", 4), ""},
        {TDW_SQL_GUID, Pattern(16, 4) + std::string("\x02\x00\x00\x00", 4), "22003"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Hex(c.bytes));
        ConversionTest::SqlValue target = MakeTarget({c.sqlType});
        // None of these types is the time type, so the image size is also the size of the target's
        // value and can be used for the fill and the expected lengths.
        const std::uint32_t size = static_cast<std::uint32_t>(c.bytes.size());
        std::memset(target.data->GetBuffer(), 0x5A, size);
        const Outcome outcome = ConvertInto({TDW_C_BINARY, c.bytes}, target);
        EXPECT_EQ(c.state, outcome.state);
        EXPECT_EQ(size, outcome.converted);
        // An empty state means the whole image was stored; any other state means the fill is still
        // there untouched.
        EXPECT_EQ(Hex(*c.state ? std::string(size, '\x5A') : c.bytes), Hex(outcome.value));
    }
}

TEST_F(CToSqlConverterFrameTest, RawBytesIntoTextAndBinaryTypesAreCopiedUpToTheByteLength)
{
    struct Case
    {
        TDWType sqlType;
        // The column length, where 0 means no limit: 30 bytes fit a CHAR of length 0. For wide
        // types it is multiplied by the code unit size, so 2 in UTF-16 allows 4 bytes and 1 in
        // UTF-32 also allows 4.
        std::uint64_t length;
        EncodingType encoding;
        // The bytes are not checked against the encoding. Three bytes go into a UTF-16 column
        // although they do not make up whole code units.
        std::string bytes;
        std::string state;
        // When the source is too long this is the byte limit, not the source size: 5 bytes into a
        // limit of 4 report 4 along with 22001.
        std::uint32_t converted;
        std::string value;
    };
    const std::string ten = "0123456789";
    const Case cases[] = {
        {TDW_SQL_VARCHAR, 10, ENC_INVALID, ten, "", 10, ten},
        {TDW_SQL_VARCHAR, 10, ENC_INVALID, ten + "A", "22001", 10, ""},
        {TDW_SQL_CHAR, 0, ENC_INVALID, ten + ten + ten, "", 30, ten + ten + ten},
        {TDW_SQL_CHAR, 3, ENC_INVALID, "abc", "", 3, "abc"},
        {TDW_SQL_LONGVARCHAR, 5, ENC_INVALID, "", "", 0, ""},
        // The byte length of a wide type counts code units of its encoding.
        {TDW_SQL_WCHAR, 2, ENC_UTF16_LE, "abc", "", 3, "abc"},
        {TDW_SQL_WVARCHAR, 2, ENC_UTF16_LE, "abcde", "22001", 4, ""},
        {TDW_SQL_WLONGVARCHAR, 1, ENC_UTF32_BE, "abcd", "", 4, "abcd"},
        {TDW_SQL_WVARCHAR, 3, ENC_UTF8, "abcd", "22001", 3, ""},
        {TDW_SQL_VARBINARY, 4, ENC_INVALID, "\x01\x02\x03\x04\x05\x06", "22001", 4, ""},
        {TDW_SQL_BINARY, 6, ENC_INVALID, std::string("\x00\xFF\x10", 3), "", 3, std::string("\x00\xFF\x10", 3)},
        {TDW_SQL_LONGVARBINARY, 0, ENC_INVALID, "", "", 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sqlType << " length " << c.length << " bytes " << c.bytes.size());
        Target target{c.sqlType, c.length};
        target.encoding = c.encoding;
        const Outcome outcome = Convert({TDW_C_BINARY, c.bytes}, target);
        ASSERT_TRUE(outcome.built);
        EXPECT_EQ(c.state, outcome.state);
        if (!c.state.empty())
        {
            EXPECT_EQ("StrRightTruncErr", outcome.key);
        }
        EXPECT_EQ(c.converted, outcome.converted);
        EXPECT_EQ(c.converted, outcome.length);
        // After a truncation error only the lengths and the state are checked, so the value in
        // those cases is a placeholder and the target's bytes are left open.
        if (c.state.empty())
        {
            EXPECT_EQ(Hex(c.value), Hex(outcome.value));
        }
    }
}

// The maximum size is the smaller of the source capacity and the byte limit, with a limit of 0
// ignored. A WVARCHAR of 30 allows 60 bytes in UTF-16, below the capacity of 100, but 120 in
// UTF-32, where the capacity wins.
TEST_F(CToSqlConverterFrameTest, RawByteBuildersSizeFromTheCapacityAndTheByteLength)
{
    struct Case
    {
        TDWType sqlType;
        std::uint64_t length;
        EncodingType encoding;
        SQLLEN capacity;
        std::uint64_t lengthLimit;
        std::uint32_t maxSize;
    };
    const Case cases[] = {
        {TDW_SQL_VARCHAR, 0, ENC_INVALID, 100, 0, 100},
        {TDW_SQL_WVARCHAR, 30, ENC_UTF16_LE, 100, 60, 60},
        {TDW_SQL_WVARCHAR, 30, ENC_UTF32_LE, 100, 120, 100},
        {TDW_SQL_VARBINARY, 20, ENC_INVALID, 100, 20, 20},
        {TDW_SQL_VARBINARY, 20, ENC_INVALID, 8, 20, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sqlType);
        Target target{c.sqlType, c.length};
        target.encoding = c.encoding;
        ConversionTest::SqlValue sql = MakeTarget(target);
        SqlCData source(m_cMetadataFactory, SQL_C_BINARY);
        // The capacity must be set before Build. No conversion runs in this test, so the sizes
        // read below are those the functor received when it was built.
        source.GetMetadata()->SetOctetLength(c.capacity);
        AutoPtr<ICToSqlConverter> converter = Build(source, *sql.data, nullptr);
        ASSERT_NE(nullptr, converter.Get());
        if (TDW_SQL_VARBINARY == c.sqlType)
        {
            // Each pair of types is its own converter class, hence the three branches. Casting to
            // a reference throws if the builder chose another class, so the cast also checks which
            // functor was picked.
            const auto& functor =
                dynamic_cast<QelCToSqlConverter<CToSqlFunctor<TDW_C_BINARY, TDW_SQL_VARBINARY>>&>(*converter)
                    .GetFunctor();
            EXPECT_EQ(c.lengthLimit, functor.GetLengthLimit());
            EXPECT_EQ(c.maxSize, functor.GetMaxSize());
        }
        else if (TDW_SQL_WVARCHAR == c.sqlType)
        {
            const auto& functor =
                dynamic_cast<QelCToSqlConverter<CToSqlFunctor<TDW_C_BINARY, TDW_SQL_WVARCHAR>>&>(*converter)
                    .GetFunctor();
            EXPECT_EQ(c.lengthLimit, functor.GetLengthLimit());
            EXPECT_EQ(c.maxSize, functor.GetMaxSize());
        }
        else
        {
            const auto& functor =
                dynamic_cast<QelCToSqlConverter<CToSqlFunctor<TDW_C_BINARY, TDW_SQL_VARCHAR>>&>(*converter)
                    .GetFunctor();
            EXPECT_EQ(c.lengthLimit, functor.GetLengthLimit());
            EXPECT_EQ(c.maxSize, functor.GetMaxSize());
        }
    }
}

TEST_F(CToSqlConverterFrameTest, NullSourceMakesTheTargetNullAndTouchesNothingElse)
{
    for (TDWType sqlType : {TDW_SQL_SINTEGER, TDW_SQL_VARCHAR, TDW_SQL_TYPE_TIME})
    {
        ConversionTest::SqlValue target = MakeTarget({sqlType, 10});
        // None of these conversions would produce 77, so finding it afterwards shows that the
        // converted length was not written.
        target.data->SetConvertedLength(77);
        const std::uint32_t lengthBefore = target.data->GetLength();
        // Three bytes are the wrong count for the integer and the time value. That no error
        // appears shows that NULL is handled before the size is checked.
        Source source{TDW_C_BINARY, "abc"};
        source.isNull = true;
        const Outcome outcome = ConvertInto(source, target);
        EXPECT_TRUE(outcome.isNull);
        EXPECT_EQ("", outcome.state);
        EXPECT_EQ(77u, outcome.converted);
        EXPECT_EQ(lengthBefore, outcome.length);
    }

    // The functor is not called.
    Script script;
    QelCToSqlConverter<OperatorFunctor> converter(script);
    CValue source(m_cMetadataFactory, SQL_C_CHAR, "");
    source.data.SetNull(true);
    // A NULL source may come without a buffer; only a value that is not NULL needs one.
    source.data.SetBuffer(nullptr);
    ConversionTest::SqlValue target = MakeTarget({TDW_SQL_VARCHAR, 10});
    EXPECT_TRUE(Run(converter, source, target).isNull);
    EXPECT_EQ(0, script.calls);
}

TEST_F(CToSqlConverterFrameTest, BrokenPreconditionsFailTheirAssertion)
{
    Script script;
    QelCToSqlConverter<OperatorFunctor> converter(script);
    ConversionTest::SqlValue target = MakeTarget({TDW_SQL_VARCHAR, 10});

    // A value that is not NULL needs a buffer.
    CValue noBuffer(m_cMetadataFactory, SQL_C_CHAR, "x");
    noBuffer.data.SetBuffer(nullptr);
    try
    {
        converter.Convert(noBuffer.data, *target.data);
        // Without this line a conversion that does not throw would pass unnoticed. The try block
        // is used instead of EXPECT_THROW because the message has to be compared as well.
        ADD_FAILURE() << "no assertion";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_EQ(AssertionText(53, "in_source.IsNull() || in_source.GetBufferAtOffset()"), e.what());
    }

    // A target without storage fails, for a NULL source too.
    ConversionTest::SqlValue attached = MakeTarget({TDW_SQL_VARCHAR, 10});
    // The metadata is marked as attached before the holder is made from it. Until AttachBuffer is
    // called further down, the holder has no storage.
    attached.metadata->SetBufferOwnership(TDW_BUFFER_ATTACHED);
    SqlVarLengthAttachedType empty(*attached.metadata);
    CValue value(m_cMetadataFactory, SQL_C_CHAR, "x");
    // The source has a buffer in both rounds, so the first assertion holds and the one on the
    // target is what fails.
    for (bool isNull : {false, true})
    {
        value.data.SetNull(isNull);
        try
        {
            converter.Convert(value.data, empty);
            ADD_FAILURE() << "no assertion";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(AssertionText(54, "in_target.GetBuffer()"), e.what());
        }
    }
    EXPECT_EQ(0, script.calls);

    // A holder over a caller's buffer cannot take a length: the error passes through.
    value.data.SetNull(false);
    unsigned char storage[16] = {};
    empty.AttachBuffer(storage, sizeof(storage));
    // Marking the target NULL first makes the order visible: the mark is gone after the failure,
    // so it is cleared before the length is set, and the functor would only have been called after
    // that.
    empty.SetNull(true);
    EXPECT_ANY_THROW(converter.Convert(value.data, empty));
    EXPECT_FALSE(empty.IsNull());
    EXPECT_EQ(0, script.calls);
}

TEST_F(CToSqlConverterFrameTest, NegativeSourceLengthEndsTheProcess)
{
    // This style starts the test program again for the child process instead of running the
    // statement straight after a fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Script script;
    QelCToSqlConverter<OperatorFunctor> converter(script);
    ConversionTest::SqlValue target = MakeTarget({TDW_SQL_VARCHAR, 10});
    CValue value(m_cMetadataFactory, SQL_C_CHAR, "x");
    value.data.SetSourceLength(-1);
    // The pattern is a regular expression, hence the escaped brackets. The letters i and j are the
    // names GCC and Clang give int and unsigned int, so the text is tied to such a compiler.
    EXPECT_DEATH(converter.Convert(value.data, *target.data),
        "source value: \\(-1\\), source type: \\(i\\), destination type: \\(j\\). "
        "Failed Check: \\(trying to assign a negative number to an unsigned type.\\)");
}

// A negative count stands for its absolute value, so -5 becomes 5. The target's length is capped
// at the prepared 8 while the converted length is not, so 12 gives 12 and 8. The lowest six 32-bit
// values count as 0: minimum + 5 gives 0, and the next one, -2147483642, gives 2147483642.
TEST_F(CToSqlConverterFrameTest, ProducedLengthsAreSettledAndShrinkTheTarget)
{
    struct Case
    {
        std::int32_t produced;
        std::uint32_t converted;
        std::uint32_t length;
    };
    // This value has no positive counterpart in 32 bits, so plain negation would overflow.
    const std::int32_t minimum = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {8, 8, 8},
        {3, 3, 3},
        {0, 0, 0},
        {-5, 5, 5},
        {12, 12, 8},
        {minimum, 0, 0},
        {minimum + 5, 0, 0},
        {-2147483642, 2147483642u, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.produced);
        Script script;
        script.maxSize = 8;
        script.produced = c.produced;
        QelCToSqlConverter<OperatorFunctor> converter(script);
        CValue source(m_cMetadataFactory, SQL_C_SLONG, B<std::int32_t>(1));
        // The column allows 100 bytes, so the 8 the functor sees can only come from its own
        // maximum size.
        ConversionTest::SqlValue target = MakeTarget({TDW_SQL_VARBINARY, 100});
        const Outcome outcome = Run(converter, source, target);
        EXPECT_EQ(8, script.seenLength) << "the functor gets the prepared length";
        EXPECT_EQ(4, script.seenSourceLength);
        EXPECT_EQ(c.converted, outcome.converted);
        EXPECT_EQ(c.length, outcome.length);
    }

    // A fixed-length holder keeps its size; the converted length records what was reported.
    Script script;
    // The functor is given 4 and reports 2. An integer's length cannot shrink, so the two lengths
    // part: 2 converted, 4 held.
    script.maxSize = 4;
    script.produced = 2;
    QelCToSqlConverter<OperatorFunctor> converter(script);
    CValue source(m_cMetadataFactory, SQL_C_SLONG, B<std::int32_t>(1));
    ConversionTest::SqlValue target = MakeTarget({TDW_SQL_SINTEGER});
    const Outcome outcome = Run(converter, source, target);
    EXPECT_EQ(4, script.seenLength);
    EXPECT_EQ(2u, outcome.converted);
    EXPECT_EQ(4u, outcome.length);
}

TEST_F(CToSqlConverterFrameTest, OnlyTheLastPostReachesTheCaller)
{
    Script script;
    script.produced = 1;
    script.posts = {&ConversionResult::MAKE_STRING_TRUNCATION(),
        &ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::TOO_LARGE)};
    QelCToSqlConverter<OperatorFunctor> converter(script);
    CValue source(m_cMetadataFactory, SQL_C_SLONG, B<std::int32_t>(1));
    ConversionTest::SqlValue target = MakeTarget({TDW_SQL_VARCHAR, 10});
    const Outcome outcome = Run(converter, source, target);
    EXPECT_EQ("22003", outcome.state);
    // The reported length is settled even when an error was posted.
    EXPECT_EQ(1u, outcome.converted);

    // A warning then success is the warning; nothing posted is no result.
    script.posts = {&ConversionResult::MAKE_STRING_TRUNCATION()};
    // The same converter is used for all these runs. Getting this warning instead of the earlier
    // 22003, and then no state at all, shows that nothing posted in one call carries over to the
    // next.
    EXPECT_EQ("01004", Run(converter, source, target).state);
    script.posts.clear();
    EXPECT_EQ("", Run(converter, source, target).state);

    // A post and then an exception: the exception reaches the caller and the copy is freed.
    script.posts = {&ConversionResult::MAKE_STRING_TRUNCATION_ERR()};
    script.throwAfterPosts = true;
    EXPECT_THROW(converter.Convert(source.data, *target.data), std::runtime_error);
}

TEST_F(CToSqlConverterFrameTest, EveryCallFormIsReachedAndSizedPerValue)
{
    // Built on the helper base and sized per value: each call asks for its own length.
    Script script;
    script.produced = 2;
    QelCToSqlConverter<HelperFunctor> helper(script);
    ConversionTest::SqlValue target = MakeTarget({TDW_SQL_VARCHAR, 100});
    CValue first(m_cMetadataFactory, SQL_C_CHAR, "abcdef");
    CValue second(m_cMetadataFactory, SQL_C_CHAR, "ab");
    Run(helper, first, target);
    EXPECT_EQ(7, script.seenLength);
    // The first run left the target with the 2 bytes it reported. The second still prepares 3, so
    // the length comes from the new source and not from what the target held before.
    Run(helper, second, target);
    EXPECT_EQ(3, script.seenLength);
    // One request per conversion, in call order and with the source length in bytes.
    EXPECT_EQ((std::vector<std::int32_t>{6, 2}), script.maxSizeRequests);
    EXPECT_EQ(2, script.calls);

    // The number-to-text form gets the functor's two flags.
    Script flags;
    // This script keeps its defaults, a maximum of 8 and a produced length of 0, because only the
    // call and its flags are checked.
    QelCToSqlConverter<FlagsFunctor> withFlags(flags);
    Run(withFlags, first, target);
    EXPECT_EQ(1, flags.calls);
    EXPECT_TRUE(flags.flagsPassed);
}
