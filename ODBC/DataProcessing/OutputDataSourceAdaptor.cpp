#include "DataProcessing/OutputDataSourceAdaptor.h"

namespace Orvex {
namespace ODBC {

OutputDataSourceAdaptor::OutputDataSourceAdaptor(Support::SqlData* in_data,
    const Support::SqlTypeMetadata* in_metadata, std::uint16_t in_column) :
    m_data(in_data),
    m_metadata(in_metadata),
    m_column(in_column),
    m_remainingLength(-4),
    m_retrieved(false)
{
}

OutputDataSourceAdaptor::~OutputDataSourceAdaptor() {}

} // namespace ODBC
} // namespace Orvex
