#include "Attributes/ConnectionAttributesInfo.h"

#include "Exceptions/ODBCInternalException.h"
#include "Support/OrvexThrow.h"

#include <sqlext.h>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
namespace ConnectionAttributeTable {

typedef AttributeRule R;

constexpr R::Holder ODBC_LAYER = R::HELD_BY_ODBC_LAYER;
constexpr R::Holder DATA_STORE = R::HELD_BY_DATA_STORE;

// SQL_ATTR_ENLIST_IN_DTC and SQL_ATTR_ENLIST_IN_XA.
const SQLINTEGER ATTR_ENLIST_IN_DTC = 1207;
const SQLINTEGER ATTR_ENLIST_IN_XA = 1208;

// Sorted by number; the columns as in the statement attributes' table. The distributed-transaction
// attributes are named only to be refused.
constexpr AttributeRule s_rules[] = {
    {SQL_ATTR_ASYNC_ENABLE, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ON_NEEDS_ASYNC_MODE, R::HYC00_NO_ASYNC,
        R::ZERO_OR_ONE, R::NO_DEFAULT, false, false},
    {SQL_ATTR_ACCESS_MODE, ATTR_UINT32, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_AUTOCOMMIT, ATTR_UINT32, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT, false,
        false},
    {SQL_ATTR_LOGIN_TIMEOUT, ATTR_UINT32, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_TRANSLATE_LIB, ATTR_WSTRING, DATA_STORE, R::SET_NEEDS_TRANSLATION, R::HY092_UNKNOWN_ATTRIBUTE,
        R::ANY_VALUE, R::NO_DEFAULT, false, false},
    {SQL_ATTR_TRANSLATE_OPTION, ATTR_UINT32, DATA_STORE, R::SET_NEEDS_TRANSLATION, R::HY092_UNKNOWN_ATTRIBUTE,
        R::ANY_VALUE, R::NO_DEFAULT, false, false},
    {SQL_ATTR_TXN_ISOLATION, ATTR_UINT32, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_CURRENT_CATALOG, ATTR_WSTRING, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_QUIET_MODE, ATTR_UINT_NATIVE, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_PACKET_SIZE, ATTR_UINT32, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_CONNECTION_TIMEOUT, ATTR_UINT32, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE,
        R::NO_DEFAULT, false, false},
    {SQL_ATTR_ANSI_APP, ATTR_INT32, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT, false,
        false},
    {SQL_ATTR_RESET_CONNECTION, ATTR_UINT32, ODBC_LAYER, R::SET_ANY_TIME, R::NO_REFUSAL, R::RESET_YES_ONLY,
        R::NO_DEFAULT, false, false},
    {SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, ATTR_UINT32, ODBC_LAYER, R::SET_ON_NEEDS_ASYNC_DBC_FUNCTIONS,
        R::HYC00_NO_ASYNC, R::ANY_VALUE, R::NO_DEFAULT, false, false},
    {ATTR_ENLIST_IN_DTC, ATTR_UINT_NATIVE, R::HELD_NOWHERE, R::SET_NEVER, R::HYC00_NO_DISTRIBUTED_TRANSACTIONS,
        R::ANY_VALUE, R::NO_DEFAULT, false, false},
    {ATTR_ENLIST_IN_XA, ATTR_UINT_NATIVE, R::HELD_NOWHERE, R::SET_NEVER, R::HYC00_NO_DISTRIBUTED_TRANSACTIONS,
        R::ANY_VALUE, R::NO_DEFAULT, false, false},
    {SQL_ATTR_CONNECTION_DEAD, ATTR_UINT32, DATA_STORE, R::SET_NEVER, R::HY092_READ_ONLY, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_AUTO_IPD, ATTR_UINT32, DATA_STORE, R::SET_NEVER, R::HY092_READ_ONLY, R::ANY_VALUE, R::NO_DEFAULT, false,
        false},
    {SQL_ATTR_METADATA_ID, ATTR_UINT32, ODBC_LAYER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ZERO_OR_ONE, R::NO_DEFAULT,
        false, false},
};
static_assert(AttributeRule::IsSortedByNumber(s_rules), "the rows are sorted by number");

} // namespace ConnectionAttributeTable

} // namespace

const ConnectionAttributesInfo ConnectionAttributesInfo::s_instance;

const AttributeRule* ConnectionAttributesInfo::Find(SQLINTEGER in_attribute) const
{
    return AttributeRule::Find(ConnectionAttributeTable::s_rules, in_attribute);
}

const AttributeRule* ConnectionAttributesInfo::FindAttribute(SQLINTEGER in_attribute) const
{
    const AttributeRule* rule = Find(in_attribute);
    return (nullptr == rule || AttributeRule::HELD_NOWHERE == rule->m_holder) ? nullptr : rule;
}

bool ConnectionAttributesInfo::IsConnectionAttribute(SQLINTEGER in_attribute) const
{
    return nullptr != FindAttribute(in_attribute);
}

bool ConnectionAttributesInfo::IsNonDSIAttribute(SQLINTEGER in_attribute) const
{
    const AttributeRule* rule = FindAttribute(in_attribute);
    return nullptr != rule && AttributeRule::HELD_BY_ODBC_LAYER == rule->m_holder;
}

AttributeType ConnectionAttributesInfo::GetAttributeType(SQLINTEGER in_attribute) const
{
    const AttributeRule* rule = FindAttribute(in_attribute);
    if (nullptr == rule)
    {
        ORVEX_THROW(ODBCInternalException(orvex_wstring("UnknownAttribute")));
    }
    return rule->m_type;
}

} // namespace ODBC
} // namespace Orvex
