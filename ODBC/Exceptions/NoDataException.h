// An ODBC-layer error: the thing looked for does not exist.
#ifndef ORVEX_ODBC_NODATAEXCEPTION_H
#define ORVEX_ODBC_NODATAEXCEPTION_H

#include "Exceptions/ODBCInternalException.h"

namespace Orvex {
namespace ODBC {

class NoDataException : public ODBCInternalException
{
public:
    explicit NoDataException(const Support::orvex_wstring& in_messageKey);
    NoDataException(
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters);

    ~NoDataException() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
