// The value kind of a descriptor field.
#ifndef ORVEX_ODBC_DESCFIELDTYPE_H
#define ORVEX_ODBC_DESCFIELDTYPE_H

#include <cstdint>

namespace Orvex {
namespace ODBC {

enum DescFieldType : std::int32_t
{
    DESC_FIELD_POINTER = 0,
    DESC_FIELD_STRING = 1,
    DESC_FIELD_INT16 = 2,
    DESC_FIELD_UINT16 = 3,
    DESC_FIELD_INT32 = 4,
    DESC_FIELD_UINT32 = 5,
    DESC_FIELD_LEN = 6,
    DESC_FIELD_ULEN = 7,
    // Not a standard field: the data store names its type.
    DESC_FIELD_CUSTOM = 8
};

} // namespace ODBC
} // namespace Orvex

#endif
