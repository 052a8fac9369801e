#include "Attributes/StatementAttributesInfo.h"

#include "Exceptions/ODBCInternalException.h"
#include "Support/OrvexThrow.h"

#include <sqlext.h>

#include <algorithm>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

bool Contains(const std::vector<SQLINTEGER>& in_sorted, SQLINTEGER in_attribute)
{
    return std::binary_search(in_sorted.begin(), in_sorted.end(), in_attribute);
}

} // namespace

const StatementAttributesInfo StatementAttributesInfo::s_instance;

StatementAttributesInfo::StatementAttributesInfo()
{
    const struct
    {
        SQLINTEGER number;
        AttributeType type;
    } rows[] = {
        {SQL_ATTR_CURSOR_SENSITIVITY, ATTR_UINT_NATIVE}, {SQL_ATTR_CURSOR_SCROLLABLE, ATTR_UINT_NATIVE},
        {SQL_ATTR_QUERY_TIMEOUT, ATTR_UINT_NATIVE},      {SQL_ATTR_MAX_ROWS, ATTR_UINT_NATIVE},
        {SQL_ATTR_NOSCAN, ATTR_UINT_NATIVE},             {SQL_ATTR_MAX_LENGTH, ATTR_UINT_NATIVE},
        {SQL_ATTR_ASYNC_ENABLE, ATTR_UINT_NATIVE},       {SQL_ATTR_ROW_BIND_TYPE, ATTR_UINT_NATIVE},
        {SQL_ATTR_CURSOR_TYPE, ATTR_UINT_NATIVE},        {SQL_ATTR_CONCURRENCY, ATTR_UINT_NATIVE},
        {SQL_ROWSET_SIZE, ATTR_UINT_NATIVE},             {SQL_ATTR_RETRIEVE_DATA, ATTR_UINT_NATIVE},
        {SQL_ATTR_USE_BOOKMARKS, ATTR_UINT_NATIVE},      {SQL_ATTR_ROW_NUMBER, ATTR_UINT_NATIVE},
        {SQL_ATTR_ENABLE_AUTO_IPD, ATTR_UINT_NATIVE},    {SQL_ATTR_PARAM_BIND_OFFSET_PTR, ATTR_POINTER},
        {SQL_ATTR_PARAM_BIND_TYPE, ATTR_UINT_NATIVE},    {SQL_ATTR_PARAM_OPERATION_PTR, ATTR_POINTER},
        {SQL_ATTR_PARAM_STATUS_PTR, ATTR_POINTER},       {SQL_ATTR_PARAMS_PROCESSED_PTR, ATTR_POINTER},
        {SQL_ATTR_PARAMSET_SIZE, ATTR_UINT_NATIVE},      {SQL_ATTR_ROW_BIND_OFFSET_PTR, ATTR_POINTER},
        {SQL_ATTR_ROW_OPERATION_PTR, ATTR_POINTER},      {SQL_ATTR_ROW_STATUS_PTR, ATTR_POINTER},
        {SQL_ATTR_ROWS_FETCHED_PTR, ATTR_POINTER},       {SQL_ATTR_ROW_ARRAY_SIZE, ATTR_UINT_NATIVE},
        {SQL_ATTR_APP_ROW_DESC, ATTR_POINTER},           {SQL_ATTR_APP_PARAM_DESC, ATTR_POINTER},
        {SQL_ATTR_IMP_ROW_DESC, ATTR_POINTER},           {SQL_ATTR_IMP_PARAM_DESC, ATTR_POINTER},
        {SQL_ATTR_METADATA_ID, ATTR_UINT_NATIVE},
    };
    for (const auto& row : rows)
    {
        m_types[row.number] = row.type;
    }
    m_nonDSI = {-2, -1, 4, 6, 7, 9, 12, 14, 15, 10014};
    m_dsiOnly = {0, 1, 2, 3, 11};
    m_readOnly = {14, 10012, 10013};
    m_descHeader = {5, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    m_descHandle = {10010, 10011, 10012, 10013};
    m_modifiable = {0, 1, 2, 3, 6, 7, 11, 27};
}

bool StatementAttributesInfo::IsStatementAttribute(SQLINTEGER in_attribute) const
{
    return 0 != m_types.count(in_attribute);
}

AttributeType StatementAttributesInfo::GetAttributeType(SQLINTEGER in_attribute) const
{
    auto found = m_types.find(in_attribute);
    if (found == m_types.end())
    {
        ORVEX_THROW(ODBCInternalException(orvex_wstring("UnknownAttribute")));
    }
    return found->second;
}

bool StatementAttributesInfo::IsNonDSIAttribute(SQLINTEGER in_attribute) const
{
    return Contains(m_nonDSI, in_attribute);
}

bool StatementAttributesInfo::IsDSIOnlyAttribute(SQLINTEGER in_attribute) const
{
    return Contains(m_dsiOnly, in_attribute);
}

bool StatementAttributesInfo::IsReadOnlyAttribute(SQLINTEGER in_attribute) const
{
    return Contains(m_readOnly, in_attribute);
}

bool StatementAttributesInfo::IsDescHeaderAttribute(SQLINTEGER in_attribute) const
{
    return Contains(m_descHeader, in_attribute);
}

bool StatementAttributesInfo::IsDescHandleAttribute(SQLINTEGER in_attribute) const
{
    return Contains(m_descHandle, in_attribute);
}

bool StatementAttributesInfo::IsModifiableAttribute(SQLINTEGER in_attribute) const
{
    return Contains(m_modifiable, in_attribute);
}

} // namespace ODBC
} // namespace Orvex
