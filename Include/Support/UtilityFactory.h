// The data store's factory of shared services. A driver derives its own factory from it; each
// data-store connection associates itself with the factory when it is made.
#ifndef ORVEX_SUPPORT_UTILITYFACTORY_H
#define ORVEX_SUPPORT_UTILITYFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

namespace Orvex {
namespace DSI {
class IConnection;
}

namespace Support {

class SqlCDataTypeUtilities;
class SqlConverterFactory;
class SqlCTypeMetadataFactory;
class SqlDataFactory;
class SqlDataTypeUtilities;
class SqlTypeMetadataFactory;

class UtilityFactory
{
public:
    UtilityFactory();
    UtilityFactory(const UtilityFactory&) = delete;
    UtilityFactory& operator=(const UtilityFactory&) = delete;
    virtual ~UtilityFactory();

    // Each returns a new object that the caller owns; the base makes the plain classes.
    virtual AutoPtr<SqlConverterFactory> CreateSqlConverterFactory();
    virtual AutoPtr<SqlDataFactory> CreateSqlDataFactory();
    virtual AutoPtr<SqlDataTypeUtilities> CreateSqlDataTypeUtilities();
    // The form below with the process-wide database character and wide-character encodings.
    virtual AutoPtr<SqlTypeMetadataFactory> CreateSqlTypeMetadataFactory();
    virtual AutoPtr<SqlTypeMetadataFactory> CreateSqlTypeMetadataFactory(
        EncodingType in_charEncoding,
        EncodingType in_wcharEncoding);
    virtual AutoPtr<SqlCDataTypeUtilities> CreateSqlCDataTypeUtilities();
    virtual AutoPtr<SqlCTypeMetadataFactory> CreateSqlCTypeMetadataFactory();

    // Stores the connection (not owned), replacing any earlier one.
    void AssociateConnection(DSI::IConnection& in_connection);
    // The associated connection; null before any association.
    DSI::IConnection* GetAssociatedConnection() const { return m_connection; }

private:
    DSI::IConnection* m_connection;
};

}}

#endif
