#pragma once

#include "DSI/DSIMetadataFilter.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class IConnection;

// A 16-bit argument (SQLGetTypeInfo's data type, SQLSpecialColumns' scope) over a SQL_SMALLINT
// cell. On SCOPE (tag 65) a row passes when its value is NULL or at least the argument; on any
// other tag when it equals the argument.
class SmallIntMetadataFilter : public DSIMetadataFilter
{
public:
    SmallIntMetadataFilter(IConnection* in_connection, DSIOutputMetadataColumnTag in_tag, std::int16_t in_value);
    // Keeps the description and the cell.
    SmallIntMetadataFilter(
        IConnection* in_connection,
        DSIOutputMetadataColumnTag in_tag,
        std::int16_t in_value,
        Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
        Support::AutoPtr<Support::SqlData> in_data);
    ~SmallIntMetadataFilter() override;

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;
    using DSIMetadataFilter::Filter;
    bool Filter() override;
    Support::SqlData* GetSqlData() override;
    void LogFilter(Support::ILogger* in_log) override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;
    virtual std::int16_t GetInt16FilterValue() const;

private:
    IConnection* m_connection;
    std::int16_t m_value;
    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    Support::AutoPtr<Support::SqlData> m_data;
};

} // namespace DSI
} // namespace Orvex
