// Hands each request straight to the underlying source through a pass-through holder, for a
// source type whose values can be produced unchanged into holders of the target type.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_PASSTHROUGHDATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_PASSTHROUGHDATASOURCE_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/DataRequest.h"
#include "Support/TypedDataWrapper/DataSource.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

namespace Orvex { namespace Support {

class PassthroughDataSource : public DataSource
{
public:
    // in_setter is the binding side of in_wrapper.
    PassthroughDataSource(
        DataSource& in_source,
        AutoPtr<SqlData> in_wrapper,
        SqlDataFactory::WrappedSqlDataSetter& in_setter);
    ~PassthroughDataSource() override;

    std::int64_t RetrieveData(DataRequest& io_dataRequest) override;

private:
    DataSource& m_source;
    AutoPtr<SqlData> m_wrapper;
    SqlDataFactory::WrappedSqlDataSetter& m_setter;
    DataRequest m_innerRequest;
};

}} // namespace Orvex::Support

#endif
