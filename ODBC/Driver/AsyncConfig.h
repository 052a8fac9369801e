#ifndef ORVEX_ODBC_ASYNCCONFIG_H
#define ORVEX_ODBC_ASYNCCONFIG_H

#include <cstdint>

namespace Orvex
{
namespace ODBC
{
    // Which ODBC functions the dispatcher may run as background tasks at all.
    class AsyncConfig
    {
    public:
        enum Slot : std::int32_t
        {
            SQL_BROWSE_CONNECT = 0,
            SQL_COL_ATTRIBUTE = 1,
            SQL_COLUMN_PRIVILEGES = 2,
            SQL_COLUMNS = 3,
            SQL_CONNECT = 4,
            SQL_DESCRIBE_COL = 5,
            SQL_DESCRIBE_PARAM = 6,
            SQL_DISCONNECT = 7,
            SQL_DRIVER_CONNECT = 8,
            SQL_END_TRAN = 9,
            SQL_EXEC_DIRECT = 10,
            SQL_EXECUTE = 11,
            SQL_FETCH_SCROLL = 12,
            SQL_FETCH = 13,
            SQL_FOREIGN_KEYS = 14,
            SQL_GET_DATA = 15,
            SQL_GET_TYPE_INFO = 16,
            SQL_MORE_RESULTS = 17,
            SQL_NUM_PARAMS = 18,
            SQL_NUM_RESULT_COLS = 19,
            SQL_PARAM_DATA = 20,
            SQL_PREPARE = 21,
            SQL_PRIMARY_KEYS = 22,
            SQL_PROCEDURE_COLUMNS = 23,
            SQL_PROCEDURES = 24,
            SQL_PUT_DATA = 25,
            SQL_SET_CONNECT_ATTR = 26,
            SQL_SET_POS = 27,
            SQL_SPECIAL_COLUMNS = 28,
            SQL_STATISTICS = 29,
            SQL_TABLE_PRIVILEGES = 30,
            SQL_TABLES = 31,
            NUM_SLOTS = 32
        };

        static const std::int32_t ALLOW_ASYNC = -1;
        static const std::int32_t FORBID_ASYNC = 0;

        static const std::int32_t s_asyncConfig[NUM_SLOTS];
    };
}
}

#endif
