/* A host that ends while the driver still works for it: it connects through the driver manager,
   executes a statement and fetches some of its rows, then ends with its connection open.

     vantu_exit_client <connection string> <statement> <rows> <ending> [<late ms> [thread|churn [<us>]]]

   The ending is exit (exit(3)), return (main returns 3) or sigterm (raise(SIGTERM) with its
   default action). With a late time, the host's own exit handler, registered before the driver is
   loaded and so run after the handlers of the libraries loaded later, waits that long before the
   process ends: the driver's threads go on meanwhile. With thread, a second thread connects,
   executes and fetches while the first one ends 300 ms after a SIGUSR1 (sent once the second waits
   inside the driver; at most 30 s after the second started). With churn, the
   second thread connects once, then executes the statement and fetches its rows again and again,
   and the first one ends the given microseconds (default 50000) after the first round.
   Writes "rows <n>" once the rows are read, "ending" before the ending and "late handler done"
   once the wait is over. */
#include <sql.h>
#include <sqlext.h>

#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const char* g_connection;
static const char* g_statement;
static long g_rows;
static long g_lateMs;
static SQLHENV g_env;
static atomic_int g_started;

static void PauseUs(long in_us)
{
    struct timespec pause = {in_us / 1000000L, (in_us % 1000000L) * 1000L};
    nanosleep(&pause, NULL);
}

static void Pause(long in_ms)
{
    PauseUs(in_ms * 1000L);
}

static void LateHandler(void)
{
    Pause(g_lateMs);
    printf("late handler done\n");
    fflush(stdout);
}

static void Report(const char* in_what, SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    SQLCHAR state[6] = "";
    SQLCHAR text[512] = "";
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(in_type, in_handle, 1, state, &native, text, sizeof(text), &length);
    printf("%s failed: %s %s\n", in_what, state, text);
    fflush(stdout);
}

/* Connects, executes and fetches up to g_rows rows, again and again when in_rounds is 0 (started
   once the first round is over); 0 when a step failed. */
static int Work(int in_rounds)
{
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_DBC, g_env, &dbc);
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, NULL, (SQLCHAR*) g_connection, SQL_NTS, NULL, 0, NULL,
                                        SQL_DRIVER_NOPROMPT)))
    {
        Report("connect", SQL_HANDLE_DBC, dbc);
        return 0;
    }
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    for (int round = 0; (0 == in_rounds) || (round < in_rounds); ++round)
    {
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*) g_statement, SQL_NTS)))
        {
            /* Rounds end once the host's exit has begun, which the driver refuses. */
            if (0 != in_rounds)
            {
                Report("execute", SQL_HANDLE_STMT, stmt);
            }
            return 0;
        }
        long rows = 0;
        while ((rows < g_rows) && SQL_SUCCEEDED(SQLFetch(stmt)))
        {
            ++rows;
        }
        if (0 != in_rounds)
        {
            printf("rows %ld\n", rows);
            fflush(stdout);
        }
        SQLFreeStmt(stmt, SQL_CLOSE);
        atomic_store(&g_started, 1);
    }
    return 1;
}

static void* Worker(void* in_unused)
{
    Work(1);
    return in_unused;
}

static void* Churner(void* in_unused)
{
    Work(0);
    return in_unused;
}

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        fprintf(stderr, "usage: %s <connection string> <statement> <rows> <ending> [<late ms> [thread|churn [<us>]]]\n",
                argv[0]);
        return 2;
    }
    g_connection = argv[1];
    g_statement = argv[2];
    g_rows = atol(argv[3]);
    const char* ending = argv[4];
    g_lateMs = (argc > 5) ? atol(argv[5]) : 0;
    const int threaded = (argc > 6) && (0 == strcmp(argv[6], "thread"));
    const int churning = (argc > 6) && (0 == strcmp(argv[6], "churn"));
    const long churnUs = (argc > 7) ? atol(argv[7]) : 50000;
    if (g_lateMs > 0)
    {
        atexit(LateHandler);
    }
    /* Blocked before any thread starts, so that it is only ever taken by the wait below. */
    sigset_t go;
    sigemptyset(&go);
    sigaddset(&go, SIGUSR1);
    if (threaded)
    {
        pthread_sigmask(SIG_BLOCK, &go, NULL);
    }
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &g_env);
    SQLSetEnvAttr(g_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER) SQL_OV_ODBC3, 0);
    if (threaded)
    {
        pthread_t worker;
        pthread_create(&worker, NULL, Worker, NULL);
        const struct timespec longest = {30, 0};
        sigtimedwait(&go, NULL, &longest);
        Pause(300);
    }
    else if (churning)
    {
        pthread_t churner;
        pthread_create(&churner, NULL, Churner, NULL);
        while (!atomic_load(&g_started))
        {
            Pause(1);
        }
        PauseUs(churnUs);
    }
    else if (!Work(1))
    {
        return 1;
    }
    printf("ending\n");
    fflush(stdout);
    if (0 == strcmp(ending, "exit"))
    {
        exit(3);
    }
    if (0 == strcmp(ending, "sigterm"))
    {
        raise(SIGTERM);
    }
    return 3;
}
