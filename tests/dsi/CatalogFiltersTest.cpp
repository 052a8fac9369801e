// The argument filters of the catalog functions: what each kind of argument matches, how value
// lists are read, which patterns count as search patterns, copies and log lines.
#include "CatalogTestSupport.h"

#include "DSI/DSIDefaultMetadataFilterFactory.h"

#include <gtest/gtest.h>

namespace CatalogTest {
namespace {

// Builds metadata filters, mostly through the default factory, and checks what they decide for
// literal row values; list parsing, pattern detection, copying and logging are checked on their
// own. MakeFilter turns a kind and a text into a filter. Tests then pass it a row value as a
// string, or load the cell of a number filter and call Filter with no argument. Tests that build
// filters first create a CatalogStore, whose connection the filters take.
enum FilterKind
{
    ORDINARY,
    PATTERN,
    IDENTIFIER,
    VALUE_LIST,
    NULL_OR_EMPTY
};

// One row of the match table. A null pointer and an empty string are different inputs: an ordinary
// filter on null passes "anything", while one on "" passes an empty value and rejects "x".
struct MatchCase
{
    FilterKind m_kind;
    const char* m_argument;  // nullptr: a null argument
    const char* m_value;     // nullptr: a NULL row value
    bool m_matches;
};

// The factory is a local that is gone by the time the filter is used, so a filter must not lean on
// it. in_argument has no effect for NULL_OR_EMPTY.
AutoPtr<DSIMetadataFilter> MakeFilter(IConnection* in_connection, FilterKind in_kind, const char* in_argument)
{
    DSIDefaultMetadataFilterFactory factory(in_connection);
    const orvex_wstring argument = Arg(in_argument).GetWStringValue();
    const orvex_wstring escape("\\");
    const orvex_wstring quote("\"");
    switch (in_kind)
    {
        case ORDINARY:
            return factory.CreateOrdinaryFilter(argument, escape, quote, DSI_TABLES_METADATA, DSI_TABLE_NAME_COLUMN_TAG, true);
        case PATTERN:
            return factory.CreatePatternValueFilter(argument, escape, quote, DSI_TABLES_METADATA, DSI_TABLE_NAME_COLUMN_TAG, true);
        case IDENTIFIER:
            return factory.CreateIdentifierFilter(argument, escape, quote, DSI_TABLES_METADATA, DSI_TABLE_NAME_COLUMN_TAG, true);
        case VALUE_LIST:
            return factory.CreateValueListFilter(argument, escape, quote, DSI_TABLES_METADATA, DSI_TABLE_TYPE_COLUMN_TAG, true);
        case NULL_OR_EMPTY:
            break;
    }
    return factory.CreateIsNullOrEmptyFilter(in_connection, DSI_TABLES_METADATA, DSI_TABLE_SCHEM_COLUMN_TAG, true);
}

TEST(CatalogFilters, EachKindMatchesByItsRule)
{
    CatalogStore store;
    // Two value list rows are easy to misread. The text "%" means all just when it stands without
    // blanks: " % " is trimmed to an ordinary entry "%", which passes the value "%" and rejects
    // TABLE. An empty entry between commas, as in "TABLE,,VIEW", passes an empty value, whereas a
    // wholly blank list passes nothing, not even an empty value.
    const MatchCase cases[] = {
        // Ordinary: exact, case and trailing blanks count; null matches all.
        {ORDINARY, "Orders", "Orders", true},
        {ORDINARY, "Orders", "orders", false},
        {ORDINARY, "Orders", "Orders ", false},
        {ORDINARY, "", "", true},
        {ORDINARY, "", "x", false},
        {ORDINARY, nullptr, "anything", true},
        {ORDINARY, "caf\xc3\xa9", "caf\xc3\xa9", true},
        // Pattern: LIKE, byte-wise; null matches all; an escaped wildcard is literal.
        {PATTERN, "ord%", "orders", true},
        {PATTERN, "ord%", "Orders", false},
        {PATTERN, "%", "", true},
        {PATTERN, "o_ders", "orders", true},
        {PATTERN, "o\\_ders", "orders", false},
        {PATTERN, "o\\_ders", "o_ders", true},
        {PATTERN, "100\\%", "100%", true},
        {PATTERN, "100\\%", "1000", false},
        {PATTERN, nullptr, "anything", true},
        // Identifier: quoted text taken literally, else right-trimmed; case does not count.
        {IDENTIFIER, "\"My Table\"", "MY TABLE", true},
        {IDENTIFIER, "orders  ", "ORDERS", true},
        {IDENTIFIER, "  orders", "orders", false},
        {IDENTIFIER, "x\"a b\"y", "A B", true},
        {IDENTIFIER, "ord%", "orders", false},
        {IDENTIFIER, "", "", true},
        {IDENTIFIER, nullptr, "anything", true},
        // Value list: quotes and blanks go, case does not count; null and "%" match all; blank none.
        {VALUE_LIST, "'TABLE', 'VIEW'", "view", true},
        {VALUE_LIST, "'TABLE', 'VIEW'", "SYSTEM TABLE", false},
        {VALUE_LIST, "\"TABLE\",VIEW", "table", true},
        {VALUE_LIST, nullptr, "anything", true},
        {VALUE_LIST, "%", "anything", true},
        {VALUE_LIST, " % ", "TABLE", false},
        {VALUE_LIST, " % ", "%", true},
        {VALUE_LIST, "", "TABLE", false},
        {VALUE_LIST, "   ", "", false},
        {VALUE_LIST, "TABLE,", "TABLE", true},
        {VALUE_LIST, "TABLE,,VIEW", "", true},
        {VALUE_LIST, "TABLE,,VIEW", "VIEW", true},
        // Null or empty.
        {NULL_OR_EMPTY, "", "", true},
        {NULL_OR_EMPTY, "", nullptr, true},
        {NULL_OR_EMPTY, "", "sales", false},
    };
    for (const MatchCase& c : cases)
    {
        AutoPtr<DSIMetadataFilter> filter = MakeFilter(store.Connection(), c.m_kind, c.m_argument);
        EXPECT_EQ(c.m_matches, filter->Filter(Arg(c.m_value).GetWStringValue()))
            << c.m_kind << " [" << (c.m_argument ? c.m_argument : "<null>") << "] against ["
            << (c.m_value ? c.m_value : "NULL") << "]";
        // A copy decides alike.
        AutoPtr<DSIMetadataFilter> copy = filter->Clone();
        EXPECT_EQ(filter->GetTag(), copy->GetTag());
        EXPECT_EQ(Describe(*filter), Describe(*copy));
        EXPECT_EQ(c.m_matches, copy->Filter(Arg(c.m_value).GetWStringValue())) << "copy of case " << Describe(*filter);
    }
}

// A NULL row value never passes a non-null text argument, whatever an earlier row left in the
// filter's cell.
TEST(CatalogFilters, NullRowAfterAMatchingRowDoesNotMatch)
{
    CatalogStore store;
    // NULL_OR_EMPTY is left out because a NULL value passes it. The text "sales" has no quote,
    // blank, comma or wildcard, so the four kinds agree on it.
    for (FilterKind kind : {ORDINARY, PATTERN, IDENTIFIER, VALUE_LIST})
    {
        AutoPtr<DSIMetadataFilter> filter = MakeFilter(store.Connection(), kind, "sales");
        EXPECT_TRUE(filter->Filter(orvex_wstring("sales"))) << kind;
        EXPECT_FALSE(filter->Filter(orvex_wstring())) << kind;
    }
}

TEST(CatalogFilters, ValueListsParse)
{
    struct Case
    {
        const char* m_text;
        std::vector<std::string> m_list;
        bool m_matchesNothing;
        bool m_invalid;
    };
    // The text is cut at commas even inside quotes: "A","B,'C' falls into "A", "B and 'C', where
    // paired quotes go and the lone one before B stays. One trailing comma is dropped, but two, or
    // a comma alone, are refused. An empty list has two meanings told apart by the flag: false for
    // "%", which matches all, and true for blank text, which matches nothing.
    const Case cases[] = {
        {"'TABLE', 'VIEW'", {"TABLE", "VIEW"}, false, false},
        {"TABLE,", {"TABLE"}, false, false},
        {"TABLE,,VIEW", {"TABLE", "", "VIEW"}, false, false},
        {" \t'SYSTEM TABLE' ", {"SYSTEM TABLE"}, false, false},
        {"\"A\",\"B,'C'", {"A", "\"B", "C"}, false, false},
        {"' x '", {"x"}, false, false},
        {"%", {}, false, false},
        {" % ", {"%"}, false, false},
        {"", {}, true, false},
        {" \t ", {}, true, false},
        {"TABLE,,", {}, false, true},
        {",", {}, false, true},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so the check below fails if the parser
        // leaves the flag unset.
        bool matchesNothing = !c.m_matchesNothing;
        std::vector<orvex_wstring> list;
        const auto error = CatchError([&] {
            list = VLMetadataFilter::ParseFilter(orvex_wstring(c.m_text), orvex_wstring("\""), matchesNothing);
        });
        if (c.m_invalid)
        {
            EXPECT_EQ("InvalidFilterVal", error.m_key) << c.m_text;
            EXPECT_EQ(DIAG_GENERAL_ERROR, error.m_state);
            EXPECT_EQ(2, error.m_component);
            continue;
        }
        ASSERT_FALSE(error.m_raised) << c.m_text << ": " << error.m_key;
        std::vector<std::string> texts;
        for (const orvex_wstring& value : list)
        {
            texts.push_back(value.GetAsUTF8());
        }
        EXPECT_EQ(c.m_list, texts) << c.m_text;
        EXPECT_EQ(c.m_matchesNothing, matchesNothing) << c.m_text;
    }
    // Null, like "%", leaves the list alone.
    std::vector<orvex_wstring> list{orvex_wstring("kept")};
    // The list starts with one entry so that both clearing and appending would change its size.
    EXPECT_TRUE(VLMetadataFilter::TrimBlanksAndParseCommaSeparatedStringForTableType(orvex_wstring(), list));
    EXPECT_EQ(1u, list.size());
}

// The escape character counts as a pattern by itself: a\b is one while backslash is the escape and
// stops being one when the escape is empty. A % counts even with a null escape, and a null text
// has no pattern.
TEST(CatalogFilters, SearchPatterns)
{
    const orvex_wstring backslash("\\");
    EXPECT_TRUE(PVMetadataFilter::HasSearchPattern(orvex_wstring("a\\_b"), backslash));
    EXPECT_TRUE(PVMetadataFilter::HasSearchPattern(orvex_wstring("a\\b"), backslash));
    EXPECT_TRUE(PVMetadataFilter::HasSearchPattern(orvex_wstring("ab%"), orvex_wstring()));
    EXPECT_FALSE(PVMetadataFilter::HasSearchPattern(orvex_wstring("orders"), backslash));
    EXPECT_FALSE(PVMetadataFilter::HasSearchPattern(orvex_wstring("a\\b"), orvex_wstring("")));
    EXPECT_FALSE(PVMetadataFilter::HasSearchPattern(orvex_wstring(), backslash));
}

TEST(CatalogFilters, NumberFilters)
{
    CatalogStore store;
    // Plays the part of the row source: it writes a value into the filter's cell and then asks for
    // a decision. The bytes are copied raw, so the value's type must fit the cell, here 16 bits
    // for the small integer filters and 32 for the integer sets.
    const auto load = [](DSIMetadataFilter& io_filter, const void* in_value, std::size_t in_size) {
        SqlData& cell = *io_filter.GetSqlData();
        // Set on each call because the filter is reused; a null left from one row would otherwise
        // cling to the next value.
        cell.SetNull(nullptr == in_value);
        if (in_value)
        {
            std::memcpy(cell.GetBuffer(), in_value, in_size);
        }
        return io_filter.Filter();
    };
    // The same class compares in two ways, depending on the column tag: the scope filter passes
    // values at or above its number, the data type filter just an equal one. With 1 and 4, the
    // value 2 passes the scope filter alone and 4 passes both. NULL passes the first and fails the
    // second.
    SmallIntMetadataFilter scope(store.Connection(), DSI_SCOPE_COLUMN_TAG, 1);
    SmallIntMetadataFilter type(store.Connection(), DSI_DATA_TYPE_COLUMN_TAG, 4);
    for (std::int16_t value : {0, 1, 2, 4})
    {
        EXPECT_EQ(value >= 1, load(scope, &value, sizeof(value))) << value;
        EXPECT_EQ(4 == value, load(type, &value, sizeof(value))) << value;
    }
    EXPECT_TRUE(load(scope, nullptr, 0));
    EXPECT_FALSE(load(type, nullptr, 0));

    // An empty set means no restriction, so it passes NULL too, while a filled set rejects NULL.
    IntegerSetMetadataFilter none(store.Connection(), DSI_UDT_DATA_TYPE_COLUMN_TAG, {});
    IntegerSetMetadataFilter some(store.Connection(), DSI_UDT_DATA_TYPE_COLUMN_TAG, {1, 2});
    orvex_wstring text;
    none.GetStringFilterValue(text);
    EXPECT_EQ("", text.GetAsUTF8());
    some.GetStringFilterValue(text);
    EXPECT_EQ("1,2", text.GetAsUTF8());
    for (std::int32_t value : {1, 2, 3})
    {
        EXPECT_TRUE(load(none, &value, sizeof(value)));
        EXPECT_EQ(value < 3, load(some, &value, sizeof(value))) << value;
    }
    EXPECT_TRUE(load(none, nullptr, 0));
    EXPECT_FALSE(load(some, nullptr, 0));
}

TEST(CatalogFilters, CopiesAndRefusals)
{
    CatalogStore store;
    AutoPtr<DSIMetadataFilter> blank = MakeFilter(store.Connection(), VALUE_LIST, "  ");
    // A blank list and "%" both parse to an empty list, so a copy that lost the matches-nothing
    // flag would pass this value.
    EXPECT_FALSE(blank->Clone()->Filter(orvex_wstring("")));

    // A pattern filter's matcher is there exactly when its pattern is.
    EXPECT_TRUE(DSICoreTest::EndsWith(CatchAssertion([&] {
        PVMetadataFilter(store.Connection(), orvex_wstring("x"), orvex_wstring("\\"), AutoPtr<ILikeMatcher>(),
            DSI_TABLE_NAME_COLUMN_TAG, true);
    }), "m_filterValue.IsNull() == m_likeMatcher.IsNull()"));

    // A class without its own copy refuses one.
    struct Plain : public DSIMetadataFilter
    {
        Plain() : DSIMetadataFilter(DSI_TABLE_NAME_COLUMN_TAG) {}
        using DSIMetadataFilter::Filter;
        // Declaring this overload hides the base class's others, which is why the using
        // declaration brings them back.
        bool Filter() override { return true; }
        SqlData* GetSqlData() override { return nullptr; }
        void LogFilter(ILogger*) override {}
        void Accept(DSIMetadataRestrictionGenerator*) const override {}
    } plain;
    const auto error = CatchError([&] { plain.Clone(); });
    ASSERT_TRUE(error.m_raised);
    ASSERT_FALSE(error.m_parameters.empty());
    EXPECT_EQ("DSIMetadataFilter::Clone", error.m_parameters[0]);
}

TEST(CatalogFilters, LogLines)
{
    CatalogStore store;
    // The level is set before the driver exists and the recorded lines are cleared after it is
    // made, so anything logged at its start stays out of the comparison.
    OrvexTest::TestDataStore::GetState().m_logLevel = LOG_TRACE;
    OrvexTest::TestDataStore::TestDriver driver;
    ILogger* log = driver.GetDriverLog();
    OrvexTest::TestDataStore::GetState().ClearLogLines();
    // The filters are made in between the log calls, so the line count checked below also requires
    // that building one logs nothing.
    MakeFilter(store.Connection(), PATTERN, nullptr)->LogFilter(log);
    MakeFilter(store.Connection(), ORDINARY, "caf\xc3\xa9")->LogFilter(log);
    MakeFilter(store.Connection(), VALUE_LIST, "'TABLE', 'VIEW'")->LogFilter(log);
    IntegerSetMetadataFilter(store.Connection(), DSI_UDT_DATA_TYPE_COLUMN_TAG, {3, 4}).LogFilter(log);
    const std::vector<std::string> lines = OrvexTest::TestDataStore::GetState().LogLines();
    const std::vector<std::string> expected = {
        "Orvex::DSI::PVMetadataFilter::LogFilter: Filter string (in UTF-8) is <NULL>",
        "Orvex::DSI::OAMetadataFilter::LogFilter: Filter string (in UTF-8) is caf\xc3\xa9",
        "Orvex::DSI::VLMetadataFilter::LogFilter: Filter strings are (in UTF-8): TABLE, VIEW",
        "Orvex::DSI::IntegerListMetadataFilter::LogFilter: Filter value is 3,4",
    };
    ASSERT_EQ(expected.size(), lines.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_TRUE(DSICoreTest::EndsWith(lines[i], expected[i])) << lines[i];
    }
    EXPECT_TRUE(DSICoreTest::EndsWith(
        CatchAssertion([&] { MakeFilter(store.Connection(), ORDINARY, "x")->LogFilter(nullptr); }), ": in_log"));
}

} // namespace
} // namespace CatalogTest
