/*
 * Hands itself to the data store's connection on construction, then reads the application's
 * character encoding from that connection's properties and serves both encoding queries. Only the
 * narrow encoding is stored; the wide one comes from a shared static.
 */
#include "Connection/OdbcContextImpl.h"

#include "Support/AttributeData.h"
#include "Support/OrvexAbort.h"
#include "Support/orvex_wstring.h"

namespace Orvex
{
namespace ODBC
{
    OdbcContextImpl::OdbcContextImpl(DSI::IConnection* in_dsiConnection) :
        m_appCharEncoding(static_cast<Support::EncodingType>(-1))
    {
        ORVEX_ASSERT_THROW(in_dsiConnection);
        in_dsiConnection->SetDataAccessApiContext(this);
        in_dsiConnection->OnDataAccessApiContextSet(*this);
        CacheAppCharEncoding(in_dsiConnection);
    }

    OdbcContextImpl::~OdbcContextImpl()
    {
    }

    void OdbcContextImpl::CacheAppCharEncoding(DSI::IConnection* in_dsiConnection)
    {
        const Support::AttributeData* value = in_dsiConnection->GetProperty(DSI::DSI_CONN_APP_CHAR_ENCODING);
        // Without the property the member keeps its earlier value, which is -1 after construction.
        if (nullptr != value)
        {
            m_appCharEncoding = static_cast<Support::EncodingType>(value->GetInt16Value());
        }
    }

    Support::EncodingType OdbcContextImpl::GetSqlCCharEncoding() const
    {
        return m_appCharEncoding;
    }

    Support::EncodingType OdbcContextImpl::GetSqlCWCharEncoding() const
    {
        return Support::orvex_wstring::s_driverManagerEncoding;
    }
}
}
