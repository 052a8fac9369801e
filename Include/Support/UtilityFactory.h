// The data store's factory of shared services. A driver derives its own factory from it; each
// data-store connection associates itself with the factory when it is made.
#ifndef ORVEX_SUPPORT_UTILITYFACTORY_H
#define ORVEX_SUPPORT_UTILITYFACTORY_H

namespace Orvex {
namespace DSI {
class IConnection;
}

namespace Support {

class UtilityFactory
{
public:
    UtilityFactory();
    UtilityFactory(const UtilityFactory&) = delete;
    UtilityFactory& operator=(const UtilityFactory&) = delete;
    virtual ~UtilityFactory();

    // Stores the connection (not owned), replacing any earlier one.
    void AssociateConnection(DSI::IConnection& in_connection);
    // The associated connection; null before any association.
    DSI::IConnection* GetAssociatedConnection() const { return m_connection; }

private:
    DSI::IConnection* m_connection;
};

}}

#endif
