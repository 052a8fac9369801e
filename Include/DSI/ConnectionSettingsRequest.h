#pragma once

#include "DSI/DSIConnSettingMaps.h"

namespace Orvex {
namespace DSI {

// The settings of a connect as the ODBC layer hands them to the data store, which may also edit
// them. Never deleted through this interface.
class ConnectionSettingsRequest
{
public:
    virtual void AddOrUpdateConnectionSetting(const Support::orvex_wstring& in_key, const Support::Variant& in_value) = 0;

    virtual const DSIConnSettingRequestMap& GetSettings() const = 0;

    // The settings of the ODBC section; the base has none and raises "FuncNotSupported" (HY000).
    virtual const DSIConnSettingRequestMap& GetOdbcSectionSettings() const;

    // False in the base.
    virtual bool HasOdbcSettings() const;

    virtual bool IsUserInputSetting(const Support::orvex_wstring& in_key) const = 0;

    virtual void RemoveConnectionSetting(const Support::orvex_wstring& in_key) = 0;

    virtual bool AreSettingsModifiable() const = 0;

protected:
    ~ConnectionSettingsRequest() {}
};

} // namespace DSI
} // namespace Orvex
