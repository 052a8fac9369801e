// The process-wide table of connection attributes: value types, ODBC-layer and read-only sets.
#ifndef ORVEX_ODBC_CONNECTIONATTRIBUTESINFO_H
#define ORVEX_ODBC_CONNECTIONATTRIBUTESINFO_H

#include "Support/AttributeData.h"

#include <sql.h>

#include <map>
#include <set>

namespace Orvex {
namespace ODBC {

class ConnectionAttributesInfo
{
public:
    bool IsConnectionAttribute(SQLINTEGER in_attribute) const;
    bool IsReadOnlyAttribute(SQLINTEGER in_attribute) const;
    bool IsNonDSIAttribute(SQLINTEGER in_attribute) const;
    // ODBCInternalException "UnknownAttribute" outside the table.
    Support::AttributeType GetAttributeType(SQLINTEGER in_attribute) const;

    static const ConnectionAttributesInfo s_instance;

private:
    ConnectionAttributesInfo();

    std::map<SQLINTEGER, Support::AttributeType> m_types;
    std::set<SQLINTEGER> m_nonDSI;
    std::set<SQLINTEGER> m_readOnly;
};

} // namespace ODBC
} // namespace Orvex

#endif
