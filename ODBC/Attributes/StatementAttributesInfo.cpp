/*
 * Keeps one constexpr rule row per ODBC statement attribute and answers questions about an
 * attribute by finding its row. The process-wide instance walks the table once, when it is built,
 * and sorts the numbers into two lists: those the ODBC layer keeps and those the data store keeps.
 * Nothing changes after that, so threads can read it without a lock. The yes-or-no questions all
 * go through Find and answer false for an attribute outside the table; asking for the value type
 * of such an attribute throws instead.
 */
#include "Attributes/StatementAttributesInfo.h"

#include "Exceptions/ODBCInternalException.h"
#include "Support/OrvexThrow.h"

#include <sqlext.h>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
namespace StatementAttributeTable {

typedef AttributeRule R;

// Each row names exactly one holder, so at most one of the four holder questions further down is
// true for an attribute. A row given another holder moves to another list or to none, which
// changes who is asked for its value.
constexpr R::Holder ODBC_LAYER = R::HELD_BY_ODBC_LAYER;
constexpr R::Holder DATA_STORE = R::HELD_BY_DATA_STORE;
constexpr R::Holder HEADER = R::HELD_IN_DESCRIPTOR_HEADER;
constexpr R::Holder DESCRIPTOR = R::HELD_AS_DESCRIPTOR;

// Sorted by number. Per row: the attribute, its value type, who keeps it, when it may be set and the
// refusal otherwise, the values the ODBC layer accepts, the default, whether the data store may put
// a similar value in its place, whether an ODBC 3 application sets it on statements only.
constexpr AttributeRule s_rules[] = {
    {SQL_ATTR_CURSOR_SENSITIVITY, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ANY_TIME, R::NO_REFUSAL, R::INSENSITIVE_ONLY,
        0, false, false},
    {SQL_ATTR_CURSOR_SCROLLABLE, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ZERO_ONLY, 0, false,
        false},
    {SQL_ATTR_QUERY_TIMEOUT, ATTR_UINT_NATIVE, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, 0, true,
        false},
    {SQL_ATTR_MAX_ROWS, ATTR_UINT_NATIVE, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, 0, true, false},
    {SQL_ATTR_NOSCAN, ATTR_UINT_NATIVE, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ZERO_OR_ONE, 0, true, false},
    {SQL_ATTR_MAX_LENGTH, ATTR_UINT_NATIVE, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, 0, true, false},
    {SQL_ATTR_ASYNC_ENABLE, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ON_NEEDS_ASYNC_MODE, R::HYC00_NO_ASYNC,
        R::ZERO_OR_ONE, 0, false, false},
    {SQL_ATTR_ROW_BIND_TYPE, ATTR_UINT_NATIVE, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    // Another cursor type is answered with 01S02: the cursor stays forward-only.
    {SQL_ATTR_CURSOR_TYPE, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ZERO_ELSE_KEPT, 0, true,
        false},
    {SQL_ATTR_CONCURRENCY, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ANY_TIME, R::NO_REFUSAL,
        R::READ_ONLY_CONCURRENCY_ONLY, 1, true, false},
    {SQL_ROWSET_SIZE, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ANY_TIME, R::NO_REFUSAL, R::NOT_ZERO, 1, false, false},
    {SQL_ATTR_RETRIEVE_DATA, ATTR_UINT_NATIVE, DATA_STORE, R::SET_ANY_TIME, R::NO_REFUSAL, R::ZERO_OR_ONE, 1, true,
        false},
    {SQL_ATTR_USE_BOOKMARKS, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ZERO_ONLY, 0, false,
        false},
    {SQL_ATTR_ROW_NUMBER, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_NEVER, R::HY092_READ_ONLY, R::ANY_VALUE, 0, false,
        false},
    {SQL_ATTR_ENABLE_AUTO_IPD, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ON_NEEDS_AUTO_IPD, R::HYC00_NO_AUTO_IPD,
        R::ZERO_OR_ONE, 0, false, true},
    {SQL_ATTR_PARAM_BIND_OFFSET_PTR, ATTR_POINTER, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE,
        R::NO_DEFAULT, false, false},
    {SQL_ATTR_PARAM_BIND_TYPE, ATTR_UINT_NATIVE, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_PARAM_OPERATION_PTR, ATTR_POINTER, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_PARAM_STATUS_PTR, ATTR_POINTER, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_PARAMS_PROCESSED_PTR, ATTR_POINTER, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_PARAMSET_SIZE, ATTR_UINT_NATIVE, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_ROW_BIND_OFFSET_PTR, ATTR_POINTER, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_ROW_OPERATION_PTR, ATTR_POINTER, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_ROW_STATUS_PTR, ATTR_POINTER, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_ROWS_FETCHED_PTR, ATTR_POINTER, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, false},
    {SQL_ATTR_ROW_ARRAY_SIZE, ATTR_UINT_NATIVE, HEADER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        true, false},
    {SQL_ATTR_APP_ROW_DESC, ATTR_POINTER, DESCRIPTOR, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, true},
    {SQL_ATTR_APP_PARAM_DESC, ATTR_POINTER, DESCRIPTOR, R::SET_ANY_TIME, R::NO_REFUSAL, R::ANY_VALUE, R::NO_DEFAULT,
        false, true},
    {SQL_ATTR_IMP_ROW_DESC, ATTR_POINTER, DESCRIPTOR, R::SET_NEVER, R::HY017_IMPLEMENTATION_DESCRIPTOR, R::ANY_VALUE,
        R::NO_DEFAULT, false, false},
    {SQL_ATTR_IMP_PARAM_DESC, ATTR_POINTER, DESCRIPTOR, R::SET_NEVER, R::HY017_IMPLEMENTATION_DESCRIPTOR,
        R::ANY_VALUE, R::NO_DEFAULT, false, false},
    {SQL_ATTR_METADATA_ID, ATTR_UINT_NATIVE, ODBC_LAYER, R::SET_ANY_TIME, R::NO_REFUSAL, R::ZERO_OR_ONE, 0, false,
        false},
};
// Checked while compiling, so a row put in the wrong place stops the build. The order is that of
// the numbers behind the macros, not of their names: SQL_ATTR_CURSOR_SENSITIVITY (-2) and
// SQL_ATTR_CURSOR_SCROLLABLE (-1) come before SQL_ATTR_QUERY_TIMEOUT (0), and SQL_ATTR_METADATA_ID
// (10014) is last.
static_assert(AttributeRule::IsSortedByNumber(s_rules), "the rows are sorted by number");

} // namespace StatementAttributeTable

} // namespace

// The rows are compile-time constants, so they are ready before this constructor runs, whatever
// the order in which static objects are built.
const StatementAttributesInfo StatementAttributesInfo::s_instance;

// Walks the rows in table order, so both lists come out sorted by number. Rows kept in a
// descriptor header or as a descriptor enter neither list: SQL_ATTR_MAX_ROWS goes to m_dsiOnly,
// SQL_ATTR_CURSOR_TYPE to m_nonDSI and SQL_ATTR_ROW_BIND_TYPE nowhere.
StatementAttributesInfo::StatementAttributesInfo()
{
    for (const AttributeRule& rule : StatementAttributeTable::s_rules)
    {
        if (AttributeRule::HELD_BY_ODBC_LAYER == rule.m_holder)
        {
            m_nonDSI.push_back(rule.m_attribute);
        }
        else if (AttributeRule::HELD_BY_DATA_STORE == rule.m_holder)
        {
            m_dsiOnly.push_back(rule.m_attribute);
        }
    }
}

const AttributeRule* StatementAttributesInfo::Find(SQLINTEGER in_attribute) const
{
    return AttributeRule::Find(StatementAttributeTable::s_rules, in_attribute);
}

// The null test comes first, so an unknown attribute is held by nobody. A false answer therefore
// does not tell an unknown attribute from one with another holder; IsStatementAttribute does.
bool StatementAttributesInfo::IsHeldBy(SQLINTEGER in_attribute, AttributeRule::Holder in_holder) const
{
    const AttributeRule* rule = Find(in_attribute);
    return nullptr != rule && in_holder == rule->m_holder;
}

bool StatementAttributesInfo::IsStatementAttribute(SQLINTEGER in_attribute) const
{
    return nullptr != Find(in_attribute);
}

AttributeType StatementAttributesInfo::GetAttributeType(SQLINTEGER in_attribute) const
{
    const AttributeRule* rule = Find(in_attribute);
    if (nullptr == rule)
    {
        // Callers ask IsStatementAttribute first, as StatementAttributeType in the C interface
        // does before it turns to custom attributes, so this is reached only when that step was
        // left out.
        ORVEX_THROW(ODBCInternalException(orvex_wstring("UnknownAttribute")));
    }
    return rule->m_type;
}

bool StatementAttributesInfo::IsNonDSIAttribute(SQLINTEGER in_attribute) const
{
    return IsHeldBy(in_attribute, AttributeRule::HELD_BY_ODBC_LAYER);
}

bool StatementAttributesInfo::IsDSIOnlyAttribute(SQLINTEGER in_attribute) const
{
    return IsHeldBy(in_attribute, AttributeRule::HELD_BY_DATA_STORE);
}

bool StatementAttributesInfo::IsDescHeaderAttribute(SQLINTEGER in_attribute) const
{
    return IsHeldBy(in_attribute, AttributeRule::HELD_IN_DESCRIPTOR_HEADER);
}

bool StatementAttributesInfo::IsDescHandleAttribute(SQLINTEGER in_attribute) const
{
    return IsHeldBy(in_attribute, AttributeRule::HELD_AS_DESCRIPTOR);
}

// Tells whether a similar value may replace the one asked for, not whether the application may set
// the attribute. SQL_ATTR_METADATA_ID can be set at any time and still answers false, while
// SQL_ATTR_CURSOR_TYPE answers true.
bool StatementAttributesInfo::IsModifiableAttribute(SQLINTEGER in_attribute) const
{
    const AttributeRule* rule = Find(in_attribute);
    return nullptr != rule && rule->m_similarValueAllowed;
}

} // namespace ODBC
} // namespace Orvex
