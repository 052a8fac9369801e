// The connection's bulk converter factory: which pairs its two tables serve (counted per source
// type and at the edge cells named where the tables are laid down), the C DEFAULT target, the
// refusals of types outside the tables, the character functor chosen by the encodings, and the
// connection's formatting flags as they stood when a converter was made.
#include "SqlToCBulkTestSupport.h"

#include "Support/InvalidArgumentException.h"
#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCConverterCells.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace BulkTest;

namespace {

// The filled cells of a range table, per source type.
template <class Range>
std::map<int, int> CellsPerSource(const Range& in_range)
{
    // Each source type of the range gets an entry even if all its cells are empty, because adding
    // 0 creates the key. That is why the expected maps list sources with a count of 0.
    std::map<int, int> counts;
    for (std::size_t row = 0; row < Range::ROWS; ++row)
    {
        for (std::size_t c = 0; c < TDW_TYPE_COUNT; ++c)
        {
            // The rows of a range are counted from its first source type, so START is added to get
            // back the type's number.
            counts[static_cast<int>(Range::START + row)] += (nullptr != in_range.GetBuilders()[row][c]) ? 1 : 0;
        }
    }
    return counts;
}

// The cast is to a reference, so a factory of another class raises std::bad_cast here instead of
// giving a null pointer.
const MultiPartFactory& MultiPart(BulkStore& io_store)
{
    return dynamic_cast<const MultiPartFactory&>(io_store.Factory());
}

// Makes both descriptions and the recorder just for this call, and they are gone when it returns.
// The callers therefore only look at whether there is a converter and at its address, and do not
// convert with it.
AutoPtr<ISqlToCBulkConverter> Create(BulkStore& io_store, TDWType in_sql, TDWType in_c)
{
    AutoPtr<SqlTypeMetadata> sql = io_store.MakeSql(in_sql);
    SqlCData c(*io_store.m_connection.GetSqlCTypeMetadataFactory(), BulkStore::CCode(in_c));
    // The plain integer codes have the signed types' descriptions.
    c.GetMetadata()->SetTDWType(in_c);
    PostRecorder unused;
    return io_store.Factory().Create(*sql, *c.GetMetadata(), unused);
}

} // namespace

namespace {

// The functor a character converter holds, by name.
std::string CharFunctorOf(const ISqlToCBulkConverter* in_converter)
{
    // The functor is a template argument of the converter's class, so a dynamic_cast to each
    // candidate class finds it. A null pointer fails every cast and ends as "?", the same as a
    // converter that is not for characters. The number 1, 2 or 4 is the size in bytes of the unit
    // copied.
    if (nullptr != dynamic_cast<const SqlToCBulkConverter<CharToCharIdentEncCvtFunctor<1>, false>*>(in_converter))
    {
        return "copy 1";
    }
    if (nullptr != dynamic_cast<const SqlToCBulkConverter<CharToCharIdentEncCvtFunctor<2>, false>*>(in_converter))
    {
        return "copy 2";
    }
    if (nullptr != dynamic_cast<const SqlToCBulkConverter<CharToCharIdentEncCvtFunctor<4>, false>*>(in_converter))
    {
        return "copy 4";
    }
    if (nullptr != dynamic_cast<const SqlToCBulkConverter<CharToFromWCharCvtFunctor, false>*>(in_converter))
    {
        return "general";
    }
// Expands to one test per pair in the list, so a pair added there is recognised here without
// further change. The name carries the numbers of the two encodings, as in "fast 5 6".
#define BULK_TEST_FAST_PAIR(s, t)                                                                                 \
    if (nullptr != dynamic_cast<const SqlToCBulkConverter<OptimizedSqlToCEncodingConverter<s, t>, false>*>(in_converter)) \
    {                                                                                                             \
        return "fast " + std::to_string(s) + " " + std::to_string(t);                                             \
    }
    ORVEX_SQLTOC_OPTIMIZED_ENCODING_PAIRS(BULK_TEST_FAST_PAIR)
#undef BULK_TEST_FAST_PAIR
    return "?";
}

} // namespace

TEST(SqlToCBulkFactory, TheTwoTablesHoldTheirPairs)
{
    // Checks the tables themselves, without making a converter: first the number of targets per
    // source type, then which cells the single-value table fills and the bulk tables do not.
    BulkStore store;
    // Source type number, then its number of C targets; 614 cells in this table and 270 in the
    // next. Filling or emptying a cell changes the count of its source and has to be followed
    // here.
    const std::map<int, int> charToFloat = {{39, 34}, {40, 34}, {41, 35}, {42, 34}, {43, 34}, {44, 34}, {45, 31},
        {46, 3}, {47, 3}, {48, 3}, {49, 30}, {50, 30}, {51, 31}, {52, 31}, {53, 31}, {54, 31}, {55, 30}, {56, 31},
        {57, 31}, {58, 31}, {59, 31}, {60, 31}};
    const std::map<int, int> doubleToMax = {{61, 31}, {62, 5}, {63, 5}, {64, 6}, {65, 25}, {66, 13}, {67, 13},
        {68, 13}, {69, 25}, {70, 13}, {71, 13}, {72, 24}, {73, 13}, {74, 18}, {75, 25}, {76, 18}, {77, 6}, {78, 4},
        {79, 0}, {80, 0}};
    EXPECT_EQ(charToFloat, CellsPerSource(MultiPart(store).GetCharToFloat()));
    EXPECT_EQ(doubleToMax, CellsPerSource(MultiPart(store).GetDoubleToMax()));

    // The single-value table has six more.
    std::vector<std::pair<int, int>> onlySingleValue;
    // Goes past GUID up to CUSTOM, so that a cell added for a type at the end of the list is
    // noticed too.
    for (int sql = TDW_SQL_CHAR; sql <= TDW_SQL_CUSTOM; ++sql)
    {
        for (int c = 0; c < TDW_TYPE_COUNT; ++c)
        {
            // Only one direction is collected: cells that the single-value table has and the bulk
            // tables lack.
            if (SqlToCConverterCells::CELLS.Contains(static_cast<TDWType>(sql), static_cast<TDWType>(c)) &&
                !SqlToCBulkConverterCells::CELLS.Contains(static_cast<TDWType>(sql), static_cast<TDWType>(c)))
            {
                onlySingleValue.emplace_back(sql, c);
            }
        }
    }
    // In the order of the loops above, by source and then by target, as the vectors are compared
    // element by element.
    const std::vector<std::pair<int, int>> six = {{TDW_SQL_CHAR, TDW_C_LONG}, {TDW_SQL_VARCHAR, TDW_C_LONG},
        {TDW_SQL_NUMERIC, TDW_C_LONG}, {TDW_SQL_DECIMAL, TDW_C_LONG}, {TDW_SQL_SINTEGER, TDW_C_INTERVAL_MINUTE_TO_SECOND},
        {TDW_SQL_INTERVAL_MINUTE, TDW_C_TINYINT}};
    EXPECT_EQ(six, onlySingleValue);
}

TEST(SqlToCBulkFactory, EdgeCellsThroughCreate)
{
    BulkStore store;
    // Cells next to refused ones. INTERVAL MINUTE serves STINYINT and UTINYINT but refuses plain
    // TINYINT, which INTERVAL HOUR does serve; UINTEGER serves MINUTE TO SECOND, which SINTEGER
    // refuses. A table shifted by one row or column would fail here even if its counts were right.
    const std::pair<TDWType, TDWType> served[] = {{TDW_SQL_LONGVARCHAR, TDW_C_LONG}, {TDW_SQL_CHAR, TDW_C_SLONG},
        {TDW_SQL_NUMERIC, TDW_C_SLONG}, {TDW_SQL_UINTEGER, TDW_C_INTERVAL_MINUTE_TO_SECOND}, {TDW_SQL_CHAR, TDW_C_GUID},
        {TDW_SQL_WCHAR, TDW_C_TYPE_TIMESTAMP}, {TDW_SQL_INTERVAL_MINUTE, TDW_C_STINYINT},
        {TDW_SQL_INTERVAL_MINUTE, TDW_C_UTINYINT}, {TDW_SQL_INTERVAL_HOUR, TDW_C_TINYINT},
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_TIMESTAMP}, {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP},
        {TDW_SQL_INTERVAL_DAY, TDW_C_SLONG}, {TDW_SQL_GUID, TDW_C_GUID}, {TDW_SQL_FLOAT, TDW_C_TINYINT},
        {TDW_SQL_DOUBLE, TDW_C_INTERVAL_YEAR_TO_MONTH}};
    for (const auto& pair : served)
    {
        // Goes through the factory's Create, so the choice between the two tables is tested along
        // with their content.
        EXPECT_FALSE(Create(store, pair.first, pair.second).IsNull()) << pair.first << " " << pair.second;
    }
    // The factory answers a pair without a cell with a null converter and raises no exception.
    const std::pair<TDWType, TDWType> refused[] = {{TDW_SQL_CHAR, TDW_C_LONG}, {TDW_SQL_VARCHAR, TDW_C_LONG},
        {TDW_SQL_NUMERIC, TDW_C_LONG}, {TDW_SQL_SINTEGER, TDW_C_INTERVAL_MINUTE_TO_SECOND}, {TDW_SQL_BIT, TDW_C_TYPE_DATE},
        {TDW_SQL_BINARY, TDW_C_BIT}, {TDW_SQL_FLOAT, TDW_C_GUID}, {TDW_SQL_INTERVAL_MINUTE, TDW_C_TINYINT},
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_TIME}, {TDW_SQL_TYPE_TIME, TDW_C_TYPE_DATE},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_C_SLONG}, {TDW_SQL_INTERVAL_YEAR, TDW_C_INTERVAL_DAY},
        {TDW_SQL_INTERVAL_DAY, TDW_C_INTERVAL_MONTH}, {TDW_SQL_DOUBLE, TDW_C_TYPE_DATE}, {TDW_SQL_DOUBLE, TDW_C_GUID},
        {TDW_SQL_GUID, TDW_C_BIT}};
    for (const auto& pair : refused)
    {
        EXPECT_TRUE(Create(store, pair.first, pair.second).IsNull()) << pair.first << " " << pair.second;
    }
    // Two requests, two converters.
    AutoPtr<ISqlToCBulkConverter> first = Create(store, TDW_SQL_SINTEGER, TDW_C_SLONG);
    // The first converter is still held while the second is made, so the two addresses can be
    // equal only if the factory handed out the same object.
    EXPECT_NE(first.Get(), Create(store, TDW_SQL_SINTEGER, TDW_C_SLONG).Get());
}

TEST(SqlToCBulkFactory, DefaultTargetsAndTypesOutsideTheTables)
{
    BulkStore store;
    PostRecorder unused;
    // The description keeps the type DEFAULT, so the factory has to find the target from the
    // source.
    SqlCData target(*store.m_connection.GetSqlCTypeMetadataFactory(), SQL_C_DEFAULT);
    AutoPtr<SqlTypeMetadata> varchar = store.MakeSql(TDW_SQL_VARCHAR);
    // The builder of (VARCHAR, CHAR) gets the description as the application gave it.
    AutoPtr<ISqlToCBulkConverter> converter = store.Factory().Create(*varchar, *target.GetMetadata(), unused);
    // CharFunctorOf gives "?" for a null pointer too, so this checks both that a converter came
    // back and that it is one for characters.
    EXPECT_NE("?", CharFunctorOf(converter.Get()));

    // One description is given one type after another below; only its type decides in these cases,
    // so the VARBINARY it starts from does not matter.
    AutoPtr<SqlTypeMetadata> sql = store.MakeSql(TDW_SQL_VARBINARY);
    sql->SetTDWType(TDW_SQL_CUSTOM);
    // CUSTOM ends in a null converter, whereas NOTYPE below ends in an exception.
    EXPECT_TRUE(store.Factory().Create(*sql, *target.GetMetadata(), unused).IsNull());
    sql->SetTDWType(TDW_SQL_NOTYPE);
    try
    {
        store.Factory().Create(*sql, *target.GetMetadata(), unused);
        // Reached only when Create returns, which would mean that the exception did not come.
        ADD_FAILURE() << "NOTYPE has a default C type";
    }
    catch (const InvalidArgumentException& e)
    {
        // The first parameter of the message names the argument that was refused, which tells this
        // exception from others of the same type.
        EXPECT_EQ("in_srcTDWType", e.GetMessageParams().at(0).GetAsUTF8());
    }
    // A C type value as the source fails the range's assertion.
    sql->SetTDWType(TDW_C_CHAR);
    // A concrete target, so that the search for a default C type plays no part in this case.
    target.GetMetadata()->SetTDWType(TDW_C_SLONG);
    try
    {
        store.Factory().Create(*sql, *target.GetMetadata(), unused);
        ADD_FAILURE() << "no assertion";
    }
    catch (const std::runtime_error& e)
    {
        // The text names the function, the file without its folders and the condition; the line is left out.
        const std::string text(e.what());
        // find() must give 0, so the text has to begin with these words; the condition further
        // down may stand anywhere after them.
        EXPECT_EQ(0u, text.find("Assertion Failed at Create:DSISqlToCBulkConverterFactory:")) << text;
        EXPECT_NE(std::string::npos, text.find(": sourceType >= StartSqlType")) << text;
    }
    // Targets without a type, or of the SQL half, give no converter.
    sql->SetTDWType(TDW_SQL_SINTEGER);
    for (const TDWType c : {static_cast<TDWType>(36), static_cast<TDWType>(37), TDW_C_NOTYPE, TDW_SQL_CHAR,
             TDW_SQL_CUSTOM})
    {
        // The source is SINTEGER for all of these, a type with many targets of its own, so the
        // null converter is due to the target alone.
        target.GetMetadata()->SetTDWType(c);
        EXPECT_TRUE(store.Factory().Create(*sql, *target.GetMetadata(), unused).IsNull()) << c;
    }
}

TEST(SqlToCBulkFactory, StatementsOnTwoThreadsShareOneFactory)
{
    BulkStore store;
    // One slot per thread, four in all. Each thread writes only its own, so the array needs no
    // lock.
    ISqlToCBulkConverterFactory* seen[4] = {};
    std::vector<std::thread> threads;
    for (ISqlToCBulkConverterFactory*& slot : seen)
    {
        // The loop variable is a reference to an array element, so the captured reference stays
        // good after the loop step ends. The calls may overlap, which is the point: requests at
        // the same time must end with the same factory.
        threads.emplace_back([&store, &slot] { slot = store.m_connection.GetSqlToCBulkConverterFactory(); });
    }
    for (std::thread& thread : threads)
    {
        // All threads are joined before the slots are read, which makes their writes visible here.
        // A std::thread destroyed without a join would end the program.
        thread.join();
    }
    for (ISqlToCBulkConverterFactory* factory : seen)
    {
        EXPECT_EQ(seen[0], factory);
    }
}


TEST(SqlToCBulkFactory, CharacterFunctorsByEncodings)
{
    BulkStore store;
    PostRecorder unused;
    // One target description is shared by all calls of the lambda, which sets its encoding anew
    // each time.
    SqlCData target(*store.m_connection.GetSqlCTypeMetadataFactory(), SQL_C_CHAR);
    // Makes a converter for the two encodings and gives the name of its functor; the name is found
    // while the converter still exists.
    const auto kind = [&](TDWType in_sql, EncodingType in_source, EncodingType in_target) {
        AutoPtr<SqlTypeMetadata> sql = store.MakeSql(in_sql);
        sql->SetEncoding(in_source);
        target.GetMetadata()->SetEncoding(in_target);
        AutoPtr<ISqlToCBulkConverter> converter = store.Factory().Create(*sql, *target.GetMetadata(), unused);
        return CharFunctorOf(converter.Get());
    };
    // Stands for a description whose encoding is not set. Two of these count as equal and are
    // copied, but US-ASCII to an unset encoding takes the general way.
    const EncodingType unset = static_cast<EncodingType>(-1);
    // Equal encodings are copied in units of their own size. Some different ones are copied as
    // well: CP1252 and IBM 5348 in both directions, and US-ASCII into the listed encodings that
    // hold its characters as the same single bytes. US-ASCII to UTF-16 cannot be, since the size
    // of the unit changes.
    const struct
    {
        EncodingType source;
        EncodingType target;
        const char* kind;
    } cases[] = {{ENC_UTF8, ENC_UTF8, "copy 1"}, {ENC_UTF16_LE, ENC_UTF16_LE, "copy 2"},
        {ENC_UTF32_BE, ENC_UTF32_BE, "copy 4"}, {ENC_ISO_8859_2, ENC_ISO_8859_2, "copy 1"}, {unset, unset, "copy 1"},
        {ENC_CP1252, ENC_IBM_5348, "copy 1"}, {ENC_IBM_5348, ENC_CP1252, "copy 1"}, {ENC_US_ASCII, ENC_UTF8, "copy 1"},
        {ENC_US_ASCII, ENC_LATIN1, "copy 1"}, {ENC_US_ASCII, ENC_CESU_8, "copy 1"},
        {ENC_US_ASCII, ENC_UTF16_LE, "general"}, {ENC_US_ASCII, unset, "general"},
        {ENC_UTF16_LE, ENC_UTF16_BE, "general"}, {ENC_UTF16_LE, ENC_UTF32_LE, "general"},
        {ENC_CP1252, ENC_UTF32_LE, "general"}, {ENC_UTF8, ENC_ISO_8859_2, "general"},
        {ENC_LATIN1, ENC_CP1252, "fast 5 6"}, {ENC_CP1252, ENC_LATIN1, "fast 6 5"}, {ENC_UTF8, ENC_UTF16_LE, "fast 0 1"}};
    // The SQL and C types of the cell do not change the choice.
    for (const TDWType sql : {TDW_SQL_CHAR, TDW_SQL_WLONGVARCHAR})
    {
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.kind, kind(sql, c.source, c.target)) << sql << ": " << c.source << " to " << c.target;
        }
        // Switches the target after the first round, so CHAR is tried with a CHAR target and
        // WLONGVARCHAR with a WCHAR one. The cases must give the same names both times.
        target.SetSqlCType(SQL_C_WCHAR);
    }
    // Of all pairs of encodings, the thirty fast pairs and no others get their fast converters.
    int fast = 0;
    // Both loops start at -1 to take in the unset encoding.
    for (int s = -1; s < ENC_COUNT; ++s)
    {
        for (int t = -1; t < ENC_COUNT; ++t)
        {
            // rfind with position 0 looks only at the start of the name, so it gives 0 exactly for
            // the names that begin with "fast".
            fast += (0 == kind(TDW_SQL_VARCHAR, static_cast<EncodingType>(s), static_cast<EncodingType>(t)).rfind("fast", 0))
                ? 1
                : 0;
        }
    }
    // Together with the names above this catches a fast pair that is lost as well as one that is
    // chosen where it should not be.
    EXPECT_EQ(30, fast);
}

namespace {

// The text of one NUMERIC value converted into CHAR by the converter.
std::string NumericText(ISqlToCBulkConverter& io_converter, const char* in_value)
{
    // The segment points at this local object and at the length below, so both must live until the
    // conversion is done.
    const TDWExactNumericType value(in_value, true);
    StridedColumnSegment segment;
    const std::int32_t length = sizeof(value);
    segment.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_STRIDED;
    // With a single row the strides are not needed to find a second value; they are still set to
    // the true sizes.
    segment.m_rowCount = 1;
    segment.m_values = &value;
    segment.m_valueStride = sizeof(value);
    segment.m_lengths = &length;
    segment.m_lengthStride = sizeof(length);
    // Zeroed beforehand, so the text ends in a zero whatever the converter writes behind "0.5".
    char text[32] = {};
    std::int32_t produced = 0;
    // The row counter for the listener, starting at 1 as row numbers do.
    std::uint32_t row = 1;
    PostRecorder posts;
    MultiRowsConversionListener listener(0, row, posts);
    io_converter.Convert(segment, text, sizeof(text), sizeof(text), &produced, 4, listener);
    // Builds the string up to the first zero byte; the produced length is not used.
    return text;
}

// Answers every question yes.
struct AllFlags : IConversionFlagsSource
{
    bool ShouldNumericToStringKeepLeadingZero() override { return true; }
    bool ShouldNumericToStringTruncateZero() override { return true; }
    bool IsPaddingIntervalLeadingField() override { return true; }
    bool IsKeepTimestampZeroFraction() override { return true; }
    bool IsKeepTimeZeroFraction() override { return true; }
};

} // namespace

// The connection's answer when the converter was made, whatever the description's own source says.
TEST(SqlToCBulkFactory, FormattingFlagsAsTheConnectionHadThem)
{
    BulkStore store;
    AllFlags yes;
    // A metadata factory of its own, so that the description can be tied to a source of flags that
    // disagrees with the connection.
    SqlTypeMetadataFactory factory(store.m_connection.GetSqlDataTypeUtilities());
    // From here on the description made below would answer yes if asked. Were the converter to ask
    // it, both texts would keep their zero and the first check would fail.
    factory.AssociateConversionFlagsSource(&yes);
    AutoPtr<SqlTypeMetadata> numeric = factory.CreateNewSqlTypeMetadata(SQL_NUMERIC, false);
    SqlCData c(*store.m_connection.GetSqlCTypeMetadataFactory(), SQL_C_CHAR);
    PostRecorder unused;
    // The property at 2 gives the converter that drops the zero, so a value other than 0 is not
    // enough to switch the flag on.
    store.SetFlag(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO, 2);
    AutoPtr<ISqlToCBulkConverter> drops = store.Factory().Create(*numeric, *c.GetMetadata(), unused);
    store.SetFlag(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO, 1);
    AutoPtr<ISqlToCBulkConverter> keeps = store.Factory().Create(*numeric, *c.GetMetadata(), unused);
    // Changed once more after both converters exist and before either is used. Both conversions
    // run with the property at 0, so a converter that asked the connection only when converting
    // could not give two different texts.
    store.SetFlag(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO, 0);
    // The same value through both converters: ".5" from the one made while the property was 2,
    // "0.5" from the one made while it was 1.
    EXPECT_EQ(".5", NumericText(*drops, "0.5"));
    EXPECT_EQ("0.5", NumericText(*keeps, "0.5"));
}
