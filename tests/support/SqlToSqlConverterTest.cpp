// What the model of the casts does not reach: targets that cannot grow, the flags read when a
// converter is built, a factory without a flags source, re-encoding with the cached stream
// converter, and the preconditions of the families.
#include "SqlToSqlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"

namespace SqlToSqlTest
{
namespace
{
    // A variable-length holder over a buffer of fixed capacity: it takes at most that many bytes.
    class CappedData : public SqlData
    {
    public:
        CappedData(const SqlTypeMetadata& in_metadata, std::uint32_t in_capacity)
            : SqlData(&in_metadata), m_buffer(in_capacity + 8, 0xEE), m_capacity(in_capacity)
        {
            StoreLength(0);
        }
        unsigned char* GetBuffer() override { return m_buffer.data(); }
        void SetLength(std::uint32_t in_length) override { StoreLength(std::min(in_length, m_capacity)); }

        std::string Bytes() { return std::string(reinterpret_cast<const char*>(m_buffer.data()), GetLength()); }
        // Nothing written past the capacity.
        bool GuardIntact() const
        {
            return std::all_of(m_buffer.begin() + m_capacity, m_buffer.end(), [](unsigned char c) { return 0xEE == c; });
        }

    private:
        std::vector<unsigned char> m_buffer;
        std::uint32_t m_capacity;
    };

    struct Outcome
    {
        std::string bytes;
        std::uint32_t converted;
        std::string result;
        bool guardIntact;
    };
}

class SqlToSqlConverter : public SqlToSqlFixture
{
protected:
    Outcome IntoCapped(TDWType in_sourceType, const std::string& in_source, TDWType in_targetType,
        std::uint32_t in_capacity, const Params& in_targetParams = Params())
    {
        ConversionTest::SqlValue source = Make(in_sourceType);
        Store(*source.data, in_source);
        ConversionTest::SqlValue target = Make(in_targetType, in_targetParams);
        CappedData capped(*target.metadata, in_capacity);
        const AutoPtr<ConversionResult> result = Converter(*source.data, capped)->Convert(*source.data, capped);
        return Outcome{capped.Bytes(), capped.GetConvertedLength(), RenderResult(result.Get()), capped.GuardIntact()};
    }

    std::string Text(TDWType in_sourceType, const std::string& in_source, TDWType in_targetType,
        const Params& in_sourceParams = Params())
    {
        ConversionTest::SqlValue source = Make(in_sourceType, in_sourceParams);
        Store(*source.data, in_source);
        ConversionTest::SqlValue target = Make(in_targetType);
        Converter(*source.data, *target.data)->Convert(*source.data, *target.data);
        return std::string(reinterpret_cast<const char*>(target.data->GetBuffer()), target.data->GetLength());
    }
};

// Bytes, hexadecimal text and re-encoded text are cut to what the target holds, with 01004 and the
// whole length as the converted length; text of one piece that does not fit is 22003 INVALID.
// Nothing is written past the target.
TEST_F(SqlToSqlConverter, TargetsThatCannotGrowGetWhatFits)
{
    const std::string bytes = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a";
    Outcome copy = IntoCapped(TDW_SQL_VARBINARY, bytes, TDW_SQL_BINARY, 4);
    EXPECT_EQ(bytes.substr(0, 4), copy.bytes);
    EXPECT_EQ(10u, copy.converted);
    EXPECT_EQ("01004", copy.result);
    EXPECT_TRUE(copy.guardIntact);

    const Outcome image = IntoCapped(TDW_SQL_SBIGINT, SqlToCTest::B(std::int64_t(-2)), TDW_SQL_VARBINARY, 3);
    EXPECT_EQ(std::string("\xFE\xFF\xFF", 3), image.bytes);
    EXPECT_EQ(8u, image.converted);
    EXPECT_EQ("01004", image.result);
    EXPECT_TRUE(image.guardIntact);

    // Room for four digits is four digits: two whole bytes.
    const Outcome hex = IntoCapped(TDW_SQL_BINARY, "\x0a\x1b\x2c", TDW_SQL_CHAR, 4);
    EXPECT_EQ("0A1B", hex.bytes);
    EXPECT_EQ(6u, hex.converted);
    EXPECT_EQ("01004", hex.result);
    const Outcome odd = IntoCapped(TDW_SQL_BINARY, "\x0a\x1b\x2c", TDW_SQL_CHAR, 5);
    EXPECT_EQ("0A1B", odd.bytes);
    EXPECT_TRUE(odd.guardIntact);
    const Outcome wideHex = IntoCapped(TDW_SQL_BINARY, "\x0a\x1b", TDW_SQL_WCHAR, 5);
    EXPECT_EQ(std::string("0\0A\0", 4), wideHex.bytes);
    EXPECT_EQ(8u, wideHex.converted);
    EXPECT_TRUE(wideHex.guardIntact);

    const Outcome decoded = IntoCapped(TDW_SQL_CHAR, "0A1B2C", TDW_SQL_VARBINARY, 2);
    EXPECT_EQ("\x0a\x1b", decoded.bytes);
    EXPECT_EQ("01004", decoded.result);

    const Outcome encoded = IntoCapped(TDW_SQL_CHAR, "caf\xc3\xa9", TDW_SQL_WCHAR, 6);
    EXPECT_EQ(std::string("c\0a\0f\0", 6), encoded.bytes);
    EXPECT_EQ("01004", encoded.result);
    EXPECT_TRUE(encoded.guardIntact);

    // A BIT has no room in an empty target.
    EXPECT_EQ("22003:INVALID", IntoCapped(TDW_SQL_BIT, "\x01", TDW_SQL_VARBINARY, 0).result);
    EXPECT_EQ("22003:INVALID", IntoCapped(TDW_SQL_BIT, "\x01", TDW_SQL_CHAR, 0).result);
    EXPECT_EQ("22003:INVALID", IntoCapped(TDW_SQL_GUID, SqlToCTest::GUID_VALUE + std::string(4, '\1'), TDW_SQL_CHAR,
        35).result);
    const Outcome number = IntoCapped(TDW_SQL_SINTEGER, SqlToCTest::B(std::int32_t(-12345)), TDW_SQL_CHAR, 3);
    EXPECT_EQ("22003:INVALID", number.result);
    EXPECT_TRUE(number.guardIntact);
}

// Flags are read once, when the converter is built: a change reaches only converters built later.
// A factory with no flags source builds converters that answer no to every flag.
TEST_F(SqlToSqlConverter, FlagsAreReadWhenTheConverterIsBuilt)
{
    Params seconds;
    seconds.precision = 3;
    ConversionTest::SqlValue time = Make(TDW_SQL_TYPE_TIME, seconds);
    *reinterpret_cast<TDWTime*>(time.data->GetBuffer()) = TDWTime(9, 5, 3, 0);
    ConversionTest::SqlValue text = Make(TDW_SQL_VARCHAR);
    AutoPtr<ISqlToSqlConverter> before = Converter(*time.data, *text.data);
    m_flags.keepTimeZeroFraction = true;
    AutoPtr<ISqlToSqlConverter> after = Converter(*time.data, *text.data);
    const auto written = [&](ISqlToSqlConverter& in_converter) {
        in_converter.Convert(*time.data, *text.data);
        return std::string(reinterpret_cast<const char*>(text.data->GetBuffer()), text.data->GetLength());
    };
    EXPECT_EQ("09:05:03", written(*before));
    EXPECT_EQ("09:05:03.000", written(*after));
    m_flags.keepTimeZeroFraction = false;
    EXPECT_EQ("09:05:03.000", written(*after));

    SqlConverterFactory bare;
    ASSERT_EQ(nullptr, bare.GetConversionFlagsSource());
    ConversionTest::SqlValue numeric = Make(TDW_SQL_NUMERIC);
    *reinterpret_cast<TDWExactNumericType*>(numeric.data->GetBuffer()) = TDWExactNumericType("-0.50", true);
    bare.CreateNewSqlToSqlConverter(*numeric.data, *text.data, &m_listener)->Convert(*numeric.data, *text.data);
    EXPECT_EQ("-.50", std::string(reinterpret_cast<const char*>(text.data->GetBuffer()), text.data->GetLength()));
    ConversionTest::SqlValue interval = Make(TDW_SQL_INTERVAL_DAY);
    *reinterpret_cast<TDWSingleFieldInterval*>(interval.data->GetBuffer()) = TDWSingleFieldInterval(5u, false);
    bare.CreateNewSqlToSqlConverter(*interval.data, *text.data, &m_listener)->Convert(*interval.data, *text.data);
    EXPECT_EQ("5", std::string(reinterpret_cast<const char*>(text.data->GetBuffer()), text.data->GetLength()));
}

// One re-encoder serves many values, and values of other encodings than the first: its stream
// converter is kept for a pair of encodings and replaced for another.
TEST_F(SqlToSqlConverter, ReEncoderKeepsItsStreamConverterPerPairOfEncodings)
{
    ConversionTest::SqlValue source = Make(TDW_SQL_CHAR);
    ConversionTest::SqlValue target = Make(TDW_SQL_WCHAR);
    AutoPtr<ISqlToSqlConverter> converter = Converter(*source.data, *target.data);
    const std::pair<std::string, std::string> texts[] = {{"caf\xc3\xa9", std::string("c\0a\0f\0\xe9\0", 8)},
        {"", ""}, {"\xe2\x82\xac 5", std::string("\xac\x20 \0" "5\0", 6)}, {"x", std::string("x\0", 2)}};
    for (const auto& text : texts)
    {
        Store(*source.data, text.first);
        EXPECT_EQ(nullptr, converter->Convert(*source.data, *target.data).Get());
        EXPECT_EQ(text.second,
            std::string(reinterpret_cast<const char*>(target.data->GetBuffer()), target.data->GetLength()));
        EXPECT_EQ(target.data->GetLength(), target.data->GetConvertedLength());
    }
    target.metadata->SetEncoding(ENC_UTF32_BE);
    Store(*source.data, "A\xc3\xa9");
    converter->Convert(*source.data, *target.data);
    EXPECT_EQ(std::string("\0\0\0A\0\0\0\xe9", 8),
        std::string(reinterpret_cast<const char*>(target.data->GetBuffer()), target.data->GetLength()));
}

// The classes that also convert application buffers: the text of a double with a terminator the
// converted length leaves out; GUID text in the driver manager's wide encoding, 22018 for text
// that is no GUID.
TEST_F(SqlToSqlConverter, ApplicationBuffersThroughTheSecondInterface)
{
    ConversionTest::SqlValue doubleValue = Make(TDW_SQL_DOUBLE);
    ConversionTest::SqlValue text = Make(TDW_SQL_VARCHAR);
    AutoPtr<ISqlToSqlConverter> approx = Converter(*doubleValue.data, *text.data);
    ICToSqlConverter* fromBuffer = dynamic_cast<ICToSqlConverter*>(approx.Get());
    ASSERT_NE(nullptr, fromBuffer);
    double value = -2.5;
    SqlCData number(m_cMetadataFactory, SQL_C_DOUBLE);
    number.SetBuffer(reinterpret_cast<unsigned char*>(&value));
    EXPECT_EQ(nullptr, fromBuffer->Convert(number, *text.data).Get());
    EXPECT_EQ(std::string("-2.5", 5),
        std::string(reinterpret_cast<const char*>(text.data->GetBuffer()), text.data->GetLength()));
    EXPECT_EQ(4u, text.data->GetConvertedLength());

    ConversionTest::SqlValue wide = Make(TDW_SQL_WCHAR);
    ConversionTest::SqlValue guid = Make(TDW_SQL_GUID);
    AutoPtr<ISqlToSqlConverter> reader = Converter(*wide.data, *guid.data);
    fromBuffer = dynamic_cast<ICToSqlConverter*>(reader.Get());
    ASSERT_NE(nullptr, fromBuffer);
    const auto read = [&](const std::string& in_ascii) {
        std::string units = SqlToCTest::U16(in_ascii);
        SqlCData buffer(m_cMetadataFactory, SQL_C_WCHAR);
        buffer.SetBuffer(reinterpret_cast<unsigned char*>(&units[0]));
        buffer.SetSourceLength(static_cast<SQLLEN>(units.size()));
        return RenderResult(fromBuffer->Convert(buffer, *guid.data).Get());
    };
    EXPECT_EQ("-", read("{guid '01234567-89AB-CDEF-0123-456789ABCDEF'}"));
    EXPECT_EQ(SqlToCTest::GUID_VALUE, std::string(reinterpret_cast<const char*>(guid.data->GetBuffer()), 16));
    EXPECT_EQ("22018", read(""));
    EXPECT_EQ("22018", read("01234567-89AB-CDEF-0123"));
}

// A converter handed holders of another cell fails its precondition: an internal error, never a
// result.
TEST_F(SqlToSqlConverter, HoldersOfAnotherCellFailThePrecondition)
{
    ConversionTest::SqlValue integer = Make(TDW_SQL_SINTEGER);
    ConversionTest::SqlValue bigint = Make(TDW_SQL_SBIGINT);
    ConversionTest::SqlValue text = Make(TDW_SQL_CHAR);
    AutoPtr<ISqlToSqlConverter> widening = Converter(*integer.data, *bigint.data);
    try
    {
        widening->Convert(*text.data, *bigint.data);
        ADD_FAILURE() << "no precondition failed";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("in_source.GetMetadata()->IsIntegerType()")) << e.what();
    }
}

} // namespace SqlToSqlTest
