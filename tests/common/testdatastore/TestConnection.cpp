#include "TestConnection.h"

#include "TestStatement.h"

#include "DSI/IStatement.h"

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace OrvexTest {
namespace TestDataStore {

TestConnection::TestConnection(IEnvironment* in_environment, bool in_setDefaults) :
    DSIConnection(in_environment, in_setDefaults)
{
}

AutoPtr<IStatement> TestConnection::CreateStatement()
{
    return AutoPtr<IStatement>(new TestStatement(this, true));
}

void TestConnection::UpdateConnectionSettings(const DSIConnSettingRequestMap& in_settings, DSIConnSettingResponseMap& out_missing)
{
    VerifyRequiredSetting(orvex_wstring(L"UID"), in_settings, out_missing);
    VerifyRequiredSetting(orvex_wstring(L"PWD"), in_settings, out_missing);
    const std::vector<Variant> roles = {Variant(orvex_wstring(L"admin")), Variant(orvex_wstring(L"reader"))};
    VerifyOptionalSetting(orvex_wstring(L"ROLE"), in_settings, roles, out_missing);
}

void TestConnection::Connect(const DSIConnSettingRequestMap& in_settings)
{
    GetRequiredSetting(orvex_wstring(L"UID"), in_settings);
    GetRequiredSetting(orvex_wstring(L"PWD"), in_settings);
    SetConnectionSettings(in_settings);
    m_connected = true;
}

void TestConnection::Disconnect()
{
    m_connected = false;
}

void TestConnection::DoReset()
{
    ++m_doResets;
    m_catalogAtDoReset = GetProperty(DSI_CONN_CURRENT_CATALOG)->GetWStringValue().GetAsUTF8();
    if (m_onDoReset)
    {
        m_onDoReset();
    }
}

bool TestConnection::IsValidCatalog(const orvex_wstring& in_catalog)
{
    ++m_catalogChecks;
    return !in_catalog.StartsWith(orvex_wstring(L"bad"));
}

AutoPtr<IConnection> ConnectionEnvironment::CreateConnection()
{
    return AutoPtr<IConnection>(new TestConnection(this));
}

} // namespace TestDataStore
} // namespace OrvexTest
