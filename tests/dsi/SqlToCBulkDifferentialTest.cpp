// Every pair of the bulk factory against the single-value converter of the connection: a column
// of generated values (NULLs, limits, values that do not fit or do not convert, invalid text)
// converted by the bulk converter, over a strided segment and over an indirect one in two parts,
// gives byte for byte the buffers, the lengths, the posts with their row numbers and the
// exception that the single-value converter gives row by row. Under each driver-manager
// encoding, with the formatting flags off and on, for several buffer sizes and descriptions.
#include "SqlToCBulkTestSupport.h"

#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/WideStringConverter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

using namespace BulkTest;

namespace {

// An empty optional is a NULL; an empty string is a value of length zero. The two must stay apart,
// as the converters give them different lengths.
typedef std::optional<std::string> Cell;

// Gives the object representation in the byte order of the machine, which is how a column buffer
// holds a value. It suits only types that may be copied byte by byte.
template <typename T>
std::string Bytes(T in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(in_value));
}

// Texts that parse as numbers, dates, times, GUIDs and interval literals, that do not fit, that do
// not parse, and that need more than one byte per character.
const char* const TEXTS[] = {"", "0", "1", "-1", "127", "128", "-129", "255", "256", "32767", "-32769", "65536",
    "2147483648", "-2147483649", "4294967296", "9223372036854775808", "18446744073709551616", "1e3", "1.5e300",
    "1e400", "-2.5", "4.7", " 42 ", "0.5", "x", "2024-03-05", "2024-02-30", "10:20:30", "25:00:00",
    "2024-03-05 10:20:30.25", "2024-03-05 10:20:30.123456789", "01234567-89AB-CDEF-0123-456789ABCDEF", "5", "123",
    "1-02", "1 02", "1 02:03:04.5", "-1 02:03", "2:03:04", "3:04.5", "5.25", "abc\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"};

// The values of a source type (none: NULL), in the source description's encoding for text.
std::vector<Cell> ValuesOf(TDWType in_sql, EncodingType in_encoding, IWStringConverter& io_converter)
{
    std::vector<Cell> cells;
    // The argument carries only its type; its value is not read. For std::int8_t the filter keeps
    // -128, -1, 0, 1 and 127, for std::uint8_t it keeps 0, 1, 127, 128 and 255.
    const auto integers = [&](auto in_type) {
        typedef decltype(in_type) T;
        // Floating values, because no standard integer type holds both -9223372036854775808 and
        // 18446744073709551615.
        const long double candidates[] = {-9223372036854775808.0L, -2147483649.0L, -2147483648.0L, -32769, -32768,
            -129, -128, -1, 0, 1, 127, 128, 255, 256, 32767, 32768, 65535, 65536, 2147483647.0L, 2147483648.0L,
            4294967295.0L, 4294967296.0L, 9223372036854775807.0L, 18446744073709551615.0L};
        for (const long double value : candidates)
        {
            // Both ends are checked before the cast, as casting a floating value that the integer
            // type cannot hold is undefined behaviour.
            if ((value >= static_cast<long double>(std::numeric_limits<T>::min())) &&
                (value <= static_cast<long double>(std::numeric_limits<T>::max())))
            {
                cells.push_back(Bytes(static_cast<T>(value)));
            }
        }
    };
    // Values around the limits of the integer targets: 255.9 fits an unsigned byte only once its
    // fraction is cut, 9.3e18 lies above the signed 64-bit maximum of about 9.22e18 and 1.9e19
    // above the unsigned one of about 1.84e19. The tiny values, NaN and the infinities are cases
    // that no integer can express.
    const double reals[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.5, -2.5, 127.5, 255.9, 65535.5, 1e10, 4294967296.5, 9.3e18,
        1.9e19, 3.4e38, -3.4e38, 1e-40, 1e300, -1e300, 5e-324, std::nan(""), HUGE_VAL, -HUGE_VAL};
    switch (in_sql)
    {
        case TDW_SQL_CHAR:
        case TDW_SQL_VARCHAR:
        case TDW_SQL_LONGVARCHAR:
        case TDW_SQL_WCHAR:
        case TDW_SQL_WVARCHAR:
        case TDW_SQL_WLONGVARCHAR:
        {
            std::vector<std::string> texts(std::begin(TEXTS), std::end(TEXTS));
            // Longer than the small capacities of ColumnsOf, yet within the 400 bytes of the
            // largest CHAR buffer, so the same value is seen both cut and whole.
            texts.push_back(std::string(300, 'y'));
            for (const std::string& text : texts)
            {
                // The literals are UTF-8 and pass through the wide string, so one list serves
                // every source encoding. The two characters of "-1" take 2 bytes in UTF-8, 4 in
                // UTF-16 and 8 in UTF-32.
                const orvex_wstring value(text.data(), static_cast<int>(text.size()), ENC_UTF8);
                // The length is asked for first, so the string has the room that the conversion
                // needs. For an empty text &bytes[0] is still a valid address, that of the
                // string's terminator.
                std::string bytes(io_converter.GetLengthAsEncoding(value, in_encoding), '\0');
                bool truncated = false;
                io_converter.ConvertFromWString(value, &bytes[0], static_cast<std::int32_t>(bytes.size()), in_encoding,
                    truncated);
                cells.push_back(bytes);
            }
            // Bytes that are no text of the encoding.
            cells.push_back(std::string("\xC3\x28\x00\xD8\xFF\xFF\xFF\xFF", 8));
            break;
        }
        case TDW_SQL_BIT: cells = {Bytes<std::uint8_t>(0), Bytes<std::uint8_t>(1)}; break;
        case TDW_SQL_BINARY:
        case TDW_SQL_VARBINARY:
        case TDW_SQL_LONGVARBINARY:
            // The lengths are given explicitly because a value may contain zero bytes. Forty bytes
            // overrun the binary capacities 4 and 16 of ColumnsOf and fit 400; the empty value
            // must not be taken for a NULL.
            cells = {std::string(), std::string("\x01\xAB\xFF", 3), std::string(1, '\0'), std::string(40, '\x5A')};
            break;
        case TDW_SQL_NUMERIC:
        case TDW_SQL_DECIMAL:
            // Several values lie one past a limit: 128 for a signed byte, 32768 would be the next
            // step after 32767, 65536 for an unsigned 16-bit target, and -9223372036854775809 and
            // 18446744073709551616 for the 64-bit ones. Others have fractions that an integer
            // target has to cut.
            for (const char* text : {"0", "1", "-1", "0.5", "-2.5", "127", "128", "255", "-129", "32767", "65536",
                     "2147483648", "-9223372036854775809", "18446744073709551616", "123456.789", "-0.000001",
                     "99999999999999999999999999999999999999", "0.00000000000000000001"})
            {
                // The cell holds the numeric object itself, not its digits, since that object is
                // what a NUMERIC column stores per row.
                cells.push_back(Bytes(TDWExactNumericType(text, true)));
            }
            break;
        case TDW_SQL_STINYINT: integers(std::int8_t()); break;
        case TDW_SQL_UTINYINT: integers(std::uint8_t()); break;
        case TDW_SQL_SSMALLINT: integers(std::int16_t()); break;
        case TDW_SQL_USMALLINT: integers(std::uint16_t()); break;
        case TDW_SQL_SINTEGER: integers(std::int32_t()); break;
        case TDW_SQL_UINTEGER: integers(std::uint32_t()); break;
        case TDW_SQL_SBIGINT: integers(std::int64_t()); break;
        case TDW_SQL_UBIGINT: integers(std::uint64_t()); break;
        case TDW_SQL_REAL:
            // The list is narrowed to float here, which changes some values: 4294967296.5 becomes
            // 4294967296 and 5e-324 becomes 0, while the double case below keeps both.
            for (const double value : reals)
            {
                cells.push_back(Bytes(static_cast<float>(value)));
            }
            break;
        case TDW_SQL_FLOAT:
        case TDW_SQL_DOUBLE:
            for (const double value : reals)
            {
                cells.push_back(Bytes(value));
            }
            break;
        case TDW_SQL_TYPE_DATE:
            // Each tuple becomes six bytes: a signed 16-bit year, then unsigned month and day. The
            // year -44 therefore keeps its sign, and month 13 and February 30 reach the converters
            // unchecked, as fields that name no day.
            for (const auto& date : {std::make_tuple(2024, 3, 5), std::make_tuple(-44, 3, 15),
                     std::make_tuple(9999, 12, 31), std::make_tuple(0, 1, 1), std::make_tuple(2024, 13, 1),
                     std::make_tuple(2024, 2, 30)})
            {
                cells.push_back(Bytes<std::int16_t>(std::get<0>(date)) + Bytes<std::uint16_t>(std::get<1>(date)) +
                    Bytes<std::uint16_t>(std::get<2>(date)));
            }
            break;
        case TDW_SQL_TYPE_TIME:
        case TDW_SQL_TYPE_TIMESTAMP:
        {
            // Empty for a time, six bytes of 2024-01-02 for a timestamp. The loop below can then
            // build both layouts: 6 + 2 + 4 = 12 bytes for a time, 6 + 6 + 4 = 16 for a timestamp.
            const std::string date = (TDW_SQL_TYPE_TIME == in_sql) ? std::string() : Bytes<std::int16_t>(2024) +
                    Bytes<std::uint16_t>(1) + Bytes<std::uint16_t>(2);
            // The last number is the fraction in billionths of a second, so 500000000 is half a
            // second and 120000 is 0.00012 seconds. Hour 24 and minute 60 are just out of range.
            for (const auto& time : {std::make_tuple(10, 20, 30, 0u), std::make_tuple(23, 59, 59, 999999999u),
                     std::make_tuple(0, 0, 0, 500000000u), std::make_tuple(3, 4, 5, 120000u),
                     std::make_tuple(24, 0, 0, 0u), std::make_tuple(12, 60, 0, 0u)})
            {
                // A time keeps two bytes of padding before its fraction.
                cells.push_back(date + Bytes<std::uint16_t>(std::get<0>(time)) + Bytes<std::uint16_t>(std::get<1>(time)) +
                    Bytes<std::uint16_t>(std::get<2>(time)) +
                    ((TDW_SQL_TYPE_TIME == in_sql) ? Bytes<std::uint16_t>(0) : std::string()) +
                    Bytes<std::uint32_t>(std::get<3>(time)));
            }
            if (TDW_SQL_TYPE_TIMESTAMP == in_sql)
            {
                // The ten zero bytes are hour, minute and second (six) and the fraction (four), so
                // these two cells are as long as those of the loop. They add a day that does not
                // exist and a negative year.
                cells.push_back(Bytes<std::int16_t>(2024) + Bytes<std::uint16_t>(2) + Bytes<std::uint16_t>(30) +
                    std::string(10, '\0'));
                cells.push_back(Bytes<std::int16_t>(-12) + Bytes<std::uint16_t>(6) + Bytes<std::uint16_t>(1) +
                    std::string(10, '\0'));
            }
            break;
        }
        case TDW_SQL_GUID:
            // Both cells are 20 bytes long: 16 for the GUID and four zero bytes after them.
            cells = {std::string("\x67\x45\x23\x01\xAB\x89\xEF\xCD\x01\x23\x45\x67\x89\xAB\xCD\xEF", 16) +
                    std::string(4, '\0'),
                std::string(20, '\0')};
            break;
        default:
        {
            // Intervals: the fields as 32-bit words (the fraction last), then the sign.
            static const std::map<TDWType, int> fields = {{TDW_SQL_INTERVAL_DAY, 1}, {TDW_SQL_INTERVAL_HOUR, 1},
                {TDW_SQL_INTERVAL_MINUTE, 1}, {TDW_SQL_INTERVAL_MONTH, 1}, {TDW_SQL_INTERVAL_YEAR, 1},
                {TDW_SQL_INTERVAL_SECOND, 2}, {TDW_SQL_INTERVAL_DAY_TO_HOUR, 2}, {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 2},
                {TDW_SQL_INTERVAL_YEAR_TO_MONTH, 2}, {TDW_SQL_INTERVAL_DAY_TO_MINUTE, 3},
                {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 3}, {TDW_SQL_INTERVAL_HOUR_TO_SECOND, 4},
                {TDW_SQL_INTERVAL_DAY_TO_SECOND, 5}};
            // The count takes in the leading field and the fraction but not the sign. at() throws
            // std::out_of_range for a type that is missing from the map, so a new source type
            // needs either a case above or an entry here.
            const int count = fields.at(in_sql);
            // True for the types that end in seconds, whose last word is a fraction and not a
            // field of time.
            const bool seconds = (TDW_SQL_INTERVAL_SECOND == in_sql) || (TDW_SQL_INTERVAL_MINUTE_TO_SECOND == in_sql) ||
                (TDW_SQL_INTERVAL_HOUR_TO_SECOND == in_sql) || (TDW_SQL_INTERVAL_DAY_TO_SECOND == in_sql);
            // 99 and 100 stand on either side of a leading precision of two digits; 999999999
            // fills the nine digits that ColumnsOf sets in its other description.
            const std::uint32_t leads[] = {0, 1, 5, 99, 100, 4294967, 999999999};
            for (const std::uint32_t lead : leads)
            {
                // Each lead comes with both signs, which also gives a zero interval marked as
                // negative.
                for (const std::uint32_t negative : {0u, 1u})
                {
                    // The lead is word 0, so the loop starts at 1. A DAY TO SECOND value with lead
                    // 5 becomes 5, 23, 23, 23, 250000000 and the sign, 24 bytes; a SECOND value
                    // becomes lead, fraction and sign, 12 bytes.
                    std::string bytes = Bytes(lead);
                    for (int field = 1; field < count; ++field)
                    {
                        // Lower fields 23 (11 months), the fraction 250000000.
                        const bool fraction = seconds && (field == count - 1);
                        const bool months = TDW_SQL_INTERVAL_YEAR_TO_MONTH == in_sql;
                        // 23 is valid as an hour, a minute and a second alike, so one number
                        // serves all lower fields except months.
                        bytes += Bytes<std::uint32_t>(fraction ? 250000000u : (months ? 11u : 23u));
                    }
                    cells.push_back(bytes + Bytes(negative));
                }
            }
            break;
        }
    }
    // NULL first and in the middle.
    cells.insert(cells.begin(), Cell());
    // The middle is taken after the first insertion. The five cells of std::int8_t become NULL,
    // -128, -1, NULL, 0, 1, 127; split in two parts by Bulk, the second part then starts with the
    // NULL.
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(cells.size() / 2), Cell());
    return cells;
}

// What a conversion of a column left.
struct Outcome
{
    // One slot of m_slot bytes per row, filled with 0xEE beforehand so that bytes no converter
    // wrote can be recognised.
    std::vector<unsigned char> targets;
    // One length per row, with -7 in the rows that were not reached, -1 for NULL and -4 for a
    // length that is not known.
    std::vector<std::int32_t> lengths;
    std::vector<Posted> posts;
    // The text made by Thrown(), empty when the conversion ran to its end.
    std::string thrown;
    // The row number the exception left off at; 0 without one.
    std::uint32_t failedRow = 0;
};

// Turns the exception being handled into text that can be compared. It may be called only from
// inside a catch block, because a bare throw with no active exception ends the program. An
// exception of neither kind below leaves this function.
std::string Thrown()
{
    try
    {
        throw;
    }
    catch (const ErrorException& e)
    {
        // The prefix keeps this exception type distinct from another one that carries the same
        // message.
        return "ErrorException " + e.GetMessageKeyOrText().GetAsUTF8();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
}

// One column of a pair, with the description settings of a case.
struct Column
{
    // ColumnsOf fills this struct by position, so the order of the fields must match its
    // initialiser.
    TDWType sql;
    TDWType c;
    // A negative encoding leaves the description with the one it was made with.
    EncodingType sqlEncoding;
    EncodingType cEncoding;
    // In bytes, and applied only to C types of variable length; a fixed-length target keeps its
    // own size.
    SQLLEN capacity;
    // Precision of the SQL description's fractional seconds and its leading-field precision; -1
    // keeps the defaults.
    std::int16_t sqlPrecision;
    std::int32_t sqlLeading;
    // The C description's precision, scale and leading precision; -1 keeps the defaults.
    std::int16_t cPrecision;
    std::int16_t cScale;
    std::int32_t cLeading;

    // Names the case in a failure message; -1 in the text stands for a setting left at its
    // default.
    std::string Describe() const
    {
        std::ostringstream text;
        text << "SQL " << sql << " (encoding " << sqlEncoding << ", precision " << sqlPrecision << ", leading "
             << sqlLeading << ") to C " << c << " (encoding " << cEncoding << ", capacity " << capacity
             << ", precision " << cPrecision << ", scale " << cScale << ", leading " << cLeading << ")";
        return text.str();
    }
};

// Runs one column through the single-value converter and twice through the bulk converter, then
// compares the outcomes. One object serves all cases: m_slot is set anew by Compare before the
// runs that size their buffers by it, while m_states keeps growing.
class Differential
{
public:
    explicit Differential(BulkStore& io_store) : m_store(io_store) {}

    // Empty when the two ways agree, else what differs.
    std::string Compare(const Column& in_column, const std::vector<Cell>& in_cells)
    {
        // Both descriptions are made anew for each case, so no setting of one case carries over
        // into the next.
        AutoPtr<SqlTypeMetadata> sql = m_store.MakeSql(in_column.sql);
        if (in_column.sqlEncoding >= 0)
        {
            sql->SetEncoding(in_column.sqlEncoding);
        }
        // The precision decides for both settings: a leading precision without a fractional one
        // would be ignored.
        if (in_column.sqlPrecision >= 0)
        {
            sql->SetPrecision(in_column.sqlPrecision);
            sql->SetIntervalPrecision(in_column.sqlLeading);
        }
        SqlCData target(*m_store.m_connection.GetSqlCTypeMetadataFactory(), BulkStore::CCode(in_column.c));
        SqlCTypeMetadata& c = *target.GetMetadata();
        // The plain integer codes have the signed types' descriptions.
        c.SetTDWType(in_column.c);
        if (!c.IsFixedLength())
        {
            c.SetOctetLength(in_column.capacity);
        }
        if (in_column.cEncoding >= 0)
        {
            c.SetEncoding(in_column.cEncoding);
        }
        // Precision, scale and leading precision are set together, so a case that changes one has
        // to give all three.
        if (in_column.cPrecision >= 0)
        {
            c.SetPrecision(in_column.cPrecision);
            c.SetScale(in_column.cScale);
            c.SetIntervalPrecision(in_column.cLeading);
        }
        // A capacity of 5 gives slots of 48 bytes, one of 400 gives 416. At least 16 bytes behind
        // the capacity thus belong to the slot, and since whole slots are compared, a write past
        // the buffer by only one of the converters shows up as a difference.
        m_slot = static_cast<std::size_t>(std::max<SQLLEN>(c.GetCapacity(), 32)) + 16;
        const std::int32_t capacity = static_cast<std::int32_t>(c.GetCapacity());

        // Both ways work with the same two descriptions, so a difference comes from the conversion
        // and not from the settings.
        const Outcome single = SingleValue(*sql, target, in_cells);
        // Takes what the factory may post while making the converter; it is not part of the
        // comparison.
        PostRecorder unused;
        AutoPtr<ISqlToCBulkConverter> converter = m_store.Factory().Create(*sql, c, unused);
        if (converter.IsNull())
        {
            return "no bulk converter";
        }
        const Outcome strided = Bulk(*converter, in_cells, capacity, false);
        const Outcome indirect = Bulk(*converter, in_cells, capacity, true);
        // The states are taken from the single-value run alone, as a bulk run that differs is
        // reported anyway. The text of the exception goes in as well, since an error may arrive
        // that way instead of as a post.
        m_states.insert(single.thrown);
        for (const Posted& post : single.posts)
        {
            m_states.insert(post.state);
        }
        // The strided difference is reported first and marked as such; an unmarked text therefore
        // belongs to the indirect run.
        const std::string first = Differences(single, strided);
        return first.empty() ? Differences(single, indirect) : "strided: " + first;
    }

    // The states and exception texts seen over all cases, read by the test at its end to prove
    // that the values reach the errors and warnings. It contains the empty string once a case ends
    // without an exception.
    std::set<std::string> m_states;

private:
    Outcome SingleValue(const SqlTypeMetadata& in_sql, SqlCData& io_target, const std::vector<Cell>& in_cells)
    {
        Outcome outcome;
        // The same fill values as in Bulk; they have to agree, because rows that neither way
        // reaches are compared too.
        outcome.targets.assign(m_slot * in_cells.size(), 0xEE);
        outcome.lengths.assign(in_cells.size(), -7);
        PostRecorder posts;
        // One data object and one converter serve all rows, so whatever a row sets must be set
        // again by the next.
        AutoPtr<SqlData> data = m_store.m_connection.GetSqlDataFactory()->CreateNewSqlData(in_sql);
        AutoPtr<ISqlToCConverter> converter =
            m_store.m_connection.GetSqlConverterFactory()->CreateNewSqlToCConverter(*data, io_target, &posts);
        io_target.SetBufferValid(true);
        for (std::size_t row = 0; row < in_cells.size(); ++row)
        {
            const Cell& cell = in_cells[row];
            // Set for values as well as for NULLs, otherwise the NULL of one row would stick to
            // the following ones.
            data->SetNull(!cell);
            if (cell)
            {
                // Only text and binary values vary in length. The buffer's address is asked for
                // after the length is set, so the copy is right even if setting a length changes
                // the buffer.
                if (in_sql.IsAnyCharacterType() || in_sql.IsBinaryType())
                {
                    data->SetLength(static_cast<std::uint32_t>(cell->size()));
                }
                std::memcpy(data->GetBuffer(), cell->data(), cell->size());
            }
            // The target is moved from slot to slot, which gives the row-by-row run the same
            // layout as the bulk runs.
            io_target.SetBuffer(&outcome.targets[row * m_slot]);
            try
            {
                // The check of the result lies inside the try as well, so an exception that it
                // raises counts as the exception of this row. Row numbers start at 1, like the
                // counter in Bulk.
                AutoPtr<ConversionResult> result = converter->Convert(*data, io_target);
                if (!result.IsNull())
                {
                    result->Check(posts, 1, static_cast<std::int32_t>(row + 1), false);
                }
            }
            catch (...)
            {
                outcome.thrown = Thrown();
                outcome.failedRow = static_cast<std::uint32_t>(row + 1);
                // The rows after the failing one keep 0xEE and -7. As Differences compares them
                // too, the bulk converter must also stop at this row and leave the later ones
                // alone.
                break;
            }
            const SQLLEN length = io_target.GetProducedLength();
            // Brings the result into the form in which the bulk converter writes lengths: -1 for
            // NULL, -4 for any negative length, else the length in 32 bits. NULL is asked first,
            // so the produced length does not matter for it.
            outcome.lengths[row] = io_target.IsNull() ? -1 : ((length < 0) ? -4 : static_cast<std::int32_t>(length));
        }
        outcome.posts = posts.m_posts;
        return outcome;
    }

    // Strided in one segment, or indirect in two with the rows lying in memory in reverse order.
    Outcome Bulk(ISqlToCBulkConverter& io_converter, const std::vector<Cell>& in_cells, std::int32_t in_capacity,
        bool in_indirect)
    {
        Outcome outcome;
        outcome.targets.assign(m_slot * in_cells.size(), 0xEE);
        outcome.lengths.assign(in_cells.size(), -7);
        PostRecorder posts;
        // Handed to the listener, which leaves it at the number of the failing row when an
        // exception ends the run. Both indirect parts share it, so numbers go on from the first
        // part: of 7 rows, the second part begins with row 4.
        std::uint32_t counter = 1;
        MultiRowsConversionListener listener(0, counter, posts);
        // Completed before any address is taken from it. A later push_back could move the strings,
        // and short ones hold their characters inside the object, so the references would dangle.
        std::vector<std::string> reversed;
        for (auto cell = in_cells.rbegin(); cell != in_cells.rend(); ++cell)
        {
            reversed.push_back(cell->value_or(std::string()));
        }
        std::vector<IndirectColumnSegment::ValueRef> refs;
        std::vector<std::int32_t> sourceLengths;
        // Starts at 8 so that a column of empty values still has a stride.
        std::size_t stride = 8;
        for (std::size_t row = 0; row < in_cells.size(); ++row)
        {
            // Undoes the reversal: of 7 rows, row 0 is found in reversed[6]. The references are in
            // row order while the bytes they point to are not, so a converter that assumed
            // adjacent values would fail here.
            const std::string& value = reversed[in_cells.size() - 1 - row];
            // Only the length tells a NULL from an empty value, since reversed holds an empty
            // string for both.
            sourceLengths.push_back(
                in_cells[row] ? static_cast<std::int32_t>(value.size()) : AbstractColumnSegment::NULL_LENGTH);
            refs.push_back({value.data(), sourceLengths.back()});
            // The widest value, rounded up to a multiple of 8: 3 gives 8, 12 gives 16 and 300
            // gives 304, which keeps the 64-bit values aligned relative to the start of the
            // buffer.
            stride = std::max(stride, (value.size() + 7) / 8 * 8);
        }
        // Starts out as zeros, so NULL rows and the space behind shorter values have a defined
        // content.
        std::vector<unsigned char> values(stride * in_cells.size());
        for (std::size_t row = 0; row < in_cells.size(); ++row)
        {
            if (in_cells[row])
            {
                std::memcpy(&values[row * stride], in_cells[row]->data(), in_cells[row]->size());
            }
        }
        const std::uint32_t rows = static_cast<std::uint32_t>(in_cells.size());
        // Seven rows are split into 3 and 4. The shortest columns have four rows, so neither part
        // is empty.
        const std::uint32_t half = rows / 2;
        try
        {
            // One try encloses both layouts and both parts, so an exception in the first part
            // skips the second, just as the single-value run stops at its first failing row.
            if (in_indirect)
            {
                // Each pair is the first row of the part and its number of rows.
                for (const auto& part : {std::make_pair(0u, half), std::make_pair(half, rows - half)})
                {
                    IndirectColumnSegment segment;
                    segment.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_INDIRECT;
                    segment.m_rowCount = part.second;
                    segment.m_valueRefs = refs.data() + part.first;
                    // References, targets and lengths all move on by the same number of rows; the
                    // converter itself sees each part as a column that begins at its own row 0.
                    // The 4 is the distance in bytes between two lengths.
                    io_converter.Convert(segment, &outcome.targets[part.first * m_slot], in_capacity,
                        static_cast<std::int32_t>(m_slot), &outcome.lengths[part.first], 4, listener);
                }
            }
            else
            {
                StridedColumnSegment segment;
                segment.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_STRIDED;
                segment.m_rowCount = rows;
                segment.m_values = values.data();
                // Values and lengths have strides of their own, here the rounded width and the 4
                // bytes of a std::int32_t.
                segment.m_valueStride = static_cast<std::int32_t>(stride);
                segment.m_lengths = sourceLengths.data();
                segment.m_lengthStride = 4;
                io_converter.Convert(segment, outcome.targets.data(), in_capacity, static_cast<std::int32_t>(m_slot),
                    outcome.lengths.data(), 4, listener);
            }
        }
        catch (...)
        {
            outcome.thrown = Thrown();
            // The counter is read after the exception, when it still stands at the row that raised
            // it.
            outcome.failedRow = counter;
        }
        outcome.posts = posts.m_posts;
        return outcome;
    }

    // The failing row's buffers are not compared: the single-value converter reports no length
    // for it.
    std::string Differences(const Outcome& in_single, const Outcome& in_bulk) const
    {
        std::ostringstream text;
        // Compared first, because runs that stopped at different rows would differ in all rows
        // between and the message would hide the cause.
        if ((in_single.thrown != in_bulk.thrown) || (in_single.failedRow != in_bulk.failedRow))
        {
            text << "thrown \"" << in_single.thrown << "\" at row " << in_single.failedRow << " against \""
                 << in_bulk.thrown << "\" at row " << in_bulk.failedRow;
            return text.str();
        }
        for (std::size_t row = 0; row < in_single.lengths.size(); ++row)
        {
            // Without an exception failedRow is 0, which no row number equals, so then every row
            // is compared.
            if (row + 1 == in_single.failedRow)
            {
                continue;
            }
            // The whole slot is compared and not just the produced length, so the terminator, the
            // bytes behind it and the space past the capacity have to agree too.
            const bool sameBytes = std::equal(in_single.targets.begin() + row * m_slot,
                in_single.targets.begin() + (row + 1) * m_slot, in_bulk.targets.begin() + row * m_slot);
            if (!sameBytes || (in_single.lengths[row] != in_bulk.lengths[row]))
            {
                text << "row " << row + 1 << ": length " << in_single.lengths[row] << " against "
                     << in_bulk.lengths[row] << (sameBytes ? "" : ", other bytes");
                return text.str();
            }
        }
        // The order of the posts counts as well as their content.
        if (!(in_single.posts == in_bulk.posts))
        {
            text << "posts:";
            // The single-value posts are printed first, the bulk posts second.
            for (const auto* posts : {&in_single.posts, &in_bulk.posts})
            {
                text << " [";
                for (const Posted& post : *posts)
                {
                    text << " " << post.state << "@" << post.row << ":" << post.column;
                }
                text << " ]";
            }
            return text.str();
        }
        return std::string();
    }

    BulkStore& m_store;
    // Bytes from one row's target to the next; zero until Compare sets it, so SingleValue and Bulk
    // must not run before that.
    std::size_t m_slot = 0;
};

// The buffer sizes and descriptions a target type is tried with.
std::vector<Column> ColumnsOf(TDWType in_sql, TDWType in_c)
{
    const bool text = SqlToCTypes::IsChar(in_sql);
    // The single -1 means that the encoding is left as it is, and keeps the loops below running
    // once for types without text.
    std::vector<EncodingType> sqlEncodings = {static_cast<EncodingType>(-1)};
    if (text)
    {
        sqlEncodings = SqlToCTypes::IsWideChar(in_sql)
            ? std::vector<EncodingType>({ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE})
            : std::vector<EncodingType>({ENC_UTF8, ENC_LATIN1, ENC_CP1252});
    }
    std::vector<EncodingType> cEncodings = {static_cast<EncodingType>(-1)};
    // Only CHAR targets are varied here; for wide targets the test changes the driver manager's
    // encoding instead.
    if (text && (TDW_C_CHAR == in_c))
    {
        cEncodings = {ENC_UTF8, ENC_LATIN1};
    }
    // Fixed-length targets get one entry, whose value Compare does not apply.
    std::vector<SQLLEN> capacities = {64};
    switch (in_c)
    {
        // From no room at all, through a buffer that holds just a terminator, to one that takes
        // the 300 character text.
        case TDW_C_CHAR: capacities = {0, 1, 5, 12, 400}; break;
        // In bytes: 3 is no whole number of UTF-16 or UTF-32 units, 8 holds four of the first or
        // two of the second. The 300 character text fits 800 bytes in UTF-16 with 600, but needs
        // 1200 in UTF-32.
        case TDW_C_WCHAR: capacities = {0, 3, 8, 24, 800}; break;
        case TDW_C_BINARY: capacities = {0, 4, 16, 400}; break;
        case TDW_C_DEFAULT: capacities = {400}; break;
        default: break;
    }
    // Defaults, and other precisions: SQL fraction digits 3 and leading digits 9; C precision 5
    // and scale 2 for numbers, 0 fraction digits for timestamps, leading digits 9 and 3 fraction
    // digits for intervals.
    std::vector<std::array<std::int32_t, 5>> precisions = {{-1, -1, -1, -1, -1}, {3, 9, -1, -1, -1}};
    // The last number is given even where only precision and scale matter, because Compare sets
    // all three C values together.
    if (TDW_C_NUMERIC == in_c)
    {
        precisions.push_back({-1, -1, 5, 2, 2});
    }
    else if (TDW_C_TYPE_TIMESTAMP == in_c)
    {
        precisions.push_back({-1, -1, 0, 0, 2});
    }
    else if (SqlToCTypes::IsCInterval(in_c))
    {
        precisions.push_back({-1, -1, 3, 0, 9});
    }
    // The settings are fully crossed: VARCHAR to CHAR gives 3 source encodings, 2 target
    // encodings, 5 capacities and 2 precision sets, 60 columns in all.
    std::vector<Column> columns;
    for (const EncodingType sqlEncoding : sqlEncodings)
    {
        for (const EncodingType cEncoding : cEncodings)
        {
            for (const SQLLEN capacity : capacities)
            {
                for (const auto& p : precisions)
                {
                    // The five numbers are, in order, SQL precision, SQL leading precision, C
                    // precision, C scale and C leading precision.
                    columns.push_back({in_sql, in_c, sqlEncoding, cEncoding, capacity, static_cast<std::int16_t>(p[0]),
                        p[1], static_cast<std::int16_t>(p[2]), static_cast<std::int16_t>(p[3]), p[4]});
                }
            }
        }
    }
    return columns;
}

// The connection properties that the test switches together, all to 0 or all to 1.
const DSIConnPropertyKey FLAGS[] = {DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO, DSI_CONN_TRUNCATE_NUMSTRING_ZERO,
    DSI_CONN_PAD_LEADING_INTERVAL_FIELD, DSI_CONN_KEEP_TIMESTAMPSTRING_FRACTION_ZERO,
    DSI_CONN_KEEP_TIMESTRING_FRACTION_ZERO};

} // namespace

// Crosses three driver-manager encodings, two flag settings and the pairs of the bulk tables, and
// compares each resulting column. At the end it also checks that no pair was left out and that the
// values were hard enough to produce the expected states.
TEST(SqlToCBulkDifferential, EveryPairConvertsAsTheSingleValueConverterDoes)
{
    BulkStore store;
    WideStringConverter encoder;
    Differential differential(store);
    // The encoding is a static member that outlives this test, so it is kept here and put back
    // after the loops.
    const EncodingType saved = orvex_wstring::s_driverManagerEncoding;
    // A set, because a text pair comes round again under other encodings and flags but may count
    // only once.
    std::set<std::pair<int, int>> pairs;
    int failures = 0;
    for (const EncodingType manager : {ENC_UTF16_LE, ENC_UTF32_LE, ENC_UTF8})
    {
        orvex_wstring::s_driverManagerEncoding = manager;
        for (const std::uint32_t flag : {0u, 1u})
        {
            for (const DSIConnPropertyKey key : FLAGS)
            {
                store.SetFlag(key, flag);
            }
            // Relies on the SQL types from CHAR to GUID being consecutive; each of them must be
            // known to ValuesOf.
            for (int s = TDW_SQL_CHAR; s <= TDW_SQL_GUID; ++s)
            {
                const TDWType sql = static_cast<TDWType>(s);
                for (int c = TDW_C_CHAR; c <= TDW_C_DEFAULT; ++c)
                {
                    const TDWType target = static_cast<TDWType>(c);
                    // DEFAULT is let through without a look at the table, since the factory first
                    // has to find the real target for it.
                    if ((TDW_C_DEFAULT != target) && !SqlToCBulkConverterCells::CELLS.Contains(sql, target))
                    {
                        continue;
                    }
                    // The flags change only text; the driver manager's encoding only wide text.
                    if (((1 == flag) && !SqlToCTypes::IsCText(target)) ||
                        ((ENC_UTF16_LE != manager) && (TDW_C_WCHAR != target) && (TDW_C_DEFAULT != target)))
                    {
                        continue;
                    }
                    // The first round, UTF-16 with the flags off, skips nothing for the reasons
                    // above, so the set is complete after it and later rounds add no new pair.
                    pairs.emplace(sql, target);
                    for (const Column& column : ColumnsOf(sql, target))
                    {
                        // The cells are encoded as the column's description says. The UTF-8 given
                        // for a column without an encoding has no effect, as ValuesOf uses the
                        // encoding for text only.
                        const std::string difference = differential.Compare(
                            column, ValuesOf(sql, (column.sqlEncoding >= 0) ? column.sqlEncoding : ENC_UTF8, encoder));
                        // Every difference is counted, but only the first 20 are printed; the
                        // total appears in the check after the loops.
                        if (!difference.empty() && (++failures <= 20))
                        {
                            ADD_FAILURE() << column.Describe() << ", driver manager " << manager << ", flags " << flag
                                          << ": " << difference;
                        }
                    }
                }
            }
        }
    }
    // Reached after differences too, because ADD_FAILURE records a failure without leaving the
    // test.
    orvex_wstring::s_driverManagerEncoding = saved;
    EXPECT_EQ(0, failures);
    // Every pair of the tables, and the C DEFAULT target of every source but NOTYPE.
    EXPECT_EQ(SqlToCBulkConverterCells::CELLS.Count() + (TDW_SQL_GUID - TDW_SQL_CHAR + 1), pairs.size());
    // The values reach the outcomes that matter.
    for (const char* state : {"01004", "01S07", "22003", "22008", "22015", "22018"})
    {
        // A set counts 0 or 1, so this asks whether the state came up at all. Without it, a list
        // of harmless values would let the comparison pass while testing no error path.
        EXPECT_EQ(1u, differential.m_states.count(state)) << state;
    }
}
