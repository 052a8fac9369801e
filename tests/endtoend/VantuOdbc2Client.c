/* An application of the ODBC 2 calls through the ANSI entry points: handles from SQLAllocEnv,
   SQLAllocConnect and SQLAllocStmt, options from SQLSetStmtOption and SQLSetConnectOption,
   diagnostics from SQLError, SQLColAttributes, SQLExtendedFetch, SQLSetParam, SQLParamOptions,
   SQLTransact and SQLFreeStmt(SQL_DROP). Built against unixODBC and against iODBC's library.

     vantu_odbc2_client <alloc|2|3> <connection string> <case>...

   "alloc" allocates the handles by the ODBC 2 calls; "2" and "3" by SQLAllocHandle, declaring that
   version by SQL_ATTR_ODBC_VERSION. Each case writes "case\t<name>", then lines of tab-separated
   fields: "call\t<what>\t<return code>\t<states>" for a call that does not succeed plainly,
   "state\t<what>\t<return code>\t<SQLError states>\t<SQLGetDiagRec states>" for a call made to fail,
   and the lines that the cases below name. A list of states is joined by ",". */
#include <sql.h>
#include <sqlext.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* main sets both handles before the first case runs and frees them after the last. The helpers
   read them directly: Errors takes connection diagnostics through them, and NewStatement allocates
   on g_dbc. Since the cases share the one connection, an option that a case leaves set on it
   reaches the cases named after it. */
static SQLHENV g_env = SQL_NULL_HENV;
static SQLHDBC g_dbc = SQL_NULL_HDBC;

/* Every record that SQLError takes from the statement (the connection without one), joined. */
static void Errors(SQLHSTMT in_stmt, char* out, size_t in_size)
{
    int n = 0;
    out[0] = '\0';
    /* The loop ends at the first call that gives no record, SQL_NO_DATA in the normal case. The
       bound of 20 stops it if a library kept returning the same record, and it caps the text at 20
       states of 5 characters and 19 commas, 119 characters, which fits the 512 bytes that the
       callers pass. */
    for (n = 0; n < 20; ++n)
    {
        SQLCHAR state[6] = "";
        SQLCHAR text[1024] = "";
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        /* SQLError reads from the statement if one is given, otherwise from the connection. The
           connection handle is therefore passed only when there is no statement. */
        if (!SQL_SUCCEEDED(SQLError(g_env, (SQL_NULL_HSTMT == in_stmt) ? g_dbc : SQL_NULL_HDBC, in_stmt, state,
                                    &native, text, sizeof(text), &length)))
        {
            break;
        }
        /* The append position is found again by strlen in each pass, and the size passed is what
           is left of the buffer, so snprintf cuts an overlong list and still terminates it. Two
           records 01000 and 01004 give "01000,01004". */
        snprintf(out + strlen(out), in_size - strlen(out), "%s%s", (0 == n) ? "" : ",", (char*)state);
    }
}

/* Every record that SQLGetDiagRec reads from the handle, joined. */
static void DiagRecs(SQLSMALLINT in_kind, SQLHANDLE in_handle, char* out, size_t in_size)
{
    SQLSMALLINT n = 0;
    out[0] = '\0';
    /* SQLGetDiagRec numbers its records from 1 and leaves them in place, so the loop must count up
       to move on, unlike the one in Errors, where the call itself advances. */
    for (n = 1; n < 20; ++n)
    {
        SQLCHAR state[6] = "";
        SQLCHAR text[1024] = "";
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(in_kind, in_handle, n, state, &native, text, sizeof(text), &length)))
        {
            break;
        }
        snprintf(out + strlen(out), in_size - strlen(out), "%s%s", (1 == n) ? "" : ",", (char*)state);
    }
}

/* Writes a "call" line unless the call returned SQL_SUCCESS; returns its code. */
static SQLRETURN Report(const char* in_what, SQLHSTMT in_stmt, SQLRETURN in_rc)
{
    /* SQL_SUCCESS_WITH_INFO and SQL_NO_DATA are written too, so a fetch loop that ends normally
       leaves the line "call\tSQLFetch\t100\t" with no states. Callers pass the ODBC call itself as
       the last argument: it has run by the time this body starts, and its diagnostics are still on
       the handle. Reading them here takes them, so a caller that wants the records for itself must
       not go through Report. */
    if (SQL_SUCCESS != in_rc)
    {
        char states[512];
        Errors(in_stmt, states, sizeof(states));
        printf("call\t%s\t%d\t%s\n", in_what, in_rc, states);
    }
    return in_rc;
}

/* The "state" line of a call made to fail: SQLGetDiagRec reads the records, SQLError takes them. */
static void State(const char* in_what, SQLHSTMT in_stmt, SQLRETURN in_rc)
{
    char errors[512];
    char records[512];
    /* A null statement stands for a call on the connection. The handle kind has to be chosen here
       because SQLGetDiagRec needs it spelled out, while Errors makes the same choice by which
       handle it leaves null. */
    if (SQL_NULL_HSTMT == in_stmt)
    {
        DiagRecs(SQL_HANDLE_DBC, g_dbc, records, sizeof(records));
    }
    else
    {
        DiagRecs(SQL_HANDLE_STMT, in_stmt, records, sizeof(records));
    }
    /* This must come after DiagRecs: SQLError removes what it returns, so in the other order the
       SQLGetDiagRec column could come out empty. */
    Errors(in_stmt, errors, sizeof(errors));
    printf("state\t%s\t%d\t%s\t%s\n", in_what, in_rc, errors, records);
}

/* Returns a new statement on the shared connection, which the caller must release with Drop. No
   case can go on without a statement, so a failure writes the connection's states and ends the
   process with exit code 1. */
static SQLHSTMT NewStatement(void)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocStmt(g_dbc, &stmt)))
    {
        Report("SQLAllocStmt", SQL_NULL_HSTMT, SQL_ERROR);
        exit(1);
    }
    return stmt;
}

/* Frees the handle together with its cursor, column bindings and parameters. The result is
   reported against the connection, because after a successful SQL_DROP the statement handle no
   longer exists and must not be passed to SQLError. */
static void Drop(SQLHSTMT in_stmt)
{
    Report("SQLFreeStmt drop", SQL_NULL_HSTMT, SQLFreeStmt(in_stmt, SQL_DROP));
}

/* Runs the SQL directly and uses its text as the label of the "call" line, so a failure shows
   which query it was. The statement must have no open cursor, so cases that reuse one call
   SQLFreeStmt with SQL_CLOSE first. */
static SQLRETURN Exec(SQLHSTMT in_stmt, const char* in_sql)
{
    return Report(in_sql, in_stmt, SQLExecDirect(in_stmt, (SQLCHAR*)in_sql, SQL_NTS));
}

/* "column\t<n>\t<name>\t<type>\t<size>\t<digits>" by SQLDescribeCol and
   "attributes\t<n>\t<type>\t<length>\t<precision>\t<scale>\t<display size>" by SQLColAttributes. */
static void Describe(SQLHSTMT in_stmt)
{
    /* The order here fixes the order of numbers[] and so of the fields in the "attributes" line; a
       change must be made in both places. */
    static const SQLUSMALLINT fields[5] = {SQL_COLUMN_TYPE, SQL_COLUMN_LENGTH, SQL_COLUMN_PRECISION, SQL_COLUMN_SCALE,
                                           SQL_COLUMN_DISPLAY_SIZE};
    SQLSMALLINT columns = 0;
    SQLUSMALLINT i = 0;
    /* If this call fails or the statement has no result set, columns stays 0 and nothing is
       written. */
    SQLNumResultCols(in_stmt, &columns);
    for (i = 1; i <= (SQLUSMALLINT)columns; ++i)
    {
        SQLCHAR name[256] = "";
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        /* Set afresh for each column, so an attribute that cannot be read is written as 0 and not
           as the value of the column before. */
        SQLLEN numbers[5] = {0, 0, 0, 0, 0};
        int f = 0;
        Report("SQLDescribeCol", in_stmt,
               SQLDescribeCol(in_stmt, i, name, sizeof(name), &nameLength, &type, &size, &digits, &nullable));
        printf("column\t%u\t%s\t%d\t%lu\t%d\n", i, (char*)name, type, (unsigned long)size, digits);
        for (f = 0; f < 5; ++f)
        {
            Report("SQLColAttributes", in_stmt, SQLColAttributes(in_stmt, i, fields[f], NULL, 0, NULL, &numbers[f]));
        }
        printf("attributes\t%u\t%ld\t%ld\t%ld\t%ld\t%ld\n", i, (long)numbers[0], (long)numbers[1], (long)numbers[2],
               (long)numbers[3], (long)numbers[4]);
    }
}

/* "row\t<cell>..." for every row, as text ("\N" for NULL). */
static void Rows(SQLHSTMT in_stmt)
{
    SQLSMALLINT columns = 0;
    SQLRETURN rc = SQL_SUCCESS;
    SQLNumResultCols(in_stmt, &columns);
    while (SQL_SUCCEEDED(rc = SQLFetch(in_stmt)))
    {
        SQLUSMALLINT i = 0;
        printf("row");
        for (i = 1; i <= (SQLUSMALLINT)columns; ++i)
        {
            /* Both variables start anew for each cell. If SQLGetData fails, the cell comes out
               empty instead of repeating the previous one. */
            SQLCHAR cell[4096] = "";
            SQLLEN indicator = 0;
            /* Columns are read in ascending order, which is all that ODBC guarantees for
               SQLGetData without driver extensions. */
            Report("SQLGetData", in_stmt, SQLGetData(in_stmt, i, SQL_C_CHAR, cell, sizeof(cell), &indicator));
            printf("\t%s", (SQL_NULL_DATA == indicator) ? "\\N" : (char*)cell);
        }
        printf("\n");
    }
    /* The code that ended the loop is kept in rc, so the output tells a normal end, 100, from a
       fetch that broke off with an error. */
    Report("SQLFetch", in_stmt, rc);
}

/* Reads the rest of the result set and returns the number of rows fetched; no column is read. The
   cursor stays open, so the caller must close or drop the statement. Used as an argument of
   printf, it writes its own "call" line for SQLFetch before the caller's line appears. */
static long CountRows(SQLHSTMT in_stmt)
{
    long n = 0;
    SQLRETURN rc = SQL_SUCCESS;
    while (SQL_SUCCEEDED(rc = SQLFetch(in_stmt)))
    {
        ++n;
    }
    Report("SQLFetch", in_stmt, rc);
    return n;
}

/* Writes one field with its leading tab and no line end, as the two functions below do, so a
   caller can chain several and close the line itself. Label "date" and 29 February 2024 give
   "\tdate=2024-02-29". */
static void PrintDate(const char* in_label, const DATE_STRUCT* in_date)
{
    printf("\t%s=%04d-%02u-%02u", in_label, in_date->year, in_date->month, in_date->day);
}

static void PrintTime(const char* in_label, const TIME_STRUCT* in_time)
{
    printf("\t%s=%02u:%02u:%02u", in_label, in_time->hour, in_time->minute, in_time->second);
}

/* The fraction of a TIMESTAMP_STRUCT counts billionths of a second, hence nine digits with leading
   zeros: half a second is 500000000 and prints as ".500000000", while 5000 prints as ".000005000". */
static void PrintTimestamp(const char* in_label, const TIMESTAMP_STRUCT* in_stamp)
{
    printf("\t%s=%04d-%02u-%02u %02u:%02u:%02u.%09lu", in_label, in_stamp->year, in_stamp->month, in_stamp->day,
           in_stamp->hour, in_stamp->minute, in_stamp->second, (unsigned long)in_stamp->fraction);
}

/* The date and time columns of ds1.alltypes and a few others, described. */
static void CaseDescribe(void)
{
    SQLHSTMT stmt = NewStatement();
    Exec(stmt, "SELECT c_date, c_time, c_datetime, c_timestamp, c_int, c_numeric FROM ds1.alltypes WHERE c_int = 1");
    Describe(stmt);
    Drop(stmt);
}

/* The date and time columns bound as SQL_C_DATE, SQL_C_TIME and SQL_C_TIMESTAMP, one "dates" line
   per row ("null" for a row of NULLs); then one row read by SQLGetData into those types and
   SQL_C_DEFAULT: "getdata\t<what>\t<return code>\t<length>\t<value>". */
static void CaseBind(void)
{
    SQLHSTMT stmt = NewStatement();
    DATE_STRUCT date;
    TIME_STRUCT time;
    TIMESTAMP_STRUCT datetime;
    TIMESTAMP_STRUCT timestamp;
    SQLLEN indicators[4] = {0, 0, 0, 0};
    SQLRETURN rc = SQL_SUCCESS;
    Exec(stmt, "SELECT c_date, c_time, c_datetime, c_timestamp FROM ds1.alltypes ORDER BY c_int DESC");
    /* Bound addresses are used later, at each SQLFetch, so the four structures and the indicators
       must stay in scope until the columns are unbound below. */
    Report("SQLBindCol", stmt, SQLBindCol(stmt, 1, SQL_C_DATE, &date, sizeof(date), &indicators[0]));
    Report("SQLBindCol", stmt, SQLBindCol(stmt, 2, SQL_C_TIME, &time, sizeof(time), &indicators[1]));
    Report("SQLBindCol", stmt, SQLBindCol(stmt, 3, SQL_C_TIMESTAMP, &datetime, sizeof(datetime), &indicators[2]));
    Report("SQLBindCol", stmt, SQLBindCol(stmt, 4, SQL_C_TIMESTAMP, &timestamp, sizeof(timestamp), &indicators[3]));
    while (SQL_SUCCEEDED(rc = SQLFetch(stmt)))
    {
        printf("dates\t%d", rc);
        /* For a NULL, the driver sets the indicator and need not touch the data buffer, which may
           still hold the previous row. The first column decides for the whole row; the other three
           indicators are written so that a reader can see whether they are NULL as well. */
        if (SQL_NULL_DATA == indicators[0])
        {
            printf("\tnull\t%ld\t%ld\t%ld\n", (long)indicators[1], (long)indicators[2], (long)indicators[3]);
            continue;
        }
        PrintDate("date", &date);
        PrintTime("time", &time);
        PrintTimestamp("datetime", &datetime);
        PrintTimestamp("timestamp", &timestamp);
        printf("\n");
    }
    Report("SQLFetch", stmt, rc);
    /* The next query returns other columns in these positions. With the old bindings in place its
       fetch would convert into these buffers, and SQLGetData on a bound column is an extension
       that not every driver has. Closing the cursor is needed as well before the statement can
       execute again. */
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLFreeStmt(stmt, SQL_CLOSE);
    Exec(stmt, "SELECT c_datetime, c_timestamp, c_date, c_timestamp FROM ds1.alltypes WHERE c_int = 1");
    Report("SQLFetch", stmt, SQLFetch(stmt));
    /* Zeroed before each read, so that a conversion that fails shows as "0000-00-00" and not as a
       value left by the bound fetches above. */
    memset(&date, 0, sizeof(date));
    rc = SQLGetData(stmt, 1, SQL_C_DATE, &date, sizeof(date), &indicators[0]);
    printf("getdata\tdatetime as date\t%d\t%ld", rc, (long)indicators[0]);
    PrintDate("value", &date);
    printf("\n");
    memset(&timestamp, 0, sizeof(timestamp));
    /* SQL_C_DEFAULT lets the column's SQL type choose the C type. For a timestamp that is the
       timestamp structure, so the buffer has to be one. */
    rc = SQLGetData(stmt, 2, SQL_C_DEFAULT, &timestamp, sizeof(timestamp), &indicators[1]);
    printf("getdata\ttimestamp as default\t%d\t%ld", rc, (long)indicators[1]);
    PrintTimestamp("value", &timestamp);
    printf("\n");
    memset(&timestamp, 0, sizeof(timestamp));
    rc = SQLGetData(stmt, 3, SQL_C_TIMESTAMP, &timestamp, sizeof(timestamp), &indicators[2]);
    printf("getdata\tdate as timestamp\t%d\t%ld", rc, (long)indicators[2]);
    PrintTimestamp("value", &timestamp);
    printf("\n");
    memset(&time, 0, sizeof(time));
    rc = SQLGetData(stmt, 4, SQL_C_TIME, &time, sizeof(time), &indicators[3]);
    printf("getdata\ttimestamp as time\t%d\t%ld", rc, (long)indicators[3]);
    PrintTime("value", &time);
    printf("\n");
    Drop(stmt);
}

/* SQLGetTypeInfo of every type (its columns described) and of each date and time code. */
static void CaseTypeInfo(void)
{
    /* The list holds the ODBC 2 codes 9, 10 and 11 beside the ODBC 3 codes 91, 92 and 93, so the
       output shows how each family is answered under the version the application declared. */
    static const SQLSMALLINT types[] = {SQL_ALL_TYPES, SQL_DATE, SQL_TIME, SQL_TIMESTAMP, SQL_TYPE_DATE,
                                        SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP};
    size_t t = 0;
    for (t = 0; t < sizeof(types) / sizeof(types[0]); ++t)
    {
        SQLHSTMT stmt = NewStatement();
        printf("typeinfo\t%d\n", types[t]);
        if (SQL_SUCCEEDED(Report("SQLGetTypeInfo", stmt, SQLGetTypeInfo(stmt, types[t]))))
        {
            /* The result set has the same layout whichever type is asked for, so describing it for
               SQL_ALL_TYPES alone is enough. */
            if (0 == t)
            {
                Describe(stmt);
            }
            Rows(stmt);
        }
        Drop(stmt);
    }
}

/* SQLColumns of ds1.alltypes: its columns described, then its rows. */
static void CaseColumns(void)
{
    SQLHSTMT stmt = NewStatement();
    /* The null column name with length 0 sets no restriction, so the columns of the table are not
       filtered by name. */
    if (SQL_SUCCEEDED(Report("SQLColumns", stmt,
                             SQLColumns(stmt, (SQLCHAR*)"p", SQL_NTS, (SQLCHAR*)"ds1", SQL_NTS, (SQLCHAR*)"alltypes",
                                        SQL_NTS, NULL, 0))))
    {
        Describe(stmt);
        Rows(stmt);
    }
    Drop(stmt);
}

/* Calls made to fail or warn, each with the states the application reads. */
static void CaseStates(void)
{
    SQLHSTMT stmt = NewStatement();
    char text[64];
    SQLLEN indicator = 0;
    SQLULEN number = 0;
    SQLSMALLINT small = 0;
    SQLULEN count = 0;
    SQLUSMALLINT statuses[4];
    SQLLEN value = 0;
    DATE_STRUCT date = {2024, 2, 29};
    /* SQLGetConnectOption takes no buffer length, so a buffer given to it must hold the longest
       option string and its terminator. The array also serves as the name buffer of SQLDescribeCol
       below. */
    SQLCHAR info[SQL_MAX_OPTION_STRING_LENGTH + 1];
    SQLCHAR state[6] = "";
    SQLINTEGER native = 0;
    SQLCHAR message[8];
    SQLRETURN rc = SQL_SUCCESS;
    State("SQLSetStmtOption of a keyset cursor", stmt,
          SQLSetStmtOption(stmt, SQL_CURSOR_TYPE, SQL_CURSOR_KEYSET_DRIVEN));
    Exec(stmt, "SELECT id, name, score FROM ds1.people ORDER BY id");
    /* The SQLGetData calls that follow need a current row, and the calls down to the SQL_CLOSE
       below need this cursor open. The query has three columns, so column 9 lies past the last. */
    Report("SQLFetch", stmt, SQLFetch(stmt));
    State("SQLGetData past the last column", stmt, SQLGetData(stmt, 9, SQL_C_CHAR, text, sizeof(text), &indicator));
    State("SQLGetData of no C type", stmt, SQLGetData(stmt, 1, 12345, text, sizeof(text), &indicator));
    /* A negative buffer length is an argument error, which ODBC 2 names S1090 and ODBC 3 names
       HY090. Such pairs are why the states depend on the version given on the command line. */
    State("SQLGetData into a negative length", stmt, SQLGetData(stmt, 2, SQL_C_CHAR, text, -5, &indicator));
    /* Two bytes leave room for one character and the terminator, so a name of two or more
       characters is cut. */
    State("SQLGetData truncated", stmt, SQLGetData(stmt, 2, SQL_C_CHAR, text, 2, &indicator));
    State("SQLGetData out of range", stmt, SQLGetData(stmt, 3, SQL_C_BIT, text, sizeof(text), &indicator));
    State("SQLColAttributes of no field", stmt, SQLColAttributes(stmt, 1, 9999, NULL, 0, NULL, &value));
    State("SQLColAttributes past the last column", stmt,
          SQLColAttributes(stmt, 9, SQL_COLUMN_TYPE, NULL, 0, NULL, &value));
    /* The outputs share variables because none of them is read afterwards. */
    State("SQLDescribeCol past the last column", stmt,
          SQLDescribeCol(stmt, 9, info, sizeof(info), &small, &small, &count, &small, &small));
    /* ODBC does not let SQLExtendedFetch and SQLFetch be mixed on one open cursor, so this relies
       on the SQLFetch above. */
    State("SQLExtendedFetch after SQLFetch", stmt, SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &count, statuses));
    State("SQLExecDirect with an open cursor", stmt, SQLExecDirect(stmt, (SQLCHAR*)"SELECT 1", SQL_NTS));
    /* Closing here is what makes the next call a fetch without a cursor, and it frees the
       statement for the executions that follow. */
    SQLFreeStmt(stmt, SQL_CLOSE);
    State("SQLFetch without a cursor", stmt, SQLFetch(stmt));
    State("SQLSetStmtOption of no option", stmt, SQLSetStmtOption(stmt, 9999, 1));
    State("SQLGetStmtOption of no option", stmt, SQLGetStmtOption(stmt, 9999, &number));
    State("SQLExecDirect of a missing table", stmt,
          SQLExecDirect(stmt, (SQLCHAR*)"SELECT * FROM ds1.no_such_table", SQL_NTS));
    State("SQLExecDirect of bad syntax", stmt, SQLExecDirect(stmt, (SQLCHAR*)"SELEC 1 FROM", SQL_NTS));
    /* The SQLGetData calls above wrote lengths into this variable. It now has to say that the
       parameter is a terminated string, and the driver reads it at execution, not when the
       parameter is bound. */
    indicator = SQL_NTS;
    SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 10, 0, (SQLPOINTER) "abc", 4, &indicator);
    State("SQLExecDirect of a number that is none", stmt,
          SQLExecDirect(stmt, (SQLCHAR*)"SELECT id FROM ds1.people WHERE id = ?", SQL_NTS));
    /* Removes the text parameter, so that the date bound next is the only one. */
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_DATE, SQL_DATE, 10, 0, &date, sizeof(date), NULL);
    State("SQLExecDirect of a date as SQL_DATE", stmt,
          SQLExecDirect(stmt, (SQLCHAR*)"SELECT c_int FROM ds1.alltypes WHERE c_date = ?", SQL_NTS));
    /* If the query with the date succeeds, it leaves a cursor open that would get in the way of
       the catalog calls below. */
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    State("SQLGetTypeInfo of no type", stmt, SQLGetTypeInfo(stmt, 4242));
    State("SQLColumns of a negative length", stmt,
          SQLColumns(stmt, (SQLCHAR*)"p", SQL_NTS, (SQLCHAR*)"ds1", SQL_NTS, (SQLCHAR*)"alltypes", -7, NULL, 0));
    /* Set only now, so the calls above run without this limit of one second; it stays on the
       statement until the drop. */
    Report("SQLSetStmtOption", stmt, SQLSetStmtOption(stmt, SQL_QUERY_TIMEOUT, 1));
    State("SQLExecDirect past its time-out", stmt,
          SQLExecDirect(stmt, (SQLCHAR*)"SELECT id FROM ds1.people /* standin:polls=100000 */", SQL_NTS));
    /* A message longer than the buffer: "message\t<return code>\t<state>\t<length>\t<text>". */
    SQLExecDirect(stmt, (SQLCHAR*)"SELEC 1", SQL_NTS);
    /* The filler makes the result readable byte by byte: a terminated text shows at most seven
       characters, while one written without a terminator shows eight. The precision in the printf
       keeps it from reading past the array in that case. */
    memset(message, 'z', sizeof(message));
    rc = SQLError(g_env, g_dbc, stmt, state, &native, message, sizeof(message), &small);
    printf("message\t%d\t%s\t%d\t%.*s\n", rc, (char*)state, small, (int)sizeof(message), (char*)message);
    /* Shows whether a record whose text was cut counts as taken. If it was the only one, this call
       gives SQL_NO_DATA, 100. */
    rc = SQLError(g_env, g_dbc, stmt, state, &native, message, sizeof(message), &small);
    printf("message\t%d\n", rc);
    Drop(stmt);
    State("SQLGetConnectOption of no option", SQL_NULL_HSTMT, SQLGetConnectOption(g_dbc, 9999, info));
}

/* Statement and connection options set and read back, "option\t<name>\t<value read>", and what
   they do, "rows\t<what>\t<count>" and "text\t<what>\t<value>". */
static void CaseOptions(void)
{
    static const struct
    {
        const char* name;
        SQLUSMALLINT option;
        SQLULEN value;
    } statementOptions[] = {{"SQL_MAX_ROWS", SQL_MAX_ROWS, 2},       {"SQL_QUERY_TIMEOUT", SQL_QUERY_TIMEOUT, 7},
                            {"SQL_ROWSET_SIZE", SQL_ROWSET_SIZE, 3}, {"SQL_NOSCAN", SQL_NOSCAN, SQL_NOSCAN_ON},
                            {"SQL_BIND_TYPE", SQL_BIND_TYPE, 0},     {"SQL_RETRIEVE_DATA", SQL_RETRIEVE_DATA, SQL_RD_ON}};
    static const struct
    {
        const char* name;
        SQLUSMALLINT option;
        SQLULEN value;
    } connectionOptions[] = {{"SQL_ACCESS_MODE", SQL_ACCESS_MODE, SQL_MODE_READ_ONLY},
                             {"SQL_AUTOCOMMIT", SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_ON},
                             {"SQL_LOGIN_TIMEOUT", SQL_LOGIN_TIMEOUT, 9},
                             {"SQL_MAX_ROWS of the connection", SQL_MAX_ROWS, 4},
                             {"SQL_QUERY_TIMEOUT of the connection", SQL_QUERY_TIMEOUT, 11}};
    SQLHSTMT stmt = NewStatement();
    SQLHSTMT existing = SQL_NULL_HSTMT;
    SQLULEN value = 0;
    SQLCHAR text[SQL_MAX_OPTION_STRING_LENGTH + 1];
    size_t i = 0;
    for (i = 0; i < sizeof(statementOptions) / sizeof(statementOptions[0]); ++i)
    {
        Report(statementOptions[i].name, stmt,
               SQLSetStmtOption(stmt, statementOptions[i].option, statementOptions[i].value));
        /* A value that none of the options is set to, so a call that reports success without
           writing anything shows up as 12345. */
        value = 12345;
        Report(statementOptions[i].name, stmt, SQLGetStmtOption(stmt, statementOptions[i].option, &value));
        printf("option\t%s\t%lu\n", statementOptions[i].name, (unsigned long)value);
    }
    Exec(stmt, "SELECT id, name, score FROM ds1.people ORDER BY id");
    /* SQL_MAX_ROWS was set to 2 in the loop above, so a driver that applies it gives at most 2.
       The rowset size of 3 concerns SQLExtendedFetch and not the SQLFetch used for counting. */
    printf("rows\tSQL_MAX_ROWS of the statement\t%ld\n", CountRows(stmt));
    Drop(stmt);
    /* Made before the connection options are set, so that reading SQL_MAX_ROWS from it below shows
       whether they reach statements that already exist. */
    existing = NewStatement();
    for (i = 0; i < sizeof(connectionOptions) / sizeof(connectionOptions[0]); ++i)
    {
        /* ODBC 2 accepts statement options on a connection, where they act on its statements. The
           last two entries of the table rely on this. */
        Report(connectionOptions[i].name, SQL_NULL_HSTMT,
               SQLSetConnectOption(g_dbc, connectionOptions[i].option, connectionOptions[i].value));
        value = 0;
        Report(connectionOptions[i].name, SQL_NULL_HSTMT, SQLGetConnectOption(g_dbc, connectionOptions[i].option, &value));
        printf("option\t%s\t%lu\n", connectionOptions[i].name, (unsigned long)value);
    }
    memset(text, 0, sizeof(text));
    Report("SQL_CURRENT_QUALIFIER", SQL_NULL_HSTMT, SQLGetConnectOption(g_dbc, SQL_CURRENT_QUALIFIER, text));
    printf("text\tSQL_CURRENT_QUALIFIER\t%s\n", (char*)text);
    /* The last argument of SQLSetConnectOption is an integer that carries either a number or, for
       a text option like this one, the address of a terminated string; hence the double cast. */
    Report("SQL_CURRENT_QUALIFIER", SQL_NULL_HSTMT,
           SQLSetConnectOption(g_dbc, SQL_CURRENT_QUALIFIER, (SQLULEN)(SQLCHAR*)"alpha-proj"));
    memset(text, 0, sizeof(text));
    Report("SQL_CURRENT_QUALIFIER", SQL_NULL_HSTMT, SQLGetConnectOption(g_dbc, SQL_CURRENT_QUALIFIER, text));
    printf("text\tSQL_CURRENT_QUALIFIER set\t%s\n", (char*)text);
    /* Puts back "p", the qualifier that CaseColumns also names, before the queries below look up
       ds1 by its unqualified name. */
    Report("SQL_CURRENT_QUALIFIER", SQL_NULL_HSTMT,
           SQLSetConnectOption(g_dbc, SQL_CURRENT_QUALIFIER, (SQLULEN)(SQLCHAR*)"p"));
    /* Statement options of the connection reach a statement made before and one made after. */
    value = 12345;
    Report("SQLGetStmtOption", existing, SQLGetStmtOption(existing, SQL_MAX_ROWS, &value));
    printf("option\tSQL_MAX_ROWS of an existing statement\t%lu\n", (unsigned long)value);
    stmt = NewStatement();
    value = 12345;
    Report("SQLGetStmtOption", stmt, SQLGetStmtOption(stmt, SQL_QUERY_TIMEOUT, &value));
    printf("option\tSQL_QUERY_TIMEOUT of a new statement\t%lu\n", (unsigned long)value);
    Exec(stmt, "SELECT id FROM ds1.people ORDER BY id");
    /* With the connection's limit of 4 in force on the new statement, the count is at most 4. */
    printf("rows\tSQL_MAX_ROWS of the connection\t%ld\n", CountRows(stmt));
    Drop(stmt);
    Drop(existing);
    /* 0 means no limit. Without these two calls, later cases on the same connection could be cut
       to 4 rows or refused when they write. */
    Report("SQL_MAX_ROWS", SQL_NULL_HSTMT, SQLSetConnectOption(g_dbc, SQL_MAX_ROWS, 0));
    Report("SQL_ACCESS_MODE", SQL_NULL_HSTMT, SQLSetConnectOption(g_dbc, SQL_ACCESS_MODE, SQL_MODE_READ_WRITE));
}

/* SQLTransact over a table of the given name in manual-commit mode: "rows\t<what>\t<count>". */
static void CaseTransact(const char* in_table)
{
    char sql[256];
    SQLHSTMT stmt = NewStatement();
    /* The name goes into the SQL unchanged, so it must come with its dataset and any quoting it
       needs. The table is created before autocommit is turned off, so it does not depend on the
       rollback below. */
    snprintf(sql, sizeof(sql), "CREATE TABLE %s (a INT64)", in_table);
    Exec(stmt, sql);
    Report("SQLTransact commit under autocommit", SQL_NULL_HSTMT, SQLTransact(g_env, g_dbc, SQL_COMMIT));
    Report("autocommit off", SQL_NULL_HSTMT, SQLSetConnectOption(g_dbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF));
    snprintf(sql, sizeof(sql), "INSERT INTO %s VALUES (1)", in_table);
    Exec(stmt, sql);
    Report("SQLTransact rollback", SQL_NULL_HSTMT, SQLTransact(g_env, g_dbc, SQL_ROLLBACK));
    snprintf(sql, sizeof(sql), "SELECT a FROM %s", in_table);
    Exec(stmt, sql);
    /* The count is 0 if the rollback undid the insert of 1. */
    printf("rows\tafter a rollback\t%ld\n", CountRows(stmt));
    /* CountRows leaves the cursor open at its end, and the insert below reuses the statement. */
    SQLFreeStmt(stmt, SQL_CLOSE);
    snprintf(sql, sizeof(sql), "INSERT INTO %s VALUES (2)", in_table);
    Exec(stmt, sql);
    /* A null connection asks for the commit on every connection of the environment, here just
       g_dbc. The query after it then lists the row 2 alone if both transactions ended as
       requested. */
    Report("SQLTransact commit of the environment", SQL_NULL_HSTMT, SQLTransact(g_env, SQL_NULL_HDBC, SQL_COMMIT));
    /* Comes after the explicit commit, because turning autocommit on commits an open transaction
       by itself and would hide a commit that did nothing. */
    Report("autocommit on", SQL_NULL_HSTMT, SQLSetConnectOption(g_dbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_ON));
    snprintf(sql, sizeof(sql), "SELECT a FROM %s", in_table);
    Exec(stmt, sql);
    Rows(stmt);
    SQLFreeStmt(stmt, SQL_CLOSE);
    snprintf(sql, sizeof(sql), "DROP TABLE %s", in_table);
    Exec(stmt, sql);
    Drop(stmt);
}

/* Rowsets of three rows bound column-wise, SQL_C_DATE among them, read by SQLExtendedFetch:
   "rowset\t<return code>\t<rows fetched>\t<status>..." and "cell\t<id>\t<date>" per row. */
static void CaseExtendedFetch(void)
{
    SQLHSTMT stmt = NewStatement();
    SQLINTEGER ids[3];
    DATE_STRUCT dates[3];
    SQLLEN idIndicators[3];
    SQLLEN dateIndicators[3];
    SQLUSMALLINT statuses[3];
    SQLULEN fetched = 0;
    SQLRETURN rc = SQL_SUCCESS;
    /* The rowset size must not exceed the three elements of the arrays below, since the driver
       fills one element of each per row of the rowset. */
    Report("SQL_ROWSET_SIZE", stmt, SQLSetStmtOption(stmt, SQL_ROWSET_SIZE, 3));
    Exec(stmt, "SELECT id, DATE '2024-02-29' AS d FROM ds1.people ORDER BY id");
    SQLBindCol(stmt, 1, SQL_C_SLONG, ids, sizeof(ids[0]), idIndicators);
    SQLBindCol(stmt, 2, SQL_C_DATE, dates, sizeof(dates[0]), dateIndicators);
    while (SQL_SUCCEEDED(rc = SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &fetched, statuses)))
    {
        SQLULEN r = 0;
        printf("rowset\t%d\t%lu", rc, (unsigned long)fetched);
        /* Only the first fetched entries are meaningful. Five rows come as a rowset of 3 and one
           of 2, and in the second the last element still holds data of the first. */
        for (r = 0; r < fetched; ++r)
        {
            printf("\t%u", statuses[r]);
        }
        printf("\n");
        for (r = 0; r < fetched; ++r)
        {
            printf("cell\t%ld", (long)ids[r]);
            PrintDate("date", &dates[r]);
            printf("\n");
        }
    }
    /* The closing line has the return code alone, 100 after a normal end. */
    printf("rowset\t%d\n", rc);
    Drop(stmt);
}

/* A row of the array that SQL_BIND_TYPE binds row-wise. */
struct RowOfPeople
{
    /* Each value sits beside its indicator because row-wise binding moves both addresses by the
       same step, the size of this structure. With an 8-byte SQLLEN aligned to 8, padding brings
       that to 40 bytes, so the id of the third row lies 80 bytes after the first. */
    SQLINTEGER id;
    SQLLEN idIndicator;
    SQLCHAR name[12];
    SQLLEN nameIndicator;
};

/* Rowsets of three rows bound row-wise by SQL_BIND_TYPE set on the connection, in a statement made
   before the option and one made after, read by SQLExtendedFetch into an array of four rows:
   "bind\t<which>\t<SQL_BIND_TYPE read>\t<size of a row>", then "slot\t<which>\t<index>\t<id>\t<id
   indicator>\t<name>\t<name indicator>" for each row of the array, or "slot\t<which>\t<index>\tuntouched". */
static void CaseRowWise(void)
{
    SQLHSTMT before = NewStatement();
    SQLHSTMT after = SQL_NULL_HSTMT;
    int s = 0;
    Report("SQL_BIND_TYPE of the connection", SQL_NULL_HSTMT,
           SQLSetConnectOption(g_dbc, SQL_BIND_TYPE, sizeof(struct RowOfPeople)));
    after = NewStatement();
    for (s = 0; s < 2; ++s)
    {
        const char* which = (0 == s) ? "before" : "after";
        SQLHSTMT stmt = (0 == s) ? before : after;
        /* One slot more than the rowset has rows. The fourth should stay as filled, and a write
           beyond the rowset shows up in it instead of passing unseen. */
        struct RowOfPeople rows[4];
        struct RowOfPeople untouched;
        SQLUSMALLINT statuses[3];
        SQLULEN fetched = 0;
        SQLULEN bindType = 12345;
        int r = 0;
        /* Both fills cover the padding as well, which is what lets memcmp below compare whole
           structures. */
        memset(rows, 0xEE, sizeof(rows));
        memset(&untouched, 0xEE, sizeof(untouched));
        Report("SQLGetStmtOption", stmt, SQLGetStmtOption(stmt, SQL_BIND_TYPE, &bindType));
        printf("bind\t%s\t%lu\t%lu\n", which, (unsigned long)bindType, (unsigned long)sizeof(struct RowOfPeople));
        Report("SQL_ROWSET_SIZE", stmt, SQLSetStmtOption(stmt, SQL_ROWSET_SIZE, 3));
        /* Only the addresses in the first row are given; the driver adds the bind type once per
           row. If the option did not reach the statement, ids would be stored 4 bytes apart and
           names 12 apart, so with 40-byte rows the data would land in slots 0 and 1 and leave slot
           2 untouched. */
        SQLBindCol(stmt, 1, SQL_C_SLONG, &rows[0].id, sizeof(rows[0].id), &rows[0].idIndicator);
        SQLBindCol(stmt, 2, SQL_C_CHAR, rows[0].name, sizeof(rows[0].name), &rows[0].nameIndicator);
        Exec(stmt, "SELECT id, name FROM ds1.people ORDER BY id");
        Report("SQLExtendedFetch", stmt, SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &fetched, statuses));
        for (r = 0; r < 4; ++r)
        {
            if (0 == memcmp(&rows[r], &untouched, sizeof(untouched)))
            {
                printf("slot\t%s\t%d\tuntouched\n", which, r);
                continue;
            }
            printf("slot\t%s\t%d\t%ld\t%ld\t%.*s\t%ld\n", which, r, (long)rows[r].id, (long)rows[r].idIndicator,
                   (int)sizeof(rows[r].name), (char*)rows[r].name, (long)rows[r].nameIndicator);
        }
        /* The bound buffers are local to this pass of the loop, so the statement must go before
           the pass ends. */
        Drop(stmt);
    }
    /* Returns the connection to column-wise binding, on which the arrays of CaseExtendedFetch
       depend. */
    Report("SQL_BIND_TYPE of the connection", SQL_NULL_HSTMT,
           SQLSetConnectOption(g_dbc, SQL_BIND_TYPE, SQL_BIND_BY_COLUMN));
}

/* Parameters bound by SQLSetParam, and an array of them by SQLParamOptions: "processed\t<n>",
   then the rows of each result. */
static void CaseParameters(void)
{
    SQLHSTMT stmt = NewStatement();
    SQLINTEGER id = 3;
    SQLLEN idIndicator = 0;
    DATE_STRUCT date = {2024, 2, 29};
    SQLLEN dateIndicator = 0;
    SQLINTEGER ids[3] = {2, 99, 5};
    SQLLEN indicators[3] = {0, 0, 0};
    SQLULEN processed = 0;
    /* SQLSetParam has no argument for a buffer length, so the driver relies on the C type and the
       indicator. For a fixed-size type, an indicator of 0 simply means that the value is not NULL. */
    Report("SQLSetParam", stmt, SQLSetParam(stmt, 1, SQL_C_SLONG, SQL_INTEGER, 10, 0, &id, &idIndicator));
    Exec(stmt, "SELECT name FROM ds1.people WHERE id = ?");
    Rows(stmt);
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    Report("SQLSetParam", stmt, SQLSetParam(stmt, 1, SQL_C_DATE, SQL_DATE, 10, 0, &date, &dateIndicator));
    Exec(stmt, "SELECT c_int FROM ds1.alltypes WHERE c_date = ?");
    Rows(stmt);
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    /* From here on an execution uses three parameter sets, and the driver writes its progress to
       processed, which must outlive the statement's use of it. */
    Report("SQLParamOptions", stmt, SQLParamOptions(stmt, 3, &processed));
    Report("SQLBindParameter", stmt,
           SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0, ids, 0, indicators));
    Exec(stmt, "SELECT name FROM ds1.people WHERE id = ?");
    printf("processed\t%lu\n", (unsigned long)processed);
    /* The execution leaves the first result current, so its rows are read before SQLMoreResults is
       asked for the next. A set without a match, as 99 may be, gives a result with no "row" line. */
    do
    {
        Rows(stmt);
    } while (SQL_SUCCEEDED(SQLMoreResults(stmt)));
    Drop(stmt);
}

/* SQLCancel while a cursor is open, then the next execution on the statement. */
static void CaseCancel(void)
{
    SQLHSTMT stmt = NewStatement();
    Exec(stmt, "SELECT id FROM ds1.people ORDER BY id");
    Report("SQLFetch", stmt, SQLFetch(stmt));
    Report("SQLCancel", stmt, SQLCancel(stmt));
    /* There is no SQL_CLOSE before this on purpose of the case: in ODBC 2 a cancel on an idle
       statement closes its cursor, while in ODBC 3 it does not, and the execution then meets an
       open cursor, state 24000. */
    State("SQLExecDirect after the cancel", stmt,
          SQLExecDirect(stmt, (SQLCHAR*)"SELECT id FROM ds1.people WHERE id = 2", SQL_NTS));
    Drop(stmt);
}

/* An UPDATE of no row, "count\t<return code>\t<row count>", and an array of parameter sets of which
   one fails: its states and "sets\t<processed>\t<status>...". */
static void CaseArrays(void)
{
    SQLHSTMT stmt = NewStatement();
    /* No driver returns -7 as a row count, so it shows a call that wrote nothing. */
    SQLLEN rows = -7;
    SQLRETURN rc = SQL_SUCCESS;
    SQLCHAR ids[3][8] = {"2", "abc", "4"};
    SQLLEN indicators[3] = {SQL_NTS, SQL_NTS, SQL_NTS};
    /* 9 is none of the parameter status codes of ODBC, so an entry that keeps it was not written
       by the driver. */
    SQLUSMALLINT statuses[3] = {9, 9, 9};
    SQLULEN processed = 0;
    /* The code is kept for the "count" line because it depends on the version: an update that
       touches no row gives SQL_NO_DATA in ODBC 3 and SQL_SUCCESS in ODBC 2. */
    rc = SQLExecDirect(stmt, (SQLCHAR*)"UPDATE ds1.people SET score = score WHERE id = 99", SQL_NTS);
    Report("SQLRowCount", stmt, SQLRowCount(stmt, &rows));
    printf("count\t%d\t%ld\n", rc, (long)rows);
    Report("SQLParamOptions", stmt, SQLParamOptions(stmt, 3, &processed));
    /* SQLParamOptions takes no status array, so this one ODBC 3 call supplies it. It has to
       precede the execution that fills the array. */
    Report("SQLSetStmtAttr", stmt, SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses, 0));
    /* The buffer length is the step between the sets for character data: 8 bytes here, so the
       second set, "abc", starts at byte 8. It cannot become an integer, while the sets around it
       can. */
    Report("SQLBindParameter", stmt,
           SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 10, 0, ids, sizeof(ids[0]), indicators));
    State("SQLExecDirect of a failing set", stmt,
          SQLExecDirect(stmt, (SQLCHAR*)"UPDATE ds1.people SET score = score WHERE id = ?", SQL_NTS));
    printf("sets\t%u\t%u\t%u\n", statuses[0], statuses[1], statuses[2]);
    Drop(stmt);
}

/* The SQL types of parameters as SQLDescribeParam reports them: "param\t<n>\t<type>\t<size>\t<digits>". */
static void CaseParameterTypes(void)
{
    SQLHSTMT stmt = NewStatement();
    SQLUSMALLINT n = 0;
    /* The statement is only prepared, with no parameter bound, so the types reported below come
       from the query and not from the application. */
    Report("SQLPrepare", stmt,
           SQLPrepare(stmt, (SQLCHAR*)"SELECT c_int FROM ds1.alltypes WHERE c_date = ? AND c_time = ? AND c_datetime = ? "
                                      "AND c_timestamp = ?",
                      SQL_NTS));
    for (n = 1; n <= 4; ++n)
    {
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        Report("SQLDescribeParam", stmt, SQLDescribeParam(stmt, n, &type, &size, &digits, &nullable));
        printf("param\t%u\t%d\t%lu\t%d\n", n, type, (unsigned long)size, digits);
    }
    Drop(stmt);
}

/* Takes the handle mode, the connection string and the cases, and runs the cases in the order
   given on one connection. Exit code 2 means wrong arguments or an unknown case, 1 that the
   handles, the connection or a statement could not be had. Failures of ODBC calls within a case
   appear only in the output and leave the code at 0. */
int main(int argc, char** argv)
{
    int a = 0;
    if (argc < 4)
    {
        fprintf(stderr, "usage: %s <alloc|2|3> <connection string> <case>...\n", argv[0]);
        return 2;
    }
    /* Line buffering brings each finished line out at once even into a pipe, so the output up to
       that point survives if a library crashes the process. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (0 == strcmp(argv[1], "alloc"))
    {
        if (!SQL_SUCCEEDED(SQLAllocEnv(&g_env)) || !SQL_SUCCEEDED(SQLAllocConnect(g_env, &g_dbc)))
        {
            fprintf(stderr, "no handles\n");
            return 1;
        }
    }
    else
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &g_env);
        /* The version must be declared before the connection is allocated, or the driver manager
           refuses the allocation. Only the first character is looked at: "2" selects ODBC 2,
           anything else here ODBC 3. The number travels in the pointer argument itself. */
        SQLSetEnvAttr(g_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)(SQLULEN)(('2' == argv[1][0]) ? SQL_OV_ODBC2 : SQL_OV_ODBC3),
                      0);
        SQLAllocHandle(SQL_HANDLE_DBC, g_env, &g_dbc);
    }
    if (!SQL_SUCCEEDED(SQLDriverConnect(g_dbc, NULL, (SQLCHAR*)argv[2], SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT)))
    {
        Report("SQLDriverConnect", SQL_NULL_HSTMT, SQL_ERROR);
        return 1;
    }
    for (a = 3; a < argc; ++a)
    {
        printf("case\t%s\n", argv[a]);
        /* The names are matched whole, except "transact=", whose 9 characters are a prefix:
           "transact=ds1.t" passes "ds1.t" on as the table. */
        if (0 == strcmp(argv[a], "describe"))
            CaseDescribe();
        else if (0 == strcmp(argv[a], "bind"))
            CaseBind();
        else if (0 == strcmp(argv[a], "typeinfo"))
            CaseTypeInfo();
        else if (0 == strcmp(argv[a], "columns"))
            CaseColumns();
        else if (0 == strcmp(argv[a], "states"))
            CaseStates();
        else if (0 == strcmp(argv[a], "options"))
            CaseOptions();
        else if (0 == strncmp(argv[a], "transact=", 9))
            CaseTransact(argv[a] + 9);
        else if (0 == strcmp(argv[a], "extended"))
            CaseExtendedFetch();
        else if (0 == strcmp(argv[a], "parameters"))
            CaseParameters();
        else if (0 == strcmp(argv[a], "parameter_types"))
            CaseParameterTypes();
        else if (0 == strcmp(argv[a], "cancel"))
            CaseCancel();
        else if (0 == strcmp(argv[a], "arrays"))
            CaseArrays();
        else if (0 == strcmp(argv[a], "rowwise"))
            CaseRowWise();
        else
        {
            /* An unknown name ends the run at once; the cases before it have already written their
               lines. */
            fprintf(stderr, "unknown case %s\n", argv[a]);
            return 2;
        }
    }
    /* Marks a run that went through all its cases, which output broken off by a crash or an early
       exit lacks. */
    printf("end\n");
    /* The order is fixed by ODBC: a connection must be disconnected before it is freed, and the
       environment can go only after its connections. */
    Report("SQLDisconnect", SQL_NULL_HSTMT, SQLDisconnect(g_dbc));
    SQLFreeConnect(g_dbc);
    SQLFreeEnv(g_env);
    return 0;
}
