#pragma once

#include "DSI/StringMetadataFilter.h"

namespace Orvex {
namespace DSI {

// An identifier argument (SQL_ATTR_METADATA_ID on): quoted, the text between the quotes; else
// without its trailing blanks. Matched without regard to case; a null identifier passes every row.
class IDMetadataFilter : public StringMetadataFilter
{
public:
    // Keeps the value after ProcessFilter.
    IDMetadataFilter(
        IConnection* in_connection,
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_quote,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);
    // Keeps the value as it is.
    IDMetadataFilter(
        IConnection* in_connection,
        const Support::orvex_wstring& in_identifier,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;
    using DSIMetadataFilter::Filter;
    bool Filter() override;
    void LogFilter(Support::ILogger* in_log) override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;
    // The identifier after quote processing; null when the argument was null.
    virtual void GetStringFilterValue(Support::orvex_wstring& out_value) const;

    // Null stays null. With a quote string that occurs twice, the text strictly between its first
    // two occurrences; otherwise the value without trailing blanks and tabs.
    static Support::orvex_wstring ProcessFilter(const Support::orvex_wstring& in_value, const Support::orvex_wstring& in_quote);

private:
    Support::orvex_wstring m_identifier;
};

} // namespace DSI
} // namespace Orvex
