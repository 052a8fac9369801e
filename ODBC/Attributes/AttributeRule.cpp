/*
 * Applies one row of an attribute table: Find locates the row by binary search, Accepts tests a
 * proposed value against it, and the Refuse functions turn a rejection into an exception. The rows
 * are only read, and no state is kept between calls.
 */
#include "Attributes/AttributeRule.h"

#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

#include <sqlext.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

bool AttributeRule::Accepts(SQLULEN in_value) const
{
    switch (m_values)
    {
        case ZERO_OR_ONE:
            return 0 == in_value || 1 == in_value;
        case ZERO_ONLY:
        // Both kinds give the same false for a non-zero value; a caller that must warn instead of
        // failing has to look at m_values itself.
        case ZERO_ELSE_KEPT:
            return 0 == in_value;
        case INSENSITIVE_ONLY:
            return SQL_INSENSITIVE == in_value;
        case READ_ONLY_CONCURRENCY_ONLY:
            return SQL_CONCUR_READ_ONLY == in_value;
        case RESET_YES_ONLY:
            return SQL_RESET_CONNECTION_YES == in_value;
        case NOT_ZERO:
            return 0 != in_value;
        case ANY_VALUE:
            break;
    }
    // Reached for ANY_VALUE and also for a number outside the enumeration, so both accept every
    // value.
    return true;
}

void AttributeRule::Refuse() const
{
    switch (m_refusal)
    {
        case HY092_UNKNOWN_ATTRIBUTE:
            // Needs no break: RefuseUnknown does not return, so control cannot run into the next
            // case.
            RefuseUnknown(m_attribute);
        case HY092_READ_ONLY:
            ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, orvex_wstring("CannotSetReadOnlyAttr")));
        case HY017_IMPLEMENTATION_DESCRIPTOR:
            ORVEX_THROW(
                ErrorException(DIAG_INVALID_USE_AUTO_DSCPTR_HANDLE, ODBC_ERROR, orvex_wstring("CannotSetImpDescHandle")));
        case HYC00_NO_ASYNC:
            ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, orvex_wstring("SetAsyncEnabNotSupported")));
        case HYC00_NO_AUTO_IPD:
            ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, orvex_wstring("AutoPopIpdNotSupported")));
        case HYC00_NO_DISTRIBUTED_TRANSACTIONS:
            ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, orvex_wstring("DTCNotSupported")));
        case NO_REFUSAL:
            break;
    }
    // A row with NO_REFUSAL ends here, as does an unlisted number; the function is declared
    // noreturn, so it must throw on this path too.
    ORVEX_THROW(ODBCInternalException(orvex_wstring("UnknownAttribute")));
}

void AttributeRule::RefuseUnknown(SQLINTEGER in_attribute)
{
    std::vector<orvex_wstring> params;
    params.emplace_back(std::to_string(in_attribute));
    ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, orvex_wstring("InvalidAttrIdent"), params));
}

void AttributeRule::RefuseValue()
{
    ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, orvex_wstring("InvalidAttrVal")));
}

const AttributeRule* AttributeRule::Find(const AttributeRule* in_rows, std::size_t in_count, SQLINTEGER in_attribute)
{
    const AttributeRule* end = in_rows + in_count;
    // The rows must ascend by m_attribute. The search gives the first row not below the wanted
    // number: with rows 2, 5 and 9, asking for 6 lands on 9, hence the equality test below, and
    // asking for 10 gives end, which must be ruled out before the row is read. An empty table also
    // gives end, and so null.
    const AttributeRule* found = std::lower_bound(in_rows, end, in_attribute,
        [](const AttributeRule& in_row, SQLINTEGER in_number) { return in_row.m_attribute < in_number; });
    return (found != end && found->m_attribute == in_attribute) ? found : nullptr;
}

} // namespace ODBC
} // namespace Orvex
