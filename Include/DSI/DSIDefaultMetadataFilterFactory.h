#pragma once

#include "DSI/IMetadataFilterFactory.h"

namespace Orvex {
namespace DSI {

// The filters of the base classes, each bound to the factory's connection: ordinary, pattern
// value (with the escape), identifier and value list (with the quote), small integer and integer
// set. The table ID is not consulted.
class DSIDefaultMetadataFilterFactory : public IMetadataFilterFactory
{
public:
    // The connection (not owned) must not be null.
    explicit DSIDefaultMetadataFilterFactory(IConnection* in_connection);

    Support::AutoPtr<DSIMetadataFilter> CreateOrdinaryFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_escape,
        const Support::orvex_wstring& in_quote,
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide) override;
    Support::AutoPtr<DSIMetadataFilter> CreatePatternValueFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_escape,
        const Support::orvex_wstring& in_quote,
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide) override;
    Support::AutoPtr<DSIMetadataFilter> CreateIdentifierFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_escape,
        const Support::orvex_wstring& in_quote,
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide) override;
    Support::AutoPtr<DSIMetadataFilter> CreateValueListFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_escape,
        const Support::orvex_wstring& in_quote,
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide) override;
    Support::AutoPtr<DSIMetadataFilter> CreateSmallIntFilter(
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        std::int16_t in_value) override;
    Support::AutoPtr<DSIMetadataFilter> CreateIntegerSetFilter(
        DSIMetadataTableID in_tableId,
        DSIOutputMetadataColumnTag in_tag,
        const std::vector<std::int32_t>& in_values) override;

    IConnection* GetConnection() const { return m_connection; }

private:
    IConnection* m_connection;
};

} // namespace DSI
} // namespace Orvex
