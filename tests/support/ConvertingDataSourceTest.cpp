/*
 * Checks that a typed value can be read in pieces, by offset and size in the target's own bytes,
 * while it is converted from another type. Make has the factory pick a source for two types on top
 * of m_source, which serves the raw value and logs its requests; Ask then sends one DataRequest
 * through that chain into the target's holder. The tests compare the answer, the bytes held and
 * often the log, which pins down when the raw value is fetched again. A test that changes the
 * value raises m_row first wherever a source may still hold a piece of the old one.
 */
#include "Support/ErrorException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/BinaryToBinaryDataSource.h"
#include "Support/TypedDataWrapper/BinaryToHexDataSource.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/DataRequest.h"
#include "Support/TypedDataWrapper/DataSource.h"
#include "Support/TypedDataWrapper/EncodingConvertingDataSource.h"
#include "Support/TypedDataWrapper/HexToBinaryDataSource.h"
#include "Support/TypedDataWrapper/PassthroughDataSource.h"
#include "Support/TypedDataWrapper/SingleShotConvertingDataSource.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"

#include "ConversionTestSupport.h"
#include "TypedDataTestSupport.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Orvex::Support;
using ConversionTest::ConversionFixture;
using ConversionTest::SqlValue;
using TypedDataTest::Raises;

namespace
{
    typedef std::vector<unsigned char> Bytes;

    Bytes ToBytes(const std::string& in_text)
    {
        return Bytes(in_text.begin(), in_text.end());
    }

    Bytes Utf16(const std::string& in_ascii)
    {
        // Appends a zero high byte to each character, low byte first, which is UTF-16LE for ASCII
        // text alone: A gives 41 00.
        Bytes bytes;
        for (char c : in_ascii)
        {
            bytes.push_back(static_cast<unsigned char>(c));
            bytes.push_back(0);
        }
        return bytes;
    }

    Bytes Held(SqlData& in_data)
    {
        // Takes just the holder's current length, so bytes left behind from a longer piece are not
        // seen; the NULL flag is not looked at.
        return Bytes(in_data.GetBuffer(), in_data.GetBuffer() + in_data.GetLength());
    }

    // Serves one value as the data-source contract says, and records each request.
    class ScriptedSource : public DataSource
    {
    public:
        Bytes m_value;
        bool m_isNull = false;
        bool m_isDefault = false;
        // Answers SQL_NO_TOTAL in place of the count that is left, while the bytes are delivered
        // as usual.
        bool m_noTotal = false;
        std::vector<std::pair<std::int32_t, std::int32_t>> m_requests;

        std::int64_t RetrieveData(DataRequest& io_request) override
        {
            // Recorded before the early returns, so requests answered with default or NULL count
            // too.
            m_requests.emplace_back(io_request.GetOffset(), io_request.GetMaxSize());
            // Default wins over NULL and leaves the holder as it was.
            if (m_isDefault)
            {
                io_request.SetIsDefault(true);
                return 0;
            }
            SqlData& data = *io_request.GetSqlData();
            if (m_isNull)
            {
                data.SetNull(true);
                return 0;
            }
            // An offset past the end is pulled back to it, which delivers nothing and leaves a
            // count of 0.
            const std::size_t offset = std::min<std::size_t>(io_request.GetOffset(), m_value.size());
            std::size_t count = m_value.size() - offset;
            if (io_request.GetMaxSize() >= 0)
            {
                count = std::min<std::size_t>(count, io_request.GetMaxSize());
            }
            // Set before GetBuffer is called, so that the pointer belongs to a holder of the new
            // length.
            data.SetLength(static_cast<std::uint32_t>(count));
            if (count > 0)
            {
                std::memcpy(data.GetBuffer(), m_value.data() + offset, count);
            }
            // Counts from the offset to the end of the value, not the bytes delivered: 11 bytes
            // asked for 3 at offset 6 give 5.
            return m_noTotal ? SQL_NO_TOTAL : static_cast<std::int64_t>(m_value.size() - offset);
        }
    };

    // Accepts capital letters alone, the ones the converters here write; a lowercase digit gives
    // -1 like any other character.
    int HexValue(unsigned char in_digit)
    {
        if ((in_digit >= '0') && (in_digit <= '9')) return in_digit - '0';
        if ((in_digit >= 'A') && (in_digit <= 'F')) return in_digit - 'A' + 10;
        return -1;
    }

    // Stand-in SQL-to-SQL converters: binary copies, binary to hexadecimal text (UTF-8 or
    // UTF-16LE), hexadecimal UTF-8 text to binary, and an integer to its decimal text.
    template <TDWType S, TDWType T>
    class StandInConverter : public ISqlToSqlConverter
    {
    public:
        explicit StandInConverter(const SqlTypeMetadata& in_target) : m_targetEncoding(in_target.GetEncoding()) {}

        // An empty result pointer means success; a problem with the value comes back as a
        // ConversionResult.
        AutoPtr<ConversionResult> Convert(SqlData& io_source, SqlData& io_target) override
        {
            if (io_source.IsNull())
            {
                io_target.SetNull(true);
                return AutoPtr<ConversionResult>();
            }
            io_target.SetNull(false);
            Bytes out;
            const unsigned char* in = io_source.GetBuffer();
            if constexpr (TDW_SQL_SINTEGER == S)
            {
                std::int32_t value = 0;
                std::memcpy(&value, in, sizeof(value));
                out = ToBytes(std::to_string(value));
            }
            else if constexpr (T == TDW_SQL_VARBINARY)
            {
                if constexpr (S == TDW_SQL_VARCHAR)
                {
                    for (std::uint32_t i = 0; i + 1 < io_source.GetLength(); i += 2)
                    {
                        const int high = HexValue(in[i]);
                        const int low = HexValue(in[i + 1]);
                        if ((high < 0) || (low < 0))
                        {
                            // Leaves before SetLength, so the target keeps its old length, no
                            // longer NULL, and the bytes read so far are dropped.
                            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
                        }
                        out.push_back(static_cast<unsigned char>(high * 16 + low));
                    }
                }
                else
                {
                    out.assign(in, in + io_source.GetLength());
                }
            }
            else
            {
                static const char s_digits[] = "0123456789ABCDEF";
                std::string text;
                for (std::uint32_t i = 0; i < io_source.GetLength(); ++i)
                {
                    text += s_digits[in[i] >> 4];
                    text += s_digits[in[i] & 15];
                }
                out = (ENC_UTF16_LE == m_targetEncoding) ? Utf16(text) : ToBytes(text);
            }
            io_target.SetLength(static_cast<std::uint32_t>(out.size()));
            if (!out.empty())
            {
                std::memcpy(io_target.GetBuffer(), out.data(), out.size());
            }
            return AutoPtr<ConversionResult>();
        }

    private:
        EncodingType m_targetEncoding;
    };

    template <TDWType S, TDWType T>
    struct StandInCell
    {
        static AutoPtr<ISqlToSqlConverter> Builder(const SqlTypeMetadata&, const SqlTypeMetadata& in_target,
            IConversionFlagsSource*)
        {
            return AutoPtr<ISqlToSqlConverter>(new StandInConverter<S, T>(in_target));
        }
    };

    struct StandInCells
    {
        // Pairs that have a converter. VARCHAR to WVARCHAR is not among them, yet the tests read
        // that pair, through EncodingConvertingDataSource.
        static constexpr TDWTypePairSet CELLS = [] {
            TDWTypePairSet cells;
            cells.Add({TDW_SQL_BINARY, TDW_SQL_VARBINARY}, {TDW_SQL_VARBINARY, TDW_SQL_VARCHAR, TDW_SQL_WVARCHAR});
            return cells.Add(TDW_SQL_VARCHAR, TDW_SQL_VARBINARY).Add(TDW_SQL_SINTEGER, TDW_SQL_VARCHAR);
        }();
    };

    class StandInFactory : public SqlConverterFactory
    {
    public:
        StandInFactory()
            : SqlConverterFactory(TableFillers{
                  [](IConversionFlagsSource*, SqlToCConverterTable&) {},
                  [](IConversionFlagsSource*, SqlToSqlConverterTable& io_table) {
                      FillConverterTable<StandInCells, StandInCell>(io_table);
                  },
                  [](IConversionFlagsSource*, CToSqlConverterTable&) {}})
        {
        }
    };

    class ConvertingDataSourceTest : public ConversionFixture
    {
    protected:
        void SetUp() override
        {
            ConversionFixture::SetUp();
            Platform::InitializePlatform(false, Platform::ODBC);
            // These instances are global, so TearDown destroys them in reverse order, before the
            // platform and the base fixture go; otherwise the next test would find them.
            SingletonWrapperT<SqlTypeMetadataFactory>::SetInstance(new SqlTypeMetadataFactory(ENC_UTF8, ENC_UTF16_LE));
            SingletonWrapperT<SqlDataFactory>::SetInstance(new SqlDataFactory());
        }
        void TearDown() override
        {
            SingletonWrapperT<SqlDataFactory>::DestroyInstance();
            SingletonWrapperT<SqlTypeMetadataFactory>::DestroyInstance();
            Platform::UninitializePlatform();
            ConversionFixture::TearDown();
        }

        // in_generic takes the factory method that does not shortcut to pass-through: BINARY to
        // VARBINARY then gives a BinaryToBinaryDataSource. The result keeps using m_source and
        // m_row, so a change to either is seen by sources made earlier.
        AutoPtr<DataSource> Make(const SqlValue& in_source, const SqlValue& in_target, bool in_generic = false)
        {
            return in_generic
                ? m_factory.CreateGenericConvertingDataSource(
                      m_source, m_row, *in_source.metadata, *in_target.metadata, m_dataFactory, m_listener)
                : m_factory.CreateConvertingDataSource(
                      m_source, m_row, *in_source.metadata, *in_target.metadata, m_dataFactory, m_listener);
        }

        // Asks for a piece into the holder of in_target.
        std::int64_t Ask(DataSource& io_source, SqlValue& io_target, std::int32_t in_offset, std::int32_t in_maxSize)
        {
            // The request borrows the holder, so the delivered bytes stay in io_target after the
            // request is gone.
            DataRequest request(io_target.data.Get());
            request.SetOffset(in_offset);
            request.SetMaxSize(in_maxSize);
            // Cleared first, so a request that throws does not leave the answer of the one before.
            m_lastWasDefault = false;
            const std::int64_t answer = io_source.RetrieveData(request);
            m_lastWasDefault = request.IsDefault();
            return answer;
        }

        StandInFactory m_factory;
        ScriptedSource m_source;
        // Names the value being read. A test raises it to announce a new one, which makes the
        // sources drop what they hold.
        std::uint64_t m_row = 1;
        bool m_lastWasDefault = false;
    };
}

TEST_F(ConvertingDataSourceTest, RequestsShareBorrowedHoldersAndRemakeOwnedOnes)
{
    SqlValue varchar = MakeSql(SQL_VARCHAR);
    DataRequest borrowed(varchar.data.Get());
    borrowed.SetOffset(3);
    // Copying a request that borrows copies the pointer: both then refer to one holder, and
    // neither has metadata.
    DataRequest sharing(borrowed);
    EXPECT_EQ(varchar.data.Get(), sharing.GetSqlData());
    EXPECT_EQ(nullptr, sharing.GetMetadata());
    EXPECT_EQ(3, sharing.GetOffset());

    DataRequest owning(*varchar.metadata, true);
    ASSERT_NE(nullptr, owning.GetSqlData());
    EXPECT_NE(varchar.metadata.Get(), owning.GetMetadata());
    owning.GetSqlData()->SetLength(3);
    std::memcpy(owning.GetSqlData()->GetBuffer(), "abc", 3);
    owning.SetMaxSize(-1);
    // Copying an owning request makes a second holder and second metadata of the same type, so the
    // two can be destroyed independently.
    DataRequest copy(owning);
    EXPECT_TRUE(copy.OwnsSqlData());
    EXPECT_TRUE(copy.OwnsMetadata());
    EXPECT_NE(owning.GetSqlData(), copy.GetSqlData());
    EXPECT_NE(owning.GetMetadata(), copy.GetMetadata());
    EXPECT_EQ(TDW_SQL_VARCHAR, copy.GetMetadata()->GetTDWType());
    EXPECT_EQ(-1, copy.GetMaxSize());

    DataRequest moved(std::move(copy));
    // The moved-from request gives up its holder and its ownership, so one owner remains.
    EXPECT_EQ(nullptr, copy.GetSqlData());
    EXPECT_FALSE(copy.OwnsSqlData());
    EXPECT_TRUE(moved.OwnsSqlData());

    DataRequest byCode(SQL_INTEGER, true);
    EXPECT_EQ(TDW_SQL_UINTEGER, byCode.GetMetadata()->GetTDWType());
    // Putting in a borrowed holder ends the ownership and drops the metadata made for the old one.
    byCode.SetSqlData(varchar.data.Get());
    EXPECT_FALSE(byCode.OwnsSqlData());
    EXPECT_EQ(nullptr, byCode.GetMetadata());
    EXPECT_EQ(0, byCode.GetOffset());
}

TEST_F(ConvertingDataSourceTest, TheChoiceFollowsTheKindsOfTheTwoTypes)
{
    SqlValue varchar = MakeSql(SQL_VARCHAR);
    SqlValue wvarchar = MakeSql(SQL_WVARCHAR);
    SqlValue varbinary = MakeSql(SQL_VARBINARY);
    SqlValue binary = MakeSql(SQL_BINARY);
    SqlValue integer = MakeSql(SQL_INTEGER);

    EXPECT_TRUE(dynamic_cast<PassthroughDataSource*>(Make(varchar, varchar).Get()));
    EXPECT_TRUE(dynamic_cast<PassthroughDataSource*>(Make(binary, varbinary).Get()));
    EXPECT_TRUE(dynamic_cast<BinaryToBinaryDataSource*>(Make(binary, varbinary, true).Get()));
    EXPECT_TRUE(dynamic_cast<EncodingConvertingDataSource*>(Make(varchar, wvarchar).Get()));
    EXPECT_TRUE(dynamic_cast<HexToBinaryDataSource*>(Make(varchar, varbinary).Get()));
    EXPECT_TRUE(dynamic_cast<BinaryToHexDataSource*>(Make(varbinary, wvarchar).Get()));
    EXPECT_TRUE(dynamic_cast<SingleShotConvertingDataSource*>(Make(integer, varchar).Get()));

    // Without a SQL-to-SQL converter for the pair the source cannot be made.
    SqlConverterFactory standard;
    // Runs the check just when the standard tables lack the pair; where they have it there is
    // nothing to refuse.
    if (!standard.CanConvert(TDW_SQL_VARCHAR, TDW_SQL_SINTEGER))
    {
        EXPECT_TRUE(Raises<InvalidTypeConversionException>(
            [&] {
                standard.CreateConvertingDataSource(
                    m_source, m_row, *varchar.metadata, *integer.metadata, m_dataFactory, m_listener);
            },
            "DataConvAlgorithmNotSupported", {"SQL_VARCHAR", "SQL_INTEGER"}));
    }
}

TEST_F(ConvertingDataSourceTest, PassThroughDeliversIntoTheCallersHolder)
{
    SqlValue varchar = MakeSql(SQL_VARCHAR);
    SqlValue target = MakeSql(SQL_VARCHAR);
    m_source.m_value = ToBytes("hello world");
    AutoPtr<DataSource> source = Make(varchar, target);

    // 11 bytes less the offset 6 leave 5, of which 3 are delivered.
    EXPECT_EQ(5, Ask(*source, target, 6, 3));
    EXPECT_EQ(ToBytes("wor"), Held(*target.data));
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(6, 3)), m_source.m_requests.back());

    // m_row stays the same through these changes, so they show that pass-through asks m_source
    // again each time and keeps nothing.
    m_source.m_isNull = true;
    EXPECT_EQ(0, Ask(*source, target, 0, -1));
    EXPECT_TRUE(target.data->IsNull());
    m_source.m_isNull = false;
    EXPECT_EQ(11, Ask(*source, target, 0, -1));
    EXPECT_FALSE(target.data->IsNull());
}

TEST_F(ConvertingDataSourceTest, SingleShotFetchesOncePerValueAndCutsThePiece)
{
    SqlValue integer = MakeSql(SQL_INTEGER);
    SqlValue target = MakeSql(SQL_VARCHAR);
    const std::int32_t value = 1234567;
    m_source.m_value.assign(reinterpret_cast<const unsigned char*>(&value),
        reinterpret_cast<const unsigned char*>(&value) + sizeof(value));
    AutoPtr<DataSource> source = Make(integer, target);

    EXPECT_EQ(7, Ask(*source, target, 0, -1));
    EXPECT_EQ(ToBytes("1234567"), Held(*target.data));
    EXPECT_EQ(7, Ask(*source, target, 0, 3));
    EXPECT_EQ(ToBytes("123"), Held(*target.data));
    // 7 characters less 3 leave 4, and the piece of 2 is cut from the text converted by the first
    // request.
    EXPECT_EQ(4, Ask(*source, target, 3, 2));
    EXPECT_EQ(ToBytes("45"), Held(*target.data));
    // At the end nothing is left, and the holder holds nothing either.
    EXPECT_EQ(0, Ask(*source, target, 7, -1));
    EXPECT_EQ(0u, target.data->GetLength());
    // Four requests, one fetch, with the whole value asked for whatever the size of the piece.
    EXPECT_EQ(1u, m_source.m_requests.size());
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(0, -1)), m_source.m_requests[0]);

    // Without this the text held for the old row could be served and the default would not be
    // noticed.
    ++m_row;
    m_source.m_isDefault = true;
    EXPECT_EQ(0, Ask(*source, target, 0, -1));
    EXPECT_TRUE(m_lastWasDefault);
    EXPECT_EQ(2u, m_source.m_requests.size());
}

TEST_F(ConvertingDataSourceTest, BinaryToWideHexMapsPiecesByArithmetic)
{
    SqlValue varbinary = MakeSql(SQL_VARBINARY);
    SqlValue target = MakeSql(SQL_WVARCHAR);
    m_source.m_value = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x32};
    AutoPtr<DataSource> source = Make(varbinary, target);

    // 8 bytes of UTF-16 digits are 2 binary bytes; the whole value is 10 x 4 bytes.
    EXPECT_EQ(40, Ask(*source, target, 0, 8));
    EXPECT_EQ(Utf16("0123"), Held(*target.data));
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(0, 2)), m_source.m_requests.back());
    // Offset 8 is binary offset 8 / 4 = 2, and 40 - 8 = 32 bytes are left.
    EXPECT_EQ(32, Ask(*source, target, 8, 8));
    EXPECT_EQ(Utf16("4567"), Held(*target.data));
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(2, 2)), m_source.m_requests.back());
    // The same piece again is served from the piece held.
    EXPECT_EQ(32, Ask(*source, target, 8, 8));
    EXPECT_EQ(2u, m_source.m_requests.size());

    std::string text;
    try
    {
        // 6 falls inside the four bytes that stand for one binary byte, so the request is refused.
        // If nothing is thrown, text stays empty and the search below fails.
        Ask(*source, target, 6, 8);
    }
    catch (const std::runtime_error& e)
    {
        text = e.what();
    }
    EXPECT_NE(std::string::npos,
        text.find("Fetch offset (= 6) not a multiple of the size of two hexits in the target encoding (= 4 bytes)!"));
}

TEST_F(ConvertingDataSourceTest, BinaryToBinaryReusesTheHeldPiece)
{
    SqlValue binary = MakeSql(SQL_BINARY);
    SqlValue target = MakeSql(SQL_VARBINARY);
    m_source.m_value = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    AutoPtr<DataSource> source = Make(binary, target, true);

    EXPECT_EQ(7, Ask(*source, target, 3, 4));
    EXPECT_EQ((Bytes{3, 4, 5, 6}), Held(*target.data));
    // Bytes 3 and 4 lie inside the held bytes 3 to 6, so m_source is not asked; the answer still
    // counts to the end of the value, 10 - 3 = 7.
    EXPECT_EQ(7, Ask(*source, target, 3, 2));
    EXPECT_EQ(1u, m_source.m_requests.size());
    EXPECT_EQ(10, Ask(*source, target, 0, -1));
    EXPECT_EQ(m_source.m_value, Held(*target.data));
    EXPECT_EQ(10, Ask(*source, target, 0, -1));
    EXPECT_EQ(2u, m_source.m_requests.size());

    m_source.m_noTotal = true;
    // A new row is needed, since the whole old value is held and would be served with its known
    // total.
    ++m_row;
    EXPECT_EQ(SQL_NO_TOTAL, Ask(*source, target, 0, 4));
}

TEST_F(ConvertingDataSourceTest, HexTextIsValidatedUpToTheRequestedPiece)
{
    SqlValue varchar = MakeSql(SQL_VARCHAR);
    SqlValue target = MakeSql(SQL_VARBINARY);
    // GG stands at digits 8 and 9, which is byte 4.
    m_source.m_value = ToBytes("00112233GG556677");
    AutoPtr<DataSource> source = Make(varchar, target);

    // Bytes 2 and 3: the digits before them are fine.
    EXPECT_EQ(6, Ask(*source, target, 2, 2));
    EXPECT_EQ((Bytes{0x22, 0x33}), Held(*target.data));
    // Two fetches: digits 0 to 3 to check them, then digits 4 to 7 for the piece. The answer is 8
    // - 2 = 6 bytes; the bad digits are not reached.
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(0, 4)), m_source.m_requests[0]);
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(4, 4)), m_source.m_requests[1]);

    // Byte 5 lies after the bad digits: the first request past them fails, as a value error.
    EXPECT_TRUE(Raises<ErrorException>([&] { Ask(*source, target, 5, 2); }, "InvalidCharValForCast", {}));
    EXPECT_TRUE(m_listener.m_posts.empty());

    // A new value starts validating again.
    ++m_row;
    m_source.m_value = ToBytes("0011223344556677");
    EXPECT_EQ(3, Ask(*source, target, 5, 2));
    EXPECT_EQ((Bytes{0x55, 0x66}), Held(*target.data));
}

TEST_F(ConvertingDataSourceTest, EncodingSourceRestartsForEarlierOffsetsAndSkipsForward)
{
    SqlValue varchar = MakeSql(SQL_VARCHAR);
    SqlValue target = MakeSql(SQL_WVARCHAR);
    std::string text;
    for (int i = 0; i < 200; ++i)
    {
        text += static_cast<char>('a' + (i % 26));
    }
    m_source.m_value = ToBytes(text);
    AutoPtr<DataSource> source = Make(varchar, target);

    // Offsets count target bytes: 100 is character 50, and 20 bytes are 10 characters.
    Ask(*source, target, 100, 20);
    EXPECT_EQ(Utf16(text.substr(50, 10)), Held(*target.data));
    const std::size_t fetches = m_source.m_requests.size();
    // Offset 50 lies before what has been converted, so the conversion starts over, as the new
    // request at source offset 0 shows.
    Ask(*source, target, 50, 20);
    EXPECT_EQ(Utf16(text.substr(25, 10)), Held(*target.data));
    EXPECT_GT(m_source.m_requests.size(), fetches);
    EXPECT_EQ(0, m_source.m_requests.back().first);

    EXPECT_EQ(400, Ask(*source, target, 0, -1));
    EXPECT_EQ(Utf16(text), Held(*target.data));

    std::string error;
    try
    {
        Ask(*source, target, 1000, 10);
    }
    catch (const std::runtime_error& e)
    {
        error = e.what();
    }
    EXPECT_EQ("EncodingConvertingDataSource::SkipToRequestedOffset(): Unable to skip to offset 1000 as the entire "
              "converted value was only 400 bytes long",
        error);
}

TEST_F(ConvertingDataSourceTest, EncodingSourceJoinsPiecesAndGrowsItsBuffer)
{
    SqlValue varchar = MakeSql(SQL_VARCHAR);
    SqlValue target = MakeSql(SQL_WVARCHAR);
    // The two bytes of U+00E9 straddle the first piece boundary.
    std::string text(EncodingConvertingDataSource::CHUNK_SIZE - 1, 'x');
    text += "\xC3\xA9";
    text += std::string(40000, 'y');
    m_source.m_value = ToBytes(text);
    AutoPtr<DataSource> source = Make(varchar, target);

    // One unit for each x, one for the joined character and one for each y; a converter that lost
    // the first half at the boundary would show a difference here.
    Bytes expected = Utf16(std::string(EncodingConvertingDataSource::CHUNK_SIZE - 1, 'x'));
    expected.push_back(0xE9);
    expected.push_back(0x00);
    const Bytes tail = Utf16(std::string(40000, 'y'));
    expected.insert(expected.end(), tail.begin(), tail.end());

    EXPECT_EQ(static_cast<std::int64_t>(expected.size()), Ask(*source, target, 0, -1));
    EXPECT_EQ(expected, Held(*target.data));
    EXPECT_EQ(2u, m_source.m_requests.size());
    // The second fetch starts exactly where the first ended, so the half character is carried over
    // and not read again.
    EXPECT_EQ(EncodingConvertingDataSource::CHUNK_SIZE, m_source.m_requests[1].first);

    // A piece from the middle, then the last one, whose answer is the produced count.
    ++m_row;
    // The offset is that of U+00E9, after CHUNK_SIZE - 1 units of 2 bytes. The total is not given
    // at this point, though the read above, to the end, gave it.
    EXPECT_EQ(SQL_NO_TOTAL, Ask(*source, target, 2 * (EncodingConvertingDataSource::CHUNK_SIZE - 1), 4));
    EXPECT_EQ((Bytes{0xE9, 0x00, 'y', 0x00}), Held(*target.data));
    const std::int32_t last = static_cast<std::int32_t>(expected.size()) - 6;
    EXPECT_EQ(6, Ask(*source, target, last, 100));
    EXPECT_EQ(Utf16("yyy"), Held(*target.data));
}

TEST_F(ConvertingDataSourceTest, DefaultAndNullValuesReachEveryKindOfSource)
{
    SqlValue varchar = MakeSql(SQL_VARCHAR);
    SqlValue wvarchar = MakeSql(SQL_WVARCHAR);
    SqlValue varbinary = MakeSql(SQL_VARBINARY);
    SqlValue binary = MakeSql(SQL_BINARY);
    SqlValue integer = MakeSql(SQL_INTEGER);
    struct Case
    {
        const char* name;
        // References: varchar serves several cases as source or target, so what one case leaves in
        // its holder is there in the next.
        const SqlValue& source;
        SqlValue& target;
        bool generic;
    };
    Case cases[] = {
        {"pass-through", varchar, varchar, false},
        {"single shot", integer, varchar, false},
        {"binary", binary, varbinary, true},
        {"binary to hex", varbinary, varchar, false},
        {"hex to binary", varchar, varbinary, false},
        {"encoding", varchar, wvarchar, false},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AutoPtr<DataSource> source = Make(c.source, c.target, c.generic);
        m_source.m_isDefault = true;
        ++m_row;
        EXPECT_EQ(0, Ask(*source, c.target, 0, -1));
        EXPECT_TRUE(m_lastWasDefault);
        // Asks the same row again, so a source that remembers the value must remember the default
        // as well.
        EXPECT_EQ(0, Ask(*source, c.target, 0, 8));
        EXPECT_TRUE(m_lastWasDefault);
        m_source.m_isDefault = false;

        m_source.m_isNull = true;
        ++m_row;
        // Clears a flag left by an earlier case, so the NULL found below comes from this source.
        c.target.data->SetNull(false);
        EXPECT_EQ(0, Ask(*source, c.target, 0, -1));
        EXPECT_FALSE(m_lastWasDefault);
        EXPECT_TRUE(c.target.data->IsNull());
        // m_source is shared by all the cases, so its flags go back before the next one.
        m_source.m_isNull = false;
    }
}

namespace
{
    class ConvertWStringToSqlDataTest : public ConvertingDataSourceTest
    {
    };
}

TEST_F(ConvertWStringToSqlDataTest, WritesTheTextInTheHoldersEncoding)
{
    SqlValue varchar = MakeSql(SQL_VARCHAR);
    SqlValue wvarchar = MakeSql(SQL_WVARCHAR);
    orvex_wstring text;
    text.SetFromUTF8(std::string("h\xC3\xA9llo \xE2\x82\xAC"));

    ConversionUtilities::ConvertWStringToSqlData(text, *varchar.data);
    EXPECT_FALSE(varchar.data->IsNull());
    EXPECT_EQ(ToBytes("h\xC3\xA9llo \xE2\x82\xAC"), Held(*varchar.data));

    ConversionUtilities::ConvertWStringToSqlData(text, *wvarchar.data);
    // The wide holder must have the string's own units, byte for byte: 7 units, 14 bytes.
    const Bytes units(reinterpret_cast<const unsigned char*>(text.GetConstBuffer()),
        reinterpret_cast<const unsigned char*>(text.GetConstBuffer()) + text.GetLengthInBytes());
    EXPECT_EQ(units, Held(*wvarchar.data));

    // A null string makes the holder NULL and leaves its length.
    ConversionUtilities::ConvertWStringToSqlData(orvex_wstring(), *varchar.data);
    EXPECT_TRUE(varchar.data->IsNull());
    // 10 is the UTF-8 length of the text written before: five characters of one byte, one of two
    // and one of three.
    EXPECT_EQ(10u, varchar.data->GetLength());

    SqlValue integer = MakeSql(SQL_INTEGER);
    // A holder that is not of a character type is refused with std::runtime_error.
    EXPECT_THROW(ConversionUtilities::ConvertWStringToSqlData(text, *integer.data), std::runtime_error);
}
