// The kind of SQL statement that produced a result: the code and text of the ODBC diagnostic
// header fields SQL_DIAG_DYNAMIC_FUNCTION_CODE and SQL_DIAG_DYNAMIC_FUNCTION.
#pragma once

#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

// Every statement kind with its code and text, in the order the records are built.
#define ORVEX_EXECUTED_SQL_KINDS(X)                              \
    X(ALTER_DOMAIN, 3, "ALTER DOMAIN")                           \
    X(ALTER_TABLE, 4, "ALTER TABLE")                             \
    X(CREATE_ASSERTION, 6, "CREATE ASSERTION")                   \
    X(CREATE_CHARACTER_SET, 8, "CREATE CHARACTER SET")           \
    X(CREATE_COLLATION, 10, "CREATE COLLATION")                  \
    X(CREATE_INDEX, -1, "CREATE INDEX")                          \
    X(CREATE_TABLE, 77, "CREATE TABLE")                          \
    X(CREATE_VIEW, 84, "CREATE VIEW")                            \
    X(SELECT_CURSOR, 85, "SELECT CURSOR")                        \
    X(DYNAMIC_DELETE_CURSOR, 38, "DYNAMIC DELETE CURSOR")        \
    X(DELETE_WHERE, 19, "DELETE WHERE")                          \
    X(CREATE_DOMAIN, 23, "CREATE DOMAIN")                        \
    X(DROP_ASSERTION, 24, "DROP ASSERTION")                      \
    X(DROP_CHARACTER_SET, 25, "DROP CHARACTER SET")              \
    X(DROP_COLLATION, 26, "DROP COLLATION")                      \
    X(DROP_DOMAIN, 27, "DROP DOMAIN")                            \
    X(DROP_INDEX, -2, "DROP INDEX")                              \
    X(DROP_SCHEMA, 31, "DROP SCHEMA")                            \
    X(DROP_TABLE, 32, "DROP TABLE")                              \
    X(DROP_TRANSLATION, 33, "DROP TRANSLATION")                  \
    X(DROP_VIEW, 36, "DROP VIEW")                                \
    X(GRANT, 48, "GRANT")                                        \
    X(INSERT, 50, "INSERT")                                      \
    X(CALL, 7, "CALL")                                           \
    X(REVOKE, 59, "REVOKE")                                      \
    X(CREATE_SCHEMA, 64, "CREATE SCHEMA")                        \
    X(CREATE_TRANSLATION, 79, "CREATE TRANSLATION")              \
    X(DYNAMIC_UPDATE_CURSOR, 81, "DYNAMIC UPDATE CURSOR")        \
    X(UPDATE_WHERE, 82, "UPDATE WHERE")                          \
    X(UPSERT, 82, "UPSERT")

class ExecutedSQLInfo
{
public:
    ExecutedSQLInfo(std::int16_t in_code, const Support::orvex_wstring& in_name) :
        m_code(in_code), m_name(in_name)
    {
    }

#define ORVEX_EXECUTED_SQL_DECLARE(member, code, text) static const ExecutedSQLInfo member;
    ORVEX_EXECUTED_SQL_KINDS(ORVEX_EXECUTED_SQL_DECLARE)
#undef ORVEX_EXECUTED_SQL_DECLARE
    // Code 0 with a null text: the default of every result.
    static const ExecutedSQLInfo UNKNOWN_STATEMENT;

    std::int16_t m_code;
    Support::orvex_wstring m_name;
};

} // namespace DSI
} // namespace Orvex
