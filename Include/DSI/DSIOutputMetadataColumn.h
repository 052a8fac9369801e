#pragma once

#include "DSI/DSIColumn.h"
#include "DSI/DSIDerivedMetadataColumnID.h"
#include "DSI/DSIOutputMetadataColumnTag.h"

namespace Orvex {
namespace DSI {

// A standard output column of a catalog result: its tag names the source's cell, its derived-column
// ID says whether the source answers it (200) or it is always NULL (201).
class DSIOutputMetadataColumn : public DSIColumn
{
public:
    DSIOutputMetadataColumn(
        Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
        Support::AutoPtr<DSIColumnMetadata> in_columnMetadata,
        DSIOutputMetadataColumnTag in_tag,
        DSIDerivedMetadataColumnID in_derivedId);
    ~DSIOutputMetadataColumn() override;

    DSIOutputMetadataColumnTag GetColumnTag() const { return m_tag; }
    DSIDerivedMetadataColumnID GetDerivedColumnID() const { return m_derivedId; }

    // Each non-null description replaces the column's, and the replaced one comes back in its
    // place for the caller to destroy; a null one changes nothing.
    void ReplaceMetadata(
        Support::AutoPtr<Support::SqlTypeMetadata>& io_metadata,
        Support::AutoPtr<DSIColumnMetadata>& io_columnMetadata);

    // The assertion "!in_collation.IsNull()" for a null collation.
    void OverrideCollation(const Support::SharedPtr<ICollation>& in_collation);

private:
    DSIOutputMetadataColumnTag m_tag;
    DSIDerivedMetadataColumnID m_derivedId;
};

} // namespace DSI
} // namespace Orvex
