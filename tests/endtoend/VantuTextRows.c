/* Fetches a statement's result through unixODBC in bound row arrays with every column as text,
   SQL_C_CHAR or SQL_C_WCHAR, and writes its rows as isql -b -d'|' does: the cells joined by '|', a
   NULL cell empty, wide text as UTF-8. A warning, an error, a row not fetched whole or a cell longer
   than its buffer writes "error" and a line on what happened, and exits 1.

     vantu_text_rows <connection string> <statement> <char|wchar> <rows per array> */
#include <sql.h>
#include <sqlext.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counted in characters, not bytes, and including the terminator: a narrow cell holds at most 511
   characters, and buffer sizes in bytes are WIDTH * unit. */
#define WIDTH 512
#define MAX_COLUMNS 64

/* Reports only the first diagnostic record of the handle, so it has to run before another ODBC
   call on that handle replaces the records. It returns 1 for main to pass on as the exit code. */
static int Fail(const char* in_what, SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    SQLCHAR state[6] = "";
    SQLCHAR text[1024] = "";
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(in_kind, in_handle, 1, state, &native, text, sizeof(text), &length);
    printf("error\n%s: %s %s\n", in_what, (char*)state, (char*)text);
    return 1;
}

/* The UTF-8 form of in_count UTF-16 units; a lone surrogate is written as U+FFFD. */
static void WriteWide(const SQLWCHAR* in_text, SQLLEN in_count)
{
    SQLLEN i = 0;
    for (i = 0; i < in_count; ++i)
    {
        unsigned long c = in_text[i];
        /* The bound on i + 1 comes before the read, so a high surrogate in the last unit falls
           through to the replacement below. */
        if ((c >= 0xD800) && (c < 0xDC00) && (i + 1 < in_count) && (in_text[i + 1] >= 0xDC00) &&
            (in_text[i + 1] < 0xE000))
        {
            /* Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
               0x1F600. */
            c = 0x10000 + ((c - 0xD800) << 10) + (in_text[i + 1] - 0xDC00);
            ++i;
        }
        else if ((c >= 0xD800) && (c < 0xE000))
        {
            c = 0xFFFD;
        }
        if (c < 0x80)
        {
            putchar((int)c);
        }
        else if (c < 0x800)
        {
            putchar((int)(0xC0 | (c >> 6)));
            putchar((int)(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            /* U+20AC becomes E2 82 AC: the top four bits go in the lead byte, then six bits in
               each following byte. */
            putchar((int)(0xE0 | (c >> 12)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        }
        else
        {
            putchar((int)(0xF0 | (c >> 18)));
            putchar((int)(0x80 | ((c >> 12) & 0x3F)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        }
    }
}

int main(int argc, char** argv)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLSMALLINT columns = 0;
    SQLULEN rows = 0;
    SQLULEN fetched = 0;
    SQLULEN total = 0;
    SQLULEN r = 0;
    SQLSMALLINT c = 0;
    SQLRETURN rc = 0;
    int wide = 0;
    size_t unit = 0;
    char* data = NULL;
    SQLLEN* lengths = NULL;
    SQLUSMALLINT* statuses = NULL;
    if (argc != 5)
    {
        fprintf(stderr, "usage: %s <connection string> <statement> <char|wchar> <rows per array>\n", argv[0]);
        return 2;
    }
    wide = (0 == strcmp(argv[3], "wchar"));
    unit = wide ? sizeof(SQLWCHAR) : 1;
    rows = (SQLULEN)strtoul(argv[4], NULL, 10);
    /* strtoul also gives 0 for text that doesn't start with a number, so that ends here too. */
    if (rows == 0)
    {
        fprintf(stderr, "no rows per array\n");
        return 2;
    }
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    /* The driver manager needs the version before it allocates a connection on this environment. */
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, NULL, (SQLCHAR*)argv[1], SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT)))
        return Fail("SQLDriverConnect", SQL_HANDLE_DBC, dbc);
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    /* Stricter than the connect above, which lets SQL_SUCCESS_WITH_INFO pass: here a warning
       already counts as a failure. */
    if (SQL_SUCCESS != SQLExecDirect(stmt, (SQLCHAR*)argv[2], SQL_NTS))
        return Fail("SQLExecDirect", SQL_HANDLE_STMT, stmt);
    SQLNumResultCols(stmt, &columns);
    if ((columns < 1) || (columns > MAX_COLUMNS))
    {
        printf("error\n%d columns\n", (int)columns);
        return 1;
    }
    /* One block per column, each holding that column's cells for the whole array: 3 narrow columns
       of 100 rows take 3 * 100 * 512 = 153600 bytes. */
    data = malloc((size_t)columns * rows * WIDTH * unit);
    lengths = malloc((size_t)columns * rows * sizeof(SQLLEN));
    statuses = malloc(rows * sizeof(SQLUSMALLINT));
    if ((NULL == data) || (NULL == lengths) || (NULL == statuses))
    {
        fprintf(stderr, "out of memory\n");
        return 2;
    }
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)rows, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, statuses, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    for (c = 0; c < columns; ++c)
    {
        /* ODBC numbers result columns from 1, and the buffer length is in bytes for wide text too. */
        if (!SQL_SUCCEEDED(SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), wide ? SQL_C_WCHAR : SQL_C_CHAR,
                                      data + (size_t)c * rows * WIDTH * unit, (SQLLEN)(WIDTH * unit),
                                      lengths + (size_t)c * rows)))
            return Fail("SQLBindCol", SQL_HANDLE_STMT, stmt);
    }
    while (SQL_NO_DATA != (rc = SQLFetch(stmt)))
    {
        if (SQL_SUCCESS != rc)
            return Fail("SQLFetch", SQL_HANDLE_STMT, stmt);
        for (r = 0; r < fetched; ++r)
        {
            if (SQL_ROW_SUCCESS != statuses[r])
            {
                printf("error\nrow %lu: status %u\n", (unsigned long)(total + r), (unsigned)statuses[r]);
                return 1;
            }
            for (c = 0; c < columns; ++c)
            {
                /* The same column-first layout as in the binding: with 100 rows per array, column
                   1 of row 2 is at index 102, and its narrow text at byte 52224. */
                const SQLLEN length = lengths[(size_t)c * rows + r];
                const char* cell = data + ((size_t)c * rows + r) * WIDTH * unit;
                /* Written before the NULL test, so that a NULL still keeps its place: a, NULL, b
                   gives a||b. */
                if (c > 0)
                    putchar('|');
                if (SQL_NULL_DATA == length)
                    continue;
                /* The length is in bytes without the terminator, so one equal to the buffer size
                   was already cut. Negative values other than SQL_NULL_DATA, such as SQL_NO_TOTAL,
                   end here as well. */
                if ((length < 0) || ((size_t)length >= WIDTH * unit))
                {
                    printf("error\nrow %lu column %d: length %ld\n", (unsigned long)(total + r), c + 1, (long)length);
                    return 1;
                }
                if (wide)
                    WriteWide((const SQLWCHAR*)cell, length / (SQLLEN)sizeof(SQLWCHAR));
                else
                    fwrite(cell, 1, (size_t)length, stdout);
            }
            putchar('\n');
        }
        /* Added only after the array is written, since the row numbers in the error lines are
           total + r, counted from 0 over the whole result. */
        total += fetched;
    }
    printf("%lu rows fetched\n", (unsigned long)total);
    /* The statement holds the addresses of these buffers, so they are freed only once no fetch can
       follow. */
    free(statuses);
    free(lengths);
    free(data);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
}
