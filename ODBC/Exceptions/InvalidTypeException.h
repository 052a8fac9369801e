// An ODBC-layer error: a type code that a descriptor field cannot take.
#ifndef ORVEX_ODBC_INVALIDTYPEEXCEPTION_H
#define ORVEX_ODBC_INVALIDTYPEEXCEPTION_H

#include "Exceptions/ODBCInternalException.h"

namespace Orvex {
namespace ODBC {

class InvalidTypeException : public ODBCInternalException
{
public:
    explicit InvalidTypeException(const Support::orvex_wstring& in_messageKey);
    InvalidTypeException(
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters);

    ~InvalidTypeException() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
