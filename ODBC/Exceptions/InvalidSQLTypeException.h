// An ODBC-layer error: an SQL type code that is not known.
#ifndef ORVEX_ODBC_INVALIDSQLTYPEEXCEPTION_H
#define ORVEX_ODBC_INVALIDSQLTYPEEXCEPTION_H

#include "Exceptions/InvalidTypeException.h"

namespace Orvex {
namespace ODBC {

class InvalidSQLTypeException : public InvalidTypeException
{
public:
    explicit InvalidSQLTypeException(const Support::orvex_wstring& in_messageKey);
    InvalidSQLTypeException(
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters);

    ~InvalidSQLTypeException() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
