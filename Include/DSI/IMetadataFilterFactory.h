#pragma once

#include "DSI/DSIMetadataTableID.h"
#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

class DSIMetadataFilter;
class IConnection;

// Makes the filters of the catalog-function arguments; each filter belongs to the caller. The
// wide flag selects a SQL_WVARCHAR cell rather than a SQL_VARCHAR one.
class IMetadataFilterFactory
{
public:
    virtual ~IMetadataFilterFactory() {}

    virtual Support::AutoPtr<DSIMetadataFilter> CreateOrdinaryFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_escape,
        const Support::orvex_wstring& in_quote,
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide) = 0;
    virtual Support::AutoPtr<DSIMetadataFilter> CreatePatternValueFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_escape,
        const Support::orvex_wstring& in_quote,
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide) = 0;
    virtual Support::AutoPtr<DSIMetadataFilter> CreateIdentifierFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_escape,
        const Support::orvex_wstring& in_quote,
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide) = 0;
    virtual Support::AutoPtr<DSIMetadataFilter> CreateValueListFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_escape,
        const Support::orvex_wstring& in_quote,
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide) = 0;
    virtual Support::AutoPtr<DSIMetadataFilter> CreateSmallIntFilter(
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        std::int16_t in_value) = 0;
    virtual Support::AutoPtr<DSIMetadataFilter> CreateIntegerSetFilter(
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        const std::vector<std::int32_t>& in_values) = 0;
    // An IsNullOrEmptyMetadataFilter.
    virtual Support::AutoPtr<DSIMetadataFilter> CreateIsNullOrEmptyFilter(
        IConnection* in_connection,
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);
};

} // namespace DSI
} // namespace Orvex
