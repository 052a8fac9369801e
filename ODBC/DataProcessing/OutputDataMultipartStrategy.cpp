#include "DataProcessing/OutputDataMultipartStrategy.h"

#include <sqlext.h>

namespace Orvex {
namespace ODBC {

OutputDataMultipartStrategy::OutputDataMultipartStrategy(OutputDataMultipartConverter& in_converter,
    OutputDataSourceAdaptor& in_adaptor, std::int16_t in_targetType, bool in_fetchExtraDataForLength) :
    m_converter(&in_converter),
    m_adaptor(&in_adaptor),
    m_target(nullptr),
    m_targetType(in_targetType),
    m_retrievedLength(0),
    m_hasMoreData(true),
    m_needsChildReInitialize(true),
    m_fetchExtraDataForLength(in_fetchExtraDataForLength)
{
}

OutputDataMultipartStrategy::~OutputDataMultipartStrategy() {}

void OutputDataMultipartStrategy::Reset()
{
    m_retrievedLength = 0;
    m_hasMoreData = true;
    if (m_needsChildReInitialize)
    {
        ChildReInitialize();
    }
}

SQLLEN OutputDataMultipartStrategy::CapLength(std::int64_t in_length)
{
    if ((in_length < 0) || (in_length > 2147483647LL))
    {
        return SQL_NO_TOTAL;
    }
    return static_cast<SQLLEN>(in_length);
}

} // namespace ODBC
} // namespace Orvex
