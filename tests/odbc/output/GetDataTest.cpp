// SQLGetData on the forward-only cursor: whole values, parts with exact lengths, NULLs and refusals.
#include "OutputTestSupport.h"

#include "DataProcessing/OutputDataSettings.h"

#include "DSI/ConvertedStringCursor.h"
#include "DSI/DSITypeUtilities.h"

#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/ErrorException.h"
#include "Support/OrvexSettingReader.h"
#include "Support/orvex_wstring.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace OrvexOutputTest;
using Orvex::ODBC::ForwardOnlyCursor;
using OrvexTest::ColumnSpec;
using OrvexTest::Row;

// The text is column 1, which ReadInParts reads, and the integer is column 2. Both are nullable
// for the NULL test.
const std::vector<ColumnSpec> TEXT_AND_INT = {
    {"name", SQL_VARCHAR, Orvex::DSI::DSI_NULLABLE}, {"id", SQL_INTEGER, Orvex::DSI::DSI_NULLABLE}};

// Moves to the next row with a rowset of one, the size after which SQLGetData is allowed. Columns
// bound in the store's descriptor are filled as well; most tests here bind none.
SQLRETURN FetchOne(ForwardOnlyCursor& io_cursor, OutputStore& io_store)
{
    return io_cursor.FetchRowset(SQL_FETCH_NEXT, 0, 1, io_store.m_ard, nullptr, nullptr);
}

// Runs the call and gives the state of the exception it throws. A call that does not throw yields
// DIAG_GENERAL_WARNING, which none of the tests expects, so an unexpected success fails the
// comparison. Other exception types pass through.
Orvex::Support::DiagState StateOf(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        return e.GetStateKey();
    }
    return Orvex::Support::DIAG_GENERAL_WARNING;
}

// What one SQLGetData call gave back. The text is empty for SQL_NO_DATA and the length is then
// whatever the call left in the variable.
struct Part
{
    SQLRETURN m_rc;
    std::string m_text;
    SQLLEN m_length;
};

// Reads column 1 of the current row as text until SQL_NO_DATA, whose entry is the last of the
// list. in_bufferLength must leave room for the terminator and must not exceed the 64 bytes of the
// local buffer. The loop stops after 64 calls, so a read that makes no progress cannot hang the
// test.
std::vector<Part> ReadInParts(ForwardOnlyCursor& io_cursor, OutputStore& io_store, SQLLEN in_bufferLength)
{
    std::vector<Part> parts;
    for (int i = 0; i < 64; ++i)
    {
        char buffer[64];
        // Filled with a letter, so that a missing terminator or a short write shows up in the
        // text.
        std::memset(buffer, 'X', sizeof(buffer));
        // A marker: if it is still there after the call, the length was not written.
        SQLLEN length = 12345;
        const SQLRETURN rc = io_cursor.GetData(io_store.m_ard, 1, SQL_C_CHAR, buffer, in_bufferLength, &length);
        // After SQL_NO_DATA the buffer may hold the filling alone, without a terminator, and
        // building a string from it would read past its end.
        parts.push_back(Part{rc, (SQL_NO_DATA == rc) ? std::string() : std::string(buffer), length});
        if (SQL_NO_DATA == rc)
        {
            break;
        }
    }
    return parts;
}

TEST(OutputGetData, NarrowPartsReportTheLengthStillToComeWhenTheDataStoreKnowsIt)
{
    OutputStore store;
    KnownLengthResultSet result(store.m_types, TEXT_AND_INT, {{std::string("abcdefghij"), Int32Cell(1)}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));

    // A buffer of 4 holds three characters and the terminator, so the ten characters come as 3, 3,
    // 3 and 1.
    const std::vector<Part> parts = ReadInParts(cursor, store, 4);
    ASSERT_EQ(5u, parts.size());
    // The length counts what was left before the part, the part included: 10, 7, 4, 1. The last
    // entry keeps the marker because SQL_NO_DATA leaves the length alone.
    const std::vector<Part> expected = {{SQL_SUCCESS_WITH_INFO, "abc", 10}, {SQL_SUCCESS_WITH_INFO, "def", 7},
        {SQL_SUCCESS_WITH_INFO, "ghi", 4}, {SQL_SUCCESS, "j", 1}, {SQL_NO_DATA, "", 12345}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].m_rc, parts[i].m_rc) << i;
        EXPECT_EQ(expected[i].m_text, parts[i].m_text) << i;
        EXPECT_EQ(expected[i].m_length, parts[i].m_length) << i;
    }
    const std::vector<DiagEntry> diags = ReadDiagnostics(store.m_diag);
    // One 01004 for each of the three truncated parts; the complete last part and SQL_NO_DATA add
    // none.
    ASSERT_EQ(3u, diags.size());
    for (const DiagEntry& entry : diags)
    {
        EXPECT_EQ("01004", entry.m_state);
        EXPECT_EQ(1, entry.m_column);
    }
}

// The plain scripted result does not tell the length of the value, so a part may say SQL_NO_TOTAL.
// If it gives a number, that number must be exact.
TEST(OutputGetData, NarrowPartsWithoutAKnownTotalReportNoTotalUntilTheEndIsRead)
{
    OutputStore store;
    const std::string value = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    OrvexTest::ScriptedResultSet result(store.m_types, TEXT_AND_INT, {{value, Int32Cell(1)}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
    const std::vector<Part> parts = ReadInParts(cursor, store, 4);
    // 40 characters in parts of 3, then SQL_NO_DATA.
    ASSERT_EQ(15u, parts.size());
    std::string joined;
    // The bound i + 1 leaves out the final SQL_NO_DATA entry, which has no text.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
    {
        joined += parts[i].m_text;
        // Just the part before SQL_NO_DATA is complete; the ones before it are truncated.
        EXPECT_EQ((i + 2 < parts.size()) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS, parts[i].m_rc) << i;
        // The data store tells no total: unknown until the last read reaches the end.
        const SQLLEN left = static_cast<SQLLEN>(value.size() - 3 * i);
        // The first part must say SQL_NO_TOTAL. Later ones may know the rest: for part i, from 0,
        // it is 40 - 3 * i.
        if (0 == i)
        {
            EXPECT_EQ(SQL_NO_TOTAL, parts[i].m_length);
        }
        else if (SQL_NO_TOTAL != parts[i].m_length)
        {
            EXPECT_EQ(left, parts[i].m_length) << i;
        }
    }
    EXPECT_EQ(value, joined);
    // Thirteen parts carry 39 characters, so part 13 holds one and must give its exact length.
    EXPECT_EQ(1, parts[13].m_length);
    EXPECT_EQ(SQL_NO_DATA, parts.back().m_rc);
}

TEST(OutputGetData, WidePartsCountBytesOfTheTargetEncoding)
{
    OutputStore store;
    KnownLengthResultSet result(store.m_types, TEXT_AND_INT, {{std::string("abcdefghij"), Int32Cell(1)}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
    // Bytes per code unit in the wide encoding in force. Buffer sizes and lengths are in bytes and
    // are scaled by it.
    const int unit = Orvex::ODBC::OutputDataSettings::GetWideEncoding() == Orvex::Support::ENC_UTF16_LE ? 2 : 4;
    std::u32string text;
    std::vector<SQLLEN> lengths;
    SQLRETURN rc = SQL_SUCCESS;
    int calls = 0;
    do
    {
        unsigned char buffer[64] = {};
        SQLLEN length = 0;
        // Room for three characters and the terminator.
        rc = cursor.GetData(store.m_ard, 1, SQL_C_WCHAR, buffer, 4 * unit, &length);
        ASSERT_NE(SQL_ERROR, rc);
        if (SQL_NO_DATA == rc)
        {
            break;
        }
        lengths.push_back(length);
        // Looks at three code units at most, the room before the terminator. The last part has one
        // character, and the zero behind it ends the loop.
        for (int i = 0; (i + unit) <= 3 * unit; i += unit)
        {
            // The two low bytes are enough for ASCII text in either encoding, since the lowest
            // byte comes first.
            const char32_t c = static_cast<char32_t>(buffer[i] | (buffer[i + 1] << 8));
            if (0 == c)
            {
                break;
            }
            text.push_back(c);
        }
        // Four parts are expected; the limit ends the loop if the cursor gives the same part over
        // and over.
        ASSERT_LT(++calls, 8);
    } while (true);
    EXPECT_EQ(U"abcdefghij", text);
    ASSERT_EQ(4u, lengths.size());
    // A re-encoded truncated part cannot tell the rest; the last part gives its own bytes.
    EXPECT_EQ(SQL_NO_TOTAL, lengths[0]);
    // The last part is the single "j", one code unit.
    EXPECT_EQ(unit, lengths[3]);
}

// The driver manager named, for the scope's lifetime; Apply() gives the process its wide
// encoding as the start-up settles it without a DriverManagerEncoding setting (after the store,
// which sets one of its own).
struct WideEncodingScope
{
    // Saves both global values before changing anything. The singleton is destroyed after the
    // setting is replaced, so that GetInstance builds a new one, which takes up the named manager.
    explicit WideEncodingScope(const char* in_manager) :
        m_saved(Orvex::Support::OrvexSettingReader::ReadSetting("OverrideDM")),
        m_savedEncoding(Orvex::Support::orvex_wstring::s_driverManagerEncoding)
    {
        Orvex::Support::OrvexSettingReader::SetSetting("OverrideDM", in_manager, true);
        Orvex::Support::DMCharacteristicsSingleton::DestroyInstance();
        m_encoding = Orvex::Support::DMCharacteristicsSingleton::GetInstance()->GetEncoding();
    }
    // Puts the setting back and drops the singleton built for the scope, so the next user gets one
    // made from the old setting. The encoding is a separate static and needs restoring by itself.
    ~WideEncodingScope()
    {
        Orvex::Support::OrvexSettingReader::SetSetting("OverrideDM", m_saved, true);
        Orvex::Support::DMCharacteristicsSingleton::DestroyInstance();
        Orvex::Support::orvex_wstring::s_driverManagerEncoding = m_savedEncoding;
    }
    void Apply() const { Orvex::Support::orvex_wstring::s_driverManagerEncoding = m_encoding; }
    // A copy would restore the saved values a second time, at the end of its own life.
    WideEncodingScope(const WideEncodingScope&) = delete;
    WideEncodingScope& operator=(const WideEncodingScope&) = delete;

    const std::string m_saved;
    const Orvex::Support::EncodingType m_savedEncoding;
    // Not const like the saved values: it is known only after the constructor body has set the
    // manager.
    Orvex::Support::EncodingType m_encoding;
};

// Wide parts of texts of every length around the buffer size, short ones read whole, in UTF-16
// and in UTF-32: each part holds every whole code unit that fits before its terminator (a
// surrogate pair split between two parts when the room ends inside it), each truncated one is
// 01004 with no total, the last gives its own bytes and nothing past a terminator is written.
TEST(OutputGetData, WideTextsAroundTheBufferSizeFillEveryPart)
{
    // Characters of one, two, three and four bytes in UTF-8, mixed with plain letters. The one
    // above U+FFFF takes a surrogate pair in UTF-16 and a single unit in UTF-32.
    const std::u32string alphabet = U"a\u00E9b\u20ACc\U0001F600d";
    // Encodes one character as UTF-8: the lead byte carries the top bits and each following byte
    // six more. U+20AC becomes E2 82 AC and U+1F600 becomes F0 9F 98 80.
    auto utf8 = [](char32_t in_c) {
        std::string out;
        if (in_c < 0x80)
        {
            out += static_cast<char>(in_c);
        }
        else if (in_c < 0x800)
        {
            out += static_cast<char>(0xC0 | (in_c >> 6));
            out += static_cast<char>(0x80 | (in_c & 0x3F));
        }
        else if (in_c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (in_c >> 12));
            out += static_cast<char>(0x80 | ((in_c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (in_c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (in_c >> 18));
            out += static_cast<char>(0x80 | ((in_c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((in_c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (in_c & 0x3F));
        }
        return out;
    };
    for (const char* manager : {"iODBC", "UnixODBC"})
    {
        const WideEncodingScope scope(manager);
        scope.Apply();
        const int unit = Orvex::ODBC::OutputDataSettings::GetWideEncoding() == Orvex::Support::ENC_UTF16_LE ? 2 : 4;
        // Confirms that naming the manager took effect: 2 bytes for UnixODBC, 4 for iODBC.
        // Otherwise both rounds could test the same encoding.
        ASSERT_EQ(('U' == manager[0]) ? 2 : 4, unit) << manager;
        for (const bool ascii : {true, false})
        {
            for (std::size_t characters = 0; characters <= 10; ++characters)
            {
                std::u32string text;
                for (std::size_t i = 0; i < characters; ++i)
                {
                    // Repeats after seven characters, so a mixed text of ten ends with the first
                    // three again.
                    text += ascii ? static_cast<char32_t>('a' + i) : alphabet[i % alphabet.size()];
                }
                std::string cell;
                // The code units of the text in the wide encoding.
                std::vector<std::uint32_t> codes;
                for (const char32_t c : text)
                {
                    cell += utf8(c);
                    // The surrogate pair for a character above U+FFFF. For U+1F600 the remainder
                    // is F600, its upper bits 3D give D83D and its lower ten bits 200 give DE00.
                    // With 4-byte units the character stays one code.
                    if ((2 == unit) && (c >= 0x10000))
                    {
                        codes.push_back(0xD800 + ((c - 0x10000) >> 10));
                        codes.push_back(0xDC00 + ((c - 0x10000) & 0x3FF));
                    }
                    else
                    {
                        codes.push_back(static_cast<std::uint32_t>(c));
                    }
                }
                // Room in code units, terminator included: 1 leaves no place for text, 8 holds
                // seven units.
                for (int room = 1; room <= 8; ++room)
                {
                    SCOPED_TRACE(std::string(manager) + ", " + std::to_string(characters) +
                        (ascii ? " ascii" : " mixed") + " characters, room " + std::to_string(room));
                    OutputStore store;
                    // The store made just above has set its own encoding, so the scope's has to be
                    // applied again for each store.
                    scope.Apply();
                    OrvexTest::ScriptedResultSet result(store.m_types, TEXT_AND_INT, {{cell, Int32Cell(1)}});
                    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
                    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
                    // Index into codes of the first unit not yet delivered; it carries the
                    // position from part to part.
                    std::size_t next = 0;
                    std::size_t truncated = 0;
                    for (int call = 0;; ++call)
                    {
                        // The longest case needs far fewer calls, so reaching the limit means the
                        // read does not advance.
                        ASSERT_LT(call, 32);
                        unsigned char buffer[64];
                        // The filling 0xEE shows afterwards which bytes the call wrote.
                        std::memset(buffer, 0xEE, sizeof(buffer));
                        SQLLEN length = 12345;
                        const SQLRETURN rc = cursor.GetData(store.m_ard, 1, SQL_C_WCHAR, buffer, room * unit, &length);
                        // The text has been delivered in full, so the next call must say
                        // SQL_NO_DATA. The first call is excepted because an empty text still
                        // gives one successful part of length 0.
                        if ((next == codes.size()) && (0 != call))
                        {
                            EXPECT_EQ(SQL_NO_DATA, rc);
                            break;
                        }
                        // Every code unit that fits before the terminator.
                        const std::size_t end = std::min(codes.size(), next + static_cast<std::size_t>(room - 1));
                        std::vector<unsigned char> expected;
                        for (std::size_t i = next; i < end; ++i)
                        {
                            for (int b = 0; b < unit; ++b)
                            {
                                // Lowest byte first: the unit D83D is expected as 3D D8.
                                expected.push_back(static_cast<unsigned char>(codes[i] >> (8 * b)));
                            }
                        }
                        // A terminator is one whole code unit of zeros; the rest of the 64 bytes
                        // must still be the filling, so a write behind the terminator fails the
                        // comparison.
                        expected.insert(expected.end(), static_cast<std::size_t>(unit), 0);
                        expected.resize(sizeof(buffer), 0xEE);
                        EXPECT_EQ(expected, std::vector<unsigned char>(buffer, buffer + sizeof(buffer)));
                        const bool last = (end == codes.size());
                        EXPECT_EQ(last ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
                        EXPECT_EQ(last ? static_cast<SQLLEN>((end - next) * unit) : SQL_NO_TOTAL, length);
                        // The diagnostics gather here: no statement call clears them between parts.
                        truncated += last ? 0 : 1;
                        // The records are read in the store's own encoding.
                        Orvex::Support::orvex_wstring::s_driverManagerEncoding = Orvex::Support::ENC_UTF16_LE;
                        const std::vector<DiagEntry> diagnostics = ReadDiagnostics(store.m_diag);
                        // Back to the scope's encoding before the next part is read; otherwise the
                        // rest of the value would be converted for the store's encoding.
                        scope.Apply();
                        // The records add up over the parts, so their number equals the truncated
                        // parts so far. The ASSERT also keeps back() from being called on an empty
                        // list, since a part that is not the last has just raised the count.
                        ASSERT_EQ(truncated, diagnostics.size());
                        if (!last)
                        {
                            EXPECT_EQ("01004", diagnostics.back().m_state);
                        }
                        // With a room of 1 and text left, next does not move. Without this exit
                        // the loop would run into the call limit.
                        if ((end == next) && !last)
                        {
                            // Room for the terminator alone: the same empty part each time.
                            break;
                        }
                        next = end;
                    }
                }
            }
        }
    }
}

TEST(OutputGetData, NullWithoutIndicatorIs22002AndWithIndicatorNullData)
{
    OutputStore store;
    // A default cell has no value and is served as NULL.
    OrvexTest::ScriptedResultSet result(store.m_types, TEXT_AND_INT, {{OrvexTest::Cell(), OrvexTest::Cell()}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
    char buffer[8];
    // In SQLGetData the missing indicator makes the whole call fail. It returns SQL_ERROR with a
    // diagnostic and does not throw, unlike the refusals by column or type.
    EXPECT_EQ(SQL_ERROR, cursor.GetData(store.m_ard, 1, SQL_C_CHAR, buffer, sizeof(buffer), nullptr));
    std::vector<DiagEntry> diags = ReadDiagnostics(store.m_diag);
    ASSERT_EQ(1u, diags.size());
    EXPECT_EQ("22002", diags[0].m_state);
    EXPECT_EQ(1, diags[0].m_column);

    SQLINTEGER value = 7;
    SQLLEN indicator = 0;
    // The error on column 1 does not block column 2 of the same row. With an indicator the NULL is
    // a plain success.
    EXPECT_EQ(SQL_SUCCESS, cursor.GetData(store.m_ard, 2, SQL_C_SLONG, &value, sizeof(value), &indicator));
    EXPECT_EQ(SQL_NULL_DATA, indicator);
}

TEST(OutputGetData, FixedWidthValueOnceThenNoData)
{
    OutputStore store;
    OrvexTest::ScriptedResultSet result(
        store.m_types, TEXT_AND_INT, {{std::string("x"), Int32Cell(42)}, {std::string("y"), Int32Cell(43)}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    // The second row shows that a fetch clears the mark of a column already read: the value can be
    // read once per row, not once per cursor.
    for (SQLINTEGER expected : {42, 43})
    {
        ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
        SQLINTEGER value = 0;
        SQLLEN indicator = 0;
        EXPECT_EQ(SQL_SUCCESS, cursor.GetData(store.m_ard, 2, SQL_C_SLONG, &value, sizeof(value), &indicator));
        EXPECT_EQ(expected, value);
        // The size of SQLINTEGER in bytes, as a fixed-width value has no text length.
        EXPECT_EQ(4, indicator);
        // A fixed-width value has no parts, so the first read delivers it whole and the second
        // finds nothing left.
        EXPECT_EQ(SQL_NO_DATA, cursor.GetData(store.m_ard, 2, SQL_C_SLONG, &value, sizeof(value), &indicator));
    }
}

// Counts the hook's calls; it may shorten the target as a data store's hook would.
class HookSemantics : public Orvex::DSI::ODBCSemantics
{
public:
    explicit HookSemantics(bool in_announced) : m_announced(in_announced) {}
    // The announcement decides whether the hook is called at all; the test runs with both answers.
    bool HasSqlGetDataPreHook() const override { return m_announced; }
    void SqlGetDataPreHook(Orvex::DSI::IStatement*, std::uint16_t in_column, Orvex::Support::SqlTypeMetadata*,
        Orvex::Support::SqlCData* in_target) override
    {
        // Keeps the columns in the order of the calls, numbered from 1 as the application passes
        // them.
        m_columns.push_back(in_column);
        // Leaves room for two characters and the terminator, whatever buffer length the
        // application gave.
        in_target->GetMetadata()->SetOctetLength(3);
    }
    const bool m_announced;
    std::vector<std::uint16_t> m_columns;
};

TEST(OutputGetData, TheDataStoreHookRunsBeforeEachConversionWhenAnnounced)
{
    for (const bool announced : {true, false})
    {
        OutputStore store;
        HookSemantics semantics(announced);
        OrvexTest::ScriptedResultSet result(
            store.m_types, TEXT_AND_INT, {{std::string("abcdef"), Int32Cell(42)}, {std::string("xy"), Int32Cell(43)}});
        ForwardOnlyCursor cursor(store.Context(&semantics), &result, &store.m_diag, false, false);
        std::string texts;
        for (int row = 0; row < 2; ++row)
        {
            ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
            char buffer[16] = {};
            SQLLEN length = 0;
            // The buffer has 16 bytes, so any truncation seen here comes from the hook.
            const SQLRETURN rc = cursor.GetData(store.m_ard, 1, SQL_C_CHAR, buffer, sizeof(buffer), &length);
            // "abcdef" is cut to "ab" when the hook shortens the target. "xy" needs exactly the 3
            // bytes and remains a plain success.
            EXPECT_EQ((announced && (0 == row)) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS, rc) << announced << row;
            SQLINTEGER value = 0;
            EXPECT_EQ(SQL_SUCCESS, cursor.GetData(store.m_ard, 2, SQL_C_SLONG, &value, sizeof(value), &length));
            texts += std::string(buffer) + "/" + std::to_string(value) + ";";
        }
        // The integers are the same either way: the shortened length does not affect a fixed-width
        // target.
        EXPECT_EQ(announced ? "ab/42;xy/43;" : "abcdef/42;xy/43;", texts);
        // One call per read, in the order of the reads, also on the second row: a conversion
        // reused from the row before must not skip the hook. Without the announcement the list
        // stays empty.
        EXPECT_EQ(announced ? std::vector<std::uint16_t>({1, 2, 1, 2}) : std::vector<std::uint16_t>(),
            semantics.m_columns);
    }
}

// The usual two-step read: ask for the length with a buffer length of 0, then read with enough
// room. The probe must consume nothing of the value.
TEST(OutputGetData, LengthProbeThenTheWholeValueFromItsStart)
{
    OutputStore store;
    KnownLengthResultSet result(store.m_types, TEXT_AND_INT, {{std::string("hello world"), Int32Cell(1)}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
    SQLLEN length = 0;
    char probe[1];
    // The probe counts as a truncation, as no character was delivered, and the length is the whole
    // 11.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, cursor.GetData(store.m_ard, 1, SQL_C_CHAR, probe, 0, &length));
    EXPECT_EQ(11, length);
    char buffer[32];
    // Starts at the first character again and is complete in one part, so the probe did not move
    // the position.
    EXPECT_EQ(SQL_SUCCESS, cursor.GetData(store.m_ard, 1, SQL_C_CHAR, buffer, sizeof(buffer), &length));
    EXPECT_STREQ("hello world", buffer);
    EXPECT_EQ(11, length);
}

// Room for the terminator alone is a truncation as long as text is left. An empty value has
// nothing left, so the read succeeds, writes the terminator and adds no diagnostic.
TEST(OutputGetData, EmptyValueInABufferWithRoomOnlyForTheTerminatorIsComplete)
{
    OutputStore store;
    OrvexTest::ScriptedResultSet result(store.m_types, TEXT_AND_INT, {{std::string(), Int32Cell(1)}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
    char buffer[1] = {'X'};
    SQLLEN length = 99;
    EXPECT_EQ(SQL_SUCCESS, cursor.GetData(store.m_ard, 1, SQL_C_CHAR, buffer, sizeof(buffer), &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ('\0', buffer[0]);
    EXPECT_TRUE(ReadDiagnostics(store.m_diag).empty());
}

TEST(OutputGetData, BinaryToCharGivesHexadecimalPartsWithTheLengthStillToCome)
{
    OutputStore store;
    const std::vector<ColumnSpec> binary = {{"b", SQL_VARBINARY, Orvex::DSI::DSI_NULLABLE}};
    // Six bytes, hence twelve hexadecimal digits when read as text.
    const std::string bytes("\x01\x23\x45\x67\x89\xAB", 6);
    KnownLengthResultSet result(store.m_types, binary, {{bytes}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
    char buffer[9];
    SQLLEN length = 0;
    // Buffer 9: four source bytes as eight digits and the terminator; two bytes (four digits) remain.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, cursor.GetData(store.m_ard, 1, SQL_C_CHAR, buffer, sizeof(buffer), &length));
    EXPECT_STREQ("01234567", buffer);
    // The length is in digits, not source bytes: twelve before the first part, four before the
    // second.
    EXPECT_EQ(12, length);
    EXPECT_EQ(SQL_SUCCESS, cursor.GetData(store.m_ard, 1, SQL_C_CHAR, buffer, sizeof(buffer), &length));
    EXPECT_STREQ("89AB", buffer);
    EXPECT_EQ(4, length);
    EXPECT_EQ(SQL_NO_DATA, cursor.GetData(store.m_ard, 1, SQL_C_CHAR, buffer, sizeof(buffer), &length));
}

TEST(OutputGetData, RefusalsByColumnAndPosition)
{
    OutputStore store;
    // Four rows: one for the refusals, two for the larger rowset and one for the final read.
    OrvexTest::ScriptedResultSet result(
        store.m_types, TEXT_AND_INT, {{std::string("a"), Int32Cell(1)}, {std::string("b"), Int32Cell(2)},
                                         {std::string("c"), Int32Cell(3)}, {std::string("d"), Int32Cell(4)}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    char buffer[8];
    SQLLEN length = 0;
    // Makes the call for StateOf to run. Column and type are captured by value because they are
    // parameters that are gone when the inner lambda runs; the buffer, length, cursor and store
    // are locals of the test and are captured by reference.
    auto get = [&](SQLUSMALLINT in_column, SQLSMALLINT in_type) {
        return [&, in_column, in_type]() {
            cursor.GetData(store.m_ard, in_column, in_type, buffer, sizeof(buffer), &length);
        };
    };
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
    EXPECT_EQ(Orvex::Support::DIAG_INVALID_DSCPTR_INDEX, StateOf(get(0, SQL_C_CHAR)));
    // The result has two columns, so 3 is just past the end; 0 is below the first. SQL_ARD_TYPE
    // asks for the type of the descriptor's record, and column 1 has no binding there.
    EXPECT_EQ(Orvex::Support::DIAG_INVALID_DSCPTR_INDEX, StateOf(get(3, SQL_C_CHAR)));
    EXPECT_EQ(Orvex::Support::DIAG_INVALID_DSCPTR_INDEX, StateOf(get(1, SQL_ARD_TYPE)));
    // The column is valid here, but an integer has no conversion to a date.
    EXPECT_EQ(Orvex::Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, StateOf(get(2, SQL_C_TYPE_DATE)));

    // A rowset of two rows forbids SQLGetData.
    ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 2, store.m_ard, nullptr, nullptr));
    EXPECT_EQ(Orvex::Support::DIAG_INVALID_CURSOR_POS, StateOf(get(1, SQL_C_CHAR)));
    // A rowset of one row with the same bindings allows it again.
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
    EXPECT_EQ(SQL_SUCCESS, cursor.GetData(store.m_ard, 1, SQL_C_CHAR, buffer, sizeof(buffer), &length));
    // The fourth row: the two-row rowset took "b" and "c", so the position moved by the whole
    // rowset.
    EXPECT_STREQ("d", buffer);
}

TEST(OutputGetData, ChangingTheTypeBetweenPartsIsRefused)
{
    OutputStore store;
    OrvexTest::ScriptedResultSet result(store.m_types, TEXT_AND_INT, {{std::string("abcdefgh"), Int32Cell(1)}});
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
    char buffer[4];
    SQLLEN length = 0;
    // Three of the eight characters are read, which leaves the column partly read as SQL_C_CHAR.
    // The next call has to continue in that type.
    ASSERT_EQ(SQL_SUCCESS_WITH_INFO, cursor.GetData(store.m_ard, 1, SQL_C_CHAR, buffer, sizeof(buffer), &length));
    unsigned char wide[16];
    EXPECT_EQ(Orvex::Support::DIAG_GENERAL_ERROR,
        StateOf([&]() { cursor.GetData(store.m_ard, 1, SQL_C_WCHAR, wide, sizeof(wide), &length); }));
}

// A C type the column's type does not convert to is refused alike on a column's first read and
// after a read of the row before as another C type.
TEST(OutputGetData, AnUnsupportedCTypeAfterAnotherRowsReadIsRefusedAsOnAFirstRead)
{
    // Gives the state of the refusal, either on the first row or, with in_readBefore, on the
    // second after the integer was read as SQL_C_SLONG on the first. The lambda returns a value,
    // so the checks inside are EXPECTs; an ASSERT would need a void function.
    const auto state = [](bool in_readBefore) {
        OutputStore store;
        OrvexTest::ScriptedResultSet result(
            store.m_types, TEXT_AND_INT, {{std::string("x"), Int32Cell(1)}, {std::string("y"), Int32Cell(2)}});
        ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
        SQL_DATE_STRUCT date;
        SQLLEN length = 0;
        if (in_readBefore)
        {
            EXPECT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
            SQLINTEGER value = 0;
            EXPECT_EQ(SQL_SUCCESS, cursor.GetData(store.m_ard, 2, SQL_C_SLONG, &value, sizeof(value), &length));
        }
        EXPECT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
        return StateOf([&]() { cursor.GetData(store.m_ard, 2, SQL_C_TYPE_DATE, &date, sizeof(date), &length); });
    };
    EXPECT_EQ(Orvex::Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, state(false));
    // Compared with a fresh run of the first case, so that nothing kept from the earlier read may
    // change the answer.
    EXPECT_EQ(state(false), state(true));
}

// Serves its UTF-8 cells as a data store that converts text in whole characters does: a part
// that would end inside a character ends before it.
class WholeCharacterResultSet : public OrvexTest::ScriptedResultSet
{
public:
    // Keeps its own copy of the rows, because the override below needs the raw UTF-8 bytes of a
    // cell.
    WholeCharacterResultSet(OrvexTest::TypeFactory& io_types, const std::vector<ColumnSpec>& in_columns,
        const std::vector<Row>& in_rows) :
        ScriptedResultSet(io_types, in_columns, in_rows), m_rows(in_rows)
    {
    }

    using ScriptedResultSet::RetrieveData;

    // in_column counts from 0 here and indexes the row directly. The cell is dereferenced without
    // a test for NULL, so this class must be given rows without NULL cells. m_cursor carries the
    // conversion's position from one part of a value to the next.
    bool RetrieveData(std::uint16_t in_column, Orvex::Support::SqlData* io_data, std::int32_t in_offset,
        std::int32_t in_maxSize) override
    {
        const std::string& cell = *m_rows.at(m_rowIndex).at(in_column);
        return Orvex::DSI::DSITypeUtilities::OutputConvertedStringData(cell.data(),
            static_cast<std::uint32_t>(cell.size()), Orvex::Support::ENC_UTF8, io_data, in_offset, in_maxSize, m_cursor);
    }

    // Keeps m_rowIndex in step with the base class. It adds one per successful move whatever the
    // offset, so it is right for single steps forward, the moves this test makes. The conversion
    // cursor belongs to one value and has to be reset on a new row, or the next cell would start
    // in the middle.
    bool Move(Orvex::DSI::DSIDirection in_direction, std::int32_t in_offset) override
    {
        const bool moved = ScriptedResultSet::Move(in_direction, in_offset);
        if (moved)
        {
            ++m_rowIndex;
            m_cursor.Reset();
        }
        return moved;
    }

private:
    std::vector<Row> m_rows;
    // Before the first row. The first increment wraps the largest value round to 0, which is well
    // defined for an unsigned type.
    std::size_t m_rowIndex = static_cast<std::size_t>(-1);
    Orvex::DSI::ConvertedStringCursor m_cursor;
};

// Wide text read as SQL_C_BINARY: its bytes in the wide encoding, every truncated part full to
// the last byte of its buffer (the bytes of a code unit or of a surrogate pair split between
// parts where the buffer ends inside them), by SQLGetData in buffers of 1 to 9 bytes and by a
// bound column whose buffer ends inside a character.
TEST(OutputGetData, WideTextAsBinaryFillsEveryPart)
{
    const std::vector<ColumnSpec> wide = {{"w", SQL_WVARCHAR, Orvex::DSI::DSI_NULLABLE}};
    // One, two, three and four bytes of UTF-8; a surrogate pair in UTF-16.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z\xF0\x9F\x98\x80";
    // The same text in UTF-16 with the low byte first: 2 bytes for each of the four simple
    // characters and 4 for each of the two pairs, 16 together. The explicit length is needed
    // because the literal contains zero bytes, at the first of which a string would otherwise end.
    const std::string expected("a\0\xE9\0\xAC\x20\x3D\xD8\x00\xDEz\0\x3D\xD8\x00\xDE", 16);
    for (SQLLEN room = 1; room <= 9; ++room)
    {
        SCOPED_TRACE("buffer " + std::to_string(room));
        OutputStore store;
        WholeCharacterResultSet result(store.m_types, wide, {{text}});
        ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
        ASSERT_EQ(SQL_SUCCESS, FetchOne(cursor, store));
        std::string joined;
        for (int call = 0;; ++call)
        {
            // One byte at a time takes 16 calls, the most of any buffer size here, so 20 is
            // enough.
            ASSERT_LT(call, 20);
            unsigned char buffer[16];
            std::memset(buffer, 0xEE, sizeof(buffer));
            SQLLEN length = 12345;
            const SQLRETURN rc = cursor.GetData(store.m_ard, 1, SQL_C_BINARY, buffer, room, &length);
            if (SQL_SUCCESS_WITH_INFO == rc)
            {
                // A truncated binary part is its whole buffer.
                joined.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(room));
                // Either no total, or what was left before this part. With a buffer of 3, after
                // the second part joined has 6 bytes, and a length of 13 fits because 6 - 3 + 13 =
                // 16.
                EXPECT_TRUE((SQL_NO_TOTAL == length) ||
                    (static_cast<SQLLEN>(expected.size()) == static_cast<SQLLEN>(joined.size()) - room + length))
                    << "told " << length << " after " << joined.size();
                continue;
            }
            ASSERT_EQ(SQL_SUCCESS, rc);
            ASSERT_LE(length, room);
            // The last part may be shorter than the buffer, so its own length counts and not the
            // room.
            joined.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
            EXPECT_EQ(SQL_NO_DATA, cursor.GetData(store.m_ard, 1, SQL_C_BINARY, buffer, room, &length));
            break;
        }
        EXPECT_EQ(expected, joined);
    }
    // Three bytes end between the two bytes of a code unit; seven end one byte into a surrogate
    // pair. Both must be filled to the last byte although the result set stops before a character
    // that does not fit.
    for (SQLLEN room : {3, 7})
    {
        SCOPED_TRACE("bound buffer " + std::to_string(room));
        OutputStore store;
        WholeCharacterResultSet result(store.m_types, wide, {{text}});
        ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
        unsigned char buffer[16];
        std::memset(buffer, 0xEE, sizeof(buffer));
        SQLLEN length = 0;
        store.m_ard.SqlBindCol(1, SQL_C_BINARY, room, buffer, &length, &length);
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, FetchOne(cursor, store));
        EXPECT_EQ(expected.substr(0, static_cast<std::size_t>(room)),
            std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(room)));
        // The byte behind the bound length keeps the filling: binary data gets no terminator and
        // the split unit is not written to its end.
        EXPECT_EQ(0xEE, buffer[room]);
        // For a bound column the length, if known, is that of the whole value, 16, and not the
        // bytes stored.
        EXPECT_TRUE((SQL_NO_TOTAL == length) || (static_cast<SQLLEN>(expected.size()) == length)) << length;
    }
}

} // namespace
