// Condenses the filter list of a catalog call into the restriction map that the metadata sources
// receive, by visiting every filter, and adds the arguments that have no filter but that a source
// needs. When the data-store layer filters the rows itself, search patterns and value lists stay
// out of the map: the filtered result applies them to every row.
#pragma once

#include "DSI/DSIMetadataRestrictions.h"
#include "DSI/DSIMetadataTableID.h"
#include "Support/Variant.h"

#include <vector>

namespace Orvex {
namespace DSI {

class DSIMetadataFilter;
class IDMetadataFilter;
class IntegerSetMetadataFilter;
class IsNullOrEmptyMetadataFilter;
class OAMetadataFilter;
class PVMetadataFilter;
class SmallIntMetadataFilter;
class VLMetadataFilter;

class DSIMetadataRestrictionGenerator
{
public:
    // Writes into io_restrictions, which must outlive the generator.
    DSIMetadataRestrictionGenerator(DSIMetadataRestrictions& io_restrictions, bool in_isFilteringRows);

    // Each raises "InvalidFilterInMetadataRestrictionGenerator" for a null filter.
    void Visit(const DSIMetadataFilter* in_filter);
    void Visit(const IsNullOrEmptyMetadataFilter* in_filter);
    void Visit(const IntegerSetMetadataFilter* in_filter);
    void Visit(const SmallIntMetadataFilter* in_filter);
    void Visit(const IDMetadataFilter* in_filter);
    void Visit(const OAMetadataFilter* in_filter);
    void Visit(const PVMetadataFilter* in_filter);
    void Visit(const VLMetadataFilter* in_filter);

    // Visits the filters in order, then adds the kind's arguments without a filter.
    void PopulateDSIInputFilterMap(
        DSIMetadataTableID in_tableId,
        const std::vector<Support::Variant>& in_restrictions,
        const std::vector<DSIMetadataFilter*>& in_filters);

private:
    DSIMetadataRestrictions& m_restrictions;
    bool m_isFilteringRows;
};

} // namespace DSI
} // namespace Orvex
