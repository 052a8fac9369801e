/*
 * Supplies default answers for a metadata source: no custom columns, no known row count, no
 * overridden column metadata, and filters that are ignored.
 */
#include "DSI/DSIMetadataSource.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIMessageKeys.h"

namespace Orvex {
namespace DSI {

DSIMetadataSource::DSIMetadataSource(const DSIMetadataRestrictions& in_restrictions) : m_restrictions(in_restrictions)
{
}

DSIMetadataSource::~DSIMetadataSource() = default;

void DSIMetadataSource::GetCustomColumns(std::vector<DSICustomMetadataColumn*>&) {}

bool DSIMetadataSource::GetCustomMetadata(std::uint16_t, Support::SqlData*, std::int32_t, std::int32_t)
{
    // GetCustomColumns adds nothing by default, so a request for custom data raises an error
    // instead of returning a value.
    ErrorSites::Raise(DSIMessageKey::FuncNotSupported);
}

std::uint32_t DSIMetadataSource::GetRowCount()
{
    return DSI_NO_ROW_COUNT;
}

void DSIMetadataSource::GetOverriddenColumnMetadata(DSIOverriddenTypeMap&, DSIOverriddenColumnMap&) const {}

void DSIMetadataSource::PassdownFilters(const std::vector<DSIMetadataFilter*>&) {}

} // namespace DSI
} // namespace Orvex
