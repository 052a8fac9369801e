// One argument of a catalog call, held so that it can test the value of one output column of the
// catalog result. For every candidate row the result has the source write the row's value of the
// filter's tag into the filter's own cell (GetSqlData), then asks Filter().
#pragma once

#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace Support {
class ILogger;
class SqlData;
} // namespace Support

namespace DSI {

class DSIMetadataRestrictionGenerator;

class DSIMetadataFilter
{
public:
    explicit DSIMetadataFilter(DSIOutputMetadataColumnTag in_tag);
    virtual ~DSIMetadataFilter();

    DSIMetadataFilter(const DSIMetadataFilter&) = delete;
    DSIMetadataFilter& operator=(const DSIMetadataFilter&) = delete;

    // A new, independent filter of the same class and value. The base raises the invalid-operation
    // error naming "DSIMetadataFilter::Clone".
    virtual Support::AutoPtr<DSIMetadataFilter> Clone() const;

    // Whether the value now in the cell passes.
    virtual bool Filter() = 0;

    // The cell; still owned by the filter.
    virtual Support::SqlData* GetSqlData() = 0;

    // One trace line with the filter's value; never lets an exception out.
    virtual void LogFilter(Support::ILogger* in_log) = 0;

    // The generator's Visit for the filter's own class.
    virtual void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const = 0;

    // Loads the text into the cell, then tests it.
    bool Filter(const Support::orvex_wstring& in_value);

    DSIOutputMetadataColumnTag GetTag() const { return m_tag; }

private:
    DSIOutputMetadataColumnTag m_tag;
    // Text converted for a cell that attaches its buffer; empty until needed.
    Support::AutoArrayPtr<unsigned char> m_convertedBuffer;
};

} // namespace DSI
} // namespace Orvex
