// The diagnostics of a handle: posting, ranking, the ODBC 2.x states, the readers, the header
// fields, the cached truncation warning, copies and concurrent use.

#include "SettingsTestSupport.h"

#include "DSI/DSISimpleRowCountResult.h"
#include "Exceptions/DataWarningOrError.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace Orvex::Support;
using Orvex::ODBC::DiagManager;
using namespace SettingsTest;

namespace {

// Drives a DiagManager through its posting calls and reads the result back through SQLGetDiagRecW
// and SQLGetDiagFieldW, as an application would. The fixture's static helpers turn one record, the
// list of states or one field into plain C++ values, so the tests compare whole records or state
// lists. Tests that check message texts from the project use ProjectMessages; the others use a
// TestMessageSource, whose texts show the locale and key they were asked for. Records come back in
// ranked order, not posting order, so the record numbers in the assertions follow from row and
// rank. The truncation workaround is a static setting shared by all managers, so the fixture
// resets it after each test.
class DiagManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsurePlatform(); }
    // The override is static and outlives the test's own manager. Without this reset, a test that
    // ends with 1 in force would change the text lengths seen by the tests after it.
    void TearDown() override { DiagManager::SetDiagMessageTruncWorkaroundOverride(-1); }

    // One record as SQLGetDiagRecW gave it, with the return code kept beside the values so that a
    // test can check a refused record number through the same helper.
    struct Record
    {
        std::string m_state;
        std::int32_t m_native;
        std::string m_text;
        SQLRETURN m_rc;
    };

    // Passes in_bufferLength on unchanged, as a count of characters. State, native code and text
    // start as zeros, so after a call that writes nothing the record holds empty strings and 0
    // rather than garbage.
    static Record Rec(DiagManager& in_diag, SQLSMALLINT in_number, SQLSMALLINT in_bufferLength = 1024)
    {
        SQLWCHAR state[24] = {};
        SQLINTEGER native = 0;
        // Four units for each character asked for leave slack behind the length passed on, and a
        // zero or negative length still gets a small buffer, so text.data() can be read up to a
        // terminator.
        std::vector<SQLWCHAR> text(in_bufferLength > 0 ? 4 * in_bufferLength : 4, 0);
        SQLSMALLINT length = 0;
        Record r;
        r.m_rc = in_diag.SQLGetDiagRecW(in_number, state, &native, text.data(), in_bufferLength, &length);
        r.m_state = FromSQLWCHAR(state);
        r.m_native = native;
        r.m_text = FromSQLWCHAR(text.data());
        return r;
    }

    // Lists the SQLSTATEs in reported order, from record 1 to the last, so one comparison checks
    // ranking, count and state conversion together.
    static std::vector<std::string> States(DiagManager& in_diag)
    {
        std::vector<std::string> states;
        for (SQLSMALLINT i = 1; i <= in_diag.GetNumberOfRecords(); ++i)
        {
            states.push_back(Rec(in_diag, i).m_state);
        }
        return states;
    }

    // SQLLEN for the counts and the row number, SQLINTEGER for the other numeric fields.
    static SQLLEN NumericField(DiagManager& in_diag, SQLSMALLINT in_number, SQLSMALLINT in_field)
    {
        if (SQL_DIAG_ROW_COUNT == in_field || SQL_DIAG_CURSOR_ROW_COUNT == in_field || SQL_DIAG_ROW_NUMBER == in_field)
        {
            // The variable has to be as wide as what the reader writes: SQLLEN is 8 bytes on a
            // 64-bit build, SQLINTEGER 4. The start value -999 is one no test expects, so a field
            // that was left unwritten cannot pass for a real -1 or 0.
            SQLLEN value = -999;
            EXPECT_EQ(SQL_SUCCESS, in_diag.SQLGetDiagFieldW(in_number, in_field, &value, 0, nullptr));
            return value;
        }
        SQLINTEGER value = -999;
        EXPECT_EQ(SQL_SUCCESS, in_diag.SQLGetDiagFieldW(in_number, in_field, &value, 0, nullptr));
        return value;
    }

    // SQLGetDiagFieldW takes its buffer length in bytes, hence sizeof(text), while SQLGetDiagRecW
    // in Rec takes characters. Mixing the two up would give a wrong limit.
    static std::string StringField(DiagManager& in_diag, SQLSMALLINT in_number, SQLSMALLINT in_field)
    {
        SQLWCHAR text[512] = {};
        SQLSMALLINT length = 0;
        EXPECT_EQ(SQL_SUCCESS, in_diag.SQLGetDiagFieldW(in_number, in_field, text, sizeof(text), &length));
        return FromSQLWCHAR(text);
    }
};

// The expected text is built from the vendor, the component name, the native code in brackets and
// the message with its parameter filled in: "InvalidDiagIdent" with "42" ends in "identifier 42."
// The number in the text and the native code field must agree, here 10101.
TEST_F(DiagManagerTest, MessageTextComesFromTheProjectFilesWithComponentAndNativeCode)
{
    ProjectMessages messages;
    DiagManager diag(messages.Get());
    std::vector<orvex_wstring> params{ W("42") };
    diag.PostError(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, W("InvalidDiagIdent"), params));
    diag.PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_ERROR, W("OptAttrValChangedWarn"), -1, -1);

    const Record error = Rec(diag, 1);
    EXPECT_EQ("HY000", error.m_state);
    EXPECT_EQ("[Orvex][ODBC] (10101) Invalid diagnostic identifier 42.", error.m_text);
    EXPECT_EQ(10101, error.m_native);
    const Record warning = Rec(diag, 2);
    EXPECT_EQ("01S02", warning.m_state);
    EXPECT_EQ("[Orvex][ODBC] (10113) Option value changed.", warning.m_text);
    EXPECT_TRUE(diag.HasWarningPosted());
    EXPECT_TRUE(diag.HasErrorPosted());

    // A key without a text still gives a record; its native code is -1.
    diag.Clear();
    // Neither a missing text nor the -1 native code turns the warning into an error: the error
    // flag, reset by Clear, stays false.
    diag.PostWarning(DIAG_GENERAL_WARNING, ODBC_ERROR, W("NoSuchKeyAnywhere"), -1, -1);
    EXPECT_EQ(-1, Rec(diag, 1).m_native);
    EXPECT_FALSE(diag.HasErrorPosted());
}

// Checks three posting forms with the Support component: parameters plus position, position alone,
// and an ErrorException that carries its own parameters.
TEST_F(DiagManagerTest, SupportTextsRenderWithTheParametersTheirSitesPass)
{
    ProjectMessages messages;
    DiagManager diag(messages.Get());
    // A conversion posts the column and the row of a numeric overflow.
    diag.PostError(DIAG_NUM_VAL_OUT_OF_RANGE, SUPPORT_ERROR, W("NumericValOutOfRange"), { W("2"), W("9") }, 9, 2);
    diag.PostError(DIAG_INTERVAL_OVERFLOW, SUPPORT_ERROR, W("InvalidLeadingPrecision"), 9, 3);
    diag.PostError(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, W("InvalidArgument"), { W("Here.cpp"), W("12") }));
    std::vector<std::string> texts;
    for (SQLSMALLINT i = 1; i <= diag.GetNumberOfRecords(); ++i)
    {
        texts.push_back(Rec(diag, i).m_text);
    }
    // Searches all texts instead of naming record numbers, because the three records have
    // different rows and ranks and their order is not the subject here.
    const auto has = [&texts](const std::string& in_text) {
        return texts.end() != std::find(texts.begin(), texts.end(), in_text);
    };
    EXPECT_TRUE(has("[Orvex][Support] (30005) Numeric value out of range (column 2, row 9).")) << texts[0];
    EXPECT_TRUE(has("[Orvex][Support] (30150) The leading field has more digits than the leading precision allows."));
    EXPECT_TRUE(has("[Orvex][Support] (30032) Invalid argument (Here.cpp, line 12)."));
}

// All four records of the first part sit in row 1, column 1, so rank alone decides. They are
// posted as 01004, 42000, 01S02, 08007 and must come back as 08007, 42000, 01S02, 01004: errors
// before warnings, with the lost connection on top.
TEST_F(DiagManagerTest, RecordsAreReportedByRowThenRank)
{
    DiagManager diag(TestSource());
    diag.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, W("K"), 1, 1);
    diag.PostError(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, ODBC_ERROR, W("K"), 1, 1);
    diag.PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_ERROR, W("K"), 1, 1);
    diag.PostError(DIAG_CONN_FAILURE_IN_TRANSACTION, ODBC_ERROR, W("K"), 1, 1);
    EXPECT_EQ((std::vector<std::string>{ "08007", "42000", "01S02", "01004" }), States(diag));

    // Rows first: no row number, then row 1, then row 2, whatever the ranks.
    diag.Clear();
    diag.PostWarning(DIAG_GENERAL_WARNING, ODBC_ERROR, W("K"), 2, 1);
    diag.PostError(DIAG_GENERAL_ERROR, ODBC_ERROR, W("K"), 1, 1);
    diag.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, W("K"), -1, -1);
    // Posted with rows 2, 1 and -1, the records come back with rows -1, 1 and 2. The truncation
    // warning without a row therefore precedes the error of row 1, although an error outranks a
    // warning within one row.
    EXPECT_EQ((std::vector<std::string>{ "01004", "HY000", "01000" }), States(diag));
    EXPECT_EQ(-1, NumericField(diag, 1, SQL_DIAG_ROW_NUMBER));
    EXPECT_EQ(1, NumericField(diag, 2, SQL_DIAG_ROW_NUMBER));
    EXPECT_EQ(2, NumericField(diag, 3, SQL_DIAG_ROW_NUMBER));
    // The column number is read as SQLINTEGER, unlike the row number, which needs SQLLEN.
    SQLINTEGER column = 0;
    EXPECT_EQ(SQL_SUCCESS, diag.SQLGetDiagFieldW(3, SQL_DIAG_COLUMN_NUMBER, &column, 0, nullptr));
    EXPECT_EQ(1, column);
}

// The state text is translated for a 2.x application, but the origins are not derived from the
// translated text alone: S0002 and S1002 are both 2.x states, yet their subclass origins differ.
TEST_F(DiagManagerTest, ODBC2ApplicationsSeeODBC2States)
{
    struct Case
    {
        DiagState m_state;
        const char* m_reported;
        const char* m_classOrigin;
        const char* m_subclassOrigin;
    };
    const Case cases[] = {
        { DIAG_GENERAL_ERROR, "S1000", "ISO 9075", "ISO 9075" },
        { DIAG_INVALID_DSCPTR_INDEX, "S1002", "ISO 9075", "ISO 9075" },
        { DIAG_INVALID_CURSOR_STATE, "24000", "ISO 9075", "ISO 9075" },
        { DIAG_BASE_TABLE_OR_VIEW_MISSING, "S0002", "ISO 9075", "ODBC 3.0" },
        { DIAG_DIALOG_FAILED, "IM008", "ODBC 3.0", "ODBC 3.0" },
        { DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION, "40002", "ISO 9075", "ISO 9075" },
    };
    DiagManager diag(TestSource());
    diag.SetODBCVersion(SQL_OV_ODBC2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_reported);
        // Without clearing, the records of earlier cases would take part in the ranking and record
        // 1 might not be the one just posted.
        diag.Clear();
        diag.PostError(c.m_state, ODBC_ERROR, W("K"), -1, -1);
        EXPECT_EQ(c.m_reported, Rec(diag, 1).m_state);
        EXPECT_EQ(c.m_classOrigin, StringField(diag, 1, SQL_DIAG_CLASS_ORIGIN));
        EXPECT_EQ(c.m_subclassOrigin, StringField(diag, 1, SQL_DIAG_SUBCLASS_ORIGIN));
    }
    // Explicit SQLSTATEs are converted too; a state without a pair stays.
    diag.Clear();
    diag.PostError(SQLState("42S02"), ODBC_ERROR, W("K"), -1, -1);
    diag.PostError(SQLState("HY002"), ODBC_ERROR, W("K"), -1, -1);
    // The lookup is made with the 3.x state even while the readers report 2.x states: 42S02 is
    // found although record 1 shows S0002.
    EXPECT_TRUE(diag.HasRecordWithODBC3xState(SQLState("42S02")));
    EXPECT_EQ((std::vector<std::string>{ "S0002", "HY002" }), States(diag));

    // A manager whose version was never set reports 3.x states, so the conversion above comes from
    // SetODBCVersion and not from a default.
    DiagManager odbc3(TestSource());
    odbc3.PostError(DIAG_GENERAL_ERROR, ODBC_ERROR, W("K"), -1, -1);
    EXPECT_EQ("HY000", Rec(odbc3, 1).m_state);
}

// With three records, numbers 0 and -1 are errors, 3 is the last valid one, and 4 and above give
// SQL_NO_DATA. An application that loops until SQL_NO_DATA relies on that difference.
TEST_F(DiagManagerTest, RecordNumbersOutsideTheListAndHeaderFields)
{
    DiagManager diag(TestSource());
    // An empty manager answers the count with 0 and SQL_SUCCESS, not with SQL_NO_DATA.
    EXPECT_EQ(0, NumericField(diag, 0, SQL_DIAG_NUMBER));
    for (int i = 0; i < 3; ++i)
    {
        diag.PostError(DIAG_GENERAL_ERROR, ODBC_ERROR, W("K"), -1, -1);
    }
    EXPECT_EQ(SQL_ERROR, Rec(diag, 0).m_rc);
    EXPECT_EQ(SQL_ERROR, Rec(diag, -1).m_rc);
    EXPECT_EQ(SQL_SUCCESS, Rec(diag, 3).m_rc);
    EXPECT_EQ(SQL_NO_DATA, Rec(diag, 4).m_rc);
    EXPECT_EQ(SQL_NO_DATA, Rec(diag, 5).m_rc);

    // SQL_DIAG_NUMBER ignores the record number; SQL_DIAG_RETURNCODE is never answered.
    EXPECT_EQ(3, NumericField(diag, 0, SQL_DIAG_NUMBER));
    EXPECT_EQ(3, NumericField(diag, -7, SQL_DIAG_NUMBER));
    SQLINTEGER ignored = 0;
    // Record 4 of 3 gives SQL_NO_DATA although the field itself is refused on record 1 in the next
    // check, so the record number is tested against the list before the field is refused.
    EXPECT_EQ(SQL_NO_DATA, diag.SQLGetDiagFieldW(4, SQL_DIAG_RETURNCODE, &ignored, 0, nullptr));
    EXPECT_EQ(SQL_ERROR, diag.SQLGetDiagFieldW(1, SQL_DIAG_RETURNCODE, &ignored, 0, nullptr));
    // SQL_DIAG_SQLSTATE belongs to a record, so record number 0, which serves the header fields,
    // is an error for it.
    EXPECT_EQ(SQL_ERROR, diag.SQLGetDiagFieldW(0, SQL_DIAG_SQLSTATE, &ignored, 0, nullptr));
    // A negative buffer length is refused for a string field, never for a numeric one.
    SQLWCHAR text[64];
    EXPECT_EQ(SQL_ERROR, diag.SQLGetDiagFieldW(1, SQL_DIAG_MESSAGE_TEXT, text, -2, nullptr));
    EXPECT_EQ(SQL_SUCCESS, diag.SQLGetDiagFieldW(1, SQL_DIAG_NATIVE, &ignored, -2, nullptr));
    // The readers post nothing for their own failures.
    EXPECT_EQ(3, diag.GetNumberOfRecords());

    // Before any result is reported, the header fields can still be read: an empty function name
    // and counts of 0, not -1.
    EXPECT_EQ("", StringField(diag, 0, SQL_DIAG_DYNAMIC_FUNCTION));
    EXPECT_EQ(0, NumericField(diag, 0, SQL_DIAG_ROW_COUNT));
    EXPECT_EQ(0, NumericField(diag, 0, SQL_DIAG_CURSOR_ROW_COUNT));
}

// Row counts live in the header and follow OnNewResult and OnNoResult. A count that cannot be
// given is reported as -1, while 0 is the state without a result.
TEST_F(DiagManagerTest, ResultsSetTheRowCountsUntilNoResult)
{
    DiagManager diag(TestSource());
    Orvex::DSI::DSISimpleRowCountResult small(std::uint64_t(3), true);
    diag.OnNewResult(&small);
    EXPECT_EQ(3, NumericField(diag, 0, SQL_DIAG_ROW_COUNT));
    EXPECT_EQ(-1, NumericField(diag, 0, SQL_DIAG_CURSOR_ROW_COUNT));
    // Clear drops the records but leaves the row count of the last result, so 3 is still reported
    // afterwards.
    diag.Clear();
    EXPECT_EQ(3, NumericField(diag, 0, SQL_DIAG_ROW_COUNT));

    // As wide as SQLLEN: a 32-bit build has no room for 3000000000.
    Orvex::DSI::DSISimpleRowCountResult huge(std::uint64_t(3000000000ull), true);
    // 3000000000 is above 2147483647, the largest 32-bit signed value, so only an 8-byte SQLLEN
    // can hold it; otherwise the answer must be -1 and not a wrapped number.
    diag.OnNewResult(&huge);
    EXPECT_EQ((8 == sizeof(SQLLEN)) ? 3000000000ll : -1ll,
              static_cast<long long>(NumericField(diag, 0, SQL_DIAG_ROW_COUNT)));
    // 9223372036854775808 is 2 to the power 63, one more than the largest 64-bit SQLLEN, so -1 is
    // expected on both widths.
    Orvex::DSI::DSISimpleRowCountResult beyond(std::uint64_t(9223372036854775808ull), true);
    diag.OnNewResult(&beyond);
    EXPECT_EQ(-1, NumericField(diag, 0, SQL_DIAG_ROW_COUNT));

    diag.OnNoResult();
    EXPECT_EQ(0, NumericField(diag, 0, SQL_DIAG_ROW_COUNT));
    EXPECT_EQ(0, NumericField(diag, 0, SQL_DIAG_CURSOR_ROW_COUNT));
    // Starts at -5 so that the expected 0 proves that the reader wrote the field.
    SQLINTEGER code = -5;
    EXPECT_EQ(SQL_SUCCESS, diag.SQLGetDiagFieldW(0, SQL_DIAG_DYNAMIC_FUNCTION_CODE, &code, 0, nullptr));
    EXPECT_EQ(0, code);
}

// A cut text must still report the length of the whole one, so that a caller can allocate and read
// again. The workaround changes this only for SQLGetDiagRecW calls with a buffer beyond its limit.
TEST_F(DiagManagerTest, SmallBuffersCutTheTextAndReportItsFullLength)
{
    DiagManager diag(TestSource());
    const std::string long600(600, 'x');
    diag.PostPreformattedError(DIAG_GENERAL_ERROR, 7, W(long600), -1, -1);

    SQLWCHAR state[24];
    SQLINTEGER native = 0;
    SQLWCHAR text[4000];
    SQLSMALLINT length = 0;
    for (int workaround : { 0, 1 })
    {
        SCOPED_TRACE(workaround);
        DiagManager::SetDiagMessageTruncWorkaroundOverride(workaround);
        // A buffer of 100 characters holds 99 and the terminator. The length stays 600 and the
        // return code is SQL_SUCCESS_WITH_INFO, with the workaround off or on.
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, diag.SQLGetDiagRecW(1, state, &native, text, 100, &length));
        EXPECT_EQ(600, length);
        EXPECT_EQ(std::string(99, 'x'), FromSQLWCHAR(text));
        EXPECT_EQ(7, native);

        EXPECT_EQ(SQL_SUCCESS, diag.SQLGetDiagRecW(1, state, &native, text, 1000, &length));
        // With the workaround on, a buffer of 1000 still yields 511 characters plus the terminator
        // and a length of 512, and the call before returned plain SQL_SUCCESS, so the caller sees
        // no sign of a cut. With it off, all 600 characters arrive.
        EXPECT_EQ(workaround ? 512 : 600, length);
        EXPECT_EQ(workaround ? std::string(511, 'x') : long600, FromSQLWCHAR(text));

        // Byte lengths through SQLGetDiagField are never cut at 512 characters.
        EXPECT_EQ(SQL_SUCCESS, diag.SQLGetDiagFieldW(1, SQL_DIAG_MESSAGE_TEXT, text, sizeof(text), &length));
        // This length counts bytes, so it is 600 times the size of one encoded character: 1200
        // when a character takes 2 bytes.
        EXPECT_EQ(600 * UnitSize(), length);
    }
    // Only the length asked for.
    EXPECT_EQ(SQL_SUCCESS, diag.SQLGetDiagRecW(1, nullptr, nullptr, nullptr, 0, &length));
    // The override is still 1 from the last pass of the loop, yet a call without a buffer reports
    // 600 and not 512.
    EXPECT_EQ(600, length);
}

// Record numbers are SQLSMALLINT, whose largest value is 32767. A cap one below it leaves a number
// past the last record, so a reader that counts upwards can still reach SQL_NO_DATA.
TEST_F(DiagManagerTest, TheNumberOfRecordsIsCappedAt32766)
{
    DiagManager diag(TestSource());
    // Posts one warning more than the cap, each with its own row; the surplus one is dropped
    // without an exception.
    for (int i = 0; i < 32767; ++i)
    {
        diag.PostCachedTruncationWarning(i, 1);
    }
    EXPECT_EQ(32766, NumericField(diag, 0, SQL_DIAG_NUMBER));
    EXPECT_EQ(SQL_NO_DATA, Rec(diag, 32767).m_rc);
}

TEST_F(DiagManagerTest, CachedTruncationWarningsShareOneTextPerLocale)
{
    SharedPtr<Orvex::DSI::IMessageSource> source = TestSource();
    // The raw pointer only reads the call counter. It stays valid because source keeps its
    // reference for the whole test, and the cast holds because TestSource creates exactly this
    // type.
    auto* counter = static_cast<OrvexTest::TestMessageSource*>(source.Get());
    DiagManager diag(source);
    diag.SetLocale("en-US");
    diag.PostCachedTruncationWarning(1, 1);
    diag.PostCachedTruncationWarning(2, 1);
    diag.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, W("StrRightTruncWarn"), -1, -1);
    // Three posts with the same key, one load. The count is checked before any record is read, so
    // the load belongs to posting.
    EXPECT_EQ(1, counter->m_loadCalls);
    // Record 2 is the warning of row 1, because the one posted without a row comes first.
    EXPECT_EQ("[en-US|1] StrRightTruncWarn", Rec(diag, 2).m_text);

    diag.SetLocale("fr-FR");
    diag.PostCachedTruncationWarning(3, 1);
    // A new locale makes the cached text stale, so the next post loads once more. Its record is
    // number 4, since row 3 sorts behind the rows -1, 1 and 2.
    EXPECT_EQ(2, counter->m_loadCalls);
    EXPECT_EQ("[fr-FR|1] StrRightTruncWarn", Rec(diag, 4).m_text);
}

// When the locale has no text, the first post adds a second record beside the truncation warning.
// Clear does not make the manager add it again: the next post gives the 01004 record alone.
TEST_F(DiagManagerTest, AMissingTruncationTextPostsAGeneralWarningOnce)
{
    ProjectMessages messages;
    DiagManager diag(messages.Get());
    diag.SetLocale("xx-XX");
    diag.PostCachedTruncationWarning(1, 1);
    ASSERT_EQ(2, diag.GetNumberOfRecords());
    diag.Clear();
    diag.PostCachedTruncationWarning(2, 1);
    EXPECT_EQ(1, diag.GetNumberOfRecords());
    EXPECT_EQ("01004", Rec(diag, 1).m_state);
}

// Copying adds to the target and must not reset it: an empty source leaves flags and count as they
// were, and a filled one raises the flags for what it brings.
TEST_F(DiagManagerTest, CopiesArriveInReverseAndKeepTheTargetsFlagsWhenEmpty)
{
    DiagManager source(TestSource());
    DiagManager target(TestSource());
    DiagManager empty(TestSource());

    empty.CopyDiagnosticsTo(target);
    EXPECT_FALSE(target.HasWarningPosted());
    EXPECT_EQ(0, target.GetNumberOfRecords());

    source.PostPreformattedError(DIAG_GENERAL_ERROR, 1, W("first"), 1, -1);
    source.PostPreformattedError(DIAG_GENERAL_ERROR, 2, W("second"), 1, -1);
    source.PostCachedTruncationWarning(1, 2);
    source.CopyDiagnosticsTo(target);
    // The source is cleared before the target is read, so the copies have to stand without the
    // source's records, including the cached warning's text.
    source.Clear();
    ASSERT_EQ(3, target.GetNumberOfRecords());
    EXPECT_TRUE(target.HasErrorPosted());
    EXPECT_TRUE(target.HasWarningPosted());
    // Errors of one row keep their relative order only through rank; the warning comes last.
    EXPECT_EQ("01004", Rec(target, 3).m_state);
    EXPECT_EQ("[en-US|1] StrRightTruncWarn", Rec(target, 3).m_text);
    // Copied records are cleared like posted ones.
    target.Clear();
    EXPECT_EQ(0, target.GetNumberOfRecords());
    EXPECT_FALSE(target.HasErrorPosted());

    // A manager refuses to be copied into itself with an exception.
    EXPECT_THROW(source.CopyDiagnosticsTo(source), std::exception);
}

TEST_F(DiagManagerTest, VersionsAndDataWarnings)
{
    DiagManager diag(TestSource());
    // A new manager already counts as 3.80 before any version is set.
    EXPECT_TRUE(diag.IsAtLeastODBCVersion(SQL_OV_ODBC3_80));
    try
    {
        diag.SetODBCVersion(4);
        // FAIL returns from the test body and is not an exception, so the handler below only sees
        // what SetODBCVersion threw.
        FAIL() << "version 4 accepted";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_INVALID_ATTR_VAL, e.GetStateKey());
    }
    diag.SetODBCVersion(SQL_OV_ODBC2);
    EXPECT_FALSE(diag.IsAtLeastODBCVersion(SQL_OV_ODBC3));
    EXPECT_TRUE(diag.IsAtLeastODBCVersion(SQL_OV_ODBC2));
    EXPECT_FALSE(diag.IsAtLeastODBCVersion(7));
    diag.SetODBCVersion(SQL_OV_ODBC3_80);
    EXPECT_TRUE(diag.IsAtLeastODBCVersion(SQL_OV_ODBC3));

    diag.PostDataWarningOrError(Orvex::ODBC::DataWarningOrError(
        static_cast<Orvex::ODBC::TypeConversionResult>(6), W("StrRightTruncWarn"), 4, 2));
    // Checked before the second post, since that one is an error and would set the other flag too.
    EXPECT_TRUE(diag.HasWarningPosted());
    EXPECT_FALSE(diag.HasErrorPosted());
    diag.PostDataWarningOrError(Orvex::ODBC::DataWarningOrError(
        true, DIAG_INDICATOR_VAR_NOT_SUPPLIED, W("NullIndPtrNotSupplied"), 5, 3));
    EXPECT_TRUE(diag.HasErrorPosted());
    // Row 4 precedes row 5, so here the warning is listed before the error; the row outweighs the
    // severity.
    EXPECT_EQ((std::vector<std::string>{ "01004", "22002" }), States(diag));
    EXPECT_EQ(5, NumericField(diag, 2, SQL_DIAG_ROW_NUMBER));

    // An ODBC-layer internal error: HY000, no row or column.
    diag.Clear();
    diag.PostError(Orvex::ODBC::ODBCInternalException(W("GenErr")));
    EXPECT_EQ("HY000", Rec(diag, 1).m_state);
    EXPECT_EQ(-1, NumericField(diag, 1, SQL_DIAG_ROW_NUMBER));
}

// Three posters and one reader share a manager without any lock in the test, so the locking has to
// be the manager's own.
TEST_F(DiagManagerTest, PostingAndReadingFromSeveralThreads)
{
    DiagManager diag(TestSource());
    std::atomic<bool> stop(false);
    // The reader ignores the return codes, because record 1 may not exist yet and SQL_NO_DATA is
    // then a proper answer.
    std::thread reader([&]() {
        while (!stop.load())
        {
            SQLINTEGER count = 0;
            diag.SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &count, 0, nullptr);
            SQLWCHAR state[24];
            diag.SQLGetDiagRecW(1, state, nullptr, nullptr, 0, nullptr);
            diag.HasRecordWithODBC3xState(SQLState("HY000"));
        }
    });
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t)
    {
        // t is captured by value because the loop changes it while the thread runs; diag may be
        // captured by reference because every thread is joined before it goes away.
        posters.emplace_back([&diag, t]() {
            for (int i = 0; i < 300; ++i)
            {
                diag.PostError(DIAG_GENERAL_ERROR, ODBC_ERROR, W("K"), i, t);
                diag.PostCachedTruncationWarning(i, static_cast<std::int32_t>(t));
            }
        });
    }
    for (std::thread& poster : posters)
    {
        poster.join();
    }
    // Set only after the posters are joined, so that reading goes on while they post.
    stop.store(true);
    reader.join();
    // 3 threads times 300 rounds times 2 posts make 1800 records, far below the cap, so a smaller
    // number means a lost post.
    EXPECT_EQ(1800, diag.GetNumberOfRecords());
}

} // namespace
