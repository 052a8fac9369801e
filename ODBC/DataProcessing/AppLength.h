// An application's length or indicator value, read where the application put it.
#pragma once

#include <sql.h>

#include <cstring>

namespace Orvex {
namespace ODBC {

// Read byte by byte: an application that packs its rows of parameters may leave a length or an
// indicator on an address that is no multiple of its size.
inline SQLLEN ReadAppLength(const SQLLEN* in_at)
{
    SQLLEN value = 0;
    std::memcpy(&value, static_cast<const void*>(in_at), sizeof(value));
    return value;
}

} // namespace ODBC
} // namespace Orvex
