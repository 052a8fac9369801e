// The attribute store of one connection handle: ODBC-layer attributes in the map, data-store
// properties, statement attributes set on the connection, and custom attributes.
#ifndef ORVEX_ODBC_CONNECTIONATTRIBUTES_H
#define ORVEX_ODBC_CONNECTIONATTRIBUTES_H

#include "Attributes/Attributes.h"

namespace Orvex {
namespace ODBC {

class Connection;
class EnvironmentAttributes;

class ConnectionAttributes : public Attributes
{
public:
    ConnectionAttributes(Connection* in_connection, EnvironmentAttributes* in_environmentAttributes);
    ~ConnectionAttributes() override;

    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;

    void GetAttribute(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength) override;

    // Owned by the store or the data-store connection; never destroyed by the caller.
    const Support::AttributeData* GetAttribute(SQLINTEGER in_attribute);

    // The stored value or null, without the rules of GetAttribute (autocommit bookkeeping).
    const Support::AttributeData* GetAttributeData(SQLINTEGER in_attribute);

    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;

    void SetDefaults();
    void Reset();

    bool IsCustomAttribute(SQLINTEGER in_attribute);
    Support::AttributeType GetCustomAttributeType(SQLINTEGER in_attribute);

    static bool IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value);

    // The connection-level value a new statement inherits, or null.
    const Support::AttributeData* GetODBCAttribute(SQLINTEGER in_attribute);

    bool IsConnectionAttributeSet(SQLINTEGER in_attribute);

    EnvironmentAttributes* GetEnvironmentAttributes() const { return m_environmentAttributes; }

private:
    Connection* m_connection;
    EnvironmentAttributes* m_environmentAttributes;
};

} // namespace ODBC
} // namespace Orvex

#endif
