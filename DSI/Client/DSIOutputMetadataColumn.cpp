/*
 * Holds the type and description of one metadata result column together with its tag and derived
 * id, and lets both metadata objects be replaced after construction.
 */
#include "DSI/DSIOutputMetadataColumn.h"

#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIOutputMetadataColumn::DSIOutputMetadataColumn(
    AutoPtr<SqlTypeMetadata> in_metadata,
    AutoPtr<DSIColumnMetadata> in_columnMetadata,
    DSIOutputMetadataColumnTag in_tag,
    DSIDerivedMetadataColumnID in_derivedId) :
    DSIColumn(std::move(in_metadata), std::move(in_columnMetadata)),
    m_tag(in_tag),
    m_derivedId(in_derivedId)
{
}

DSIOutputMetadataColumn::~DSIOutputMetadataColumn() = default;

void DSIOutputMetadataColumn::ReplaceMetadata(
    AutoPtr<SqlTypeMetadata>& io_metadata,
    AutoPtr<DSIColumnMetadata>& io_columnMetadata)
{
    if (m_metadata.IsNull() || m_columnMetadata.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_metadata.IsNull() && !m_dsiColumnMetadata.IsNull()");
    }
    if (!io_metadata.IsNull())
    {
        // Swapping hands the previous object back through the argument, so the caller ends up
        // owning it. A null argument keeps the current one, which allows replacing just one half.
        m_metadata.Swap(io_metadata);
    }
    if (!io_columnMetadata.IsNull())
    {
        m_columnMetadata.Swap(io_columnMetadata);
    }
}

void DSIOutputMetadataColumn::OverrideCollation(const SharedPtr<ICollation>& in_collation)
{
    if (in_collation.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!in_collation.IsNull()");
    }
    // Changes the collation in the column description; the type metadata stays as it is.
    m_columnMetadata->m_collation = in_collation;
}

} // namespace DSI
} // namespace Orvex
