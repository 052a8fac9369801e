// Told of every attribute change of a store it listens to (a statement store of its connection's).
#ifndef ORVEX_ODBC_IATTRIBUTECHANGEDLISTENER_H
#define ORVEX_ODBC_IATTRIBUTECHANGEDLISTENER_H

#include <sql.h>

namespace Orvex {
namespace ODBC {

class IAttributeChangedListener
{
public:
    virtual ~IAttributeChangedListener() {}

    // The application's own value pointer and string length.
    virtual void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) = 0;
};

} // namespace ODBC
} // namespace Orvex

#endif
