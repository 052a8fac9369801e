// One setting of a browse-connect exchange: whether it is optional, required or already given,
// the label shown for it and its allowed values (or its one value once given).
#ifndef ORVEX_SUPPORT_CONNECTIONSETTING_H
#define ORVEX_SUPPORT_CONNECTIONSETTING_H

#include <vector>

#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

enum ConnectionSettingStatus
{
    SETTING_OPTIONAL = 0,
    SETTING_REQUIRED = 1,
    // The setting has its value.
    SETTING_PROCESSED = 2
};

class ConnectionSetting
{
public:
    // Null label, no values, empty values allowed.
    explicit ConnectionSetting(ConnectionSettingStatus in_status);

    bool IsOptional() const { return SETTING_OPTIONAL == m_status; }
    bool IsRequired() const { return SETTING_REQUIRED == m_status; }
    bool IsProcessed() const { return SETTING_PROCESSED == m_status; }
    ConnectionSettingStatus GetStatus() const { return m_status; }
    void SetStatus(ConnectionSettingStatus in_status) { m_status = in_status; }

    void SetAllowEmpty(bool in_allowEmpty) { m_allowEmpty = in_allowEmpty; }
    bool AllowsEmpty() const { return m_allowEmpty; }

    void GetLabel(orvex_wstring& out_label) const { out_label = m_label; }
    void SetLabel(orvex_wstring in_label) { m_label = std::move(in_label); }

    const std::vector<Variant>& GetValues() const { return m_values; }
    // Replaces the values unless the vector is empty, holds a TYPE_NULL value, or (for a processed
    // setting) holds other than exactly one value; a refused vector changes nothing.
    void SetValues(const std::vector<Variant>& in_values);
    // Appends a value; a TYPE_NULL value, or a second value of a processed setting, is ignored.
    void InsertValue(Variant in_value);

private:
    orvex_wstring m_label;
    std::vector<Variant> m_values;
    ConnectionSettingStatus m_status;
    bool m_allowEmpty;
};

}}

#endif
