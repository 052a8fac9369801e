// INTERIM: minimal declarations of the bulk SQL-to-C converter factory and its default, kept here
// until the bulk converter layer provides its own headers; then this file goes and its includes
// point there.
#pragma once

namespace Orvex {
namespace DSI {

class IConnection;

// Makes the converters that move whole columns of SQL values into application buffers.
class ISqlToCBulkConverterFactory
{
public:
    virtual ~ISqlToCBulkConverterFactory() {}
};

// The default factory over the two ranges of SQL types, bound to one connection (not owned).
class DSIMultiPartDefaultSqlToCBulkConverterFactory : public ISqlToCBulkConverterFactory
{
public:
    explicit DSIMultiPartDefaultSqlToCBulkConverterFactory(IConnection* in_connection) : m_connection(in_connection) {}

    IConnection* GetConnection() const { return m_connection; }

private:
    IConnection* m_connection;
};

} // namespace DSI
} // namespace Orvex
