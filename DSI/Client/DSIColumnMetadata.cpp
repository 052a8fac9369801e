#include "DSI/DSIColumnMetadata.h"

#include "DSI/DSIBinaryCollation.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// The default collation with its lock; made on first use, which the load-time initialiser below
// makes happen before main.
struct DefaultCollation
{
    CriticalSection m_criticalSection;
    SharedPtr<ICollation> m_collation;

    DefaultCollation() : m_collation(new DSIBinaryCollation()) {}
};

DefaultCollation& TheDefaultCollation()
{
    static DefaultCollation s_default;
    return s_default;
}

const bool g_defaultCollationMade = (TheDefaultCollation(), true);

} // namespace

DSIColumnMetadata::DSIColumnMetadata(const SharedPtr<ICollation>& in_collation) :
    m_collation(in_collation.IsNull() ? GetDefaultCollation() : in_collation),
    m_name(""),
    m_tableName(""),
    m_schemaName(""),
    m_catalogName(""),
    m_nullable(DSI_NULLABLE_UNKNOWN),
    m_searchable(DSI_PRED_SEARCHABLE),
    m_updatable(DSI_READONLY),
    m_collatingCoercibility(2),
    m_autoUnique(false),
    m_caseSensitive(true),
    m_unnamed(true),
    m_sortable(true)
{
    (void)g_defaultCollationMade;
}

DSIColumnMetadata::~DSIColumnMetadata() {}

DSIColumnMetadata* DSIColumnMetadata::Clone() const
{
    return new DSIColumnMetadata(*this);
}

bool DSIColumnMetadata::operator==(const DSIColumnMetadata& in_metadata) const
{
    if ((GetType() > ORVEX_RESERVED_TYPE_UPPER) || (in_metadata.GetType() > ORVEX_RESERVED_TYPE_UPPER))
    {
        ORVEX_THROW_ASSERTION("%s",
            "GetType() >= 0 && GetType() <= ORVEX_RESERVED_TYPE_UPPER && in_metadata.GetType() >= 0 && "
            "in_metadata.GetType() <= ORVEX_RESERVED_TYPE_UPPER");
    }
    if (GetType() != in_metadata.GetType())
    {
        return false;
    }

    // Two missing collations compare alike; one missing one does not.
    if (m_collation.IsNull() || in_metadata.m_collation.IsNull())
    {
        if (m_collation.IsNull() != in_metadata.m_collation.IsNull())
        {
            return false;
        }
    }
    else if (!m_collation->IsEqual(*in_metadata.m_collation))
    {
        return false;
    }

    return (m_label == in_metadata.m_label) &&
        (m_baseColumnName == in_metadata.m_baseColumnName) &&
        (m_name == in_metadata.m_name) &&
        (m_baseTableName == in_metadata.m_baseTableName) &&
        (m_tableName == in_metadata.m_tableName) &&
        (m_schemaName == in_metadata.m_schemaName) &&
        (m_catalogName == in_metadata.m_catalogName) &&
        (m_nullable == in_metadata.m_nullable) &&
        (m_searchable == in_metadata.m_searchable) &&
        (m_updatable == in_metadata.m_updatable) &&
        (m_collatingCoercibility == in_metadata.m_collatingCoercibility) &&
        (m_autoUnique == in_metadata.m_autoUnique) &&
        (m_caseSensitive == in_metadata.m_caseSensitive) &&
        (m_unnamed == in_metadata.m_unnamed) &&
        (m_sortable == in_metadata.m_sortable);
}

std::uint32_t DSIColumnMetadata::GetType() const
{
    return 0;
}

SharedPtr<ICollation> DSIColumnMetadata::GetDefaultCollation()
{
    DefaultCollation& holder = TheDefaultCollation();
    CriticalSectionLock lock(holder.m_criticalSection);
    return holder.m_collation;
}

void DSIColumnMetadata::SetDefaultCollation(const SharedPtr<ICollation>& in_collation)
{
    DefaultCollation& holder = TheDefaultCollation();
    SharedPtr<ICollation> previous;
    {
        CriticalSectionLock lock(holder.m_criticalSection);
        previous = holder.m_collation;
        holder.m_collation = in_collation;
    }
    // The previous collation is released outside the lock.
}

} // namespace DSI
} // namespace Orvex
