// The process-wide table of connection attributes: value types, who keeps each value, when it may
// be set and the SQLSTATE of a refusal, and the values the ODBC layer accepts.
#ifndef ORVEX_ODBC_CONNECTIONATTRIBUTESINFO_H
#define ORVEX_ODBC_CONNECTIONATTRIBUTESINFO_H

#include "Attributes/AttributeRule.h"
#include "Support/AttributeData.h"

#include <sql.h>

namespace Orvex {
namespace ODBC {

class ConnectionAttributesInfo
{
public:
    bool IsConnectionAttribute(SQLINTEGER in_attribute) const;
    bool IsNonDSIAttribute(SQLINTEGER in_attribute) const;
    // ODBCInternalException "UnknownAttribute" outside the table.
    Support::AttributeType GetAttributeType(SQLINTEGER in_attribute) const;

    // The row of an attribute, also of one named only to be refused; null outside the table.
    const AttributeRule* Find(SQLINTEGER in_attribute) const;

    static const ConnectionAttributesInfo s_instance;

private:
    ConnectionAttributesInfo() = default;

    // A row of a connection attribute: not one named only to be refused.
    const AttributeRule* FindAttribute(SQLINTEGER in_attribute) const;
};

} // namespace ODBC
} // namespace Orvex

#endif
