// A converter's run of cells against the same converter's Convert of each value alone: the same
// bytes, lengths and outcomes, NULL and alone cells left as they are.
#include "Support/TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"

#include "ConversionTestSupport.h"
#include "SqlToCTestSupport.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace
{
    // Adds one step to the base fixture: building a converter for a character buffer of a chosen
    // size. The two tests that sweep over capacities use it, while the table test builds its
    // converters directly because some of its targets are fixed-length types.
    class SqlToCRunTest : public SqlToCTest::SqlToCFixture
    {
    protected:
        // The converter of in_source into in_target, a SQL_C_CHAR buffer of in_capacity bytes.
        AutoPtr<ISqlToCConverter> CharConverter(ConversionTest::SqlValue& in_source, SqlCData& in_target,
            SQLLEN in_capacity)
        {
            // The length is set before the factory call, so a converter that looks at the target's
            // capacity while it is being built finds this one.
            in_target.GetMetadata()->SetOctetLength(in_capacity);
            return m_factory.CreateNewSqlToCConverter(*in_source.data, in_target, &m_listener);
        }
    };

    using SqlToCTest::B;

    // A value of the SQL type's holder; empty for NULL.
    struct RunCase
    {
        std::int16_t sql;
        std::int16_t c;
        // Bytes, not characters, and put into the metadata only when the C type is not of fixed
        // length. The table gives 0 for the fixed-length types.
        SQLLEN capacity;
        std::vector<std::string> values;
    };
}

// Converts the values of a case one by one with Convert, then hands the same values to ConvertRun
// on the same converter and compares the two. Source, target and converter are made anew for each
// case, so nothing carries over from one table row to the next.
TEST_F(SqlToCRunTest, GivesWhatConvertGivesEachValue)
{
    // The empty string marks a NULL in the lists below; the loop turns it into a null m_value. It
    // stands second in the lists that use it, so a run has to step over it between two real
    // values. The first entry must stay a real value, because cells[0] is copied later.
    const std::string null;
    // The smallest value, -9223372036854775808, takes 20 characters and so just fits 21 bytes with
    // its terminator. In 4 bytes 0, -1 and 2 fit, but 12345 and the two limits do not, so one run
    // mixes kept and refused cells.
    const std::vector<std::string> bigints = {B<std::int64_t>(0), null, B<std::int64_t>(-1),
        B(std::numeric_limits<std::int64_t>::min()), B(std::numeric_limits<std::int64_t>::max()),
        B<std::int64_t>(12345), B<std::int64_t>(2)};
    const std::vector<std::string> dates = {SqlToCTest::Date(2024, 2, 29), null, SqlToCTest::Date(1, 1, 1),
        SqlToCTest::Date(9999, 12, 31)};
    // The last argument is in nanoseconds: 123456000 is .123456 of a second, and 1000 is one
    // microsecond, which shows only in the sixth digit.
    const std::vector<std::string> stamps = {SqlToCTest::Stamp(2024, 2, 29, 23, 59, 58, 123456000), null,
        SqlToCTest::Stamp(1970, 1, 1, 0, 0, 0, 0), SqlToCTest::Stamp(9999, 12, 31, 1, 2, 3, 1000)};
    const std::vector<std::string> times = {SqlToCTest::Time(23, 59, 58, 123456000), null,
        SqlToCTest::Time(0, 0, 0, 0), SqlToCTest::Time(12, 34, 56, 0)};
    const std::vector<RunCase> cases = {
        {SQL_BIGINT, SQL_C_CHAR, 21, bigints},
        // Values that do not fit are refused (22003).
        {SQL_BIGINT, SQL_C_CHAR, 4, bigints},
        {SQL_BIGINT, SQL_C_WCHAR, 42, bigints},
        {SQL_BIGINT, SQL_C_SBIGINT, 0, bigints},
        {SQL_BIGINT, SQL_C_BIT, 0, bigints},
        // The narrow integers refuse what does not fit (22003).
        {SQL_BIGINT, SQL_C_SLONG, 0, bigints},
        {SQL_BIGINT, SQL_C_SSHORT, 0, bigints},
        {SQL_BIGINT, SQL_C_UTINYINT, 0, bigints},
        {SQL_DOUBLE, SQL_C_DOUBLE, 0, {B(1.5), null, B(-0.0), B(std::numeric_limits<double>::denorm_min())}},
        {SQL_BIT, SQL_C_CHAR, 2, {B<unsigned char>(1), null, B<unsigned char>(0)}},
        {SQL_BIT, SQL_C_BIT, 0, {B<unsigned char>(1), null, B<unsigned char>(0)}},
        {SQL_TYPE_DATE, SQL_C_CHAR, 11, dates},
        {SQL_TYPE_DATE, SQL_C_CHAR, 6, dates},
        {SQL_TYPE_DATE, SQL_C_TYPE_DATE, 0, dates},
        {SQL_TYPE_TIMESTAMP, SQL_C_CHAR, 30, stamps},
        // Fraction digits cut (01004) and whole values refused.
        {SQL_TYPE_TIMESTAMP, SQL_C_CHAR, 21, stamps},
        {SQL_TYPE_TIMESTAMP, SQL_C_CHAR, 8, stamps},
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, 0, stamps},
        // The time of day is lost (01S07).
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_DATE, 0, stamps},
        {SQL_TYPE_TIME, SQL_C_CHAR, 20, times},
        // Fraction digits cut (01004), and whole values refused.
        {SQL_TYPE_TIME, SQL_C_CHAR, 12, times},
        {SQL_TYPE_TIME, SQL_C_CHAR, 6, times},
        {SQL_TYPE_TIME, SQL_C_TYPE_TIME, 0, times},
        {SQL_TYPE_TIME, SQL_C_TYPE_TIMESTAMP, 0, times},
    };
    std::size_t posted = 0;
    for (const RunCase& test : cases)
    {
        const std::string name = std::to_string(test.sql) + " to " + std::to_string(test.c) + " in " +
            std::to_string(test.capacity);
        ConversionTest::SqlValue source = MakeSql(test.sql);
        SqlCData target(m_cMetadataFactory, test.c);
        SqlCTypeMetadata& meta = *target.GetMetadata();
        if (!meta.IsFixedLength())
        {
            meta.SetOctetLength(test.capacity);
        }
        // The buffers are compared whole, so the eight bytes beyond the capacity show up a run
        // that writes past the end where Convert does not. With a capacity of 21 the buffers have
        // 29 bytes.
        const std::size_t room = static_cast<std::size_t>(meta.GetCapacity()) + 8;
        AutoPtr<ISqlToCConverter> converter = m_factory.CreateNewSqlToCConverter(*source.data, target, &m_listener);
        ASSERT_TRUE(nullptr != converter.Get()) << name;
        // The values one by one, and once more as one run with a last cell the reader left alone.
        const std::size_t count = test.values.size();
        // Both sets start with the same 0xEE filler, so bytes that neither road writes compare
        // equal. The additional last buffer belongs to the cell that is marked alone beforehand.
        std::vector<std::vector<unsigned char>> alone(count + 1, std::vector<unsigned char>(room, 0xEE));
        std::vector<std::vector<unsigned char>> run(alone);
        std::vector<SQLLEN> lengths(count);
        // True means that Convert handed back a ConversionResult, be it a warning or a refusal,
        // and not that it succeeded. Entries for NULL stay false, which is also what the run must
        // leave in m_alone for them.
        std::vector<bool> outcomes(count);
        std::vector<SqlRunCell> cells(count + 1);
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::string& value = test.values[i];
            // The cells point into the strings of the case, which must live and stay unchanged
            // until ConvertRun is done.
            cells[i].m_value = value.empty() ? nullptr : value.data();
            cells[i].m_length = static_cast<std::int32_t>(value.size());
            cells[i].m_alone = false;
            cells[i].m_target = run[i].data();
            // A marker no conversion here produces as a length, so a cell the run did not touch
            // can be told apart.
            cells[i].m_produced = -7;
            // NULL never reaches Convert in this test; only the run sees it.
            if (value.empty())
            {
                continue;
            }
            // The copy below fills the holder's buffer, so the value must have just the holder's
            // length. A longer one would overrun it and a shorter one would leave bytes of the
            // previous value.
            ASSERT_EQ(value.size(), source.data->GetLength()) << name;
            std::memcpy(source.data->GetBuffer(), value.data(), value.size());
            source.data->SetNull(false);
            // The target moves to a buffer of its own for each value, so a later conversion cannot
            // overwrite bytes that are still to be compared.
            target.SetBuffer(alone[i].data());
            target.SetBufferValid(true);
            outcomes[i] = nullptr != converter->Convert(*source.data, target).Get();
            lengths[i] = target.GetProducedLength();
            posted += outcomes[i] ? 1 : 0;
        }
        // Copied from a cell with a real value, so that m_alone is the only thing that keeps the
        // run from converting it. It needs its own target, as the copied pointer still leads to
        // run[0].
        cells[count] = cells[0];
        cells[count].m_alone = true;
        cells[count].m_target = run[count].data();
        ASSERT_TRUE(converter->ConvertRun(meta, cells.data(), static_cast<std::uint32_t>(count + 1))) << name;
        for (std::size_t i = 0; i < count; ++i)
        {
            // m_alone works in both directions: set beforehand it tells the run to pass over the
            // cell, and set by the run it says that the value has an outcome to post. For
            // SQL_BIGINT in 4 bytes, 12345 comes back true and 2 comes back false.
            EXPECT_EQ(outcomes[i], cells[i].m_alone) << name << " value " << i;
            // Bytes and length count only where nothing was posted. What the run leaves in the
            // buffer of a cell it gives back as alone is not compared.
            if (!test.values[i].empty() && !outcomes[i])
            {
                EXPECT_EQ(alone[i], run[i]) << name << " value " << i;
                EXPECT_EQ(lengths[i], cells[i].m_produced) << name << " value " << i;
            }
            // Neither the buffer nor m_produced of a NULL cell may change.
            if (test.values[i].empty())
            {
                EXPECT_EQ(std::vector<unsigned char>(room, 0xEE), run[i]) << name << " NULL " << i;
                EXPECT_EQ(-7, cells[i].m_produced) << name << " NULL " << i;
            }
        }
        EXPECT_TRUE(cells[count].m_alone) << name;
        EXPECT_EQ(std::vector<unsigned char>(room, 0xEE), run[count]) << name << " alone";
    }
    // The table holds refusals and warnings, not only clean values.
    EXPECT_GE(posted, 8u);
}

// Sends the same dates through one converter twice and compares bytes, lengths and m_alone of the
// two runs. Where the buffer is large enough the result is also held against the text itself, so
// two runs that are wrong in the same way do not pass.
TEST_F(SqlToCRunTest, DateCellsGivenTheirTextGiveWhatTheirValuesGive)
{
    // The "YYYY-MM-DD" text a page's set-out gives beside a date read from it, into character
    // buffers that hold it, cut it or are absent (a length-only run).
    const int dates[][3] = {{2024, 2, 29}, {1, 1, 1}, {9999, 12, 31}, {1970, 1, 1}, {2100, 3, 1}};
    const std::size_t count = sizeof(dates) / sizeof(dates[0]);
    // The text has 10 characters, so 11 is the smallest buffer that holds it with its terminator,
    // and 10 already cuts it.
    for (const SQLLEN capacity : {SQLLEN(64), SQLLEN(12), SQLLEN(11), SQLLEN(10), SQLLEN(6), SQLLEN(1), SQLLEN(0)})
    {
        const std::string name = "capacity " + std::to_string(capacity);
        ConversionTest::SqlValue source = MakeSql(SQL_TYPE_DATE);
        SqlCData target(m_cMetadataFactory, SQL_C_CHAR);
        SqlCTypeMetadata& meta = *target.GetMetadata();
        AutoPtr<ISqlToCConverter> converter = CharConverter(source, target, capacity);
        ASSERT_TRUE(nullptr != converter.Get()) << name;
        // Shared by both passes, which fill them with the same contents. The second pass assigns
        // the strings again, so the m_value pointers in cells[0] are good only for the first run;
        // afterwards only the outputs of those cells are read.
        std::vector<std::string> values(count);
        std::vector<std::string> texts(count);
        // Each cell with its value alone, then with its text beside it.
        std::vector<std::vector<unsigned char>> bytes[2];
        std::vector<SqlRunCell> cells[2];
        for (int road = 0; road < 2; ++road)
        {
            // Eight bytes more than the largest capacity, 64.
            bytes[road].assign(count, std::vector<unsigned char>(72, 0xEE));
            cells[road].resize(count);
            for (std::size_t i = 0; i < count; ++i)
            {
                char text[16];
                std::snprintf(text, sizeof(text), "%04d-%02d-%02d", dates[i][0], dates[i][1], dates[i][2]);
                texts[i] = text;
                values[i] = SqlToCTest::Date(static_cast<std::int16_t>(dates[i][0]),
                    static_cast<std::uint16_t>(dates[i][1]), static_cast<std::uint16_t>(dates[i][2]));
                SqlRunCell& cell = cells[road][i];
                cell.m_value = values[i].data();
                cell.m_length = static_cast<std::int32_t>(values[i].size());
                // A capacity of 0 goes with a null target, so such a run can give lengths only.
                cell.m_target = (0 == capacity) ? nullptr : bytes[road][i].data();
                cell.m_produced = -7;
                // In the first pass the text fields, like m_alone in both passes, stay as resize
                // made them.
                if (1 == road)
                {
                    cell.m_text = texts[i].data();
                    cell.m_textLength = 10;
                }
            }
            ASSERT_TRUE(converter->ConvertRun(meta, cells[road].data(), static_cast<std::uint32_t>(count))) << name;
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(bytes[0][i], bytes[1][i]) << name << " " << texts[i];
            EXPECT_EQ(cells[0][i].m_produced, cells[1][i].m_produced) << name << " " << texts[i];
            EXPECT_EQ(cells[0][i].m_alone, cells[1][i].m_alone) << name << " " << texts[i];
            // Reading the buffer as a C string checks the terminator too, while m_produced leaves
            // it out and stays 10. For a capacity of 0 only the agreement of the two runs is
            // checked.
            if (capacity > 10)
            {
                EXPECT_EQ(texts[i], std::string(reinterpret_cast<const char*>(bytes[1][i].data()))) << name;
                EXPECT_EQ(10, cells[1][i].m_produced) << name;
                EXPECT_FALSE(cells[1][i].m_alone) << name;
            }
            else if (capacity > 0)
            {
                // Cut: the cell goes alone to post its outcome.
                EXPECT_TRUE(cells[1][i].m_alone) << name;
            }
        }
    }
}

TEST_F(SqlToCRunTest, TimestampCellsGivenTheirEpochTextGiveWhatTheGeneralTextRoadGives)
{
    // Values a page's set-out makes from epoch seconds with six fraction digits (whole
    // microseconds, years 1 to 9999), each with its text beside it (the converter does not read
    // it), against the general text writer called directly and against Convert of the value
    // alone: for every buffer length of 0 to 40 and column precisions that show, cut or drop
    // the fraction.
    const int stamps[][7] = {{2024, 2, 29, 23, 59, 58, 123456000}, {1, 1, 1, 0, 0, 0, 0},
        {9999, 12, 31, 23, 59, 59, 999999000}, {1970, 1, 1, 0, 0, 0, 1000}, {2100, 3, 1, 12, 34, 56, 120000000},
        {1999, 12, 31, 9, 8, 7, 100000000}};
    const std::size_t count = sizeof(stamps) / sizeof(stamps[0]);
    std::size_t posted = 0;
    std::size_t written = 0;
    for (const std::int16_t precision : {6, 0, 1, 3, 7, 9})
    {
        // Forty-one capacities, six precisions and six values make 1476 cells, against which the
        // two counts at the end are to be read.
        for (SQLLEN capacity = 0; capacity <= 40; ++capacity)
        {
            const std::string name = "precision " + std::to_string(precision) + " capacity " + std::to_string(capacity);
            ConversionTest::SqlValue source = MakeSql(SQL_TYPE_TIMESTAMP);
            // Set before CharConverter builds the converter, for the same reason as the octet
            // length.
            source.metadata->SetPrecision(precision);
            SqlCData target(m_cMetadataFactory, SQL_C_CHAR);
            SqlCTypeMetadata& meta = *target.GetMetadata();
            AutoPtr<ISqlToCConverter> converter = CharConverter(source, target, capacity);
            ASSERT_TRUE(nullptr != converter.Get()) << name;
            std::vector<std::string> values(count);
            std::vector<std::vector<unsigned char>> run(count, std::vector<unsigned char>(48, 0xEE));
            std::vector<std::vector<unsigned char>> alone(run);
            std::vector<std::vector<unsigned char>> oracle(run);
            std::vector<SqlRunCell> cells(count);
            // One text for all cells, and in epoch seconds it falls in 2023, a year none of the
            // stamps has. A converter that took its output from this text would therefore fail the
            // comparisons.
            const char text[] = "1700000000.123456";
            for (std::size_t i = 0; i < count; ++i)
            {
                const int* f = stamps[i];
                values[i] = SqlToCTest::Stamp(static_cast<std::int16_t>(f[0]), static_cast<std::uint16_t>(f[1]),
                    static_cast<std::uint16_t>(f[2]), static_cast<std::uint16_t>(f[3]), static_cast<std::uint16_t>(f[4]),
                    static_cast<std::uint16_t>(f[5]), static_cast<std::uint32_t>(f[6]));
                SqlRunCell& cell = cells[i];
                cell.m_value = values[i].data();
                cell.m_length = static_cast<std::int32_t>(values[i].size());
                cell.m_alone = false;
                cell.m_target = (0 == capacity) ? nullptr : run[i].data();
                cell.m_produced = -7;
                cell.m_text = text;
                cell.m_textLength = static_cast<std::int32_t>(sizeof(text) - 1);
            }
            ASSERT_TRUE(converter->ConvertRun(meta, cells.data(), static_cast<std::uint32_t>(count))) << name;
            for (std::size_t i = 0; i < count; ++i)
            {
                const int* f = stamps[i];
                const TDWDate date = {static_cast<std::int16_t>(f[0]), static_cast<std::uint16_t>(f[1]),
                    static_cast<std::uint16_t>(f[2])};
                TDWTime time;
                time.Hour = static_cast<std::uint16_t>(f[3]);
                time.Minute = static_cast<std::uint16_t>(f[4]);
                time.Second = static_cast<std::uint16_t>(f[5]);
                time.Fraction = static_cast<std::uint32_t>(f[6]);
                // A new listener for each value, so the result taken from it belongs to this value
                // alone.
                SingleRowConversionListener listener;
                // Goes in as the capacity and is read after the call as the length of the text, to
                // be compared with what the run and Convert report.
                std::int32_t length = static_cast<std::int32_t>(capacity);
                Impl::ConvertDateTimeToText(&date, &time, precision, false, static_cast<std::int32_t>(capacity),
                    ENC_US_ASCII, false, (0 == capacity) ? nullptr : oracle[i].data(), length, listener);
                const AutoPtr<ConversionResult> expected = listener.TakeResult();
                const std::string at = name + " value " + std::to_string(i);
                // A result from the text writer must go together with a cell the run gave back as
                // alone, and no result with a cell it finished.
                EXPECT_EQ(nullptr != expected.Get(), cells[i].m_alone) << at;
                posted += cells[i].m_alone ? 1 : 0;
                if (!cells[i].m_alone)
                {
                    EXPECT_EQ(oracle[i], run[i]) << at;
                    EXPECT_EQ(length, cells[i].m_produced) << at;
                    if (capacity > 0)
                    {
                        // The text itself, from the fields by a formatter of its own.
                        char shown[48];
                        std::snprintf(shown, sizeof(shown), "%04d-%02d-%02d %02d:%02d:%02d.%09d", f[0], f[1], f[2],
                            f[3], f[4], f[5], f[6]);
                        // The part up to and including the decimal point has 20 characters.
                        // Precision 3 gives 23, as in "2024-02-29 23:59:58.123"; without a
                        // fraction, -1 takes the point away too and leaves 19. Precision 7 and 9
                        // show zeros after the sixth digit, which the nine-digit format supplies.
                        const int digits = ((0 == f[6]) || (0 == precision)) ? -1 : precision;
                        const std::string whole(shown, static_cast<std::size_t>(20 + digits));
                        const std::string got(reinterpret_cast<const char*>(run[i].data()));
                        // Strictly greater, because the terminator needs a byte: 23 characters
                        // need a capacity of 24.
                        if (capacity > 20 + digits)
                        {
                            EXPECT_EQ(whole, got) << at;
                            ++written;
                        }
                        else
                        {
                            // Only fraction zeros left out.
                            EXPECT_EQ(0u, whole.compare(0, got.size(), got)) << at;
                            // A shorter text may pass without an outcome if nothing but zeros is
                            // lost. At precision 6 the value ending in .120000 has 26 characters;
                            // a buffer of 24 holds 23 of them, up to .120, and the rest is "000".
                            EXPECT_EQ(std::string::npos, whole.find_first_not_of('0', got.size())) << at;
                        }
                    }
                }
                // The cell alone, as a cell the run leaves alone is converted.
                std::memcpy(source.data->GetBuffer(), values[i].data(), values[i].size());
                source.data->SetNull(false);
                target.SetBuffer(alone[i].data());
                // With a capacity of 0 the buffer is marked as not valid, so only the length and
                // the outcome of Convert are compared, not the bytes.
                target.SetBufferValid(0 != capacity);
                const AutoPtr<ConversionResult> result = converter->Convert(*source.data, target);
                // Must stop the test on a mismatch, since the block below reads through expected
                // after testing only result.
                ASSERT_EQ(nullptr != expected.Get(), nullptr != result.Get()) << at;
                if (nullptr != result.Get())
                {
                    EXPECT_EQ(expected->GetConversionState(), result->GetConversionState()) << at;
                    EXPECT_EQ(expected->GetMessageKey(), result->GetMessageKey()) << at;
                }
                if (0 != capacity)
                {
                    EXPECT_EQ(oracle[i], alone[i]) << at;
                }
                // Checked for cut texts as well, unlike the length from the run, which is compared
                // only for cells it finished.
                EXPECT_EQ(length, target.GetProducedLength()) << at;
            }
        }
    }
    // Cut fractions, cut texts and whole texts all met.
    EXPECT_GE(posted, 100u);
    // The checks of the text itself are skipped for cells given back as alone, so without this
    // bound a run that finished hardly any cell could go unnoticed.
    EXPECT_GE(written, 300u);
}
