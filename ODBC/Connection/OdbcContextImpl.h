/*
 * Declares the object that answers the encoding queries for one connection. The narrow encoding is
 * a cached copy, so a later change of the connection property shows only after
 * CacheAppCharEncoding runs again.
 */
#ifndef ORVEX_ODBC_ODBCCONTEXTIMPL_H
#define ORVEX_ODBC_ODBCCONTEXTIMPL_H

#include "DSI/IConnection.h"
#include "Support/EncodingType.h"

namespace Orvex
{
namespace ODBC
{
    // The connection's ODBC-side context: the application's character encodings.
    class OdbcContextImpl : public DSI::IConnection::OdbcContext
    {
    public:
        explicit OdbcContextImpl(DSI::IConnection* in_dsiConnection);
        ~OdbcContextImpl() override;

        void CacheAppCharEncoding(DSI::IConnection* in_dsiConnection);

        Support::EncodingType GetSqlCCharEncoding() const override;
        Support::EncodingType GetSqlCWCharEncoding() const override;

    private:
        Support::EncodingType m_appCharEncoding;
    };
}
}

#endif
