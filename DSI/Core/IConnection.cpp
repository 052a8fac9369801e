#include "DSI/IConnection.h"

#include "DSI/DSIException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

const DSIDefaultConnStrBehaviourMap& DefaultConnStrBehaviourMap()
{
    static const DSIDefaultConnStrBehaviourMap s_map = {{DSI_CONN_STR_LOCALE, orvex_wstring(L"LOCALE")}};
    return s_map;
}

// Built while the library loads.
const DSIDefaultConnStrBehaviourMap& s_loadedMap = DefaultConnStrBehaviourMap();

} // namespace

IConnection::IConnection() : m_dataAccessApiContext(nullptr)
{
}

IConnection::~IConnection()
{
}

const DSIDefaultConnStrBehaviourMap& IConnection::GetDefaultConnStrBehaviour()
{
    return s_loadedMap;
}

void IConnection::Connect(const DSIConnSettingRequestMap&)
{
    ORVEX_THROW(DSIException(orvex_wstring(L"Connect(const ConnectionSettingsRequest& in_connSettingsRequest) must be implemented")));
}

void IConnection::Connect(const ConnectionSettingsRequest& in_connSettingsRequest)
{
    Connect(in_connSettingsRequest.GetSettings());
}

bool IConnection::GetNewSimilarValue(DSIConnPropertyKey, AttributeData&)
{
    return false;
}

bool IConnection::IsCredentialAttribute(const orvex_wstring& in_key) const
{
    static const orvex_wstring s_uid(L"UID");
    static const orvex_wstring s_pwd(L"PWD");
    return in_key.IsEqual(s_uid, false) || in_key.IsEqual(s_pwd, false);
}

bool IConnection::IsValueSupported(DSIConnPropertyKey in_key, const AttributeData& in_value)
{
    if ((DSI_CONN_ACCESS_MODE == in_key) || (DSI_CONN_AUTOCOMMIT == in_key))
    {
        return in_value.GetUIntNativeValue() <= 1;
    }
    return true;
}

bool IConnection::CanPrompt(const ConnectionSettingsRequest&)
{
    return true;
}

bool IConnection::RunsStatementsInTurn()
{
    return false;
}

bool IConnection::PromptDialog(DSIConnSettingResponseMap&, DSIConnSettingRequestMap&, void*, PromptType)
{
    ORVEX_THROW(DSIException(orvex_wstring(L"Orvex::DSI::IConnection::PromptDialog not implemented")));
}

bool IConnection::PromptDialog(
    DSIConnSettingResponseMap& io_connResponseMap,
    ConnectionSettingsRequest& io_connSettingsRequest,
    void* in_parentWindow,
    PromptType in_promptType)
{
    ORVEX_TRACE(2, "%s", "Default Impl.");
    DSIConnSettingRequestMap settings(io_connSettingsRequest.GetSettings());
    const bool completed = PromptDialog(io_connResponseMap, settings, in_parentWindow, in_promptType);
    ORVEX_TRACE(2, "Old PromptDialog() returned %s", completed ? "True" : "False");
    if (completed)
    {
        for (const DSIConnSettingRequestMap::value_type& setting : settings)
        {
            io_connSettingsRequest.AddOrUpdateConnectionSetting(setting.first, setting.second);
        }
    }
    return completed;
}

void IConnection::UpdateConnectionSettings(const DSIConnSettingRequestMap&, DSIConnSettingResponseMap&)
{
    ORVEX_THROW(DSIException(orvex_wstring(
        L"UpdateConnectionSettings(const ConnectionSettingsRequest& in_connectionSettingsHelper, "
        L"DSIConnSettingResponseMap& out_connectionSettings) must be implemented")));
}

void IConnection::UpdateConnectionSettings(
    const ConnectionSettingsRequest& in_connSettingsRequest,
    DSIConnSettingResponseMap& out_connectionSettings)
{
    UpdateConnectionSettings(in_connSettingsRequest.GetSettings(), out_connectionSettings);
}

void IConnection::UpdateResultConnectionString(DSIConnSettingRequestMap&)
{
}

bool IConnection::PropertyIsOne(DSIConnPropertyKey in_key)
{
    return 1 == GetProperty(in_key)->GetUInt32Value();
}

bool IConnection::ShouldNumericToStringKeepLeadingZero()
{
    return PropertyIsOne(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO);
}

bool IConnection::ShouldNumericToStringTruncateZero()
{
    return PropertyIsOne(DSI_CONN_TRUNCATE_NUMSTRING_ZERO);
}

bool IConnection::IsPaddingIntervalLeadingField()
{
    return PropertyIsOne(DSI_CONN_PAD_LEADING_INTERVAL_FIELD);
}

bool IConnection::IsKeepTimestampZeroFraction()
{
    return PropertyIsOne(DSI_CONN_KEEP_TIMESTAMPSTRING_FRACTION_ZERO);
}

bool IConnection::IsKeepTimeZeroFraction()
{
    return PropertyIsOne(DSI_CONN_KEEP_TIMESTRING_FRACTION_ZERO);
}

void IConnection::OnDataAccessApiContextSet(DataAccessApiContext&)
{
}

void IConnection::SetDataAccessApiContext(DataAccessApiContext* in_context)
{
    ORVEX_ASSERT_THROW(in_context);
    ORVEX_ASSERT_THROW(!m_dataAccessApiContext);
    m_dataAccessApiContext = in_context;
    OnDataAccessApiContextSet(*in_context);
}

} // namespace DSI
} // namespace Orvex
