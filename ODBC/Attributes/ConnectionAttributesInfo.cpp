#include "Attributes/ConnectionAttributesInfo.h"

#include "Exceptions/ODBCInternalException.h"
#include "Support/OrvexThrow.h"

#include <sqlext.h>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

const ConnectionAttributesInfo ConnectionAttributesInfo::s_instance;

ConnectionAttributesInfo::ConnectionAttributesInfo()
{
    const struct
    {
        SQLINTEGER number;
        AttributeType type;
    } rows[] = {
        {SQL_ATTR_ASYNC_ENABLE, ATTR_UINT_NATIVE},
        {SQL_ATTR_ACCESS_MODE, ATTR_UINT32},
        {SQL_ATTR_AUTOCOMMIT, ATTR_UINT32},
        {SQL_ATTR_LOGIN_TIMEOUT, ATTR_UINT32},
        {SQL_ATTR_TRANSLATE_LIB, ATTR_WSTRING},
        {SQL_ATTR_TRANSLATE_OPTION, ATTR_UINT32},
        {SQL_ATTR_TXN_ISOLATION, ATTR_UINT32},
        {SQL_ATTR_CURRENT_CATALOG, ATTR_WSTRING},
        {SQL_ATTR_QUIET_MODE, ATTR_UINT_NATIVE},
        {SQL_ATTR_PACKET_SIZE, ATTR_UINT32},
        {SQL_ATTR_CONNECTION_TIMEOUT, ATTR_UINT32},
        {SQL_ATTR_ANSI_APP, ATTR_INT32},
        {SQL_ATTR_RESET_CONNECTION, ATTR_UINT32},
        {SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, ATTR_UINT32},
        {SQL_ATTR_CONNECTION_DEAD, ATTR_UINT32},
        {SQL_ATTR_AUTO_IPD, ATTR_UINT32},
        {SQL_ATTR_METADATA_ID, ATTR_UINT32},
    };
    for (const auto& row : rows)
    {
        m_types[row.number] = row.type;
    }
    m_nonDSI = {SQL_ATTR_ASYNC_ENABLE, SQL_ATTR_RESET_CONNECTION, SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, SQL_ATTR_METADATA_ID};
    m_readOnly = {SQL_ATTR_CONNECTION_DEAD, SQL_ATTR_AUTO_IPD};
}

bool ConnectionAttributesInfo::IsConnectionAttribute(SQLINTEGER in_attribute) const
{
    return 0 != m_types.count(in_attribute);
}

bool ConnectionAttributesInfo::IsReadOnlyAttribute(SQLINTEGER in_attribute) const
{
    return 0 != m_readOnly.count(in_attribute);
}

bool ConnectionAttributesInfo::IsNonDSIAttribute(SQLINTEGER in_attribute) const
{
    return 0 != m_nonDSI.count(in_attribute);
}

AttributeType ConnectionAttributesInfo::GetAttributeType(SQLINTEGER in_attribute) const
{
    auto found = m_types.find(in_attribute);
    if (found == m_types.end())
    {
        ORVEX_THROW(ODBCInternalException(orvex_wstring("UnknownAttribute")));
    }
    return found->second;
}

} // namespace ODBC
} // namespace Orvex
