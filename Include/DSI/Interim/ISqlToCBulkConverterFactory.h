// INTERIM: minimal declarations of the bulk SQL-to-C converter factory and its default, kept here
// until the bulk converter layer provides its own headers; then this file goes and its includes
// point there.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"

namespace Orvex {
namespace Support {
class IWarningListener;
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class IConnection;

// Makes the converters that move whole columns of SQL values into application buffers.
class ISqlToCBulkConverterFactory
{
public:
    virtual ~ISqlToCBulkConverterFactory() {}
    // An owned converter for the pair, or none when the pair has no column-at-a-time converter.
    virtual Support::AutoPtr<Support::ISqlToCBulkConverter> Create(const Support::SqlTypeMetadata&,
        const Support::SqlCTypeMetadata&, Support::IWarningListener*) const
    {
        return Support::AutoPtr<Support::ISqlToCBulkConverter>();
    }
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
