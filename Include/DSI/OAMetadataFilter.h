#pragma once

#include "DSI/StringMetadataFilter.h"

namespace Orvex {
namespace DSI {

// An ordinary argument: the row's value must equal it byte for byte in the cell's encoding
// (case, accents and trailing blanks count). A null argument passes every row.
class OAMetadataFilter : public StringMetadataFilter
{
public:
    // Encodes the value once.
    OAMetadataFilter(
        IConnection* in_connection,
        const Support::orvex_wstring& in_value,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);
    // Keeps the encoded bytes as they are.
    OAMetadataFilter(
        IConnection* in_connection,
        const Support::orvex_wstring& in_value,
        Support::AutoArrayPtr<unsigned char> in_encodedValue,
        DSIOutputMetadataColumnTag in_tag,
        bool in_isWide);

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;
    using DSIMetadataFilter::Filter;
    bool Filter() override;
    void LogFilter(Support::ILogger* in_log) override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;
    // The argument, null when it was null.
    virtual void GetStringFilterValue(Support::orvex_wstring& out_value) const;

private:
    Support::orvex_wstring m_value;
    Support::AutoArrayPtr<unsigned char> m_encodedValue;
};

} // namespace DSI
} // namespace Orvex
