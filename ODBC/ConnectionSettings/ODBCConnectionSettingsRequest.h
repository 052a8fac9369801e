// The data store's view of one connect attempt's settings: a view on maps owned by a
// ConnectionSettings; a setting the data store adds or changes counts as user input.
#ifndef ORVEX_ODBC_ODBCCONNECTIONSETTINGSREQUEST_H
#define ORVEX_ODBC_ODBCCONNECTIONSETTINGSREQUEST_H

#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIConnSettingMaps.h"

#include <set>

namespace Orvex {
namespace ODBC {

class ODBCConnectionSettingsRequest : public DSI::ConnectionSettingsRequest
{
public:
    typedef std::set<Support::orvex_wstring, Support::orvex_wstring::CaseInsensitiveComparator> KeySet;

    // Takes over the given key set (left empty).
    ODBCConnectionSettingsRequest(
        DSI::DSIConnSettingRequestMap& in_settings,
        const DSI::DSIConnSettingRequestMap& in_odbcSectionSettings,
        KeySet& io_userInputKeys);

    ODBCConnectionSettingsRequest(ODBCConnectionSettingsRequest&&) = default;
    virtual ~ODBCConnectionSettingsRequest();

    void AddOrUpdateConnectionSetting(const Support::orvex_wstring& in_key, const Support::Variant& in_value) override;
    const DSI::DSIConnSettingRequestMap& GetSettings() const override;
    const DSI::DSIConnSettingRequestMap& GetOdbcSectionSettings() const override;
    bool HasOdbcSettings() const override;
    bool IsUserInputSetting(const Support::orvex_wstring& in_key) const override;
    void RemoveConnectionSetting(const Support::orvex_wstring& in_key) override;
    bool AreSettingsModifiable() const override;

private:
    DSI::DSIConnSettingRequestMap& m_settings;
    const DSI::DSIConnSettingRequestMap& m_odbcSectionSettings;
    KeySet m_userInputKeys;
};

} // namespace ODBC
} // namespace Orvex

#endif
