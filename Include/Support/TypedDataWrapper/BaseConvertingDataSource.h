// What the converting data sources share: the underlying source, a holder of the source type
// that receives its pieces, and the caller's row counter, whose change means a new value.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_BASECONVERTINGDATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_BASECONVERTINGDATASOURCE_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/DataSource.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex { namespace Support {

class SqlDataFactory;
class SqlTypeMetadata;

class BaseConvertingDataSource : public DataSource
{
public:
    ~BaseConvertingDataSource() override;

protected:
    // The source description, the source and the counter must outlive this.
    BaseConvertingDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        SqlDataFactory& in_dataFactory);

    // True when the counter moved since the value was last fetched.
    bool IsNewValue() const { return m_rowCounter != m_lastRowCounter; }
    void RememberRowCounter() { m_lastRowCounter = m_rowCounter; }

    DataSource& m_source;
    AutoPtr<SqlData> m_sourceSqlData;
    const std::uint64_t& m_rowCounter;
    std::uint64_t m_lastRowCounter;
};

}} // namespace Orvex::Support

#endif
