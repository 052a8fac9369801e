#pragma once

#include "DSI/DSIMetadataFilter.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace Support {
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class IConnection;

// A set of 32-bit values over a SQL_INTEGER cell: an empty set passes every row, a NULL value
// none, any other value when it is in the set.
class IntegerSetMetadataFilter : public DSIMetadataFilter
{
public:
    IntegerSetMetadataFilter(IConnection* in_connection, DSIOutputMetadataColumnTag in_tag, std::vector<std::int32_t> in_values);
    ~IntegerSetMetadataFilter() override;

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;
    using DSIMetadataFilter::Filter;
    bool Filter() override;
    Support::SqlData* GetSqlData() override;
    void LogFilter(Support::ILogger* in_log) override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;
    // The values in decimal joined by "," (empty for an empty set).
    void GetStringFilterValue(Support::orvex_wstring& out_value) const;

private:
    IConnection* m_connection;
    std::vector<std::int32_t> m_values;
    Support::orvex_wstring m_text;
    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    Support::AutoPtr<Support::SqlData> m_data;
};

} // namespace DSI
} // namespace Orvex
