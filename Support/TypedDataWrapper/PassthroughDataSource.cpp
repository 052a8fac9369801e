#include "Support/TypedDataWrapper/PassthroughDataSource.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include <utility>

namespace Orvex { namespace Support {

PassthroughDataSource::PassthroughDataSource(
    DataSource& in_source,
    AutoPtr<SqlData> in_wrapper,
    SqlDataFactory::WrappedSqlDataSetter& in_setter)
    : m_source(in_source), m_wrapper(std::move(in_wrapper)), m_setter(in_setter), m_innerRequest(m_wrapper.Get())
{
    ORVEX_ASSERT_THROW(!m_wrapper.IsNull());
}

PassthroughDataSource::~PassthroughDataSource() {}

std::int64_t PassthroughDataSource::RetrieveData(DataRequest& io_dataRequest)
{
    ORVEX_ASSERT_THROW(io_dataRequest.GetSqlData());
    m_setter.SetWrappedSqlData(*io_dataRequest.GetSqlData());
    m_innerRequest.SetOffset(io_dataRequest.GetOffset());
    m_innerRequest.SetMaxSize(io_dataRequest.GetMaxSize());
    m_innerRequest.SetIsDefault(false);
    m_wrapper->SetNull(false);

    std::int64_t result = 0;
    try
    {
        result = m_source.RetrieveData(m_innerRequest);
    }
    catch (...)
    {
        m_setter.Finalize();
        ORVEX_RETHROW;
    }
    if (m_innerRequest.IsDefault())
    {
        io_dataRequest.SetIsDefault(true);
        return 0;
    }
    // The value and the NULL flag reach the caller's holder.
    m_setter.Finalize();
    return result;
}

}} // namespace Orvex::Support
