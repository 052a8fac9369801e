// The process-wide table of statement attributes: value types, who keeps each value (the ODBC
// layer, the data store, a descriptor), when it may be set and the SQLSTATE of a refusal, the
// values the ODBC layer accepts and the defaults.
#ifndef ORVEX_ODBC_STATEMENTATTRIBUTESINFO_H
#define ORVEX_ODBC_STATEMENTATTRIBUTESINFO_H

#include "Attributes/AttributeRule.h"
#include "Support/AttributeData.h"

#include <sql.h>

#include <vector>

namespace Orvex {
namespace ODBC {

class StatementAttributesInfo
{
public:
    bool IsStatementAttribute(SQLINTEGER in_attribute) const;
    // ODBCInternalException "UnknownAttribute" outside the table.
    Support::AttributeType GetAttributeType(SQLINTEGER in_attribute) const;
    bool IsNonDSIAttribute(SQLINTEGER in_attribute) const;
    bool IsDSIOnlyAttribute(SQLINTEGER in_attribute) const;
    bool IsDescHeaderAttribute(SQLINTEGER in_attribute) const;
    bool IsDescHandleAttribute(SQLINTEGER in_attribute) const;
    bool IsModifiableAttribute(SQLINTEGER in_attribute) const;

    // The row of an attribute; null outside the table.
    const AttributeRule* Find(SQLINTEGER in_attribute) const;

    // The attributes the ODBC layer keeps, and those the data store keeps, by number.
    const std::vector<SQLINTEGER>& GetODBCOnlyAttributes() const { return m_nonDSI; }
    const std::vector<SQLINTEGER>& GetDSIOnlyAttributes() const { return m_dsiOnly; }

    static const StatementAttributesInfo s_instance;

private:
    StatementAttributesInfo();

    bool IsHeldBy(SQLINTEGER in_attribute, AttributeRule::Holder in_holder) const;

    std::vector<SQLINTEGER> m_nonDSI;
    std::vector<SQLINTEGER> m_dsiOnly;
};

} // namespace ODBC
} // namespace Orvex

#endif
