// Reads an application's SQLWCHAR text with its length in characters (SQL_NTS: null-terminated).
#ifndef ORVEX_ODBC_STATEMENTTEXTREADER_H
#define ORVEX_ODBC_STATEMENTTEXTREADER_H

#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlucode.h>

namespace Orvex {
namespace ODBC {

class StatementTextReader
{
public:
    // A negative length other than SQL_NTS raises HY090 "InvalidStrOrBuffLen". With
    // in_wholeLength the whole length is taken, embedded null characters included; otherwise the
    // text ends at its first null character. A null text gives a null string.
    static Support::orvex_wstring Read(const SQLWCHAR* in_text, SQLINTEGER in_length, bool in_wholeLength);
};

} // namespace ODBC
} // namespace Orvex

#endif
