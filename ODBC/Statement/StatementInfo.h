// Reads the values the statement states and checks need: the connection's information values and
// the statement's attribute values, converted to plain numbers and texts.
#ifndef ORVEX_ODBC_STATEMENTINFO_H
#define ORVEX_ODBC_STATEMENTINFO_H

#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

namespace Orvex {
namespace Support {
class AttributeData;
} // namespace Support

namespace ODBC {

class Statement;

class StatementInfo
{
public:
    // An integer information value as unsigned 16-bit; 0 when absent.
    static std::uint16_t GetInfoUInt16(Statement& in_statement, SQLUSMALLINT in_infoType);
    // A text information value; empty when absent.
    static Support::orvex_wstring GetInfoWString(Statement& in_statement, SQLUSMALLINT in_infoType);
    // An integer statement attribute; 0 when absent.
    static SQLULEN GetAttributeValue(Statement& in_statement, SQLINTEGER in_attribute);
    // Any integer attribute value as unsigned; in_default for a null or non-integer value.
    static SQLULEN ToUnsigned(const Support::AttributeData* in_value, SQLULEN in_default);
};

} // namespace ODBC
} // namespace Orvex

#endif
