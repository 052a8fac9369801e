#pragma once

#include "DSI/ILikeMatcher.h"
#include "DSI/StringMetadataFilter.h"

namespace Orvex {
namespace DSI {

// A pattern value argument: a LIKE pattern ("%", "_" and the escape string) matched byte-wise by
// the default column collation, so case-sensitively. A null pattern passes every row.
class PVMetadataFilter : public StringMetadataFilter
{
public:
    // Builds the matcher.
    PVMetadataFilter(
        IConnection* in_connection,
        const Support::orvex_wstring& in_pattern,
        const Support::orvex_wstring& in_escape,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);
    // Keeps the matcher; it is null exactly when the pattern is (an assertion otherwise).
    PVMetadataFilter(
        IConnection* in_connection,
        const Support::orvex_wstring& in_pattern,
        const Support::orvex_wstring& in_escape,
        Support::AutoPtr<ILikeMatcher> in_likeMatcher,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;
    using DSIMetadataFilter::Filter;
    bool Filter() override;
    void LogFilter(Support::ILogger* in_log) override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;
    // The pattern unchanged, escapes included; null when it was null.
    virtual void GetStringFilterValue(Support::orvex_wstring& out_value) const;
    virtual bool HasSearchPattern() const;

    // False for a null pattern; true when it holds "%" or "_", or the escape string (a null or
    // empty escape is never found).
    static bool HasSearchPattern(const Support::orvex_wstring& in_pattern, const Support::orvex_wstring& in_escape);
    // The matcher of the default collation for the pattern in the encoding; null for a null
    // pattern.
    static Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(
        const Support::orvex_wstring& in_pattern,
        const Support::orvex_wstring& in_escape,
        Support::EncodingType in_encoding);

private:
    Support::orvex_wstring m_pattern;
    Support::orvex_wstring m_escape;
    Support::AutoPtr<ILikeMatcher> m_likeMatcher;
};

} // namespace DSI
} // namespace Orvex
