// The names of column-attribute field identifiers and statement attributes, for log lines.
#ifndef ORVEX_ODBC_STATEMENTLOGNAMES_H
#define ORVEX_ODBC_STATEMENTLOGNAMES_H

#include <cstdint>

namespace Orvex {
namespace ODBC {

class StatementLogNames
{
public:
    // "Unknown FieldIdentifier" for a number not in ColAttrStrings.
    static const char* GetColAttrString(std::uint32_t in_fieldIdentifier);
    // "Unknown Attribute" for a number not in StmtAttrStrings.
    static const char* GetStmtAttrString(std::int32_t in_attribute);
};

} // namespace ODBC
} // namespace Orvex

#endif
