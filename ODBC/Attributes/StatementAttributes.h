// The attribute store of one statement handle: ODBC-layer attributes, data-store properties with
// similar-value replacement and revert, descriptor header and handle forwarding.
#ifndef ORVEX_ODBC_STATEMENTATTRIBUTES_H
#define ORVEX_ODBC_STATEMENTATTRIBUTES_H

#include "Attributes/Attributes.h"

#include <map>

namespace Orvex {
namespace ODBC {

class Connection;
class ConnectionAttributes;
class Statement;

class StatementAttributes : public Attributes
{
public:
    StatementAttributes(Statement& in_statement, Connection& in_connection);
    ~StatementAttributes() override;

    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;

    void GetAttribute(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength) override;

    // Owned by the store or the data-store statement; never destroyed by the caller. Descriptor
    // attributes are not answered here.
    const Support::AttributeData* GetAttribute(SQLINTEGER in_attribute);

    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;

    // Puts back the data-store values held before a similar-value replacement.
    void RevertToSavedSettings();

    bool IsCustomAttribute(SQLINTEGER in_attribute);
    Support::AttributeType GetCustomAttributeType(SQLINTEGER in_attribute);

    static bool IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value);

    // A new native value; ODBCInternalException "ObtainDefaultStmtAttrValueFailed" otherwise.
    static Support::AttributeData* GetNewODBCSpecDefaultValue(SQLINTEGER in_attribute);

    void GetDescHeaderAttr(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength);
    void SetDescHeaderAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength);
    void GetDescHandleAttr(SQLINTEGER in_attribute, SQLPOINTER out_value);
    void SetDescHandleAttr(SQLINTEGER in_attribute, SQLPOINTER in_value);

    // Convenience reads of ODBC-layer values (native width).
    SQLULEN GetNativeAttribute(SQLINTEGER in_attribute);

private:
    void ApplyDefaults();

    Statement& m_statement;
    ConnectionAttributes* m_connectionAttributes;
    std::map<SQLINTEGER, Support::AttributeData*> m_savedSettings;
};

} // namespace ODBC
} // namespace Orvex

#endif
