// The standard answers of the ODBC and server semantics hooks.
#include "DSICoreTestSupport.h"

#include "DSI/ODBCSemantics.h"
#include "DSI/ServerSemantics.h"
#include "DSI/TypeDescriptor.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TDWGuid.h"

#include <sqlext.h>

#include <cstring>
#include <memory>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace DSICoreTest;
namespace TDS = OrvexTest::TestDataStore;

namespace {

typedef DataStoreFixture SemanticsTest;

} // namespace

TEST(ODBCSemanticsBase, StandardAnswers)
{
    // The base class is used directly and gets null for its statements and connections, so these
    // answers cannot depend on either.
    ODBCSemantics semantics;
    EXPECT_TRUE(semantics.CanBeChangedWhileCursorOpened(nullptr, static_cast<DSIStmtPropertyKey>(2), nullptr));
    EXPECT_EQ(0u, semantics.GetRowLimit(nullptr));
    EXPECT_FALSE(semantics.HandleParameterSetStatuses(nullptr, nullptr, nullptr, 4));
    EXPECT_EQ(orvex_wstring::CASE_INSENSITIVE_DEFAULT, semantics.GetCaseInsensitiveBehaviourForConnSettings(nullptr));
    EXPECT_FALSE(semantics.AllowFakeTransactions(nullptr));
    EXPECT_TRUE(semantics.EnableAutoIPDByDefault(nullptr));
    EXPECT_TRUE(semantics.StrictFowardOnlyCursorOrientation(nullptr));
    EXPECT_TRUE(semantics.FetchAndConvertExtraDataToComputeConvertedLength(FETCH_AND_CONVERT_RESULT_COLUMN, nullptr));
    EXPECT_TRUE(semantics.FetchAndConvertExtraDataToComputeConvertedLength(FETCH_AND_CONVERT_OUTPUT_PARAMETER, nullptr));

    // Both flags start as true, so finding them false shows that the hook wrote them and did not
    // just leave them alone.
    bool userAsNull = true;
    bool authenticationAsNull = true;
    semantics.SQLConnectEmptyStringAsNull(userAsNull, authenticationAsNull);
    EXPECT_FALSE(userAsNull);
    EXPECT_FALSE(authenticationAsNull);

    // The base hook supplies no value of its own: the text that goes in has to come out the same.
    orvex_wstring value("secret");
    semantics.GetSensitiveKeyValue(nullptr, orvex_wstring("PWD"), value, DSIConnSettingRequestMap());
    EXPECT_EQ("secret", value.GetAsUTF8());

    // The pre-hook leaves every argument as it was.
    std::uint16_t number = 1;
    std::int16_t ioType = 1, cType = 4, sqlType = 4, digits = 0;
    std::uintptr_t size = 10;
    int buffer = 0;
    void* pointer = &buffer;
    std::intptr_t length = 4;
    std::intptr_t indicator = 0;
    std::intptr_t* indicatorPointer = &indicator;
    semantics.SqlBindParameterPreHook(nullptr, number, ioType, cType, sqlType, size, digits, pointer, length, indicatorPointer);
    EXPECT_EQ(1, number);
    EXPECT_EQ(4, sqlType);
    EXPECT_EQ(10u, size);
    EXPECT_EQ(&buffer, pointer);
    EXPECT_EQ(&indicator, indicatorPointer);

    std::intptr_t numeric = 7;
    // The value passed in, 7, must survive the hook, since the base class does not adjust numeric
    // column attributes.
    semantics.SQLColAttributeNumericPostHook(nullptr, nullptr, 2, numeric);
    EXPECT_EQ(7, numeric);
}

TEST(ODBCSemanticsBase, RowLimitReachedIsForDataStoresThatSetALimit)
{
    ODBCSemantics base;
    // CatchAssertion hands back the assertion text, and only its end is compared, so whatever
    // precedes the message does not matter.
    EXPECT_TRUE(EndsWith(CatchAssertion([&] { base.OnRowLimitReached(nullptr); }),
        "Should never be called, unless GetRowLimit is overriden."));

    // This object does set a limit, taken from the shared test state, but leaves OnRowLimitReached
    // without an implementation. The message therefore differs from the one above, where
    // GetRowLimit answered 0.
    TDS::TestSemantics limited;
    TDS::GetState().m_rowLimit = 10;
    EXPECT_EQ(10u, limited.GetRowLimit(nullptr));
    EXPECT_TRUE(EndsWith(CatchAssertion([&] { limited.OnRowLimitReached(nullptr); }),
        "OnRowLimitReached must be overriden if GetRowLimit is."));
    // This is a plain TEST without the fixture, so the shared state is put back by hand; a limit
    // of 10 would otherwise leak into later tests.
    TDS::Reset();
}

TEST_F(SemanticsTest, DriverMakesTheHookObjects)
{
    StartedDataStore started;
    IDriver& driver = started.Driver();
    AutoPtr<ODBCSemantics> odbc = driver.CreateODBCSemantics();
    EXPECT_NE(nullptr, dynamic_cast<TDS::TestSemantics*>(odbc.Get()));
    // The qualified name bypasses virtual dispatch and reaches the default implementation in
    // IDriver, which must also produce an object.
    EXPECT_NE(nullptr, driver.IDriver::CreateODBCSemantics().Get());

    AutoPtr<ServerSemantics> server = driver.CreateServerSemantics();
    ASSERT_TRUE(server);
    // Addresses are compared, not texts: the server hooks must return the very string held by the
    // driver property, not a copy of it.
    EXPECT_EQ(&driver.GetProperty(DSI_DRIVER_DRIVER_VERSION)->GetWStringValue(), &server->GetDSIIVersion());
    EXPECT_EQ("10.03.1009", server->GetDSIIVersion().GetAsUTF8());
    EXPECT_TRUE(server->GetDSIIConfig().IsEmpty());
    EXPECT_TRUE(server->GetServerSettingPrefix().IsEmpty());
    EXPECT_TRUE(server->ProvideRemoteIPDuringConnect(nullptr));

    const TDWGuid& type = server->GetDSIIType();
    const TDWGuid zero;
    EXPECT_EQ(0, std::memcmp(&type.Data1, &zero.Data1, sizeof(type.Data1)));
    // The OR of the two fields is zero only when both of them are.
    EXPECT_EQ(0u, type.Data2 | type.Data3);
    for (std::uint8_t byte : type.Data4)
    {
        EXPECT_EQ(0u, byte);
    }

    const std::vector<orvex_wstring> offered = { orvex_wstring("1.0"), orvex_wstring("2.0") };
    orvex_wstring chosen("untouched");
    // The end iterator stands for no version chosen. It is compared with the end of the same
    // vector, so the vector has to be a named object that outlives the call, and the output text
    // must stay as it was.
    EXPECT_TRUE(offered.end() == server->NegotiateDSIIVersionOnConnection(nullptr, offered, true, chosen));
    EXPECT_EQ("untouched", chosen.GetAsUTF8());

    // A standard type gets its standard layout, owned by the caller.
    SqlDataTypeUtilities utilities;
    SqlTypeMetadataFactory factory(&utilities, ENC_UTF8, ENC_UTF16_LE);
    AutoPtr<SqlTypeMetadata> metadata = factory.CreateNewSqlTypeMetadata(SQL_INTEGER, false);
    // The raw pointer goes straight into a unique_ptr, so it is released even when the ASSERT
    // below leaves the test early.
    std::unique_ptr<TypeDescriptor> descriptor(server->CreateTypeDescriptor(*metadata));
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(4u, descriptor->GetTypeSize());
    // Only the number of fields is compared with the standard descriptor; the size of 4 bytes for
    // SQL_INTEGER is checked on its own above.
    EXPECT_EQ(TypeDescriptor::GetDescriptorForStandardType(*metadata).GetFields().size(), descriptor->GetFields().size());
}
