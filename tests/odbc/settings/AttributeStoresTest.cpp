// The environment and connection attribute stores over the test data store.

#include "../handles/HandlesTestSupport.h"
#include "SettingsTestSupport.h"

#include "Attributes/ConnectionAttributes.h"
#include "Attributes/EnvironmentAttributes.h"
#include "Exceptions/NoDataException.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

using namespace Orvex::Support;
using Orvex::ODBC::ConnectionAttributes;
using Orvex::ODBC::EnvironmentAttributes;

namespace {

// Drives the environment and connection attribute stores directly, through handles allocated by
// the fixture, and checks which SQLSTATE a refused call gives and what an accepted one leaves
// behind. Integer values travel inside the pointer argument itself, as ODBC does for attributes
// that are not strings, hence the cast. Refusals arrive as exceptions, so a test wraps such a call
// in a lambda, has the outcome turned into text and compares that. Many calls that must succeed
// are made bare, where an exception fails the test.
SQLPOINTER Value(std::uintptr_t in_value)
{
    return reinterpret_cast<SQLPOINTER>(in_value);
}

// The SQLSTATE an operation raises, "none" when it succeeds, "no data" for a NoDataException.
template <typename Operation>
std::string StateOf(Operation in_operation)
{
    try
    {
        in_operation();
    }
    catch (const Orvex::ODBC::NoDataException&)
    {
        return "no data";
    }
    catch (const ErrorException& e)
    {
        // A custom state wins over the state key, whose five-character text is looked up only when
        // no custom state is set.
        return e.HasCustomState() ? e.GetCustomState().c_str() : GetSQLStateText(e.GetStateKey());
    }
    return "none";
}

class AttributeStoresTest : public HandlesTest::HandlesFixture
{
protected:
    // This override replaces the base version, so the base SetUp must be called by name or the
    // handle fixture would not be prepared.
    void SetUp() override
    {
        HandlesTest::HandlesFixture::SetUp();
        SettingsTest::EnsurePlatform();
    }

    // Starts from zero and offers a full SQLULEN, so on a little-endian machine an attribute that
    // fills only the low bytes still reads back correctly. An error of the store leaves as an
    // exception.
    static std::uint64_t Read(ConnectionAttributes& io_store, SQLINTEGER in_attribute)
    {
        SQLULEN value = 0;
        io_store.GetAttribute(in_attribute, &value, sizeof(value), nullptr);
        return value;
    }
};

TEST_F(AttributeStoresTest, TheEnvironmentWantsItsVersionFirst)
{
    EnvironmentAttributes& store = *Env(AllocEnvironment()).GetAttributes();
    // ODBC 3 is reported even before a version is set, while other attributes answer HY010, the
    // function sequence error, until then.
    EXPECT_EQ(SQL_OV_ODBC3, store.GetODBCVersion());
    EXPECT_EQ("HY010", StateOf([&] { store.GetAttribute(SQL_ATTR_CONNECTION_POOLING); }));
    EXPECT_EQ("HY010", StateOf([&] { store.SetAttribute(SQL_ATTR_CP_MATCH, Value(1), 0); }));

    // A version outside 2, 3 and 3.80 is refused and changes nothing.
    EXPECT_EQ("HY024", StateOf([&] { store.SetAttribute(SQL_ATTR_ODBC_VERSION, Value(4), 0); }));
    // The version getter alone could not show that the refused 4 left the store unset, since it
    // reports ODBC 3 either way; the repeated HY010 does.
    EXPECT_EQ("HY010", StateOf([&] { store.GetAttribute(SQL_ATTR_CONNECTION_POOLING); }));
    EXPECT_EQ(SQL_OV_ODBC3, store.GetODBCVersion());

    store.SetAttribute(SQL_ATTR_ODBC_VERSION, Value(SQL_OV_ODBC2), 0);
    EXPECT_EQ(SQL_OV_ODBC2, store.GetODBCVersion());
    // 99 is a value the store is not expected to give, so a call that writes nothing fails the
    // comparison.
    SQLUINTEGER pooling = 99;
    store.GetAttribute(SQL_ATTR_CONNECTION_POOLING, &pooling, sizeof(pooling), nullptr);
    EXPECT_EQ(0u, pooling);
    SQLUINTEGER unicode = 99;
    store.GetAttribute(EnvironmentAttributes::DM_UNICODE_TYPE_ATTRIBUTE, &unicode, sizeof(unicode), nullptr);
    // The expected number is derived from the encoding in use, so the check holds for whichever
    // encoding the process runs with.
    EXPECT_EQ(EnvironmentAttributes::GetDMUnicodeTypeForEncoding(orvex_wstring::s_driverManagerEncoding), unicode);
    // This attribute can be read, as just shown, but not set.
    EXPECT_EQ("HY000", StateOf([&] { store.SetAttribute(EnvironmentAttributes::DM_UNICODE_TYPE_ATTRIBUTE, Value(1), 0); }));
    EXPECT_EQ("HY000", StateOf([&] { store.SetAttribute(203, Value(1), 0); }));
    // Output strings are null-terminated, so asking for that is accepted, while switching it off
    // is answered as an optional feature that is not implemented.
    EXPECT_EQ("none", StateOf([&] { store.SetAttribute(SQL_ATTR_OUTPUT_NTS, Value(SQL_TRUE), 0); }));
    EXPECT_EQ("HYC00", StateOf([&] { store.SetAttribute(SQL_ATTR_OUTPUT_NTS, Value(SQL_FALSE), 0); }));

    EXPECT_EQ(1u, EnvironmentAttributes::GetDMUnicodeTypeForEncoding(ENC_UTF16_LE));
    EXPECT_EQ(3u, EnvironmentAttributes::GetDMUnicodeTypeForEncoding(ENC_UTF32_LE));
    EXPECT_EQ(2u, EnvironmentAttributes::GetDMUnicodeTypeForEncoding(ENC_UTF8));
    // Latin-1 is not a Unicode encoding and maps to 0.
    EXPECT_EQ(0u, EnvironmentAttributes::GetDMUnicodeTypeForEncoding(ENC_LATIN1));
}

// The steps share one connection and build on each other: the metadata flag set to 1 early on is
// what the later reset has to undo.
TEST_F(AttributeStoresTest, ConnectionAttributesOfTheODBCLayer)
{
    Orvex::ODBC::Connection& connection = Conn(AllocConnection());
    ConnectionAttributes& store = *connection.GetAttributes();
    EXPECT_EQ(0u, Read(store, SQL_ATTR_ASYNC_ENABLE));
    EXPECT_EQ(0u, Read(store, SQL_ATTR_METADATA_ID));
    EXPECT_EQ(0u, Read(store, SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE));

    // The flag takes 0 or 1; 2 is a known attribute with a bad value, hence HY024 and not HY092.
    EXPECT_EQ("HY024", StateOf([&] { store.SetAttribute(SQL_ATTR_METADATA_ID, Value(2), 0); }));
    store.SetAttribute(SQL_ATTR_METADATA_ID, Value(1), 0);
    EXPECT_EQ(1u, Read(store, SQL_ATTR_METADATA_ID));

    // Pairs an attribute with the state that reading it raises: HY092 for an identifier not valid
    // here, HYC00 for one that is recognised but not implemented.
    struct Case
    {
        SQLINTEGER m_attribute;
        const char* m_readState;
    };
    const Case reads[] = {
        { SQL_ATTR_RESET_CONNECTION, "HY092" },
        { SQL_ATTR_ANSI_APP, "HY092" },
        { 1207, "HYC00" },
        { 1208, "HYC00" },
        // The completed connection string with its secrets is never handed out.
        { SQL_ATTR_CREDENTIALS, "HY092" },
        { SQL_ATTR_QUERY_TIMEOUT, "HY092" },
        { 999, "HY092" },
    };
    for (const Case& c : reads)
    {
        // The attribute number is added to the message because several rows expect the same state.
        EXPECT_EQ(c.m_readState, StateOf([&] { store.GetAttribute(c.m_attribute); })) << c.m_attribute;
    }

    EXPECT_EQ("HY024", StateOf([&] { store.SetAttribute(SQL_ATTR_RESET_CONNECTION, Value(2), 0); }));
    // The value is a command rather than a setting to keep: it puts the metadata flag, 1 until
    // now, back to 0.
    store.SetAttribute(SQL_ATTR_RESET_CONNECTION, Value(SQL_RESET_CONNECTION_YES), 0);
    EXPECT_EQ(0u, Read(store, SQL_ATTR_METADATA_ID));

    EXPECT_EQ("HY092", StateOf([&] { store.SetAttribute(999, Value(1), 0); }));
    // ODBC defines this attribute as read-only, so setting it is refused by identifier, whatever
    // the value.
    EXPECT_EQ("HY092", StateOf([&] { store.SetAttribute(SQL_ATTR_CONNECTION_DEAD, Value(1), 0); }));
    EXPECT_EQ("HY092", StateOf([&] { store.SetAttribute(SQL_ATTR_ROW_NUMBER, Value(1), 0); }));
    EXPECT_EQ("HYC00", StateOf([&] { store.SetAttribute(1207, Value(1), 0); }));
    EXPECT_EQ("HYC00", StateOf([&] { store.SetAttribute(1208, Value(1), 0); }));
    // The test driver offers no translation attributes, and asynchronous connection functions.
    EXPECT_EQ("HY092", StateOf([&] { store.SetAttribute(SQL_ATTR_TRANSLATE_LIB, nullptr, 0); }));
    EXPECT_EQ("HY092", StateOf([&] { store.SetAttribute(SQL_ATTR_TRANSLATE_OPTION, Value(1), 0); }));
    EXPECT_EQ("none", StateOf([&] { store.SetAttribute(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, Value(1), 0); }));
    EXPECT_EQ(1u, Read(store, SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE));
    // Turned off again so that the remaining checks run with synchronous connection functions.
    store.SetAttribute(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, Value(0), 0);
    // An ODBC 3 application cannot set statement-only attributes on the connection.
    EXPECT_EQ("HY092", StateOf([&] { store.SetAttribute(SQL_ATTR_ENABLE_AUTO_IPD, Value(1), 0); }));
    EXPECT_EQ("HY092", StateOf([&] { store.SetAttribute(SQL_ATTR_APP_ROW_DESC, nullptr, 0); }));
    EXPECT_EQ("HY092", StateOf([&] { store.SetAttribute(SQL_ATTR_IMP_ROW_DESC, nullptr, 0); }));
}

// Shows three outcomes for a statement attribute set on a connection: replaced with a warning,
// refused with an exception, or stored.
TEST_F(AttributeStoresTest, StatementAttributesSetOnTheConnection)
{
    Orvex::ODBC::Connection& connection = Conn(AllocConnection());
    ConnectionAttributes& store = *connection.GetAttributes();

    // A scrollable cursor type is answered with 01S02 and not kept.
    connection.GetDiagManager().Clear();
    store.SetAttribute(SQL_ATTR_CURSOR_TYPE, Value(SQL_CURSOR_STATIC), 0);
    // The replacement is posted as a warning and not thrown; because the diagnostics were cleared
    // first, the record must come from this call.
    EXPECT_TRUE(connection.GetDiagManager().HasWarningPosted());
    EXPECT_EQ("01S02", HandlesTest::FirstState(connection.GetDiagManager()));
    EXPECT_EQ(nullptr, store.GetODBCAttribute(SQL_ATTR_CURSOR_TYPE));

    // Unlike the cursor type, an unsupported concurrency is not replaced but refused outright.
    EXPECT_EQ("HY024", StateOf([&] { store.SetAttribute(SQL_ATTR_CONCURRENCY, Value(SQL_CONCUR_LOCK), 0); }));
    store.SetAttribute(SQL_ATTR_QUERY_TIMEOUT, Value(30), 0);
    // Before it is set, reading the same attribute raises HY092, as the table in the previous test
    // shows; once set on the connection it can be read back.
    EXPECT_EQ(30u, Read(store, SQL_ATTR_QUERY_TIMEOUT));
    // Data-store statement attributes are not inherited through the ODBC-layer path.
    EXPECT_EQ(nullptr, store.GetODBCAttribute(SQL_ATTR_QUERY_TIMEOUT));
    store.SetAttribute(SQL_ATTR_USE_BOOKMARKS, Value(0), 0);
    // A null result means that no value is held, so this attribute, set to 0, is kept where the
    // query timeout above is not found.
    ASSERT_NE(nullptr, store.GetODBCAttribute(SQL_ATTR_USE_BOOKMARKS));

    EXPECT_TRUE(ConnectionAttributes::IsValueSupported(SQL_ATTR_ASYNC_ENABLE, 1));
    // Only the value differs from the line before: 1 is accepted for this attribute and 2 is not.
    EXPECT_FALSE(ConnectionAttributes::IsValueSupported(SQL_ATTR_ASYNC_ENABLE, 2));
    EXPECT_TRUE(ConnectionAttributes::IsValueSupported(SQL_ATTR_PACKET_SIZE, 4096));
}

// The counterpart of the HY092 check for ODBC 3: the same call on the same attribute succeeds when
// the environment was allocated with version 2.
TEST_F(AttributeStoresTest, AnODBC2ApplicationMaySetAutoIPDOnTheConnection)
{
    Orvex::ODBC::Connection& connection = Conn(AllocConnection(nullptr, SQL_OV_ODBC2));
    ConnectionAttributes& store = *connection.GetAttributes();
    EXPECT_EQ("none", StateOf([&] { store.SetAttribute(SQL_ATTR_ENABLE_AUTO_IPD, Value(1), 0); }));
}

} // namespace
