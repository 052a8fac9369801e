#pragma once

#include "DSI/StringMetadataFilter.h"

#include <vector>

namespace Orvex {
namespace DSI {

// A value-list argument (the table types of SQLTables): comma-separated values, each without one
// pair of quotes and its blanks, matched without regard to case. Null and "%" pass every row; a
// blank list passes none.
class VLMetadataFilter : public StringMetadataFilter
{
public:
    // Parses the value into the list.
    VLMetadataFilter(
        IConnection* in_connection,
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_quote,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);
    // Keep a copy of the list; the matches-nothing flag starts clear.
    VLMetadataFilter(
        IConnection* in_connection,
        const Support::orvex_wstring& in_value,
        const std::vector<Support::orvex_wstring>& in_list,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);
    VLMetadataFilter(
        IConnection* in_connection,
        const Support::orvex_wstring& in_value,
        const std::vector<Support::orvex_wstring>& in_list,
        const Support::orvex_wstring& in_quote,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;
    using DSIMetadataFilter::Filter;
    bool Filter() override;
    void LogFilter(Support::ILogger* in_log) override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;
    // The argument text unchanged; null when it was null.
    virtual void GetStringFilterValue(Support::orvex_wstring& out_value) const;

    // The cleaned values of the text. A blank text gives an empty list with out_matchesNothing
    // set; null and "%" an empty list with it clear. A null piece (a text ending in two commas,
    // a lone comma) raises "InvalidFilterVal".
    static std::vector<Support::orvex_wstring> ParseFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_quote,
        bool& out_matchesNothing);
    static std::vector<Support::orvex_wstring> ParseFilter(
        const Support::orvex_wstring& in_value,
        const Support::orvex_wstring& in_quote);
    // True, leaving the list alone, for a null text or exactly "%". Otherwise the text without
    // blanks and tabs at its ends and without one trailing comma, split at every comma into the
    // list (nothing for a blank text); false.
    static bool TrimBlanksAndParseCommaSeparatedStringForTableType(
        Support::orvex_wstring in_text,
        std::vector<Support::orvex_wstring>& out_list);

private:
    Support::orvex_wstring m_value;
    std::vector<Support::orvex_wstring> m_list;
    bool m_matchesNothing;
};

} // namespace DSI
} // namespace Orvex
