/*
 * Turns the connection's information values and the statement's attributes into plain numbers and
 * texts, so callers need not handle a missing value themselves. The two integer readers pass
 * whatever they find, null included, through ToUnsigned with 0 as the default; the text reader
 * makes its own null and type check.
 */
#include "Statement/StatementInfo.h"

#include "Attributes/StatementAttributes.h"
#include "Connection/Connection.h"
#include "Statement/Statement.h"
#include "Support/AttributeData.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

SQLULEN StatementInfo::ToUnsigned(const AttributeData* in_value, SQLULEN in_default)
{
    if (!in_value)
    {
        return in_default;
    }
    switch (in_value->GetType())
    {
        // Narrow signed values are first taken as unsigned at their own width: an INT16 of -1
        // gives 65535, not a sign-extended SQLULEN. ATTR_INT_NATIVE converts at full width.
        case ATTR_INT16: return static_cast<SQLULEN>(static_cast<std::uint16_t>(in_value->GetInt16Value()));
        case ATTR_UINT16: return in_value->GetUInt16Value();
        case ATTR_INT32: return static_cast<SQLULEN>(static_cast<std::uint32_t>(in_value->GetInt32Value()));
        case ATTR_UINT32: return in_value->GetUInt32Value();
        case ATTR_INT_NATIVE: return static_cast<SQLULEN>(in_value->GetIntNativeValue());
        case ATTR_UINT_NATIVE: return static_cast<SQLULEN>(in_value->GetUIntNativeValue());
        default: return in_default;
    }
}

std::uint16_t StatementInfo::GetInfoUInt16(Statement& in_statement, SQLUSMALLINT in_infoType)
{
    return static_cast<std::uint16_t>(ToUnsigned(in_statement.GetParentConnection()->GetInfo(in_infoType), 0));
}

orvex_wstring StatementInfo::GetInfoWString(Statement& in_statement, SQLUSMALLINT in_infoType)
{
    const AttributeData* value = in_statement.GetParentConnection()->GetInfo(in_infoType);
    // The type is checked too, so an integer value asked for as text gives the empty text.
    if (!value || (ATTR_WSTRING != value->GetType()))
    {
        return orvex_wstring("");
    }
    return value->GetWStringValue();
}

SQLULEN StatementInfo::GetAttributeValue(Statement& in_statement, SQLINTEGER in_attribute)
{
    return ToUnsigned(in_statement.GetAttributes()->GetAttribute(in_attribute), 0);
}

} // namespace ODBC
} // namespace Orvex
