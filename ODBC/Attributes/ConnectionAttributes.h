// The attribute store of one connection handle: ODBC-layer attributes in the map, data-store
// properties, statement attributes set on the connection, and custom attributes.
#ifndef ORVEX_ODBC_CONNECTIONATTRIBUTES_H
#define ORVEX_ODBC_CONNECTIONATTRIBUTES_H

#include "Attributes/AttributeRule.h"
#include "Attributes/Attributes.h"
#include "Support/AutoPtr.h"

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

    // The store's lock. Held, no change of the connection's attributes runs: the values read
    // stay, and no change comes between reading them and registering a listener.
    Support::CriticalSection& GetLock() const { return m_lock; }

    bool IsConnectionAttributeSet(SQLINTEGER in_attribute);

    EnvironmentAttributes* GetEnvironmentAttributes() const { return m_environmentAttributes; }

    // Whether the connection's capabilities let the application set an attribute of the rule
    // (of the connection or of a statement) to the value now.
    bool AllowsSetting(const AttributeRule& in_rule, SQLULEN in_value);

private:
    // Refuses a set that the attribute's row forbids now, and an empty translation library name.
    void RefuseWhenNotSettable(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength);

    // Keeps a statement attribute for the statements to come: a value they would refuse is
    // refused here (or, for the cursor type, answered with 01S02 and not kept).
    void SetStatementAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength);

    // The value type of a connection attribute or of a custom property; HY092 for neither.
    Support::AttributeType ValueTypeOf(SQLINTEGER in_attribute, bool& out_custom);

    // Hands the value to the data-store connection, or a similar value it supports (01S02).
    void SetOnDataStore(SQLINTEGER in_attribute, Support::AutoPtr<Support::AttributeData>& io_value);

    // Puts the connection back to its state after connecting; refused while statements exist.
    void ResetConnection();

    // Keeps an ODBC-layer value; the asynchronous switches also change the execution mode, which
    // goes back when the value cannot be kept.
    void SetOnODBCLayer(
        SQLINTEGER in_attribute, SQLULEN in_value, Support::AutoPtr<Support::AttributeData>& io_value);

    Connection* m_connection;
    EnvironmentAttributes* m_environmentAttributes;
};

} // namespace ODBC
} // namespace Orvex

#endif
