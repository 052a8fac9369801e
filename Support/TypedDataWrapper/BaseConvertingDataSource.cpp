/*
 * Sets up a converting source's wrapped source, row counter and SQL buffer.
 */
#include "Support/TypedDataWrapper/BaseConvertingDataSource.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

namespace Orvex { namespace Support {

// A row counter of 0 wraps to the largest 64-bit value, which still differs from it.
BaseConvertingDataSource::BaseConvertingDataSource(
    DataSource& in_source,
    const std::uint64_t& in_rowCounter,
    const SqlTypeMetadata& in_sourceMetadata,
    SqlDataFactory& in_dataFactory)
    : m_source(in_source),
      m_sourceSqlData(in_dataFactory.CreateNewSqlData(in_sourceMetadata)),
      m_rowCounter(in_rowCounter),
      // The first request always fetches.
      m_lastRowCounter(in_rowCounter - 1)
{
    // Construction fails without a source buffer.
    ORVEX_ASSERT_THROW(!m_sourceSqlData.IsNull());
}

BaseConvertingDataSource::~BaseConvertingDataSource() {}

}} // namespace Orvex::Support
