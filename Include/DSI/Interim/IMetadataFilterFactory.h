// INTERIM: minimal declarations of the catalog filter factory and its default, kept here until
// the catalog layer provides its own headers; then this file goes and its includes point there.
#pragma once

namespace Orvex {
namespace DSI {

class IConnection;

// Makes the filters of catalog-function results.
class IMetadataFilterFactory
{
public:
    virtual ~IMetadataFilterFactory() {}
};

// The default filter factory, bound to one connection (not owned).
class DSIDefaultMetadataFilterFactory : public IMetadataFilterFactory
{
public:
    explicit DSIDefaultMetadataFilterFactory(IConnection* in_connection) : m_connection(in_connection) {}

    IConnection* GetConnection() const { return m_connection; }

private:
    IConnection* m_connection;
};

} // namespace DSI
} // namespace Orvex
