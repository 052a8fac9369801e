/* A C client of the catalog functions through unixODBC's ANSI entry points: one call, its result
   columns as SQLDescribeCol reports them and its rows as text.

     vantu_catalog_client <connection string> <ODBC version 2|3> <SQL_ATTR_METADATA_ID 0|1>
                          <function> <argument>...

   A text argument "-" is a null pointer; SQLGetTypeInfo, SQLSpecialColumns and SQLStatistics take
   their numbers in decimal. Writes "column\t<name>\t<type>\t<size>\t<nullable>" per column, then
   "row\t<cell>\t..." per row ("\N" for NULL), then "end"; a failing call writes
   "error\t<SQLSTATE>\t<text>" and exits 1. */
#include <sql.h>
#include <sqlext.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The result points into the argument itself, so nothing is copied or freed. An empty argument
   stays an empty string, distinct from the null pointer that "-" gives. */
static SQLCHAR* Text(const char* in_argument)
{
    return (0 == strcmp(in_argument, "-")) ? NULL : (SQLCHAR*)in_argument;
}

/* Reads the first diagnostic record of the handle that failed. The buffers start empty, so the
   line keeps its three fields even when there is no record. The 1 it returns becomes main's exit
   status. */
static int Fail(SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    SQLCHAR state[6] = "";
    SQLCHAR text[1024] = "";
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(in_kind, in_handle, 1, state, &native, text, sizeof(text), &length);
    printf("error\t%s\t%s\n", (char*)state, (char*)text);
    return 1;
}

static SQLRETURN Call(SQLHSTMT in_stmt, const char* in_function, char** in_args, int in_count)
{
/* Expands to two arguments, the pointer and its length, so the four T of SQLTables fill eight
   parameters. */
#define T(i) Text(in_args[i]), SQL_NTS
    if ((0 == strcmp(in_function, "SQLTables")) && (4 == in_count))
        return SQLTables(in_stmt, T(0), T(1), T(2), T(3));
    if ((0 == strcmp(in_function, "SQLColumns")) && (4 == in_count))
        return SQLColumns(in_stmt, T(0), T(1), T(2), T(3));
    if ((0 == strcmp(in_function, "SQLPrimaryKeys")) && (3 == in_count))
        return SQLPrimaryKeys(in_stmt, T(0), T(1), T(2));
    if ((0 == strcmp(in_function, "SQLForeignKeys")) && (6 == in_count))
        return SQLForeignKeys(in_stmt, T(0), T(1), T(2), T(3), T(4), T(5));
    if ((0 == strcmp(in_function, "SQLProcedures")) && (3 == in_count))
        return SQLProcedures(in_stmt, T(0), T(1), T(2));
    if ((0 == strcmp(in_function, "SQLProcedureColumns")) && (4 == in_count))
        return SQLProcedureColumns(in_stmt, T(0), T(1), T(2), T(3));
    if ((0 == strcmp(in_function, "SQLTablePrivileges")) && (3 == in_count))
        return SQLTablePrivileges(in_stmt, T(0), T(1), T(2));
    if ((0 == strcmp(in_function, "SQLColumnPrivileges")) && (4 == in_count))
        return SQLColumnPrivileges(in_stmt, T(0), T(1), T(2), T(3));
    /* atoi gives 0 for text that is no number, and 0 is a valid choice here: SQL_INDEX_UNIQUE,
       where 1 is SQL_INDEX_ALL. */
    if ((0 == strcmp(in_function, "SQLStatistics")) && (5 == in_count))
        return SQLStatistics(in_stmt, T(0), T(1), T(2), (SQLUSMALLINT)atoi(in_args[3]), (SQLUSMALLINT)atoi(in_args[4]));
    /* The numbers stand on both sides of the names: argument 0 is the identifier type, 1 to 3 are
       the names, 4 the scope and 5 the nullability. */
    if ((0 == strcmp(in_function, "SQLSpecialColumns")) && (6 == in_count))
        return SQLSpecialColumns(in_stmt, (SQLUSMALLINT)atoi(in_args[0]), Text(in_args[1]), SQL_NTS, Text(in_args[2]),
                                 SQL_NTS, Text(in_args[3]), SQL_NTS, (SQLUSMALLINT)atoi(in_args[4]),
                                 (SQLUSMALLINT)atoi(in_args[5]));
    /* Signed, because ODBC type codes can be negative: "-5" asks for SQL_BIGINT and "0" for all
       types. */
    if ((0 == strcmp(in_function, "SQLGetTypeInfo")) && (1 == in_count))
        return SQLGetTypeInfo(in_stmt, (SQLSMALLINT)atoi(in_args[0]));
#undef T
    /* A known function with the wrong number of arguments ends here too, such as SQLTables with 3. */
    fprintf(stderr, "unknown call: %s with %d arguments\n", in_function, in_count);
    exit(2);
}

int main(int argc, char** argv)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLSMALLINT columns = 0;
    SQLSMALLINT i = 0;
    SQLRETURN rc = 0;
    if (argc < 5)
    {
        fprintf(stderr, "usage: %s <connection string> <2|3> <0|1> <function> <argument>...\n", argv[0]);
        return 2;
    }
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    /* The version has to be set before a connection is allocated on the environment. It also
       decides the codes reported later: a date column is type 9 under ODBC 2 and 91 under ODBC 3. */
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)(SQLLEN)(('2' == argv[2][0]) ? SQL_OV_ODBC2 : SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, NULL, (SQLCHAR*)argv[1], SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT)))
    {
        return Fail(SQL_HANDLE_DBC, dbc);
    }
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    /* Set before the call, since it decides whether the names are taken as identifiers or as
       search patterns. */
    SQLSetStmtAttr(stmt, SQL_ATTR_METADATA_ID, (SQLPOINTER)(SQLLEN)(('1' == argv[3][0]) ? SQL_TRUE : SQL_FALSE), 0);
    if (!SQL_SUCCEEDED(Call(stmt, argv[4], argv + 5, argc - 5)))
    {
        return Fail(SQL_HANDLE_STMT, stmt);
    }
    SQLNumResultCols(stmt, &columns);
    /* ODBC numbers result columns from 1; column 0 is the bookmark. */
    for (i = 1; i <= columns; ++i)
    {
        SQLCHAR name[256] = "";
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        SQLDescribeCol(stmt, (SQLUSMALLINT)i, name, sizeof(name), &nameLength, &type, &size, &digits, &nullable);
        printf("column\t%s\t%d\t%lu\t%d\n", (char*)name, type, (unsigned long)size, nullable);
    }
    /* rc outlives the loop so that the check below can tell the end of the rows from a failed
       fetch. */
    while (SQL_SUCCEEDED(rc = SQLFetch(stmt)))
    {
        printf("row");
        for (i = 1; i <= columns; ++i)
        {
            /* One SQLGetData call per cell: text beyond 4095 bytes is cut. */
            SQLCHAR cell[4096] = "";
            SQLLEN indicator = 0;
            SQLGetData(stmt, (SQLUSMALLINT)i, SQL_C_CHAR, cell, sizeof(cell), &indicator);
            /* A NULL leaves the cell text empty, so the indicator alone separates it from an empty
               string. */
            printf("\t%s", (SQL_NULL_DATA == indicator) ? "\\N" : (char*)cell);
        }
        printf("\n");
    }
    /* Rows may already be written when a fetch fails; the output then closes with the error line
       instead of "end". */
    if (SQL_NO_DATA != rc)
    {
        return Fail(SQL_HANDLE_STMT, stmt);
    }
    printf("end\n");
    /* Children go before their parents: a connection must be disconnected before its handle can be
       freed, and the environment goes last. */
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
}
