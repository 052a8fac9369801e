// The ANSI forms convert their text and call the wide body: cut output ends on a whole
// character with the full length reported, and an allocation that cannot be made is HY001.
#include "Connected.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace OrvexTest {
namespace {

class AnsiConversionTest : public ConnectedTest
{
protected:
    // The expected bytes of these tests follow from this setting: in UTF-8 the letter Ä is the two
    // bytes C3 84.
    std::string Settings() const override { return "ANSIENCODING=UTF-8"; }

    void SetUp() override
    {
        // The base class comes first, as it makes the connection on which the statement is
        // allocated.
        ConnectedTest::SetUp();
        m_statement = NewStatement(m_connection);
    }

    void TearDown() override
    {
        // The reverse order of SetUp: the statement has to go while its connection still exists.
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, m_statement));
        ConnectedTest::TearDown();
    }

    SQLHSTMT m_statement = nullptr;
};

TEST_F(AnsiConversionTest, ACutDiagnosticMessageEndsOnAWholeCharacterWithTheFullLength)
{
    // The failing query on this table gives a message with an Ä in it. The text is an array and
    // not a pointer to a literal because the ODBC functions take a pointer to writable characters.
    SQLCHAR text[] = "SELECT * FROM umlauts";
    ASSERT_EQ(SQL_ERROR, ORVEX_ODBC(SQLExecDirect)(m_statement, text, SQL_NTS));
    // Five characters of the state and the terminator.
    SQLCHAR state[6];
    SQLINTEGER native = 0;
    SQLCHAR full[512];
    SQLSMALLINT fullLength = 0;
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetDiagRec)(SQL_HANDLE_STMT, m_statement, 1, state, &native, full, sizeof(full), &fullLength));
    const std::string message(reinterpret_cast<char*>(full));
    const std::size_t umlaut = message.find("\xC3\x84");
    // Without the letter in the message the cut below would prove nothing, so the test stops here.
    ASSERT_NE(std::string::npos, umlaut) << message;
    EXPECT_EQ(message.size(), static_cast<std::size_t>(fullLength));

    // Room for the first byte of the two-byte character and the terminator: the cut leaves the
    // character out entirely.
    SQLCHAR cut[512];
    // With no zero byte in the buffer beforehand, the comparison below finds the end of the text
    // only if the driver writes the terminator.
    std::memset(cut, 'z', sizeof(cut));
    SQLSMALLINT cutLength = 0;
    // With the letter at offset 20 the buffer has 22 bytes: 20 of text, one that cannot take a
    // character of two bytes, and the terminator.
    const SQLSMALLINT buffer = static_cast<SQLSMALLINT>(umlaut + 2);
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, ORVEX_ODBC(SQLGetDiagRec)(SQL_HANDLE_STMT, m_statement, 1, state, &native, cut, buffer, &cutLength));
    EXPECT_EQ(message.substr(0, umlaut), std::string(reinterpret_cast<char*>(cut)));
    EXPECT_EQ(fullLength, cutLength);
    // Reading the record posted nothing.
    SQLINTEGER records = 0;
    // Record 0 is the header, whose number field counts the records: still the one of the failed
    // query.
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetDiagField)(SQL_HANDLE_STMT, m_statement, 0, SQL_DIAG_NUMBER, &records, 0, nullptr));
    EXPECT_EQ(1, records);
}

// SQLGetDiagRec and SQLGetDiagField report the whole message's length in bytes whatever buffer
// they are given, none or one far too small included; the text is cut on a whole character and
// terminated, SQL_SUCCESS_WITH_INFO tells of the cut and reading posts no record.
TEST_F(AnsiConversionTest, AnAnsiDiagnosticMessageReportsItsWholeLengthInBytesWhateverTheBuffer)
{
    SQLCHAR text[] = "SELECT * FROM umlauts";
    ASSERT_EQ(SQL_ERROR, ORVEX_ODBC(SQLExecDirect)(m_statement, text, SQL_NTS));
    SQLCHAR full[512] = {};
    SQLSMALLINT fullLength = 0;
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetDiagRec)(SQL_HANDLE_STMT, m_statement, 1, nullptr, nullptr, full, sizeof(full), &fullLength));
    // The whole message, read once into ample room, is the measure for every shorter read below.
    const std::string message(reinterpret_cast<char*>(full));
    ASSERT_NE(std::string::npos, message.find("\xC3\x84")) << message;
    ASSERT_EQ(message.size(), static_cast<std::size_t>(fullLength));

    // The longest run of whole UTF-8 characters of the message that leaves room for the terminator.
    const auto fitting = [&message](std::size_t in_buffer) {
        // The buffer length has to be at least 1: with 0 the unsigned subtraction would wrap round
        // and give the whole message.
        std::size_t end = std::min(message.size(), in_buffer - 1);
        // Bytes of the form 10xxxxxx continue a character, so the end moves back to a first byte.
        // With the Ä at offset 20 and a buffer of 22, the end starts at 21, on byte 84, and moves
        // to 20. An end at the message's size needs no step, as nothing is cut there.
        while ((end < message.size()) && (0x80 == (static_cast<unsigned char>(message[end]) & 0xC0)))
        {
            --end;
        }
        return message.substr(0, end);
    };
    const std::size_t umlaut = message.find("\xC3\x84");
    // Both functions get the same signature, so that one loop can check them alike. The state and
    // the native error are optional and left out.
    const auto readRec = [&](SQLCHAR* b, SQLSMALLINT n, SQLSMALLINT& l) {
        return ORVEX_ODBC(SQLGetDiagRec)(SQL_HANDLE_STMT, m_statement, 1, nullptr, nullptr, b, n, &l);
    };
    const auto readField = [&](SQLCHAR* b, SQLSMALLINT n, SQLSMALLINT& l) {
        return ORVEX_ODBC(SQLGetDiagField)(SQL_HANDLE_STMT, m_statement, 1, SQL_DIAG_MESSAGE_TEXT, b, n, &l);
    };
    // The sizes around the umlaut end before, within and after its two bytes. The last two are the
    // longest buffer that still cuts, for want of room for the terminator, and the shortest that
    // does not.
    const std::vector<std::size_t> sizes = { 1, 2, 5, 9, umlaut + 1, umlaut + 2, umlaut + 3, message.size(), message.size() + 1 };
    for (const auto& read : { std::make_pair("SQLGetDiagRec", std::function<SQLRETURN(SQLCHAR*, SQLSMALLINT, SQLSMALLINT&)>(readRec)),
                              std::make_pair("SQLGetDiagField", std::function<SQLRETURN(SQLCHAR*, SQLSMALLINT, SQLSMALLINT&)>(readField)) })
    {
        // No length can be -1, so a length that is not written is noticed.
        SQLSMALLINT measured = -1;
        // Asking for the length alone cuts nothing, hence SQL_SUCCESS and not
        // SQL_SUCCESS_WITH_INFO.
        EXPECT_EQ(SQL_SUCCESS, read.second(nullptr, 0, measured)) << read.first << " without a buffer";
        EXPECT_EQ(fullLength, measured) << read.first << " without a buffer";
        for (const std::size_t size : sizes)
        {
            // Eight bytes more than the driver is told of; the first of them is checked for an
            // overrun at the end of the pass.
            std::vector<SQLCHAR> buffer(size + 8, 'z');
            SQLSMALLINT length = -1;
            // The terminator needs a byte too: a message of 40 bytes is cut by a buffer of 40 and
            // whole in one of 41.
            const bool cuts = size <= message.size();
            EXPECT_EQ(cuts ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS, read.second(buffer.data(), static_cast<SQLSMALLINT>(size), length))
                << read.first << " into " << size;
            EXPECT_EQ(fullLength, length) << read.first << " into " << size;
            EXPECT_EQ(fitting(size), std::string(reinterpret_cast<char*>(buffer.data()))) << read.first << " into " << size;
            EXPECT_EQ('z', buffer[size]) << read.first << " wrote past a buffer of " << size;
        }
    }
    SQLINTEGER records = 0;
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetDiagField)(SQL_HANDLE_STMT, m_statement, 0, SQL_DIAG_NUMBER, &records, 0, nullptr));
    EXPECT_EQ(1, records);
}

// A read of one ANSI form into a buffer (or null) of a length, giving the length it reports.
typedef std::function<SQLRETURN(SQLCHAR*, SQLSMALLINT, SQLINTEGER&)> Read;

// One ANSI read with the handle on which its diagnostics appear, so that a loop over several
// functions can look up the records of each in the right place.
struct TextRead
{
    const char* m_name;
    SQLSMALLINT m_type;
    SQLHANDLE m_handle;
    Read m_read;
};

class AnsiTextReadTest : public AnsiConversionTest
{
protected:
    // Runs the statement, then every ANSI form that reads text of it: its cursor name, the name of
    // the result column and, by SQLNativeSql, the statement text itself.
    std::vector<TextRead> Reads(SQLCHAR* in_text, SQLUSMALLINT in_column)
    {
        // The execution has to come first: it fills the implementation row descriptor, from which
        // the column reads below take the name.
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLExecDirect)(m_statement, in_text, SQL_NTS)) << Diagnostic(SQL_HANDLE_STMT, m_statement);
        // This descriptor belongs to the statement, so the tests never free it.
        SQLHDESC ird = nullptr;
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetStmtAttr)(m_statement, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
        // Brings the 16-bit lengths of most functions to the 32-bit one of Read; SQLGetDescField
        // and SQLNativeSql write the wider one themselves.
        const auto small = [](SQLSMALLINT in_length, SQLINTEGER& out_length, SQLRETURN in_result) {
            out_length = in_length;
            return in_result;
        };
        return {
            { "SQLGetCursorName", SQL_HANDLE_STMT, m_statement, [=](SQLCHAR* b, SQLSMALLINT n, SQLINTEGER& l) {
                 // The closures copy the pointers, not what they point to: the statement, the
                 // connection and the caller's text have to outlive the returned list.
                 SQLSMALLINT length = 0;
                 const SQLRETURN rc = ORVEX_ODBC(SQLGetCursorName)(m_statement, b, n, &length);
                 return small(length, l, rc);
             } },
            { "SQLDescribeCol", SQL_HANDLE_STMT, m_statement, [=](SQLCHAR* b, SQLSMALLINT n, SQLINTEGER& l) {
                 SQLSMALLINT length = 0;
                 const SQLRETURN rc = ORVEX_ODBC(SQLDescribeCol)(m_statement, in_column, b, n, &length, nullptr, nullptr, nullptr, nullptr);
                 return small(length, l, rc);
             } },
            { "SQLColAttribute", SQL_HANDLE_STMT, m_statement, [=](SQLCHAR* b, SQLSMALLINT n, SQLINTEGER& l) {
                 SQLSMALLINT length = 0;
                 // The name is a text field, so its length comes through the length argument, and
                 // the last argument, for numeric fields, stays null.
                 const SQLRETURN rc = ORVEX_ODBC(SQLColAttribute)(m_statement, in_column, SQL_DESC_NAME, b, n, &length, nullptr);
                 return small(length, l, rc);
             } },
            { "SQLGetDescRec", SQL_HANDLE_DESC, ird, [=](SQLCHAR* b, SQLSMALLINT n, SQLINTEGER& l) {
                 SQLSMALLINT length = 0;
                 const SQLRETURN rc = ORVEX_ODBC(SQLGetDescRec)(ird, in_column, b, n, &length, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
                 return small(length, l, rc);
             } },
            { "SQLGetDescField", SQL_HANDLE_DESC, ird, [=](SQLCHAR* b, SQLSMALLINT n, SQLINTEGER& l) {
                 return ORVEX_ODBC(SQLGetDescField)(ird, in_column, SQL_DESC_NAME, b, n, &l);
             } },
            { "SQLNativeSql", SQL_HANDLE_DBC, m_connection, [=](SQLCHAR* b, SQLSMALLINT n, SQLINTEGER& l) {
                 // This read works on the connection and not on the statement, so its records are
                 // found on the connection handle.
                 return ORVEX_ODBC(SQLNativeSql)(m_connection, in_text, SQL_NTS, b, n, &l);
             } },
        };
    }

    SQLINTEGER Records(const TextRead& in_read)
    {
        // Stays 0 when the count cannot be read, so a failed read never passes for one record.
        SQLINTEGER records = 0;
        ORVEX_ODBC(SQLGetDiagField)(in_read.m_type, in_read.m_handle, 0, SQL_DIAG_NUMBER, &records, 0, nullptr);
        return records;
    }
};

// Every ANSI form that reads text goes through the wide one: the whole text, and a cut one that
// leaves room for the terminator, with 01004 and the full length.
TEST_F(AnsiTextReadTest, EveryAnsiTextReadCutsWith01004AndTheFullLength)
{
    SQLCHAR cursor[] = "people_cursor";
    // The name is set before Reads runs the query, as ODBC refuses a new cursor name while a
    // cursor is open.
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLSetCursorName)(m_statement, cursor, SQL_NTS));
    SQLCHAR text[] = "SELECT id, name FROM people";
    // Column 2 is the name column; all the reads but those of the cursor and of the statement give
    // its name.
    for (const TextRead& c : Reads(text, 2))
    {
        SQLCHAR whole[64] = {};
        SQLINTEGER wholeLength = 0;
        ASSERT_EQ(SQL_SUCCESS, c.m_read(whole, sizeof(whole), wholeLength))
            << c.m_name << ": " << Diagnostic(c.m_type, c.m_handle);
        // The buffer of 3 below cuts only texts of 3 bytes or more: it holds two and the
        // terminator.
        ASSERT_GE(wholeLength, 3) << c.m_name;
        EXPECT_EQ(std::strlen(reinterpret_cast<char*>(whole)), static_cast<std::size_t>(wholeLength)) << c.m_name;
        SQLCHAR cut[8];
        std::memset(cut, 'z', sizeof(cut));
        SQLINTEGER cutLength = 0;
        // The array has 8 bytes but the call is told of 3, and the bytes behind are not zero, so
        // the text ends after two bytes only if a terminator is written there.
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, c.m_read(cut, 3, cutLength)) << c.m_name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(whole), 2), std::string(reinterpret_cast<char*>(cut))) << c.m_name;
        EXPECT_EQ(wholeLength, cutLength) << c.m_name;
        EXPECT_EQ("01004", State(c.m_type, c.m_handle)) << c.m_name;
    }
}

// With text of characters of more than one byte, the length is the narrow text's in bytes whatever
// buffer the application gives, none included (so that a buffer of that length plus one holds
// it), and a cut is reported by one 01004 record.
TEST_F(AnsiTextReadTest, TheLengthCountsNarrowBytesWhateverTheBuffer)
{
    // Six characters in seven bytes: a length counted in characters would be one short.
    SQLCHAR cursor[] = "Z\xC3\xA4hler";
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLSetCursorName)(m_statement, cursor, SQL_NTS));
    // The literals are split before the e because a hex escape takes in every hex digit that
    // follows, and e is one.
    SQLCHAR text[] = "SELECT gr\xC3\xB6\xC3\x9F" "e FROM ma\xC3\x9F" "e";
    for (const TextRead& c : Reads(text, 1))
    {
        SQLCHAR whole[64] = {};
        SQLINTEGER wholeLength = 0;
        ASSERT_EQ(SQL_SUCCESS, c.m_read(whole, sizeof(whole), wholeLength))
            << c.m_name << ": " << Diagnostic(c.m_type, c.m_handle);
        // The length has to be that of the bytes up to the terminator, not of the characters or of
        // the wide text.
        ASSERT_EQ(std::strlen(reinterpret_cast<char*>(whole)), static_cast<std::size_t>(wholeLength)) << c.m_name;
        SQLINTEGER measured = -1;
        EXPECT_EQ(SQL_SUCCESS, c.m_read(nullptr, 0, measured)) << c.m_name;
        EXPECT_EQ(wholeLength, measured) << c.m_name << " without a buffer";
        // A buffer of 1 has room for the terminator alone. One of 4 leaves three bytes: enough for
        // Z and ä of the cursor name, but in the column name it ends in the middle of the ö.
        for (const SQLSMALLINT size : {1, 4})
        {
            SQLCHAR cut[8];
            SQLINTEGER cutLength = -1;
            EXPECT_EQ(SQL_SUCCESS_WITH_INFO, c.m_read(cut, size, cutLength)) << c.m_name << " into " << size;
            EXPECT_EQ(wholeLength, cutLength) << c.m_name << " into " << size;
            // Each read clears the records of the one before, so the count stays 1 over the whole
            // loop. The reads of diagnostics in between leave the records as they are.
            EXPECT_EQ(1, Records(c)) << c.m_name << " into " << size;
            EXPECT_EQ("01004", State(c.m_type, c.m_handle)) << c.m_name << " into " << size;
        }
        // The length the driver told plus one for the terminator is exactly enough: no cut and no
        // warning.
        std::vector<SQLCHAR> exact(static_cast<std::size_t>(wholeLength) + 1);
        SQLINTEGER exactLength = -1;
        EXPECT_EQ(SQL_SUCCESS, c.m_read(exact.data(), static_cast<SQLSMALLINT>(exact.size()), exactLength)) << c.m_name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(whole)), std::string(reinterpret_cast<char*>(exact.data())))
            << c.m_name;
    }
}

// An application whose narrow text is Shift_JIS, where a character takes one or two bytes: every
// cut text of every ANSI form ends on a whole character, whatever byte the buffer ends at.
class ShiftJisTextReadTest : public AnsiTextReadTest
{
protected:
    // Replaces the UTF-8 of the base class; the statement handling and the list of reads are
    // inherited as they are.
    std::string Settings() const override { return "ANSIENCODING=Shift_JIS"; }
};

TEST_F(ShiftJisTextReadTest, EveryCutEndsOnAWholeCharacter)
{
    // c 列 名 x あ, and the statement and its column name, with each character's width in bytes.
    SQLCHAR cursor[] = "c\x97\xF1\x96\xBCx\x82\xA0";
    // Set before Reads executes the query, since the name cannot change while the cursor is open.
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLSetCursorName)(m_statement, cursor, SQL_NTS));
    SQLCHAR text[] = "SELECT \x97\xF1\x96\xBC\x82\xA0 FROM t";
    // The widths add up to 8 bytes for the cursor name, 6 for the column name and 20 for the
    // statement text. They have to follow the literals above: a changed text needs a changed list.
    const std::vector<int> cursorWidths = { 1, 2, 2, 1, 2 };
    const std::vector<int> columnWidths = { 2, 2, 2 };
    const std::vector<int> textWidths = { 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1 };
    for (const TextRead& c : Reads(text, 1))
    {
        const std::string name(c.m_name);
        // All reads other than these two give the column name. A new entry in Reads that gives
        // another text needs its own widths here.
        const std::vector<int>& widths = (name == "SQLGetCursorName") ? cursorWidths
                                         : (name == "SQLNativeSql") ? textWidths : columnWidths;
        SQLCHAR whole[64] = {};
        SQLINTEGER wholeLength = 0;
        ASSERT_EQ(SQL_SUCCESS, c.m_read(whole, sizeof(whole), wholeLength)) << name << ": " << Diagnostic(c.m_type, c.m_handle);
        const std::string full(reinterpret_cast<char*>(whole));
        // The widths are summed and compared with the real text first, so that a mistake in a list
        // stops the test here and not as a puzzling failure in the loop of sizes.
        int total = 0;
        for (const int width : widths)
        {
            total += width;
        }
        ASSERT_EQ(static_cast<std::size_t>(total), full.size()) << name;
        ASSERT_EQ(total, wholeLength) << name;
        // From room for the terminator alone up to one size that holds everything, so that each
        // byte of the text is once the place of the cut.
        for (int size = 1; size <= total + 1; ++size)
        {
            // The longest run of whole characters that leaves room for the terminator.
            int fits = 0;
            for (const int width : widths)
            {
                // With a buffer of 5 for the cursor name, four bytes are left for text: c makes 1,
                // the next character 3, and the third would make 5, so fits stays 3.
                if (fits + width > size - 1)
                {
                    break;
                }
                fits += width;
            }
            // The extra bytes catch a write past the size the driver is told.
            std::vector<SQLCHAR> cut(static_cast<std::size_t>(size) + 8, 'z');
            SQLINTEGER cutLength = -1;
            // A size equal to the total still cuts, as the terminator finds no room; only total +
            // 1 gives SQL_SUCCESS.
            EXPECT_EQ(size <= total ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS,
                c.m_read(cut.data(), static_cast<SQLSMALLINT>(size), cutLength)) << name << " into " << size;
            EXPECT_EQ(full.substr(0, static_cast<std::size_t>(fits)), std::string(reinterpret_cast<char*>(cut.data())))
                << name << " into " << size;
            // The full length is told at every size, also where whole characters leave a byte of
            // the buffer unused.
            EXPECT_EQ(total, cutLength) << name << " into " << size;
            EXPECT_EQ('z', cut[static_cast<std::size_t>(size)]) << name << " wrote past a buffer of " << size;
        }
    }
}

TEST_F(AnsiConversionTest, ACutInformationValueReports01004AndTheFullLength)
{
    SQLCHAR whole[256];
    SQLSMALLINT wholeLength = 0;
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetInfo)(m_connection, SQL_DRIVER_VER, whole, sizeof(whole), &wholeLength))
        << Diagnostic(SQL_HANDLE_DBC, m_connection);
    // The longest buffer below takes three characters and the terminator, so it cuts only a
    // version of at least four.
    ASSERT_GT(wholeLength, 3);
    // Table of buffer lengths: what is copied before the terminator.
    for (const SQLSMALLINT length : {1, 2, 4})
    {
        // Larger than any length passed, so the driver has to go by the length it is given.
        SQLCHAR cut[8];
        SQLSMALLINT cutLength = 0;
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, ORVEX_ODBC(SQLGetInfo)(m_connection, SQL_DRIVER_VER, cut, length, &cutLength));
        // A length of 1 leaves an empty text, 2 leaves one character and 4 leaves three.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(whole), length - 1), std::string(reinterpret_cast<char*>(cut)));
        EXPECT_EQ(wholeLength, cutLength);
        EXPECT_EQ("01004", State(SQL_HANDLE_DBC, m_connection));
    }
}

TEST_F(AnsiConversionTest, AStatementTextTooLargeToConvertIsAnAllocationFailure)
{
    // These are 28 characters, far fewer than the length claimed below, so the refusal has to come
    // before the text is read. The claimed length is positive and is therefore no HY090.
    SQLCHAR text[] = "UPDATE people SET name = 'x'";
    // A length whose worst-case wide copy exceeds what may be allocated.
    EXPECT_EQ(SQL_ERROR, ORVEX_ODBC(SQLExecDirect)(m_statement, text, 0x7FFFFFF0));
    EXPECT_EQ("HY001", State(SQL_HANDLE_STMT, m_statement)) << Diagnostic(SQL_HANDLE_STMT, m_statement);
}

TEST_F(AnsiConversionTest, NegativeLengthsAreHY090)
{
    SQLCHAR text[] = "UPDATE people SET name = 'x'";
    // The one negative length with a meaning here is SQL_NTS, which is -3; any other is refused.
    EXPECT_EQ(SQL_ERROR, ORVEX_ODBC(SQLExecDirect)(m_statement, text, -5));
    EXPECT_EQ("HY090", State(SQL_HANDLE_STMT, m_statement));
    SQLCHAR name[] = "people";
    // Only the table name carries the bad length. The other names are null with a length of 0,
    // which means not given, so the error can come from nowhere else.
    EXPECT_EQ(SQL_ERROR, ORVEX_ODBC(SQLTables)(m_statement, nullptr, 0, nullptr, 0, name, -5, nullptr, 0));
    EXPECT_EQ("HY090", State(SQL_HANDLE_STMT, m_statement));
}

// A negative buffer length refused before the wide body runs still clears the handle's earlier
// records: HY090 is the only one.
TEST_F(AnsiConversionTest, NegativeBufferLengthsLeaveOnlyTheirOwnRecord)
{
    SQLHDESC ard = nullptr;
    // The statement's own application row descriptor stands for the descriptor handles here and is
    // freed with the statement.
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetStmtAttr)(m_statement, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
    SQLCHAR out[16];
    SQLCHAR sql[] = "SELECT 1";
    SQLSMALLINT small = 0;
    SQLINTEGER large = 0;
    // The calls capture the local buffers by reference, so a case can be run only within this
    // test.
    struct Case
    {
        const char* m_name;
        SQLSMALLINT m_type;
        SQLHANDLE m_handle;
        std::function<SQLRETURN()> m_call;
    };
    // One function or more for each of the three handle types, as each type keeps its own records.
    const std::vector<Case> cases = {
        {"SQLGetInfo", SQL_HANDLE_DBC, m_connection,
         [&] { return ORVEX_ODBC(SQLGetInfo)(m_connection, SQL_DRIVER_NAME, out, -1, &small); }},
        {"SQLNativeSql", SQL_HANDLE_DBC, m_connection,
         [&] { return ORVEX_ODBC(SQLNativeSql)(m_connection, sql, SQL_NTS, out, -1, &large); }},
        {"SQLGetCursorName", SQL_HANDLE_STMT, m_statement,
         [&] { return ORVEX_ODBC(SQLGetCursorName)(m_statement, out, -1, &small); }},
        {"SQLGetDescField", SQL_HANDLE_DESC, ard,
         [&] { return ORVEX_ODBC(SQLGetDescField)(ard, 1, SQL_DESC_NAME, out, -1, &large); }},
        {"SQLGetDescRec", SQL_HANDLE_DESC, ard,
         [&] {
             return ORVEX_ODBC(SQLGetDescRec)(ard, 1, out, -1, &small, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr);
         }},
    };
    for (const Case& c : cases)
    {
        // An earlier error of another state on the same handle.
        if (SQL_HANDLE_DBC == c.m_type)
        {
            // No such attribute exists, so the call fails and leaves a record that the refused
            // call afterwards has to clear. The other two branches do the same on their handles.
            ORVEX_ODBC(SQLGetConnectAttr)(m_connection, 987654, out, sizeof(out), &large);
        }
        else if (SQL_HANDLE_STMT == c.m_type)
        {
            ORVEX_ODBC(SQLGetStmtAttr)(m_statement, 987654, out, sizeof(out), &large);
        }
        else
        {
            // Field 9876 of the header record is likewise none that a descriptor has.
            ORVEX_ODBC(SQLGetDescField)(ard, 0, 9876, out, sizeof(out), &large);
        }
        ASSERT_NE("HY090", State(c.m_type, c.m_handle)) << c.m_name;
        EXPECT_EQ(SQL_ERROR, c.m_call()) << c.m_name;
        SQLINTEGER records = 0;
        ORVEX_ODBC(SQLGetDiagField)(c.m_type, c.m_handle, 0, SQL_DIAG_NUMBER, &records, 0, nullptr);
        // An earlier record that was not cleared would make the count 2.
        EXPECT_EQ(1, records) << c.m_name;
        EXPECT_EQ("HY090", State(c.m_type, c.m_handle)) << c.m_name;
    }
}

// A connection string past the 32767 characters that its 16-bit lengths can tell is refused in
// both forms as too long (HY090), with no path of the driver's sources in the message; one at
// the limit is read.
TEST_F(AnsiConversionTest, ConnectionStringsPastTheirLengthLimitAreHY090)
{
    // One handle serves all the attempts: a refused connect leaves it unconnected, so the next can
    // use it again.
    SQLHDBC connection = nullptr;
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DBC, m_environment, &connection));
    const std::string head = "DSN=orvextest;UID=tester;PWD=secret;Extra=";
    for (const std::size_t length : {std::size_t{32768}, std::size_t{40000}})
    {
        // The padding brings the whole string, head included, to exactly the wanted length. 32768
        // is the first that is too long.
        std::string text = head + std::string(length - head.size(), 'a');
        EXPECT_EQ(SQL_ERROR, ORVEX_ODBC(SQLDriverConnect)(connection, nullptr,
            reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
        const std::string narrow = Diagnostic(SQL_HANDLE_DBC, connection);
        // The whole message is compared, so anything added to it, such as a source path, would
        // fail the test.
        EXPECT_EQ("HY090: [Orvex][ODBC] (10140) The string is too long: " + std::to_string(length) +
            " characters, at most 32767.", narrow);
        // The string is plain ASCII, so copying each char into a wide character converts it
        // correctly.
        std::basic_string<SQLWCHAR> wide(text.begin(), text.end());
        EXPECT_EQ(SQL_ERROR, ORVEX_ODBC(SQLDriverConnectW)(connection, nullptr, &wide[0], SQL_NTS, nullptr, 0, nullptr,
            SQL_DRIVER_NOPROMPT));
        // Both forms count characters and give the same message, down to the number in it.
        EXPECT_EQ(narrow, Diagnostic(SQL_HANDLE_DBC, connection));
    }
    // 32767 is the largest value of a signed 16-bit length. SQL_SUCCEEDED lets a warning pass,
    // since only the reading of the string matters here.
    std::string text = head + std::string(32767 - head.size(), 'a');
    EXPECT_TRUE(SQL_SUCCEEDED(ORVEX_ODBC(SQLDriverConnect)(connection, nullptr, reinterpret_cast<SQLCHAR*>(&text[0]),
        SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) << Diagnostic(SQL_HANDLE_DBC, connection);
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLDisconnect)(connection));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, connection));
}

// A negative length of the buffer for the output connection string is HY090 in the ANSI and the
// wide form of both functions, and nothing is connected.
TEST_F(AnsiConversionTest, ANegativeOutputBufferLengthIsHY090InEveryForm)
{
    SQLCHAR text[] = "DSN=orvextest;UID=tester;PWD=secret";
    // One less than the array size leaves out the terminator; the wide string supplies its own,
    // which SQL_NTS relies on.
    std::basic_string<SQLWCHAR> wide(text, text + sizeof(text) - 1);
    SQLCHAR narrowOut[64];
    SQLWCHAR wideOut[64];
    // Each call takes the connection as its argument, so that the loop can hand it a fresh one.
    const std::vector<std::pair<const char*, std::function<SQLRETURN(SQLHDBC)>>> calls = {
        { "SQLDriverConnect", [&](SQLHDBC c) {
             return ORVEX_ODBC(SQLDriverConnect)(c, nullptr, text, SQL_NTS, narrowOut, -1, nullptr, SQL_DRIVER_NOPROMPT);
         } },
        { "SQLDriverConnectW", [&](SQLHDBC c) {
             return ORVEX_ODBC(SQLDriverConnectW)(c, nullptr, &wide[0], SQL_NTS, wideOut, -1, nullptr, SQL_DRIVER_NOPROMPT);
         } },
        { "SQLBrowseConnect", [&](SQLHDBC c) { return ORVEX_ODBC(SQLBrowseConnect)(c, text, SQL_NTS, narrowOut, -1, nullptr); } },
        { "SQLBrowseConnectW", [&](SQLHDBC c) {
             return ORVEX_ODBC(SQLBrowseConnectW)(c, &wide[0], SQL_NTS, wideOut, -1, nullptr);
         } },
    };
    for (const auto& call : calls)
    {
        // A new connection for every form, so that neither records nor state carry over from the
        // call before.
        SQLHDBC connection = nullptr;
        ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DBC, m_environment, &connection));
        EXPECT_EQ(SQL_ERROR, call.second(connection)) << call.first;
        EXPECT_EQ("HY090: [Orvex][ODBC] (10004) Invalid string or buffer length.", Diagnostic(SQL_HANDLE_DBC, connection))
            << call.first;
        // Disconnecting fails on a handle that is not connected, which proves that the refusal
        // came before any connect.
        EXPECT_EQ(SQL_ERROR, ORVEX_ODBC(SQLDisconnect)(connection)) << call.first << " connected";
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, connection));
    }
}

// The completed connection string of the ANSI form, cut by a buffer of any length, reports its
// whole length in bytes (its characters of two bytes counted twice) and one 01004 record.
TEST_F(AnsiConversionTest, ACutCompletedConnectionStringReportsItsWholeLengthInBytesOnce)
{
    // Six characters of two bytes, one ä and five ü, so the text has six bytes more than
    // characters.
    SQLCHAR text[] = "DSN=orvextest;UID=tester;PWD=secret;Extra=Z\xC3\xA4hler \xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC";
    // Makes one whole connection per read, because the completed string is given only while
    // connecting. It returns the result with the state of the first record and leaves no handle
    // behind.
    const auto connect = [&](SQLCHAR* out_text, SQLSMALLINT in_size, SQLSMALLINT& out_length, SQLINTEGER& out_records) {
        SQLHDBC connection = nullptr;
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DBC, m_environment, &connection));
        const SQLRETURN rc = ORVEX_ODBC(SQLDriverConnect)(connection, nullptr, text, SQL_NTS, out_text, in_size,
            &out_length, SQL_DRIVER_NOPROMPT);
        out_records = 0;
        // Count and state are read before SQLDisconnect, which as a new call on the handle would
        // clear the records.
        ORVEX_ODBC(SQLGetDiagField)(SQL_HANDLE_DBC, connection, 0, SQL_DIAG_NUMBER, &out_records, 0, nullptr);
        const std::string state = State(SQL_HANDLE_DBC, connection);
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLDisconnect)(connection));
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, connection));
        return std::make_pair(rc, state);
    };
    SQLCHAR whole[512] = {};
    SQLSMALLINT wholeLength = 0;
    SQLINTEGER records = 0;
    ASSERT_EQ(SQL_SUCCESS, connect(whole, sizeof(whole), wholeLength, records).first);
    const std::string completed(reinterpret_cast<char*>(whole));
    // The letter has to come back in UTF-8; otherwise counting bytes and counting characters would
    // give the same length and the test would show nothing.
    ASSERT_NE(std::string::npos, completed.find("Z\xC3\xA4hler")) << completed;
    ASSERT_EQ(completed.size(), static_cast<std::size_t>(wholeLength));
    // With the six longer characters kept, this buffer is larger than the text counted in
    // characters but smaller than it in bytes, so a check made in characters would miss the cut.
    const SQLSMALLINT nearlyWhole = static_cast<SQLSMALLINT>(completed.size() - 3);
    for (const SQLSMALLINT size : {SQLSMALLINT{1}, SQLSMALLINT{5}, SQLSMALLINT{20}, nearlyWhole})
    {
        std::vector<SQLCHAR> cut(static_cast<std::size_t>(size) + 8, 'z');
        SQLSMALLINT cutLength = -1;
        const auto result = connect(cut.data(), size, cutLength, records);
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, result.first) << "into " << size;
        EXPECT_EQ("01004", result.second) << "into " << size;
        // The text is converted on its way out, and the cut may still be reported only once.
        EXPECT_EQ(1, records) << "into " << size;
        EXPECT_EQ(wholeLength, cutLength) << "into " << size;
        // Checks that the cut text is the beginning of the whole one. Its exact end is left open,
        // since whole characters can leave it shorter than the buffer allows.
        EXPECT_EQ(0, completed.compare(0, std::strlen(reinterpret_cast<char*>(cut.data())), reinterpret_cast<char*>(cut.data())))
            << "into " << size;
        EXPECT_EQ('z', cut[static_cast<std::size_t>(size)]) << "wrote past a buffer of " << size;
    }
}

TEST_F(AnsiConversionTest, AnsiAndWideStatementTextsRunTheSameStatement)
{
    SQLCHAR text[] = "UPDATE people SET name = 'x'";
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLExecDirect)(m_statement, text, SQL_NTS)) << Diagnostic(SQL_HANDLE_STMT, m_statement);
    SQLLEN rows = 0;
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLRowCount)(m_statement, &rows));
    // The test data source reports three rows for this update, and both forms have to reach it
    // with the same text to get that answer.
    EXPECT_EQ(3, rows);
    std::basic_string<SQLWCHAR> wide(text, text + sizeof(text) - 1);
    // Here the length is passed explicitly; for the wide form it counts characters, not bytes.
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLExecDirectW)(m_statement, const_cast<SQLWCHAR*>(wide.c_str()), static_cast<SQLINTEGER>(wide.size())))
        << Diagnostic(SQL_HANDLE_STMT, m_statement);
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLRowCount)(m_statement, &rows));
    EXPECT_EQ(3, rows);
}

// A statement attribute set on the connection (as an ODBC 2 application's SQLSetConnectOption
// does) is kept for the connection's statements through either form, and read back the same way.
TEST_F(AnsiConversionTest, AnsiAndWideFormsTakeAStatementAttributeOnTheConnection)
{
    struct Case
    {
        SQLINTEGER m_attribute;
        SQLULEN m_value;
    };
    // None of the values is 0, so the reads below, which start from 0, cannot pass without the
    // driver writing something.
    const Case cases[] = {
        {SQL_ATTR_MAX_ROWS, 2}, {SQL_ATTR_QUERY_TIMEOUT, 30}, {SQL_ATTR_NOSCAN, SQL_NOSCAN_ON}, {SQL_ATTR_MAX_LENGTH, 100},
        {SQL_ROWSET_SIZE, 3}};
    // A fresh connection for each form, so that the wide pass cannot read back what the ANSI pass
    // has set.
    for (const bool wide : {false, true})
    {
        SQLHDBC connection = nullptr;
        ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DBC, m_environment, &connection));
        SQLCHAR text[] = "DSN=orvextest;UID=tester;PWD=secret";
        ASSERT_TRUE(SQL_SUCCEEDED(ORVEX_ODBC(SQLDriverConnect)(connection, nullptr, text, SQL_NTS, nullptr, 0, nullptr,
            SQL_DRIVER_NOPROMPT))) << Diagnostic(SQL_HANDLE_DBC, connection);
        for (const Case& c : cases)
        {
            // An integer value goes into the pointer argument itself; the cast through
            // std::uintptr_t gives it the pointer's width.
            const SQLPOINTER value = reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(c.m_value));
            const SQLRETURN set = wide ? ORVEX_ODBC(SQLSetConnectAttrW)(connection, c.m_attribute, value, 0)
                                       : ORVEX_ODBC(SQLSetConnectAttr)(connection, c.m_attribute, value, 0);
            EXPECT_EQ(SQL_SUCCESS, set) << "wide " << wide << ", attribute " << c.m_attribute << ": "
                                        << Diagnostic(SQL_HANDLE_DBC, connection);
            SQLULEN read = 0;
            // Reading is the other way round: the argument is the address of a variable of full
            // SQLULEN width. The length arguments have no meaning for integer values.
            const SQLRETURN get = wide ? ORVEX_ODBC(SQLGetConnectAttrW)(connection, c.m_attribute, &read, 0, nullptr)
                                       : ORVEX_ODBC(SQLGetConnectAttr)(connection, c.m_attribute, &read, 0, nullptr);
            EXPECT_EQ(SQL_SUCCESS, get) << "wide " << wide << ", attribute " << c.m_attribute;
            EXPECT_EQ(c.m_value, read) << "wide " << wide << ", attribute " << c.m_attribute;
        }
        // Allocated after the attributes were set, so that it has to take its values from the
        // connection.
        SQLHSTMT statement = NewStatement(connection);
        for (const Case& c : cases)
        {
            SQLULEN read = 0;
            EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetStmtAttr)(statement, c.m_attribute, &read, 0, nullptr));
            EXPECT_EQ(c.m_value, read) << "wide " << wide << ", attribute " << c.m_attribute;
        }
        // A number that is no attribute at all stays refused.
        EXPECT_EQ(SQL_ERROR, wide ? ORVEX_ODBC(SQLSetConnectAttrW)(connection, 9999, reinterpret_cast<SQLPOINTER>(1), 0)
                                  : ORVEX_ODBC(SQLSetConnectAttr)(connection, 9999, reinterpret_cast<SQLPOINTER>(1), 0));
        // The attempt with a wrong number leaves HY092 as the state of the connection, in both
        // forms.
        EXPECT_EQ("HY092", State(SQL_HANDLE_DBC, connection));
        // This order is required: a connection has to be disconnected before its handle can be
        // freed, and the statement has to go while it is still connected.
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLDisconnect)(connection));
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, connection));
    }
}

} // namespace
} // namespace OrvexTest
