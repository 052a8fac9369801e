// The statement attribute store over the test data store: defaults and inheritance, refused values,
// descriptor forwarding, similar-value replacement and its revert.

#include "../handles/HandlesTestSupport.h"
#include "SettingsTestSupport.h"

#include "Attributes/ConnectionAttributes.h"
#include "Connection/ODBCIniReader.h"
#include "Support/OrvexSettingReader.h"
#include "Attributes/StatementAttributes.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IStatement.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplicitAppDescriptor.h"
#include "Statement/Statement.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace Orvex::Support;
using Orvex::ODBC::StatementAttributes;

namespace {

// The tests drive the attribute store of a freshly allocated statement and compare what Read gets
// back. The fixture connects, sets SQL_ATTR_METADATA_ID on the connection and only then allocates
// the statement, so inheritance can be observed. A refusal shows in one of two ways: as a thrown
// ErrorException, which StateOf turns into its SQLSTATE, or as a 01S02 record in the statement's
// diagnostics while another value is kept. Tests of the second kind clear the diagnostics first,
// because they look at the first record.
SQLPOINTER Value(std::uintptr_t in_value)
{
    return reinterpret_cast<SQLPOINTER>(in_value);
}

// Returns "none" when nothing was thrown, which includes a call that only posted a warning.
// Exceptions of other types pass through and fail the test.
template <typename Operation>
std::string StateOf(Operation in_operation)
{
    try
    {
        in_operation();
    }
    catch (const ErrorException& e)
    {
        return GetSQLStateText(e.GetStateKey());
    }
    return "none";
}

class StatementAttributesTest : public HandlesTest::HandlesFixture
{
protected:
    void SetUp() override
    {
        HandlesTest::HandlesFixture::SetUp();
        SettingsTest::EnsurePlatform();
        // Connecting reads the "ODBC" section: a private one through libodbcinst.
        SettingsTest::UseSharedOdbcIni();
        Orvex::ODBC::ODBCIniReader::UnloadODBCInstLib();
        OrvexSettingReader::SetODBCInstLib("libodbcinst.so.2");
        m_connection = AllocConnection();
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests use
        // m_statement without checking it. TearDown still runs.
        ASSERT_TRUE(SQL_SUCCEEDED(DriverConnect(m_connection, "DRIVER={Test Driver};UID=u;PWD=p")));
        // Set on the connection before the statement exists: inherited.
        Conn(m_connection).GetAttributes()->SetAttribute(SQL_ATTR_METADATA_ID, Value(1), 0);
        SQLHANDLE statement = nullptr;
        ASSERT_EQ(SQL_SUCCESS, Conn(m_connection).SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement));
        // The allocation yields an opaque handle. The driver's map turns it into the object whose
        // methods the tests call directly.
        m_statement = Orvex::ODBC::Driver::GetDriverUnchecked()->m_statementHandleMap->MapHandle(statement);
        ASSERT_NE(nullptr, m_statement);
    }

    void TearDown() override
    {
        HandlesTest::HandlesFixture::TearDown();
        // The library name is set through static functions and would outlive this fixture, so it
        // is replaced here, after the base class has finished its own teardown.
        Orvex::ODBC::ODBCIniReader::UnloadODBCInstLib();
        OrvexSettingReader::SetODBCInstLib("");
    }

    StatementAttributes& Store() { return *m_statement->GetAttributes(); }

    SQLULEN Read(SQLINTEGER in_attribute)
    {
        // No test expects this number, so a GetAttribute that writes nothing fails a comparison
        // with a literal instead of passing as 0.
        SQLULEN value = 12345;
        Store().GetAttribute(in_attribute, &value, sizeof(value), nullptr);
        return value;
    }

    SQLHANDLE m_connection = nullptr;
    // Borrowed from the driver's handle map; the fixture never deletes it.
    Orvex::ODBC::Statement* m_statement = nullptr;
};

TEST_F(StatementAttributesTest, DefaultsAndValuesFromTheConnection)
{
    EXPECT_EQ(SQL_CURSOR_FORWARD_ONLY, Read(SQL_ATTR_CURSOR_TYPE));
    EXPECT_EQ(SQL_CONCUR_READ_ONLY, Read(SQL_ATTR_CONCURRENCY));
    EXPECT_EQ(1u, Read(SQL_ROWSET_SIZE));
    EXPECT_EQ(1u, Read(SQL_ATTR_METADATA_ID));
    // A later change on the connection reaches the statement.
    Conn(m_connection).GetAttributes()->SetAttribute(SQL_ATTR_METADATA_ID, Value(0), 0);
    EXPECT_EQ(0u, Read(SQL_ATTR_METADATA_ID));
    // The fixture did not set this attribute on the connection, so a first value set after the
    // allocation has to reach the statement as well.
    Conn(m_connection).GetAttributes()->SetAttribute(SQL_ATTR_NOSCAN, Value(SQL_NOSCAN_ON), 0);
    EXPECT_EQ(SQL_NOSCAN_ON, Read(SQL_ATTR_NOSCAN));
}

TEST_F(StatementAttributesTest, RefusedValuesAndReadOnlyAttributes)
{
    m_statement->GetDiagManager().Clear();
    // An unsupported cursor type is not thrown: the store keeps forward-only and posts 01S02. The
    // unsupported concurrency below throws HY024 instead.
    Store().SetAttribute(SQL_ATTR_CURSOR_TYPE, Value(SQL_CURSOR_STATIC), 0);
    EXPECT_EQ("01S02", HandlesTest::FirstState(m_statement->GetDiagManager()));
    EXPECT_EQ(SQL_CURSOR_FORWARD_ONLY, Read(SQL_ATTR_CURSOR_TYPE));

    EXPECT_EQ("HY024", StateOf([&] { Store().SetAttribute(SQL_ATTR_CONCURRENCY, Value(SQL_CONCUR_LOCK), 0); }));
    EXPECT_EQ("HY024", StateOf([&] { Store().SetAttribute(SQL_ATTR_METADATA_ID, Value(2), 0); }));
    EXPECT_EQ("HY017", StateOf([&] { Store().SetAttribute(SQL_ATTR_IMP_ROW_DESC, Value(0), 0); }));
    EXPECT_EQ("HY017", StateOf([&] { Store().SetAttribute(SQL_ATTR_IMP_PARAM_DESC, Value(0), 0); }));
    // The row number is a known attribute that cannot be set, and it gives the same state as the
    // unknown number 4242.
    EXPECT_EQ("HY092", StateOf([&] { Store().SetAttribute(SQL_ATTR_ROW_NUMBER, Value(1), 0); }));
    EXPECT_EQ("HY092", StateOf([&] { Store().SetAttribute(4242, Value(1), 0); }));
    EXPECT_EQ("HY092", StateOf([&] { Store().GetAttribute(4242); }));
    EXPECT_EQ("none", StateOf([&] { Store().SetAttribute(SQL_ROWSET_SIZE, Value(7), 0); }));
    EXPECT_EQ(7u, Read(SQL_ROWSET_SIZE));
}

TEST_F(StatementAttributesTest, DescriptorFieldsAndHandles)
{
    // The size lives in the current ARD's header, so the 25 written through the attribute must
    // also appear as SQL_DESC_ARRAY_SIZE.
    Store().SetAttribute(SQL_ATTR_ROW_ARRAY_SIZE, Value(25), 0);
    EXPECT_EQ(25u, Read(SQL_ATTR_ROW_ARRAY_SIZE));
    SQLULEN arraySize = 0;
    m_statement->GetCurrentARD()->GetHeaderField(SQL_DESC_ARRAY_SIZE, &arraySize, nullptr);
    EXPECT_EQ(25u, arraySize);

    SQLHANDLE ard = nullptr;
    Store().GetAttribute(SQL_ATTR_APP_ROW_DESC, &ard, sizeof(ard), nullptr);
    EXPECT_EQ(m_statement->GetImplicitARD()->GetHandle(), ard);
    SQLHANDLE apd = nullptr;
    Store().GetAttribute(SQL_ATTR_APP_PARAM_DESC, &apd, sizeof(apd), nullptr);
    // The statement's own implicit APD is no row descriptor.
    EXPECT_EQ("HY017", StateOf([&] { Store().SetAttribute(SQL_ATTR_APP_ROW_DESC, apd, 0); }));
    EXPECT_EQ("none", StateOf([&] { Store().SetAttribute(SQL_ATTR_APP_ROW_DESC, ard, 0); }));
    // A null handle selects the implicit ARD, which is why the current ARD is compared with it
    // afterwards.
    EXPECT_EQ("none", StateOf([&] { Store().SetAttribute(SQL_ATTR_APP_ROW_DESC, nullptr, 0); }));
    EXPECT_EQ(static_cast<Orvex::ODBC::AppDescriptor*>(m_statement->GetImplicitARD()), m_statement->GetCurrentARD());
}

// A rowset or parameter array of no rows is refused however it is set, and the size stays.
TEST_F(StatementAttributesTest, ArraySizesOfZeroAreRefused)
{
    const SQLINTEGER attributes[] = {SQL_ATTR_ROW_ARRAY_SIZE, SQL_ATTR_PARAMSET_SIZE, SQL_ROWSET_SIZE};
    for (const SQLINTEGER attribute : attributes)
    {
        // A known size of 3 goes in first, so that the read after the refused 0 can tell "kept"
        // from "reset to 1".
        Store().SetAttribute(attribute, Value(3), 0);
        EXPECT_EQ("HY024", StateOf([&] { Store().SetAttribute(attribute, Value(0), 0); })) << attribute;
        EXPECT_EQ(3u, Read(attribute)) << attribute;
    }
    // Both headers still hold the 3 from the loop above. Setting the field directly on the
    // descriptor must be refused like the attribute.
    for (Orvex::ODBC::Descriptor* descriptor : {static_cast<Orvex::ODBC::Descriptor*>(m_statement->GetCurrentARD()),
             static_cast<Orvex::ODBC::Descriptor*>(m_statement->GetCurrentAPD())})
    {
        EXPECT_EQ("HY024", StateOf([&] { descriptor->SetDescField(0, SQL_DESC_ARRAY_SIZE, Value(0), 0); }));
        SQLULEN arraySize = 0;
        descriptor->GetHeaderField(SQL_DESC_ARRAY_SIZE, &arraySize, nullptr);
        EXPECT_EQ(3u, arraySize);
    }
}

TEST_F(StatementAttributesTest, ReplacedValuesComeBackAtTheNextRevert)
{
    Orvex::DSI::IStatement* dsi = m_statement->GetDSIStatement();
    const SQLULEN original = Read(SQL_ATTR_QUERY_TIMEOUT);
    dsi->SetProperty(Orvex::DSI::DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT, AttributeData::MakeNewUIntNativeAttributeData(60));

    m_statement->GetDiagManager().Clear();
    // 100 is above the limit of 60, so 60 is stored, 01S02 is posted and the original value is
    // remembered for the revert.
    Store().SetAttribute(SQL_ATTR_QUERY_TIMEOUT, Value(100), 0);
    EXPECT_EQ("01S02", HandlesTest::FirstState(m_statement->GetDiagManager()));
    EXPECT_EQ(60u, Read(SQL_ATTR_QUERY_TIMEOUT));
    // A second replacement before the revert keeps the value held before the first one.
    Store().SetAttribute(SQL_ATTR_QUERY_TIMEOUT, Value(200), 0);
    EXPECT_EQ(60u, Read(SQL_ATTR_QUERY_TIMEOUT));
    Store().RevertToSavedSettings();
    EXPECT_EQ(original, Read(SQL_ATTR_QUERY_TIMEOUT));
    // Nothing is left to put back.
    Store().SetAttribute(SQL_ATTR_QUERY_TIMEOUT, Value(30), 0);
    Store().RevertToSavedSettings();
    EXPECT_EQ(30u, Read(SQL_ATTR_QUERY_TIMEOUT));

    EXPECT_EQ(1u, StatementAttributes::IsValueSupported(SQL_ATTR_CURSOR_SENSITIVITY, SQL_INSENSITIVE));
    EXPECT_FALSE(StatementAttributes::IsValueSupported(SQL_ATTR_CURSOR_SCROLLABLE, 1));
    EXPECT_THROW(StatementAttributes::GetNewODBCSpecDefaultValue(SQL_ATTR_ROW_ARRAY_SIZE), ErrorException);
}

} // namespace
