// Which call put a statement into need data, and where leaving it without executing goes.
#ifndef ORVEX_ODBC_NEEDDATASOURCE_H
#define ORVEX_ODBC_NEEDDATASOURCE_H

#include <cstdint>

namespace Orvex {
namespace ODBC {

enum NeedDataSource : std::int32_t
{
    NEED_DATA_SOURCE_EXEC_DIRECT = 0,
    NEED_DATA_SOURCE_EXECUTE = 1,
    NEED_DATA_SOURCE_CURSOR_S7 = 2,
    NEED_DATA_SOURCE_CURSOR_S5 = 3,
    NEED_DATA_SOURCE_CURSOR_S6 = 4
};

} // namespace ODBC
} // namespace Orvex

#endif
