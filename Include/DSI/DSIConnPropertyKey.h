#pragma once

#include "DSI/DSIConnPropertyTable.h"

namespace Orvex {
namespace DSI {

// The connection properties; DSI_CONN_ALL names none of them.
enum DSIConnPropertyKey : int
{
    DSI_CONN_ALL = 0,
#define ORVEX_DSI_CONN_KEY_(key, suffix, type, kind, value, info, attr) DSI_CONN_##suffix = key,
    ORVEX_DSI_CONN_PROPERTIES(ORVEX_DSI_CONN_KEY_)
#undef ORVEX_DSI_CONN_KEY_
    // The last property.
    DSI_CONN_MAX = DSI_CONN_WIDE_STRING_DATA_ENCODING
};

// The transaction levels of DSI_CONN_TXN_CAPABLE; the numbers of the SQL_TXN_CAPABLE answers.
enum DSITransactionCapability : unsigned int
{
    DSI_TC_NONE = 0,
    DSI_TC_DML = 1,
    DSI_TC_ALL = 2,
    DSI_TC_DDL_COMMIT = 3,
    DSI_TC_DDL_IGNORE = 4
};

} // namespace DSI
} // namespace Orvex
