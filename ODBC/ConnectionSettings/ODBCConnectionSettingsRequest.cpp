/*
 * Gives the data store read and write access to the settings of one connect attempt through maps
 * held by reference, so a change made here is at once a change in the owner's map. Beside the
 * settings it keeps the set of keys that count as user input, and adding, changing or removing a
 * setting keeps the two in step.
 */
#include "ConnectionSettings/ODBCConnectionSettingsRequest.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

ODBCConnectionSettingsRequest::ODBCConnectionSettingsRequest(
    DSI::DSIConnSettingRequestMap& in_settings,
    const DSI::DSIConnSettingRequestMap& in_odbcSectionSettings,
    KeySet& io_userInputKeys) :
    m_settings(in_settings),
    m_odbcSectionSettings(in_odbcSectionSettings),
    m_userInputKeys(io_userInputKeys.key_comp())
{
    // The member is first built empty with the caller's comparator, so both sets order keys alike;
    // the swap then takes the keys over without copying them.
    m_userInputKeys.swap(io_userInputKeys);
}

ODBCConnectionSettingsRequest::~ODBCConnectionSettingsRequest() {}

void ODBCConnectionSettingsRequest::AddOrUpdateConnectionSetting(const orvex_wstring& in_key, const Variant& in_value)
{
    auto found = m_settings.find(in_key);
    if (found != m_settings.end() && found->second == in_value)
    {
        return;
    }
    // The key goes in before the value is stored, and the handler takes it out again if storing
    // throws. A key that was there before this call stays.
    const bool added = m_userInputKeys.insert(in_key).second;
    try
    {
        if (found == m_settings.end())
        {
            m_settings.emplace(in_key, in_value);
        }
        else
        {
            found->second = in_value;
        }
    }
    catch (...)
    {
        if (added)
        {
            m_userInputKeys.erase(in_key);
        }
        throw;
    }
}

const DSI::DSIConnSettingRequestMap& ODBCConnectionSettingsRequest::GetSettings() const
{
    return m_settings;
}

const DSI::DSIConnSettingRequestMap& ODBCConnectionSettingsRequest::GetOdbcSectionSettings() const
{
    return m_odbcSectionSettings;
}

bool ODBCConnectionSettingsRequest::HasOdbcSettings() const
{
    return true;
}

bool ODBCConnectionSettingsRequest::IsUserInputSetting(const orvex_wstring& in_key) const
{
    return 0 != m_userInputKeys.count(in_key);
}

void ODBCConnectionSettingsRequest::RemoveConnectionSetting(const orvex_wstring& in_key)
{
    m_settings.erase(in_key);
    m_userInputKeys.erase(in_key);
}

bool ODBCConnectionSettingsRequest::AreSettingsModifiable() const
{
    return true;
}

} // namespace ODBC
} // namespace Orvex
