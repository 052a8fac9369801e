#pragma once

#include "DSI/StringMetadataFilter.h"

namespace Orvex {
namespace DSI {

// An empty catalog or schema argument: passes the rows whose value is NULL or empty.
class IsNullOrEmptyMetadataFilter : public StringMetadataFilter
{
public:
    IsNullOrEmptyMetadataFilter(IConnection* in_connection, DSIOutputMetadataColumnTag in_tag, bool in_isWide);

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;
    using DSIMetadataFilter::Filter;
    bool Filter() override;
    void LogFilter(Support::ILogger* in_log) override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;
};

} // namespace DSI
} // namespace Orvex
