// An ODBC-layer error: an application buffer type code that is not known.
#ifndef ORVEX_ODBC_INVALIDCTYPEEXCEPTION_H
#define ORVEX_ODBC_INVALIDCTYPEEXCEPTION_H

#include "Exceptions/InvalidTypeException.h"

namespace Orvex {
namespace ODBC {

class InvalidCTypeException : public InvalidTypeException
{
public:
    explicit InvalidCTypeException(const Support::orvex_wstring& in_messageKey);
    InvalidCTypeException(
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters);

    ~InvalidCTypeException() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
