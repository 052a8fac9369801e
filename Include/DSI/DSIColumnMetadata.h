// The descriptive attributes of one column, with the defaults every new column starts from and a
// process-wide default collation.
#pragma once

#include "DSI/IColumn.h"
#include "Support/SharedPtr.h"
#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

// Type codes 0 to this value are reserved to the base layer.
const std::uint32_t ORVEX_RESERVED_TYPE_UPPER = 1024;

class DSIColumnMetadata
{
public:
    // The given collation, or the default collation when none is given. Label and base names
    // start null, the other names empty.
    explicit DSIColumnMetadata(const Support::SharedPtr<ICollation>& in_collation = Support::SharedPtr<ICollation>());
    virtual ~DSIColumnMetadata();

    // Always of this class: shares the collation, copies every other field.
    virtual DSIColumnMetadata* Clone() const;
    // Same type, then collation, names, codes and flags.
    virtual bool operator==(const DSIColumnMetadata& in_metadata) const;
    virtual std::uint32_t GetType() const;

    static Support::SharedPtr<ICollation> GetDefaultCollation();
    // Columns built earlier keep the collation they were given.
    static void SetDefaultCollation(const Support::SharedPtr<ICollation>& in_collation);

    Support::SharedPtr<ICollation> m_collation;
    Support::orvex_wstring m_label;
    Support::orvex_wstring m_baseColumnName;
    Support::orvex_wstring m_name;
    Support::orvex_wstring m_baseTableName;
    Support::orvex_wstring m_tableName;
    Support::orvex_wstring m_schemaName;
    Support::orvex_wstring m_catalogName;
    DSINullable m_nullable;
    DSISearchable m_searchable;
    DSIUpdatable m_updatable;
    std::int32_t m_collatingCoercibility;
    bool m_autoUnique;
    bool m_caseSensitive;
    bool m_unnamed;
    bool m_sortable;

protected:
    DSIColumnMetadata(const DSIColumnMetadata& in_other) = default;

private:
    DSIColumnMetadata& operator=(const DSIColumnMetadata&) = delete;
};

} // namespace DSI
} // namespace Orvex
