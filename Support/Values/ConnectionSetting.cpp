/*
 * Fills the value list of a connection setting, from a whole vector or one value at a time. Both
 * ways drop unfit input silently, leaving the list as it was.
 */
#include "Support/ConnectionSetting.h"

#include <algorithm>

namespace Orvex { namespace Support {

namespace {

bool IsNullValue(const Variant& in_value)
{
    return Variant::TYPE_NULL == in_value.GetValueType();
}

} // namespace

ConnectionSetting::ConnectionSetting(ConnectionSettingStatus in_status) : m_status(in_status), m_allowEmpty(true) {}

void ConnectionSetting::SetValues(const std::vector<Variant>& in_values)
{
    if (in_values.empty())
    {
        return;
    }
    // A processed setting takes exactly one non-null value; otherwise a single null rejects the
    // whole vector.
    if (IsProcessed() ? (1 != in_values.size() || IsNullValue(in_values[0]))
                      : std::any_of(in_values.begin(), in_values.end(), IsNullValue))
    {
        return;
    }
    m_values = in_values;
}

void ConnectionSetting::InsertValue(Variant in_value)
{
    if (IsNullValue(in_value) || (IsProcessed() && !m_values.empty()))
    {
        return;
    }
    m_values.push_back(std::move(in_value));
}

}}
