// The process-wide table of statement attributes: value types and the kind of each number.
#ifndef ORVEX_ODBC_STATEMENTATTRIBUTESINFO_H
#define ORVEX_ODBC_STATEMENTATTRIBUTESINFO_H

#include "Support/AttributeData.h"

#include <sql.h>

#include <map>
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
    bool IsReadOnlyAttribute(SQLINTEGER in_attribute) const;
    bool IsDescHeaderAttribute(SQLINTEGER in_attribute) const;
    bool IsDescHandleAttribute(SQLINTEGER in_attribute) const;
    bool IsModifiableAttribute(SQLINTEGER in_attribute) const;

    const std::vector<SQLINTEGER>& GetODBCOnlyAttributes() const { return m_nonDSI; }
    const std::vector<SQLINTEGER>& GetDSIOnlyAttributes() const { return m_dsiOnly; }

    static const StatementAttributesInfo s_instance;

private:
    StatementAttributesInfo();

    std::map<SQLINTEGER, Support::AttributeType> m_types;
    std::vector<SQLINTEGER> m_nonDSI;
    std::vector<SQLINTEGER> m_dsiOnly;
    std::vector<SQLINTEGER> m_readOnly;
    std::vector<SQLINTEGER> m_descHeader;
    std::vector<SQLINTEGER> m_descHandle;
    std::vector<SQLINTEGER> m_modifiable;
};

} // namespace ODBC
} // namespace Orvex

#endif
